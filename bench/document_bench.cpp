// The largest document the program takes: 10000 lines of 255 bytes, 32 items each.
// Measures the load check beside a plain memchr scan of the same bytes, the list fill, the
// grid fill, and the main window's commands on an offscreen window, without the short waits
// that let the caption be drawn first (the scripted clock runs them through at once).
// Every figure is also given as a ratio to the memchr scan of the same run, because the
// speed of a shared machine drifts during a session.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QListView>
#include <QPushButton>
#include <QTest>

#if CELDO_BENCH_WINDOWS
#include "app/main_window.h"
#include "app/program_windows.h"
#include "core/quote_convert.h"
#include "grid/grid_cell_editor.h"
#include "grid/grid_view.h"
#include "navigation/recent_combo.h"
#include "platform/qt_event_pump.h"
#include "support/fake_platform.h"
#include "support/test_helpers.h"
#endif

#include "bench_support.h"
#include "core/grid_fill.h"
#include "core/load_check.h"
#include "document/line_list_model.h"
#include "grid/grid_model.h"
#include "platform/codec.h"
#include "ui/accelerator_click.h"
#include "ui/byte_line_edit.h"

namespace {

using Silent = bench::SilentMessages;
using Buffer = bench::MemoryFile;
using bench::largestLine;

const std::vector<std::string> &documentLines()
{
    static const std::vector<std::string> lines = [] {
        std::vector<std::string> v;
        for (int i = 0; i < 10000; ++i)
            v.push_back(largestLine(i));
        return v;
    }();
    return lines;
}

const std::string &fileBytes()
{
    static const std::string bytes = [] {
        std::string b;
        for (const auto &l : documentLines())
            b += l + "\r\n";
        return b;
    }();
    return bytes;
}

// Another file of the same shape whose every line differs from the line at its place in the
// first one.
const std::string &otherFileBytes()
{
    static const std::string bytes = [] {
        std::string b;
        for (int i = 0; i < 10000; ++i)
            b += largestLine(i + 5) + "\r\n";
        return b;
    }();
    return bytes;
}

// The least any reader of these bytes must do: find every CR.
void BM_MemchrScan(benchmark::State &state)
{
    const std::string &bytes = fileBytes();
    for (auto _ : state) {
        const char *p = bytes.data();
        const char *end = p + bytes.size();
        std::size_t lines = 0;
        while (const void *cr = std::memchr(p, '\r', static_cast<std::size_t>(end - p))) {
            p = static_cast<const char *>(cr) + 1;
            ++lines;
        }
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fileBytes().size()));
}
BENCHMARK(BM_MemchrScan)->Unit(benchmark::kMillisecond);

// The least a reader that keeps the bytes must do: copy them, 64 KB at a time, into the
// blocks a document's lines are views of.
void BM_ReadIntoBlocks(benchmark::State &state)
{
    for (auto _ : state) {
        Buffer src(fileBytes());
        std::vector<std::shared_ptr<TextLines::Block>> blocks;
        std::size_t room = 0;
        for (;;) {
            if (room < 64 * 1024) {
                blocks.push_back(TextLines::newBlock(TextLines::kFileBlock));
                room = TextLines::kFileBlock;
            }
            TextLines::Block &b = *blocks.back();
            const std::ptrdiff_t n = src.read(b.bytes.get() + (b.capacity - room), 64 * 1024);
            if (n <= 0)
                break;
            room -= static_cast<std::size_t>(n);
        }
        benchmark::DoNotOptimize(blocks.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fileBytes().size()));
}
BENCHMARK(BM_ReadIntoBlocks)->Unit(benchmark::kMillisecond);

