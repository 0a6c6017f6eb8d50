// The restructuring windows on the largest document: a paste in the middle of 10000 lines
// with the editor's list following it, the editor's opening and save, and the item order
// save of 10000 lines of 32 items.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include <QApplication>
#include <QItemSelectionModel>
#include <QListView>

#include "bench_support.h"
#include "core/document_state.h"
#include "core/item_order.h"
#include "core/line_order.h"
#include "restructure/work_list_line_delegate.h"
#include "restructure/work_list_model.h"
#include "ui/window_common.h"

namespace {

using Silent = bench::SilentMessages;

// 32 items, double-byte text mixed with ASCII, exactly 255 bytes.
std::string makeLine(int n)
{
    return bench::largestLine(n);
}

std::vector<std::string> documentLines(int n)
{
    std::vector<std::string> v;
    v.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        v.push_back(makeLine(i));
    return v;
}

// The list view needs an application; the benchmarks draw nothing on a screen.
void needApplication()
{
    if (QApplication::instance())
        return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "celdo_bench";
    static char *argv[] = {name, nullptr};
    static QApplication app(argc, argv);
}

// A view over the editor's list as the window holds it, shown so that it lays out its rows.
struct EditorList {
    std::vector<std::string> work; // the model's WorkList, unused by the line order editor
    TextLines lines;
    WorkListModel model{work};
    QListView view;

    explicit EditorList(const std::vector<std::string> &document) : lines(document)
    {
        model.editLines(lines);
        model.setLineWidth(3020);
        view.setUniformItemSizes(true);
        view.setModel(&model);
        view.setItemDelegate(new WorkListLineDelegate(&view));
        view.setFont(uiFont(13));
        view.resize(604, 370);
        if (qEnvironmentVariableIsSet("BENCH_FONT")) {
            QFont f = view.font();
            f.setFamilies({QString::fromLocal8Bit(qgetenv("BENCH_FONT"))});
            f.setPixelSize(13);
            view.setFont(f);
        }
        view.show();
        QApplication::processEvents();
    }
    void select(int row)
    {
        const QModelIndex i = model.index(row);
        view.setCurrentIndex(i);
        view.scrollTo(i);
    }
};

// The paste as the editor makes it: the line into the list, the view told about one row, the
// selection moved. With frame = 1 the view's next frame (its layout and the repaint of the
// rows in sight) is counted too.
void BM_LinePasteInTheMiddle(benchmark::State &state)
{
    needApplication();
    const bool frame = state.range(0) != 0;
    Silent msgs;
    EditorList list(documentLines(9999));
    const TextLines buffer(std::vector<std::string>{makeLine(42)});
    for (auto _ : state) {
        LineBlock b{5000, 5000};
        if (!blockPaste(list.lines, b, Side::Before, buffer, msgs, list.model))
            state.SkipWithError("the paste was refused");
        list.select(b.first);
        if (frame)
            QApplication::processEvents();
        state.PauseTiming();
        LineBlock back{5000, 5000};
        blockDelete(list.lines, back, list.model);
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LinePasteInTheMiddle)->ArgName("frame")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_LineMoveUpInTheMiddle(benchmark::State &state)
{
    needApplication();
    const bool frame = state.range(0) != 0;
    EditorList list(documentLines(10000));
    int s = 5000;
    for (auto _ : state) {
        LineBlock b{s, s};
        s = blockUp(list.lines, b, list.model) ? b.first : 5000;
        list.select(s);
        if (frame)
            QApplication::processEvents();
    }
}
BENCHMARK(BM_LineMoveUpInTheMiddle)
    ->ArgName("frame")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond);

// A block of 5000 lines moved one place up, as the editor moves a selected block: the rows
// it passes over told changed at once, the block selected again.
void BM_LineBlockMoveUp(benchmark::State &state)
{
    needApplication();
    const bool frame = state.range(0) != 0;
    EditorList list(documentLines(10000));
    LineBlock b{2500, 7499};
    for (auto _ : state) {
        if (!blockUp(list.lines, b, list.model))
            b = LineBlock{2500, 7499};
        list.view.selectionModel()->select(
            QItemSelection(list.model.index(b.first), list.model.index(b.last)),
            QItemSelectionModel::ClearAndSelect);
        list.select(b.last);
        if (frame)
            QApplication::processEvents();
    }
}
BENCHMARK(BM_LineBlockMoveUp)->ArgName("frame")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// For comparison: a repaint of the rows in sight with nothing changed, what any frame of this
// list costs (scrolling included).
void BM_ListRepaintOnly(benchmark::State &state)
{
    needApplication();
    EditorList list(documentLines(10000));
    list.select(5000);
    for (auto _ : state) {
        list.view.viewport()->update();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_ListRepaintOnly)->Unit(benchmark::kMicrosecond);

// The editor's opening (a copy of the document's views into its list) and its save (the list
// back).
void BM_LineOrderOpenAndSave(benchmark::State &state)
{
    needApplication();
    Silent msgs;
    DocumentState st;
    st.documentLines = documentLines(10000);
    EditorList list({});
    for (auto _ : state) {
        list.lines = st.documentLines;
        list.model.editLines(list.lines);
        list.select(5000);
        QApplication::processEvents();
        DocumentEdit edit;
        if (!lineOrderSave(list.lines, 5000, st.lineEnds, edit, msgs))
            state.SkipWithError("the save was refused");
    }
}
BENCHMARK(BM_LineOrderOpenAndSave)->Unit(benchmark::kMillisecond);

void BM_ItemOrderSave(benchmark::State &state)
{
    Silent msgs;
    const std::vector<std::string> lines = documentLines(10000);
    std::vector<std::string> entries;
    itemEntriesOf(lines[0], 0, msgs, entries);
    const int listed = static_cast<int>(entries.size());
    // The last item first, the rest in their order: every line is rebuilt.
    std::rotate(entries.rbegin(), entries.rbegin() + 1, entries.rend());
    DocumentState st;
    for (auto _ : state) {
        state.PauseTiming();
        st.documentLines = lines;
        DocumentEdit edit;
        state.ResumeTiming();
        if (!itemOrderSave(entries, listed, st.documentLines, st.lineEnds, edit, msgs)
            || !edit.lines || edit.lines->size() != 10000)
            state.SkipWithError("the save was refused");
    }
}
BENCHMARK(BM_ItemOrderSave)->Unit(benchmark::kMillisecond);

void BM_FirstItemSave(benchmark::State &state)
{
    Silent msgs;
    // Lines of 31 items that can take one more, 200 bytes each.
    std::vector<std::string> lines;
    for (int i = 0; i < 10000; ++i)
        lines.push_back(bench::realisticLine(i, 200, 31));
    DocumentState st;
    for (auto _ : state) {
        state.PauseTiming();
        st.documentLines = lines;
        state.ResumeTiming();
        DocumentEdit edit;
        if (!firstItemSave(31, FirstItem::QuotedOne, st.documentLines, st.lineEnds, edit, msgs))
            state.SkipWithError("the add was refused");
    }
}
BENCHMARK(BM_FirstItemSave)->Unit(benchmark::kMillisecond);

} // namespace
