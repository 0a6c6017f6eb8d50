/*
 * Plays the platform's part for a program under test: each call takes its answer from a queue or
 * map the test filled beforehand, and most calls also leave a record the test can read afterwards.
 * A call with no answer queued adds a test failure and still returns a refusing or cancelling
 * value, so the program runs on. Message boxes and modal windows ask the event pump whether input
 * is held. The file functions share one in-memory map, so what a write or a restore stores is what
 * the next read and stamp see.
 */
#include "support/fake_platform.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstring>

namespace {
const char *kindName(MsgKind k)
{
    switch (k) {
    case MsgKind::Warning:
        return "warning";
    case MsgKind::Information:
        return "information";
    case MsgKind::Error:
        return "error";
    }
    return "?";
}
} // namespace

MsgAnswer FakeMessages::show(MsgKind kind, const std::string &text, MsgButtons buttons)
{
    shown.push_back({kind, text, buttons});
    if (pump && pump->inputHeld())
        ADD_FAILURE() << "box shown while the user's input is held: " << text;
    const std::optional<MsgAnswer> only = onlyAnswer(buttons);
    if (answers.empty()) {
        ADD_FAILURE() << "unexpected " << kindName(kind) << " box: " << text;
        // Answer so that the program takes its safe way out.
        if (only)
            return *only;
        switch (buttons) {
        case MsgButtons::YesNo:
        case MsgButtons::YesNoDefaultNo:
            return MsgAnswer::No;
        case MsgButtons::YesNoCancel:
            return MsgAnswer::Cancel;
        default:
            return MsgAnswer::Abort;
        }
    }
    // Copied before the pop, which destroys the queued element.
    const MsgAnswer queued = answers.front();
    answers.pop_front();
    // A box with one button is answered with it, as the recording messages of the core
    // tests answer it; the queued answer only says the box was expected.
    if (only) {
        EXPECT_EQ(queued, *only) << "a box with one button cannot answer so: " << text;
        return *only;
    }
    return queued;
}

int FakeMessages::choose(MsgKind kind, const std::string &text,
                         const std::vector<std::string> &labels, int enter, int escape)
{
    shown.push_back({kind, text, MsgButtons::Abort, labels, enter, escape});
    if (choices.empty()) {
        ADD_FAILURE() << "unexpected " << kindName(kind) << " box: " << text;
        // The program goes on as if the user had pressed Esc.
        return escape;
    }
    const int chosen = choices.front();
    choices.pop_front();
    // With three labels, 0 to 2 pass while 3 and -1 fail. ASSERT_TRUE could not stand here, since
    // it returns without a value.
    EXPECT_TRUE(chosen >= 0 && static_cast<std::size_t>(chosen) < labels.size())
        << "no button " << chosen << " in: " << text;
    return chosen;
}

std::vector<std::string> FakeMessages::texts() const
{
    std::vector<std::string> t;
    for (const auto &m : shown)
        t.push_back(m.text);
    return t;
}

// An empty queue and a queued cancel both return nothing, but only the empty queue fails the test.
std::optional<std::string> FakeDialogs::openFile(QWidget *)
{
    ++openCalls;
    if (openAnswers.empty()) {
        ADD_FAILURE() << "unexpected open dialog";
        return std::nullopt;
    }
    auto a = openAnswers.front();
    openAnswers.pop_front();
    return a;
}

std::optional<std::string> FakeDialogs::saveFile(QWidget *, const std::string &title,
                                                 const std::string &initialName)
{
    // The call, title and name are recorded before the queue is looked at, so a test can read them
    // for an unexpected dialog too.
    ++saveCalls;
    lastSaveTitle = title;
    lastSaveInitial = initialName;
    if (saveAnswers.empty()) {
        ADD_FAILURE() << "unexpected save dialog";
        return std::nullopt;
    }
    auto a = saveAnswers.front();
    saveAnswers.pop_front();
    return a;
}

int FakeDialogRunner::exec(QDialog &dialog)
{
    shownTitles.push_back(dialog.windowTitle().toStdString());
    if (pump && pump->inputHeld())
        ADD_FAILURE() << "window shown while the user's input is held: "
                      << dialog.windowTitle().toStdString();
    if (scripts.empty()) {
        ADD_FAILURE() << "unexpected modal window: " << dialog.windowTitle().toStdString();
        return QDialog::Rejected;
    }
    // Taken off the queue before it runs, so a script that makes the program open a further window
    // leaves the next script for that window.
    Script s = std::move(scripts.front());
    scripts.pop_front();
    // A dialog object shown before may still carry its earlier result; a script that merely hides
    // it must not return that one.
    dialog.setResult(QDialog::Rejected);
    dialog.show();
    // Lets Qt deliver the events that showing the window posted before the script acts on it.
    QCoreApplication::processEvents();
    s(dialog);
    if (dialog.isVisible())
        dialog.reject();
    if (processEventsAfterClose)
        QCoreApplication::processEvents();
    return dialog.result();
}

// The hook runs ahead of Qt's events, so whatever it posts can still be delivered in the same call
// when realEvents is set.
void FakeEventPump::processEvents()
{
    ++pumps;
    if (duringEvents)
        duringEvents();
    if (realEvents)
        QCoreApplication::processEvents();
}

void FakeEventPump::releaseInput()
{
    // The order of the tests matters: at 0 nothing is decremented, so the count cannot go
    // negative; from 2 it drops to 1 and input stays held; from 1 it reaches 0 and the deferred
    // work, if there is some, is posted.
    if (holds == 0 || --holds > 0 || deferred.empty())
        return;
    QMetaObject::invokeMethod(
        &context,
        [this] {
            std::vector<std::function<void()>> works;
            // Emptied by a swap because the loop may defer work again: if one piece begins a hold,
            // those after it go back into deferred, in order, without touching the vector being
            // walked.
            works.swap(deferred);
            for (std::function<void()> &work : works)
                runWhenInputFree(std::move(work));
        },
        Qt::QueuedConnection);
}