// The reader's own pass over every line, on bytes that are already in memory: each line's
// end, commas and double quotes found and its quick scan decided, with nothing copied and
// nothing kept. With the copy above it is what the load costs before its bookkeeping.
void BM_LineEndPass(benchmark::State &state)
{
    const std::string &bytes = fileBytes();
    // The pass may look at 256 bytes from a line's start, as it may in a block.
    const std::string padded = bytes + std::string(256, '\0');
    const LineEndScan scan = lineEndScan();
    for (auto _ : state) {
        const char *p = padded.data();
        const char *end = p + bytes.size();
        int separators = 0;
        while (p < end) {
            QuickScan quick;
            const std::size_t n = scan(
                p, std::min<std::size_t>(256, static_cast<std::size_t>(end - p)), &quick);
            separators += quick.separators;
            p += n + 1;
            if (p < end && *p == '\n')
                ++p;
        }
        if (separators != 10000 * 31)
            state.SkipWithError("the pass found other separators");
        benchmark::DoNotOptimize(separators);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fileBytes().size()));
}
BENCHMARK(BM_LineEndPass)->Unit(benchmark::kMillisecond);

void BM_LoadCheck(benchmark::State &state)
{
    Silent msgs;
    for (auto _ : state) {
        Buffer src(fileBytes());
        TextLines lines;
        if (loadCheck(src, lines, ReadingMode::ReadToEnd, msgs) != LoadOutcome::Success
            || lines.size() != 10000)
            state.SkipWithError("the document did not load");
        benchmark::DoNotOptimize(lines.size());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fileBytes().size()));
}
BENCHMARK(BM_LoadCheck)->Unit(benchmark::kMillisecond);

// The same document made with LF line ends: the look for a CR in the first read, then the
// same pass with LF among the bytes that end a line.
void BM_LoadCheckLfLines(benchmark::State &state)
{
    static const std::string lf = [] {
        std::string b;
        for (const auto &l : documentLines())
            b += l + "\n";
        return b;
    }();
    Silent msgs;
    for (auto _ : state) {
        Buffer src(lf);
        TextLines lines;
        if (loadCheck(src, lines, ReadingMode::ReadToEnd, msgs) != LoadOutcome::Success
            || lines.size() != 10000)
            state.SkipWithError("the document did not load");
        benchmark::DoNotOptimize(lines.size());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * lf.size()));
}
BENCHMARK(BM_LoadCheckLfLines)->Unit(benchmark::kMillisecond);

// The load as the main window runs it: the scans and the snapshot of the lines kept.
void BM_LoadCheckKeepingScans(benchmark::State &state)
{
    Silent msgs;
    for (auto _ : state) {
        Buffer src(fileBytes());
        TextLines lines;
        LoadRecord record;
        if (loadCheck(src, lines, ReadingMode::ReadToEnd, msgs, record) != LoadOutcome::Success
            || lines.size() != 10000)
            state.SkipWithError("the document did not load");
        benchmark::DoNotOptimize(lines.size());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fileBytes().size()));
}
BENCHMARK(BM_LoadCheckKeepingScans)->Unit(benchmark::kMillisecond);

void BM_ListFill(benchmark::State &state)
{
    LineListModel model;
    const TextLines lines(documentLines());
    for (auto _ : state) {
        model.setLines(lines);
        // What a screenful of the list decodes when it is drawn.
        for (int r = 0; r < 40; ++r)
            benchmark::DoNotOptimize(model.data(model.index(r), Qt::DisplayRole));
    }
}
BENCHMARK(BM_ListFill)->Unit(benchmark::kMillisecond);

void BM_DecodeEveryLine(benchmark::State &state)
{
    for (auto _ : state)
        for (const auto &l : documentLines())
            benchmark::DoNotOptimize(cp932::decode(l));
}
BENCHMARK(BM_DecodeEveryLine)->Unit(benchmark::kMillisecond);

