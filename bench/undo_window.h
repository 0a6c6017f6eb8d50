#pragma once

// The main window with its quote window on the scripted platform, the largest document a
// quote conversion can take open: what the undo benchmarks share.
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <utility>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QListView>
#include <QPushButton>

#include "app/main_window.h"
#include "app/window_set.h"
#include "bench_support.h"
#include "grid/grid_view.h"
#include "restructure/quote_window.h"
#include "support/fake_platform.h"
#include "support/test_helpers.h"

namespace undo_bench {

inline const std::string &quotableFile()
{
    static const std::string bytes = [] {
        std::string b;
        for (int i = 0; i < 10000; ++i)
            b += bench::quotableLine(i) + "\r\n";
        return b;
    }();
    return bytes;
}

inline double residentMB()
{
    long pages = 0, resident = 0;
    if (FILE *f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE))
           / (1024.0 * 1024.0);
}

// The main window with its quote window on the scripted platform, the document open and,
// when painted, the view shown painted once.
struct UndoWindow {
    FakePlatform fp;
    Platform pf = fp.platform();
    std::unique_ptr<MainWindow> w;
    std::unique_ptr<QuoteWindow> quotes;

    explicit UndoWindow(bool painted = true)
    {
        fp.files.files["/data/quotable.csv"] = quotableFile();
        w = std::make_unique<MainWindow>(pf, std::string());
        quotes = std::make_unique<QuoteWindow>(w->state(), pf);
        WindowSet ws;
        ws.quotes = quotes.get();
        w->setWindows(ws);
        w->show();
        QCoreApplication::processEvents();
        fp.dialogs.openAnswers.push_back(std::string("/data/quotable.csv"));
        w->openFileFromDialog();
        if (painted)
            paint();
    }
    // A conversion through the quote window: quotes added, or taken away.
    void convert(bool add = true)
    {
        const char *button = add ? "BtnQuatationAddSave" : "BtnQuatationDelSave";
        fp.modal.then([button](QDialog &d) { child<QPushButton>(d, button)->click(); });
        w->convertQuotes();
    }
    void paint()
    {
        QListView *list = child<QListView>(*w, "ListBox1");
        QAbstractScrollArea *view = list;
        if (list->isHidden())
            view = child<GridView>(*w, "StringGrid1");
        view->viewport()->repaint();
    }
    bool quoted() const { return std::as_const(w->state().documentLines)[0].front() == '"'; }
};

} // namespace undo_bench
