#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QRect>
#include <QSize>

#include "core/byte_source.h"
#include "core/file_stamp.h"
#include "core/messages.h"
#include "core/text_lines.h"

class QDialog;
class QWidget;

// The services the windows take from the platform. Each has a Qt implementation (qt_*.h)
// and a scripted fake for the tests (tests/support). Paths are the operating system's bytes.

class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    // The chosen path, or nothing when the dialog was cancelled. Both dialogs offer the
    // filter "CSVﾌｧｲﾙ(*.CSV)" (matching .csv in any letter case) and "全ﾌｧｲﾙ(*.*)".
    virtual std::optional<std::string> openFile(QWidget *parent) = 0;
    virtual std::optional<std::string> saveFile(QWidget *parent, const std::string &title,
                                                const std::string &initialName) = 0;
};

// Shows a window modally and returns when it has closed (QDialog::exec in the program; a
// script run against the window in the tests).
class DialogRunner {
public:
    virtual ~DialogRunner() = default;
    virtual int exec(QDialog &dialog) = 0;
};

// The event pump: the millisecond tick counter, the processing of pending window events and
// the flush of the display.
class EventPump {
public:
    virtual ~EventPump() = default;
    virtual std::int64_t ticks() = 0;
    virtual void processEvents() = 0;
    // Processes pending messages, first waiting for one to come when there is none, but no
    // longer than ms milliseconds: a wait that sleeps instead of spinning. Without a way to
    // wait, it only processes what is pending.
    virtual void waitForEvents(std::int64_t ms)
    {
        (void)ms;
        processEvents();
    }
    // Hands what the windows drew and the captions they set to the window system and waits
    // until the display has taken them in. False while a window that is shown is not yet on
    // the screen (its caption cannot be drawn before it is); with no window shown, or no
    // display at all, there is nothing to hand over: true.
    virtual bool flushDisplay() { return true; }
    // Between the two, user input that the processing above meets is kept back, in order, and
    // handed on at releaseInput (a wait before long work delivers no key or click before the
    // work is done). Holds nest: input is handed on when the last one is released.
    virtual void holdInput() {}
    virtual void releaseInput() {}
    // Whether user input is held now. A message box or a modal window opened meanwhile
    // would take no key and no click: whatever opens one from a queued call, a timer or an
    // idle step goes through runWhenInputFree.
    virtual bool inputHeld() const { return false; }
    // Runs work now when input is not held; otherwise once the hold has ended, from the event
    // loop, after the input held meanwhile has been handed on (a later hold that has begun by
    // then defers it again). Works deferred run in the order they came.
    virtual void runWhenInputFree(std::function<void()> work) { work(); }
};

// A text file opened for reading; the reason of a failed read is kept for the error report.
class ReadableFile : public ByteSource {
public:
    virtual std::string errorText() const = 0;
};

enum class InterruptedFile { Cut, Unknown };

// A save in place of a file with several names could not leave the pointer by which the
// file's names in other folders find the copy of its old content: the folder of the
// pointers, the reason (the system's, or why the folder is not used) and the copy.
struct CopyPointerFailure {
    std::string folder;
    std::string reason;
    std::string copy;
};

class TextFiles {
public:
    virtual ~TextFiles() = default;
    // True when something of that name exists (a folder included: opening it then fails
    // with its own reason).
    virtual bool exists(const std::string &path) = 0;
    virtual std::unique_ptr<ReadableFile> openRead(const std::string &path, std::string &error) = 0;
    // Writes every line followed by its line end (CR LF, or LF for a document read from a
    // file of LF lines; the last line without one when ends says so), atomically: a failed write
    // leaves the old file whole. notes gets what a save that succeeded could not keep or make sure
    // of, a sentence each.
    virtual bool writeLines(const std::string &path, const TextLines &lines, std::string &error,
                            LineEnds ends, std::vector<std::string> &notes) = 0;
    bool writeLines(const std::string &path, const TextLines &lines, std::string &error,
                    LineEnds ends = LineEnd::CrLf)
    {
        std::vector<std::string> notes;
        return writeLines(path, lines, error, ends, notes);
    }
    // The stamp of the file the path names (through symbolic links), or nothing when there
    // is none there. A service that cannot tell gives nothing for every path.
    virtual std::optional<FileStamp> stamp(const std::string &path)
    {
        (void)path;
        return std::nullopt;
    }
    // A copy of path's old content that a save in place left behind because its program ended
    // before the save did (killed, crashed, the machine went down), or nothing.
    virtual std::optional<std::string> interruptedSaveCopy(const std::string &path) = 0;
    // What the copy that interruptedSaveCopy found says of the file: Cut, the save that left
    // it did not write all of its new content (the file is part new, part old); Unknown, the
    // copy does not tell (one made by an earlier version of the program).
    virtual InterruptedFile interruptedFileState(const std::string &copy)
    {
        (void)copy;
        return InterruptedFile::Unknown;
    }
    // Puts the copy's content back into path and removes the copy.
    virtual bool restoreInterruptedSave(const std::string &path, const std::string &copy,
                                        std::string &error) = 0;
    virtual void discardInterruptedSave(const std::string &copy) = 0;
    // Called by a save in place of a file with several names once the copy of its old content
    // is whole and before a byte of the file changes, when the pointer to the copy could not
    // be left; the save then goes on. Empty: nobody is told. A service without such saves
    // never calls it.
    virtual void setCopyPointerWarning(std::function<void(const CopyPointerFailure &)> warn)
    {
        (void)warn;
    }
};

// What reading the settings file found. A file that is there but cannot be read is not a
// missing one: the program must then run on its defaults without replacing the file.
struct SettingsText {
    enum class State { Read, Missing, Unreadable };
    State state = State::Missing;
    std::string bytes; // the file's bytes (Read)
    std::string error; // the system's reason (Unreadable)
};

// The settings file: where it lies, its whole text, and an atomic write of its whole text.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    virtual std::string path() const = 0;
    virtual SettingsText read() = 0;
    virtual bool write(const std::string &bytes, std::string &error) = 0;
};

class HelpViewer {
public:
    virtual ~HelpViewer() = default;
    // Opens the help document of that name at the section of that anchor name.
    virtual void showSection(const std::string &helpFile, const std::string &section) = 0;
    // The same at its index page.
    void showIndex(const std::string &helpFile) { showSection(helpFile, "index"); }
};

// F4: activate another program's top-level window.
class WindowSwitcher {
public:
    virtual ~WindowSwitcher() = default;
    // Looks up a window of the first class found among classes and activates it; false when
    // none exists.
    virtual bool activateFirst(const std::vector<std::string> &classes) = 0;
};

class ScreenInfo {
public:
    virtual ~ScreenInfo() = default;
    virtual QSize size() const = 0;
    // The part of the screen that windows may take: the screen less the desktop's panels.
    virtual QRect available() const { return QRect(QPoint(0, 0), size()); }
};

// Everything the windows take from the platform, created in main() (or by a test) and handed
// to each window by reference.
struct Platform {
    Messages &messages;
    FileDialogs &dialogs;
    DialogRunner &modal;
    EventPump &events;
    TextFiles &files;
    SettingsStore &settings;
    HelpViewer &help;
    WindowSwitcher &switcher;
    ScreenInfo &screen;
};