// The first fill after a load: the load's scans are there, and the model's first 40 rows of
// cells are decoded as a screenful of the grid would ask for them.
void gridFill(benchmark::State &state, bool afterLoad)
{
    Silent msgs;
    Buffer src(fileBytes());
    TextLines lines;
    LoadRecord record;
    loadCheck(src, lines, ReadingMode::ReadToEnd, msgs, record);
    if (!afterLoad)
        record.scans.clear(); // as if every line had changed since the load
    GridModel model;
    std::size_t heap = 0;
    for (auto _ : state) {
        state.PauseTiming();
        model.setTable(GridTable{}, 1, 1);
        const std::size_t before = mallinfo2().uordblks;
        state.ResumeTiming();
        GridTable t = fillGridTable(lines, "/data/big.csv", msgs, &record.scans,
                                    record.scans.lines());
        const int cols = t.columns, rows = t.rowCount();
        model.setTable(std::move(t), rows, cols);
        for (int r = 0; r < 40; ++r)
            for (int c = 0; c < model.columnCount(); ++c)
                benchmark::DoNotOptimize(model.data(model.index(r, c), Qt::DisplayRole));
        state.PauseTiming();
        heap = mallinfo2().uordblks - before;
        if (model.gridRowCount() != 10001 || model.gridColumnCount() != 33)
            state.SkipWithError("the grid is not complete");
        state.ResumeTiming();
    }
    state.counters["heap_MB"] = static_cast<double>(heap) / (1024.0 * 1024.0);
}

void BM_GridFill(benchmark::State &state)
{
    gridFill(state, true);
}
BENCHMARK(BM_GridFill)->Unit(benchmark::kMillisecond);

void BM_GridFillEveryLineChanged(benchmark::State &state)
{
    gridFill(state, false);
}
BENCHMARK(BM_GridFillEveryLineChanged)->Unit(benchmark::kMillisecond);

#if CELDO_BENCH_WINDOWS
// Files of other shapes for the working windows: lines that can take their quotes (191
// bytes, 255 once quoted), the same lines quoted, and half of the largest document for a
// merge of its other half.
const std::vector<std::string> &quotableLines()
{
    static const std::vector<std::string> lines = [] {
        std::vector<std::string> v;
        for (int i = 0; i < 10000; ++i)
            v.push_back(bench::realisticLine(i, 191, 32));
        return v;
    }();
    return lines;
}

std::string quotedFileBytes()
{
    Silent msgs;
    TextLines quoted;
    convertQuotes(TextLines(quotableLines()), QuoteMode::Add, quoted, msgs);
    return fileOf(quoted.toStrings());
}

std::string halfFileBytes(int from)
{
    const std::vector<std::string> &all = documentLines();
    return fileOf(std::vector<std::string>(all.begin() + from, all.begin() + from + 5000));
}

// The files in memory, with a stamp as cheap as the stat the program makes of a real file:
// the fake's own stamp follows a file's whole content, a pass over every byte at each open.
class BenchFiles : public FakeTextFiles {
public:
    std::optional<FileStamp> stamp(const std::string &path) override
    {
        const auto f = files.find(path);
        if (f == files.end())
            return std::nullopt;
        FileStamp s;
        s.device = 1;
        s.inode = reinterpret_cast<std::uintptr_t>(&f->second);
        s.size = static_cast<std::int64_t>(f->second.size());
        s.modifiedSeconds = static_cast<std::int64_t>(
            reinterpret_cast<std::uintptr_t>(f->second.data()));
        return s;
    }
};

