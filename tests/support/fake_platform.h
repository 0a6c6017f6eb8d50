#pragma once

// Scripted stand-ins for the platform services. Every message box is recorded and answered
// from a queue; a box that the test did not expect fails the test instead of blocking it.
// Modal shows run a script against the window and return.

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QDialog>
#include <QObject>
#include <QSize>

#include <gtest/gtest.h>

#include "platform/services.h"

struct ShownMessage {
    MsgKind kind;
    std::string text;
    MsgButtons buttons;
    // A box with buttons of its own (choose): their labels, and the buttons Enter and Esc
    // press; buttons is then Abort and means nothing.
    std::vector<std::string> labels = {};
    int enter = -1;
    int escape = -1;
};

class FakeMessages : public Messages {
public:
    std::vector<ShownMessage> shown;
    // A box opened while this pump holds the user's input fails the test: the user could
    // not answer it.
    const EventPump *pump = nullptr;
    std::deque<MsgAnswer> answers;
    // The buttons (their indexes) chosen in the next boxes with buttons of their own.
    std::deque<int> choices;

    MsgAnswer show(MsgKind kind, const std::string &text, MsgButtons buttons) override;
    int choose(MsgKind kind, const std::string &text, const std::vector<std::string> &labels,
               int enter, int escape) override;

    // Answers the next boxes in order.
    void expect(std::initializer_list<MsgAnswer> a) { answers.insert(answers.end(), a); }
    void expectChoices(std::initializer_list<int> c) { choices.insert(choices.end(), c); }
    std::vector<std::string> texts() const;
    void clear()
    {
        shown.clear();
        answers.clear();
        choices.clear();
    }
};

class FakeDialogs : public FileDialogs {
public:
    // Each entry answers one dialog: a path, or nothing for cancel.
    std::deque<std::optional<std::string>> openAnswers;
    std::deque<std::optional<std::string>> saveAnswers;
    int openCalls = 0;
    int saveCalls = 0;
    std::string lastSaveTitle;
    std::string lastSaveInitial;

    std::optional<std::string> openFile(QWidget *parent) override;
    std::optional<std::string> saveFile(QWidget *parent, const std::string &title,
                                        const std::string &initialName) override;
};

class FakeDialogRunner : public DialogRunner {
public:
    using Script = std::function<void(QDialog &)>;
    // Each script runs against one shown window, which is visible (not modal) while it
    // runs; a window the script did not close is rejected afterwards.
    std::deque<Script> scripts;
    std::vector<std::string> shownTitles;
    // The events a close leaves are processed before exec returns; without this they are
    // left to the caller's next round, as QDialog::exec leaves them.
    bool processEventsAfterClose = true;
    // A window shown while this pump holds the user's input fails the test.
    const EventPump *pump = nullptr;

    int exec(QDialog &dialog) override;
    void then(Script s) { scripts.push_back(std::move(s)); }
};

class FakeEventPump : public EventPump {
public:
    std::int64_t now = 1000;
    std::int64_t step = 100; // each reading advances the clock
    int pumps = 0;
    int flushes = 0;
    bool realEvents = true; // let Qt deliver posted events while the wait runs
    bool onScreen = true;   // what each flush of the display answers
    // Runs on each processing of events, as a command those events start would run.
    std::function<void()> duringEvents;

    std::int64_t ticks() override
    {
        now += step;
        return now;
    }
    void processEvents() override;
    bool flushDisplay() override
    {
        ++flushes;
        return onScreen;
    }
    // Holds nest as the program's do; work deferred while input is held is posted to Qt's
    // event loop at the last release and runs there (when no hold has begun again).
    void holdInput() override { ++holds; }
    void releaseInput() override;
    bool inputHeld() const override { return holds > 0; }
    void runWhenInputFree(std::function<void()> work) override;
    int holds = 0;
    std::vector<std::function<void()>> deferred;
    // What the posted run of the deferred work belongs to: it goes with the pump.
    QObject context;
};

// Files live in memory; a path can be made unreadable or unwritable with a reason.
class FakeTextFiles : public TextFiles {
public:
    std::map<std::string, std::string> files;
    std::map<std::string, std::string> readErrors;  // path -> reason, reported by read()
    std::map<std::string, std::string> openErrors;  // path -> reason, reported by openRead
    std::map<std::string, std::string> writeErrors; // path -> reason
    std::vector<std::string> written;               // paths written, in order
    std::map<std::string, std::vector<std::string>> writeNotes; // path -> notes of a good write
    // path -> the copy an interrupted save left of it (its content in files[copy])
    std::map<std::string, std::string> interruptedCopies;
    std::map<std::string, std::string> restoreErrors; // path -> reason
    // copy -> what it says of its file (Cut when not named)
    std::map<std::string, InterruptedFile> interruptedStates;

    bool exists(const std::string &path) override;
    std::unique_ptr<ReadableFile> openRead(const std::string &path, std::string &error) override;
    using TextFiles::writeLines;
    bool writeLines(const std::string &path, const TextLines &lines, std::string &error,
                    LineEnds ends, std::vector<std::string> &notes) override;
    // Follows the file's content: a test that gives a file other bytes after its load is
    // another program changing it.
    std::optional<FileStamp> stamp(const std::string &path) override;
    std::optional<std::string> interruptedSaveCopy(const std::string &path) override;
    InterruptedFile interruptedFileState(const std::string &copy) override;
    bool restoreInterruptedSave(const std::string &path, const std::string &copy,
                                std::string &error) override;
    void discardInterruptedSave(const std::string &copy) override;
};

class FakeSettingsStore : public SettingsStore {
public:
    std::string filePath = "/opt/celdo/celdo.INI";
    std::string contents;                 // empty: no settings file yet
    std::optional<std::string> readError; // the file is there but cannot be read
    std::optional<std::string> writeError;
    int writes = 0;

    std::string path() const override { return filePath; }
    SettingsText read() override;
    bool write(const std::string &bytes, std::string &error) override;
};

class FakeHelp : public HelpViewer {
public:
    std::vector<std::string> opened;
    std::vector<std::string> sections;
    using HelpViewer::showIndex;
    void showSection(const std::string &helpFile, const std::string &section) override
    {
        opened.push_back(helpFile);
        sections.push_back(section);
    }
};

class FakeSwitcher : public WindowSwitcher {
public:
    std::vector<std::vector<std::string>> asked;
    bool result = false;
    bool activateFirst(const std::vector<std::string> &classes) override
    {
        asked.push_back(classes);
        return result;
    }
};

class FakeScreen : public ScreenInfo {
public:
    QSize screen{1024, 768};
    // The area windows may take, when it is less than the screen (a panel on it).
    std::optional<QRect> area;
    QSize size() const override { return screen; }
    QRect available() const override { return area ? *area : QRect(QPoint(0, 0), screen); }
};

// All fakes in one place, with the Platform bundle the windows take.
struct FakePlatform {
    FakeMessages messages;
    FakeDialogs dialogs;
    FakeDialogRunner modal;
    FakeEventPump events;
    FakeTextFiles files;
    FakeSettingsStore settings;
    FakeHelp help;
    FakeSwitcher switcher;
    FakeScreen screen;

    FakePlatform()
    {
        messages.pump = &events;
        modal.pump = &events;
    }
    FakePlatform(const FakePlatform &) = delete;
    FakePlatform &operator=(const FakePlatform &) = delete;

    Platform platform()
    {
        return Platform{messages, dialogs, modal, events, files, settings, help, switcher, screen};
    }
};
