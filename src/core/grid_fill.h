#pragma once

#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/messages.h"
#include "core/scan_cache.h"
#include "core/text_lines.h"

// The cells of the grid built from the document's lines: row 0 is the fixed row (the file
// name and the header's items), row r shows line r - 1 with its index in column 0. Every
// line is checked again on the way; faults are reported and the fill goes on, except that an
// over-long last item ends it at that line.
//
// The cells are not copied: the table keeps a snapshot of the lines and where their items
// are parted, and answers a cell as a view of those bytes.
struct GridTable {
    std::shared_ptr<const TextLines> lines; // the lines as the fill saw them
    std::string fileName;                   // cell (0, 0); empty when the fill ended on the header
    // For every line met: its separators (lines of up to 256 bytes) and the items it holds.
    std::vector<SeparatorMask> separators;
    std::vector<std::uint8_t> heldItems;
    // Where the items of a longer line begin.
    std::unordered_map<std::size_t, std::vector<std::uint32_t>> wideItemStarts;
    int shownLines = 0; // lines shown as rows 1 .. shownLines
    int columns = 1;    // header items + 1
    bool failed = false;

    int rowCount() const { return shownLines + 1; }
    // Items held for row r (its line's cells beside column 0); rows may hold fewer or more
    // than the columns.
    int itemCount(int row) const;
    // Cell (col, row) for col >= 1: item col - 1 of the row's line, empty when there is none.
    std::string_view item(int col, int row) const;
    // The first cells of row r (col 1, 2, ...) into out, at most max of them, in one walk of
    // the row's separators; the number written (the row's items, or max).
    int rowItems(int row, std::string_view *out, int max) const;
};

// A fill over lines. scans, when given, are the scans kept from the load: a line that still
// holds the bytes it was loaded with is not checked again. snapshot, when given and holding
// exactly lines, becomes the table's snapshot instead of a new copy.
GridTable fillGridTable(const TextLines &lines, const std::string &fileName, Messages &msgs,
                        const LineScanCache *scans = nullptr,
                        std::shared_ptr<const TextLines> snapshot = nullptr);

// Line i of lines, a line that passes the line check, takes the place of what the table held
// for it; every other row keeps its cells. lines, the document after the change, becomes the
// table's snapshot. The column count stays: the line keeps the items it had.
void replaceGridLine(GridTable &t, std::shared_ptr<const TextLines> lines, std::size_t i);

// A fill that runs on a thread of its own (std::async with std::launch::async) while its
// caller goes on: it is started before the short wait that lets the caption of the check be
// drawn, so that the check of every line runs while the caption is drawn. It works on a
// snapshot of the lines and a copy of the load's scans, so nothing the caller does meanwhile
// can change what it reads; its warnings are held in DeferredMessages (a question there
// aborts the program), and take() waits on the future and tells them to the caller's
// messages, in the order the fill gave them, before it hands over the table. When no thread
// can be started, the fill runs on the caller's thread inside take().
//
// Measured with BM_WithWaits_FirstGridSwitchShown in bench/document_bench.cpp (the first
// switch to the grid of a 10000-line document until the grid is handed to the display, with
// the short waits; medians of 9 on an otherwise idle machine): 40.2 ms with this fill against
// 42.3 ms with the fill run after the wait on the caller's thread (QT_QPA_PLATFORM=offscreen),
// 43.6 ms against 48.5 ms under Xvfb (QT_QPA_PLATFORM=xcb).
class BackgroundGridFill {
public:
    struct Result {
        GridTable table;
        DeferredMessages warnings;
    };
    // What starts the fill on a thread of its own; it throws std::system_error, as std::async
    // does, when the system has no thread to give.
    using Launch = std::function<std::future<Result>(std::function<Result()>)>;
    static std::future<Result> launchAsync(std::function<Result()> fill);

    BackgroundGridFill(std::shared_ptr<const TextLines> lines, std::string fileName,
                       const LineScanCache *scans, const Launch &launch = launchAsync);
    ~BackgroundGridFill();
    BackgroundGridFill(const BackgroundGridFill &) = delete;
    BackgroundGridFill &operator=(const BackgroundGridFill &) = delete;

    // The lines the fill works on.
    const TextLines &lines() const { return *m_lines; }
    // Waits for the fill to end. Only once.
    GridTable take(Messages &msgs);

private:
    std::shared_ptr<const TextLines> m_lines;
    std::future<Result> m_result;
};