// The main window on the scripted platform, with the documents as files in memory and the
// working windows it opens. With realWaits the short waits run on the program's own clock, as
// the user waits for them; else they are run through at once.
struct Window {
    FakePlatform fp;
    BenchFiles files;
    QtEventPump realEvents;
    Platform pf;
    std::unique_ptr<MainWindow> w;
    std::unique_ptr<ProgramWindows> windows;
    explicit Window(bool realWaits = false)
        : pf{fp.messages, fp.dialogs,
             fp.modal,    realWaits ? static_cast<EventPump &>(realEvents) : fp.events,
             files,       fp.settings,
             fp.help,     fp.switcher,
             fp.screen}
    {
        files.files["/data/big.csv"] = fileBytes();
        files.files["/data/other.csv"] = otherFileBytes();
        files.files["/data/quotable.csv"] = fileOf(quotableLines());
        files.files["/data/quoted.csv"] = quotedFileBytes();
        files.files["/data/half.csv"] = halfFileBytes(0);
        files.files["/data/otherhalf.csv"] = halfFileBytes(5000);
        // The scripted windows close as QDialog::exec closes them: the events the close
        // leaves (the main window drawn again once it is active) wait for the caller's next
        // round of events, which in the main window's follow-up is its first short wait.
        fp.modal.processEventsAfterClose = false;
        w = std::make_unique<MainWindow>(pf, std::string());
        windows = std::make_unique<ProgramWindows>(w->state(), pf);
        w->setWindows(windows->set());
        // The window at the size it starts with, as the user first sees it.
        w->show();
        QCoreApplication::processEvents();
    }
    void open(const char *path = "/data/big.csv")
    {
        // A changed document is given up without saving, as a user trying again would.
        if (w->isModified())
            fp.messages.answers.push_back(MsgAnswer::No);
        fp.dialogs.openAnswers.push_back(std::string(path));
        w->openFileFromDialog();
    }
    // Another file than the last one opened, each of its 10000 lines different from the
    // other's at the same place: no row the list caches is one it shows.
    void openAnother()
    {
        m_other = !m_other;
        open(m_other ? "/data/other.csv" : "/data/big.csv");
    }
    void paint(QWidget *view)
    {
        view->repaint(); // drawn at once, as the next frame would draw it
    }
    QListView *list() { return child<QListView>(*w, "ListBox1"); }
    // The list drawn and everything pending done, as the user sees the list before a command.
    void settle()
    {
        paint(list()->viewport());
        QCoreApplication::processEvents();
    }
    bool gridShown() const { return !child<GridView>(*w, "StringGrid1")->isHidden(); }

private:
    bool m_other = false;
};

Window &window()
{
    // Left for the end of the process: the window must not outlive the application object.
    static Window *win = new Window;
    return *win;
}

// The list shows rows it never drew before: each round opens another file than the last,
// whose lines are all different at every place. The first open in a new process is timed
// from outside by whole_process.sh.
void BM_OpenToListPainted(benchmark::State &state)
{
    Window &win = window();
    for (auto _ : state) {
        win.openAnother();
        win.paint(child<QListView>(*win.w, "ListBox1")->viewport());
    }
    if (win.w->state().documentLines.size() != 10000)
        state.SkipWithError("the document did not load");
}
BENCHMARK(BM_OpenToListPainted)->Unit(benchmark::kMillisecond);

// The same file opened again and again: the rows it shows are those the list drew last time.
void BM_ReopenSameFileToListPainted(benchmark::State &state)
{
    Window &win = window();
    for (auto _ : state) {
        win.open();
        win.paint(child<QListView>(*win.w, "ListBox1")->viewport());
    }
    if (win.w->state().documentLines.size() != 10000)
        state.SkipWithError("the document did not load");
}
BENCHMARK(BM_ReopenSameFileToListPainted)->Unit(benchmark::kMillisecond);

// The part of the open that is no painting: the short wait processes no window messages, so
// the list is not drawn until the loop is over.
void BM_OpenWithoutPaint(benchmark::State &state)
{
    Window &win = window();
    win.fp.events.realEvents = false;
    for (auto _ : state)
        win.openAnother();
    win.fp.events.realEvents = true;
    win.settle();
}
BENCHMARK(BM_OpenWithoutPaint)->Unit(benchmark::kMillisecond);

// One repaint of the list that has its rows laid out already.
void BM_ListRepaint(benchmark::State &state)
{
    Window &win = window();
    win.open();
    win.paint(child<QListView>(*win.w, "ListBox1")->viewport());
    for (auto _ : state)
        win.paint(child<QListView>(*win.w, "ListBox1")->viewport());
}
BENCHMARK(BM_ListRepaint)->Unit(benchmark::kMillisecond);

