#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/edit_history.h"
#include "core/file_stamp.h"
#include "core/load_check.h"
#include "core/text_lines.h"

// What a window that may change the document did: the lines the document becomes (nothing:
// no change), the line current after it (-1: none), and what its lines brought in without all
// its bytes (a merged file's name, kept with the step).
struct DocumentEdit {
    std::optional<TextLines> lines;
    int row = -1;
    std::string lossNote;
};

// The open document: its lines, the file they are bound to (its path and stamp, how it ends
// its lines, whether its last line had an end, whether the load dropped bytes of it), the
// history of its changes for undo and redo, and whether it differs from its file.
//
// The lines and the path are stored in the shared DocumentState (documentLines and documentPath)
// and are bound here at construction; the windows are handed them at their opening, and every
// change of them the program records goes through this class.
//
// Listeners hear of each change as the history makes it (a step recorded, undone or redone)
// and of each setting of the modified mark.
class Document {
public:
    using Place = EditHistory::Place;
    using ChangeListener = std::function<void(const EditHistory::Change &)>;
    // on: the document now differs from its file; flipped: it did not before.
    using ModifiedListener = std::function<void(bool on, bool flipped)>;

    Document(TextLines &lines, std::string &path);
    Document(const Document &) = delete;
    Document &operator=(const Document &) = delete;

    const TextLines &lines() const { return m_lines; }
    const std::string &path() const { return m_path; }
    void setPath(const std::string &path) { m_path = path; }

    // ---- the file binding
    // A load's result taken over: its lines (none for a load that showed an empty document),
    // what the load kept beside them, and the file's stamp as it was before the read. The
    // history starts again and nothing is unsaved.
    void takeLoad(TextLines lines, LoadRecord record, std::optional<FileStamp> stamp);
    // The document was just written as a new file (with CR LF line ends) at path(): the
    // history starts again from it, nothing is unsaved.
    void takeNewFile(std::optional<FileStamp> stamp);
    // The new file written at path with lines becomes the document, as above.
    void takeNewFile(const std::string &path, TextLines lines, std::optional<FileStamp> stamp);
    // The document was just written over its own file, whose stamp is now stamp: nothing is
    // unsaved, and its last line has a line end unless it is the one that had none.
    void markSaved(std::optional<FileStamp> stamp);
    // How a save ends the document's lines: as its file did, the last line without an end
    // when the file had it so and that line is still last as it was.
    LineEnds savedLineEnds() const;
    LineEnd lineEnd() const { return m_loaded.lineEnd; }
    // Bytes the reading rules dropped were in the file opened, and are in it still.
    bool bytesDropped() const { return m_loaded.bytesDropped; }
    // The file as it was when last read or written; nothing when that is unknown.
    const std::optional<FileStamp> &stamp() const { return m_stamp; }
    // The scans the load kept of its lines, for the first grid fill.
    LineScanCache &loadScans() { return m_loaded.scans; }
    const LineScanCache &loadScans() const { return m_loaded.scans; }

    // ---- changes
    // The document becomes after, one step of the history (at and then: where the user stood
    // before and after). Without the memory for the step the lines stay as they were and
    // false is returned. mark: the modified mark follows the change at once; without it the
    // caller sets it (a window that records several steps before it closes).
    bool apply(TextLines after, Place at, Place then, const std::string &lossNote = {},
               bool mark = true);
    // One step back or forward again; where the user stood with the lines it now holds.
    // Throws std::bad_alloc, everything as it was, when the memory cannot be had.
    Place undo();
    Place redo();
    bool canUndo() const { return m_history.canUndo(); }
    bool canRedo() const { return m_history.canRedo(); }
    // The history starts again from the document as it stands.
    void resetHistory() { m_history.reset(); }
    // rebuild makes the document's new lines from its lines and its history (a replay of
    // recorded changes); the change listeners hear nothing of the steps it records.
    void rebuild(const std::function<TextLines(const TextLines &, EditHistory &)> &rebuild);
    const EditHistory &history() const { return m_history; }
    // What the steps in effect brought in without all its bytes (a merged file's name).
    const std::string &lossNote() const { return m_history.lossNote(); }

    // ---- the modified mark
    bool isModified() const { return m_modified; }
    void setModified(bool on);
    // The mark as the history tells it: set unless the lines are those last saved.
    void markFromHistory() { setModified(!m_history.atSavedPoint()); }

    void addChangeListener(ChangeListener listener);
    void setModifiedListener(ModifiedListener listener)
    {
        m_modifiedListener = std::move(listener);
    }

private:
    TextLines &m_lines;
    std::string &m_path;
    // What the load kept beside the lines: the scans for the first grid fill, the dropped
    // bytes, the line ends and the last line's missing end.
    LoadRecord m_loaded;
    std::optional<FileStamp> m_stamp;
    EditHistory m_history;
    bool m_modified = false;
    bool m_heard = true;
    std::vector<ChangeListener> m_changeListeners;
    ModifiedListener m_modifiedListener;
};
