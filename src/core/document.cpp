#include "core/document.h"

#include <new>
#include <utility>

Document::Document(TextLines &lines, std::string &path) : m_lines(lines), m_path(path)
{
    m_history.setListener([this](const EditHistory::Change &c) {
        if (!m_heard)
            return;
        for (const ChangeListener &listener : m_changeListeners)
            listener(c);
    });
}

void Document::takeLoad(TextLines lines, LoadRecord record, std::optional<FileStamp> stamp)
{
    m_lines = std::move(lines);
    m_loaded = std::move(record);
    m_stamp = std::move(stamp);
    m_modified = false;
    m_history.reset();
}

void Document::takeNewFile(std::optional<FileStamp> stamp)
{
    m_modified = false;
    m_stamp = std::move(stamp);
    // The new file was written with CR LF, and so is every later save of it.
    m_loaded.lineEnd = LineEnd::CrLf;
    m_loaded.lastLineEnded = true;
    m_loaded.lastLine.clear();
    m_loaded.bytesDropped = false;
    m_history.reset();
}

void Document::takeNewFile(const std::string &path, TextLines lines, std::optional<FileStamp> stamp)
{
    m_lines = std::move(lines);
    m_path = path;
    takeNewFile(std::move(stamp));
}

void Document::markSaved(std::optional<FileStamp> stamp)
{
    // The file holds nothing more than the document, and nothing less.
    m_loaded.bytesDropped = false;
    // Its last line has a line end now unless it is the one that had none.
    if (m_lines.empty() || m_lines.back() != m_loaded.lastLine) {
        m_loaded.lastLineEnded = true;
        m_loaded.lastLine.clear();
    }
    m_stamp = std::move(stamp);
    m_history.markSaved();
    setModified(false);
}

LineEnds Document::savedLineEnds() const
{
    // Written back with the line ends its file had, so that an LF file stays one, and its
    // last line without one when the file had it so and that line is still last as it was.
    const bool unended = !m_loaded.lastLineEnded && !m_lines.empty()
                         && m_lines.back() == m_loaded.lastLine;
    return LineEnds(m_loaded.lineEnd, !unended);
}

bool Document::apply(TextLines after, Place at, Place then, const std::string &lossNote, bool mark)
{
    TextLines before = std::exchange(m_lines, std::move(after));
    try {
        m_history.record(before, at, m_lines, then, lossNote);
    } catch (const std::bad_alloc &) {
        // A change that cannot be undone is not made: the lines of before are the document
        // again (a move, which needs no memory).
        m_lines = std::move(before);
        return false;
    }
    // A change that came back to the saved lines (or changed none) leaves nothing unsaved.
    if (mark)
        markFromHistory();
    return true;
}

Document::Place Document::undo()
{
    const Place place = m_history.undo(m_lines);
    // Back at the lines last saved, nothing is unsaved.
    markFromHistory();
    return place;
}

Document::Place Document::redo()
{
    const Place place = m_history.redo(m_lines);
    markFromHistory();
    return place;
}

void Document::rebuild(const std::function<TextLines(const TextLines &, EditHistory &)> &rebuild)
{
    m_heard = false;
    try {
        TextLines lines = rebuild(m_lines, m_history);
        m_heard = true;
        m_lines = std::move(lines);
    } catch (...) {
        m_heard = true;
        throw;
    }
}

void Document::setModified(bool on)
{
    const bool flipped = m_modified != on;
    m_modified = on;
    if (m_modifiedListener)
        m_modifiedListener(on, flipped);
}

void Document::addChangeListener(ChangeListener listener)
{
    m_changeListeners.push_back(std::move(listener));
}