// The switch to a grid that the last load emptied, in a process that has drawn grids before
// (fonts, caches and the grid's own rows there): a process's very first grid is timed from
// outside by whole_process.sh.
void BM_ListToGridAfterReload(benchmark::State &state)
{
    Window &win = window();
    for (auto _ : state) {
        state.PauseTiming();
        win.open(); // the grid is filled anew after every load
        // The list as the user sees it before the switch: drawn, nothing left to draw.
        win.paint(child<QListView>(*win.w, "ListBox1")->viewport());
        QCoreApplication::processEvents();
        state.ResumeTiming();
        win.w->switchView();
        win.paint(child<GridView>(*win.w, "StringGrid1")->viewport());
        state.PauseTiming();
        if (!win.gridShown())
            state.SkipWithError("the grid is not shown");
        win.w->switchView();
        win.paint(child<QListView>(*win.w, "ListBox1")->viewport());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ListToGridAfterReload)->Unit(benchmark::kMillisecond);

void BM_GridToList(benchmark::State &state)
{
    Window &win = window();
    win.open();
    for (auto _ : state) {
        state.PauseTiming();
        win.w->switchView();
        win.paint(child<GridView>(*win.w, "StringGrid1")->viewport());
        state.ResumeTiming();
        win.w->switchView();
        win.paint(child<QListView>(*win.w, "ListBox1")->viewport());
    }
}
BENCHMARK(BM_GridToList)->Unit(benchmark::kMillisecond);

void BM_ListToGridAgain(benchmark::State &state)
{
    Window &win = window();
    win.open();
    for (auto _ : state) {
        win.w->switchView();
        win.paint(child<GridView>(*win.w, "StringGrid1")->viewport());
        state.PauseTiming();
        win.w->switchView();
        win.paint(child<QListView>(*win.w, "ListBox1")->viewport());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ListToGridAgain)->Unit(benchmark::kMillisecond);

// Counts the paints of one widget, so that a benchmark can tell that what it timed drew it.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget *w) { w->installEventFilter(this); }
    int paints = 0;
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// A working window's save as the user waits for it: from the save button, through the
// window's work and the main window's follow-up (the list and the grid refilled from the new
// lines, the line selected again), until everything pending is done and the list shows the
// new lines. The list is drawn where the program draws it, during the follow-up's short
// waits or in the events after it; nothing draws it a second time. The window's opening and
// the user's steps in it before the save are not timed (the opening is its own benchmark).
// Every run starts from the document freshly opened and drawn.
void workingWindowSave(benchmark::State &state, Window &win, const char *path, int line,
                       void (MainWindow::*command)(), std::function<void(QDialog &)> steps,
                       std::function<void()> save)
{
    PaintCounter painted(win.list()->viewport());
    for (auto _ : state) {
        state.PauseTiming();
        win.open(path);
        win.w->selectLine(line);
        win.settle();
        win.fp.modal.then([&](QDialog &d) {
            steps(d);
            painted.paints = 0;
            state.ResumeTiming();
            save();
        });
        (win.w.get()->*command)(); // timed from the save on
        QCoreApplication::processEvents();
        state.PauseTiming();
        if (!win.w->lastCommandChanged() || !win.fp.modal.scripts.empty())
            state.SkipWithError("the window did not save");
        if (painted.paints == 0)
            state.SkipWithError("the list was not drawn");
        state.ResumeTiming();
    }
}

// The working window's opening as the user waits for it: from the command until the window
// is shown with its list drawn. It is then closed untimed.
void workingWindowShown(benchmark::State &state, Window &win, const char *path, int line,
                        void (MainWindow::*command)())
{
    for (auto _ : state) {
        state.PauseTiming();
        win.open(path);
        win.w->selectLine(line);
        win.settle();
        QListView *shownList = nullptr;
        win.fp.modal.then([&](QDialog &d) {
            state.PauseTiming(); // shown and drawn: the scripted show processed its events
            shownList = child<QListView>(d, "ListBox1");
            d.reject();
        });
        state.ResumeTiming();
        (win.w.get()->*command)();
        if (!shownList)
            state.SkipWithError("the window was not shown");
        state.ResumeTiming();
    }
}

// The find list as the user waits for it: from OK in the find dialog until the list window is
// shown with its list drawn, for a digit nearly every line of the largest document holds.
void BM_FindListShown(benchmark::State &state)
{
    Window &win = window();
    win.open();
    int rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        win.w->selectLine(0);
        win.settle();
        win.fp.modal.then([&](QDialog &d) {
            child<RecentCombo>(d, "ComboBox1")->edit()->setBytes("1");
            state.ResumeTiming();
            QTest::keyClick(child<RecentCombo>(d, "ComboBox1")->edit(), Qt::Key_Return);
        });
        win.fp.modal.then([&](QDialog &d) {
            QListView *hits = child<QListView>(d, "ListBox1");
            hits->viewport()->repaint();
            state.PauseTiming();
            rows = hits->model()->rowCount();
            d.reject();
        });
        win.w->findList();
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
    if (rows == 0)
        state.SkipWithError("the list was not shown");
}
BENCHMARK(BM_FindListShown)->Unit(benchmark::kMillisecond);

void BM_QuoteAddSaveToListPainted(benchmark::State &state)
{
    Window &win = window();
    workingWindowSave(
        state, win, "/data/quotable.csv", 5000, &MainWindow::convertQuotes, [](QDialog &) {},
        [&win] { win.windows->set().quotes->addQuotesAndSave(); });
}
BENCHMARK(BM_QuoteAddSaveToListPainted)->Unit(benchmark::kMillisecond);

void BM_QuoteRemoveSaveToListPainted(benchmark::State &state)
{
    Window &win = window();
    workingWindowSave(
        state, win, "/data/quoted.csv", 5000, &MainWindow::convertQuotes, [](QDialog &) {},
        [&win] { win.windows->set().quotes->removeQuotesAndSave(); });
}
BENCHMARK(BM_QuoteRemoveSaveToListPainted)->Unit(benchmark::kMillisecond);

// The second item moved in front of the first: every line is rebuilt.
void BM_ItemOrderSaveToListPainted(benchmark::State &state)
{
    Window &win = window();
    workingWindowSave(
        state, win, "/data/big.csv", 5000, &MainWindow::editItemSettings,
        [&win](QDialog &d) {
            QListView *items = child<QListView>(d, "ListBox1");
            items->setCurrentIndex(items->model()->index(1, 0));
            win.windows->set().itemSettings->moveUp();
        },
        [&win] { win.windows->set().itemSettings->save(); });
}
BENCHMARK(BM_ItemOrderSaveToListPainted)->Unit(benchmark::kMillisecond);

// Line 5000 moved up one place: two lines change.
void BM_LineOrderSaveToListPainted(benchmark::State &state)
{
    Window &win = window();
    workingWindowSave(
        state, win, "/data/big.csv", 5000, &MainWindow::editLineOrder,
        [&win](QDialog &) { win.windows->set().lineOrder->moveUp(); },
        [&win] { win.windows->set().lineOrder->save(); });
}
BENCHMARK(BM_LineOrderSaveToListPainted)->Unit(benchmark::kMillisecond);

// The 5000 lines of another file after line 2500 of a 5000-line document; the file is
// chosen and read before the timed insert.
void BM_MergeSaveToListPainted(benchmark::State &state)
{
    Window &win = window();
    workingWindowSave(
        state, win, "/data/half.csv", 2500, &MainWindow::mergeFile,
        [&win](QDialog &) {
            win.fp.dialogs.openAnswers.push_back(std::string("/data/otherhalf.csv"));
            win.windows->set().merge->chooseFile();
        },
        [&win] { win.windows->set().merge->mergeAfterCurrentLine(); });
}
BENCHMARK(BM_MergeSaveToListPainted)->Unit(benchmark::kMillisecond);

// The whole document sorted by its third item, as text (0) or as numbers (1): every line
// moves, the list and the grid are refilled and line 5000 selected at its new place.
void BM_SortToListPainted(benchmark::State &state)
{
    Window &win = window();
    const int compare = static_cast<int>(state.range(0));
    workingWindowSave(
        state, win, "/data/big.csv", 5000, &MainWindow::sortDocument,
        [compare](QDialog &d) {
            child<QComboBox>(d, "ComboKey1")->setCurrentIndex(2);
            child<QComboBox>(d, "ComboCompare1")->setCurrentIndex(compare);
        },
        [&win] { win.windows->set().sort->sort(); });
}
BENCHMARK(BM_SortToListPainted)->ArgName("number")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// 東 replaced by 西 in every line that holds it, from the dialog's Enter until the list is
// drawn: the replacement, the refills and the box that tells how many (answered at once).
void BM_ReplaceToListPainted(benchmark::State &state)
{
    Window &win = window();
    workingWindowSave(
        state, win, "/data/big.csv", 5000, &MainWindow::replaceText,
        [&win](QDialog &d) {
            child<RecentCombo>(d, "ComboBox1")->edit()->setBytes("\x93\x8c");
            child<RecentCombo>(d, "ComboBox2")->edit()->setBytes("\x90\xbc");
            win.fp.messages.answers.push_back(MsgAnswer::Ok);
        },
        [&win] { win.windows->set().replace->confirm(); });
}
BENCHMARK(BM_ReplaceToListPainted)->Unit(benchmark::kMillisecond);

void BM_QuoteWindowShown(benchmark::State &state)
{
    workingWindowShown(state, window(), "/data/quotable.csv", 5000, &MainWindow::convertQuotes);
}
BENCHMARK(BM_QuoteWindowShown)->Unit(benchmark::kMillisecond);

void BM_ItemOrderWindowShown(benchmark::State &state)
{
    workingWindowShown(state, window(), "/data/big.csv", 5000, &MainWindow::editItemSettings);
}
BENCHMARK(BM_ItemOrderWindowShown)->Unit(benchmark::kMillisecond);

void BM_LineOrderWindowShown(benchmark::State &state)
{
    workingWindowShown(state, window(), "/data/big.csv", 5000, &MainWindow::editLineOrder);
}
BENCHMARK(BM_LineOrderWindowShown)->Unit(benchmark::kMillisecond);

void BM_MergeWindowShown(benchmark::State &state)
{
    workingWindowShown(state, window(), "/data/half.csv", 2500, &MainWindow::mergeFile);
}
BENCHMARK(BM_MergeWindowShown)->Unit(benchmark::kMillisecond);

// ---- with the short waits, as the user waits for them -------------------------------------
// The program's own clock and, under a display (QT_QPA_PLATFORM=xcb), its connection: each
// command until its picture has been handed to the display.

Window &waitingWindow()
{
    static Window *win = new Window(true);
    return *win;
}

void showToUser(Window &win, QWidget *view)
{
    win.paint(view);
    QGuiApplication::sync();
}

void BM_WithWaits_OpenToListShown(benchmark::State &state)
{
    Window &win = waitingWindow();
    for (auto _ : state) {
        win.openAnother();
        showToUser(win, win.list()->viewport());
    }
}
BENCHMARK(BM_WithWaits_OpenToListShown)->Unit(benchmark::kMillisecond);

// As BM_ListToGridAfterReload: not the process's first grid.
void BM_WithWaits_GridSwitchAfterReloadShown(benchmark::State &state)
{
    Window &win = waitingWindow();
    for (auto _ : state) {
        state.PauseTiming();
        win.open(); // the grid is filled anew after every load
        win.settle();
        state.ResumeTiming();
        win.w->switchView();
        showToUser(win, child<GridView>(*win.w, "StringGrid1")->viewport());
        state.PauseTiming();
        if (!win.gridShown())
            state.SkipWithError("the grid is not shown");
        win.w->switchView();
        win.settle();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_WithWaits_GridSwitchAfterReloadShown)->Unit(benchmark::kMillisecond);

// The line-order save as the user waits for it: from the save button until the main
// window's follow-up (its three captions each drawn) is done and its picture has been handed
// to the display.
void BM_WithWaits_LineOrderSaveShown(benchmark::State &state)
{
    Window &win = waitingWindow();
    PaintCounter painted(win.list()->viewport());
    for (auto _ : state) {
        state.PauseTiming();
        win.open();
        win.w->selectLine(5000);
        win.settle();
        win.fp.modal.then([&](QDialog &) {
            win.windows->set().lineOrder->moveUp();
            painted.paints = 0;
            state.ResumeTiming();
            win.windows->set().lineOrder->save();
        });
        win.w->editLineOrder(); // timed from the save on
        QCoreApplication::processEvents();
        QGuiApplication::sync();
        state.PauseTiming();
        if (!win.w->lastCommandChanged() || painted.paints == 0)
            state.SkipWithError("the save was not shown");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_WithWaits_LineOrderSaveShown)->Unit(benchmark::kMillisecond);
// The cell edit on the largest document, as the user waits for it. Opened: from F2 (the
// command) until the grid with the field over the cell is drawn. Written: from Enter in the
// field until the grid shows the new item, through the rules of a typed item, the check of
// the line, the undo step and both views taking the one new line. Line 5000, item 3, given
// texts of the item's own length in turn, so that every Enter is a change.
struct CellEditBench {
    Window &win;
    GridView *grid;
    QModelIndex cell;
    std::size_t itemBytes = 0;
    explicit CellEditBench(Window &w) : win(w), grid(child<GridView>(*w.w, "StringGrid1"))
    {
        win.open();
        win.w->switchView();
        win.paint(grid->viewport());
        cell = grid->model()->index(5000, 2);
        grid->setCurrentIndex(cell);
        itemBytes = grid->gridModel().cell(5001, 3).size();
    }
    GridCellEditor *editor() const { return child<GridCellEditor>(*win.w, "GridCellEdit"); }
    void enter() const
    {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(editor(), &press);
    }
    bool ok(benchmark::State &state) const
    {
        if (!win.gridShown() || itemBytes == 0 || itemBytes > 128) {
            state.SkipWithError("the grid does not show the largest document");
            return false;
        }
        return true;
    }
};

void BM_CellEditOpened(benchmark::State &state)
{
    CellEditBench b(window());
    if (!b.ok(state))
        return;
    for (auto _ : state) {
        b.win.w->editCell();
        b.win.paint(b.grid->viewport());
        state.PauseTiming();
        if (!b.grid->cellEditorOpen())
            state.SkipWithError("the field did not open");
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(b.editor(), &esc);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CellEditOpened)->Unit(benchmark::kMillisecond);

void BM_CellEditWrittenAndPainted(benchmark::State &state)
{
    CellEditBench b(window());
    if (!b.ok(state))
        return;
    bool odd = false;
    for (auto _ : state) {
        state.PauseTiming();
        b.win.w->editCell();
        odd = !odd;
        b.editor()->setText(QString(static_cast<qsizetype>(b.itemBytes), odd ? 'A' : 'B'));
        b.win.paint(b.grid->viewport());
        QCoreApplication::processEvents();
        state.ResumeTiming();
        b.enter();
        b.win.paint(b.grid->viewport());
        state.PauseTiming();
        if (b.grid->cellEditorOpen()
            || b.grid->gridModel().cell(5001, 3).front() != (odd ? 'A' : 'B'))
            state.SkipWithError("the item was not written");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CellEditWrittenAndPainted)->Unit(benchmark::kMillisecond);

#endif

// The console's report, then each median as a ratio to the memchr scan's median, one row for
// each benchmark by its full name (arguments included).
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &r : runs) {
            const std::string name = r.run_name.str();
            const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
            if (median || (r.run_type == Run::RT_Iteration && !m_medians.count(name)))
                m_medians[name] = r.GetAdjustedRealTime()
                                  / benchmark::GetTimeUnitMultiplier(r.time_unit) * 1e3;
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const auto base = m_medians.find("BM_MemchrScan");
        if (base == m_medians.end() || base->second <= 0)
            return;
        std::printf("\n%-44s %12s %10s\n", "median", "ms", "x memchr");
        for (const auto &[name, ms] : m_medians)
            std::printf("%-44s %12.3f %10.1f\n", name.c_str(), ms, ms / base->second);
    }

private:
    std::map<std::string, double> m_medians;
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    fireAcceleratorsAtOnce(app);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