void FakeEventPump::runWhenInputFree(std::function<void()> work)
{
    if (inputHeld())
        deferred.push_back(std::move(work));
    else
        work();
}

namespace {
// Serves the bytes first and only then the end or the error, so a read error can strike after part
// of the content has been delivered.
class MemoryFile : public ReadableFile {
public:
    MemoryFile(std::string bytes, std::string readError)
        : m_bytes(std::move(bytes)), m_readError(std::move(readError))
    {
    }
    std::ptrdiff_t read(char *buf, std::size_t n) override
    {
        if (m_pos >= m_bytes.size()) {
            if (!m_readError.empty())
                return -1;
            return 0;
        }
        // Five bytes read with n = 4 come as 4, then 1, then 0, or -1 in place of 0 when an error
        // is set.
        std::size_t k = std::min(n, m_bytes.size() - m_pos);
        std::memcpy(buf, m_bytes.data() + m_pos, k);
        m_pos += k;
        return static_cast<std::ptrdiff_t>(k);
    }
    std::string errorText() const override { return m_readError; }

private:
    std::string m_bytes;
    std::string m_readError;
    std::size_t m_pos = 0;
};
} // namespace

bool FakeTextFiles::exists(const std::string &path)
{
    // A path known only by its error still exists, so the program gets as far as opening it and
    // meets that error.
    return files.count(path) || openErrors.count(path) || readErrors.count(path);
}

std::unique_ptr<ReadableFile> FakeTextFiles::openRead(const std::string &path, std::string &error)
{
    // An open error wins even when the path has content. A read error alone lets the open succeed,
    // with empty content if the path has none.
    if (auto it = openErrors.find(path); it != openErrors.end()) {
        error = it->second;
        return nullptr;
    }
    auto f = files.find(path);
    std::string readError;
    if (auto it = readErrors.find(path); it != readErrors.end())
        readError = it->second;
    if (f == files.end() && readError.empty()) {
        error = "No such file or directory";
        return nullptr;
    }
    return std::make_unique<MemoryFile>(f == files.end() ? std::string() : f->second, readError);
}

bool FakeTextFiles::writeLines(const std::string &path, const TextLines &lines, std::string &error,
                               LineEnds ends, std::vector<std::string> &notes)
{
    // Noted before the error check, so a refused write is listed too.
    written.push_back(path);
    if (auto it = writeErrors.find(path); it != writeErrors.end()) {
        error = it->second;
        return false; // like the real writer: the old file stays whole
    }
    std::string bytes;
    for (const auto &l : lines) {
        bytes += l;
        bytes += ends.bytes();
    }
    // Lines "a" and "b" with CR LF make 6 bytes, cut to 4 here. Without lines there is no ending
    // to cut, and the subtraction would wrap below zero.
    if (!ends.afterLast && !lines.empty())
        bytes.resize(bytes.size() - std::string_view(ends.bytes()).size());
    files[path] = bytes;
    if (auto it = writeNotes.find(path); it != writeNotes.end())
        notes = it->second;
    return true;
}

// Built from path and content alone, so writing the same bytes again gives an equal stamp.
std::optional<FileStamp> FakeTextFiles::stamp(const std::string &path)
{
    const auto f = files.find(path);
    if (f == files.end())
        return std::nullopt;
    FileStamp s;
    s.device = 1;
    s.inode = std::hash<std::string>{}(path);
    s.size = static_cast<std::int64_t>(f->second.size());
    // The shift clears the top bit of a 64-bit hash, which keeps the seconds from being negative.
    s.modifiedSeconds = static_cast<std::int64_t>(std::hash<std::string>{}(f->second) >> 1);
    return s;
}

std::optional<std::string> FakeTextFiles::interruptedSaveCopy(const std::string &path)
{
    if (auto it = interruptedCopies.find(path); it != interruptedCopies.end())
        return it->second;
    return std::nullopt;
}

InterruptedFile FakeTextFiles::interruptedFileState(const std::string &copy)
{
    const auto it = interruptedStates.find(copy);
    return it == interruptedStates.end() ? InterruptedFile::Cut : it->second;
}

bool FakeTextFiles::restoreInterruptedSave(const std::string &path, const std::string &copy,
                                           std::string &error)
{
    // A refused restore leaves the file, the copy and its entry as they were.
    if (auto it = restoreErrors.find(path); it != restoreErrors.end()) {
        error = it->second;
        return false;
    }
    // The content must be taken first, since the discard erases files[copy].
    files[path] = files[copy];
    discardInterruptedSave(copy);
    return true;
}

void FakeTextFiles::discardInterruptedSave(const std::string &copy)
{
    files.erase(copy);
    // The map is keyed by path, so the copy is looked for among the values. The loop header has no
    // increment because erase already returns the next entry.
    for (auto it = interruptedCopies.begin(); it != interruptedCopies.end();)
        it = it->second == copy ? interruptedCopies.erase(it) : std::next(it);
}

SettingsText FakeSettingsStore::read()
{
    // A read error outranks contents, which stay in place and are read again once the error is
    // cleared.
    if (readError)
        return {SettingsText::State::Unreadable, {}, *readError};
    if (contents.empty())
        return {SettingsText::State::Missing, {}, {}};
    return {SettingsText::State::Read, contents, {}};
}

bool FakeSettingsStore::write(const std::string &bytes, std::string &error)
{
    // Counts attempts, failed ones included; a failed write leaves contents unchanged.
    ++writes;
    if (writeError) {
        error = *writeError;
        return false;
    }
    contents = bytes;
    return true;
}
