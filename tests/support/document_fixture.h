#pragma once

// The main window over the scripted platform, shown and active, with the document opened
// through its own open command: what the list, grid and launch tests share. A fixture that
// tests windows the main window opens builds them in addWindows (see window_fixture.h).

#include <memory>
#include <string>

#include <QAction>
#include <QApplication>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "app/main_window.h"
#include "app/window_set.h"
#include "grid/grid_view.h"
#include "support/fake_platform.h"
#include "support/model_check.h"
#include "support/test_helpers.h"

struct DocumentFixture : ::testing::Test {
    FakePlatform fp;
    Platform pf = fp.platform();
    std::unique_ptr<MainWindow> w;

    // A new main window with the windows of addWindows, shown and active: shortcuts reach
    // the active window only.
    void start(const std::string &startupFile = std::string())
    {
        w = std::make_unique<MainWindow>(pf, startupFile);
        WindowSet windows;
        addWindows(windows);
        // The models of the main window and of the windows the test built, under Qt's checks.
        for (QWidget *window : QApplication::topLevelWidgets())
            checkItemModels(*window);
        w->setWindows(windows);
        w->show();
        QApplication::setActiveWindow(w.get());
    }
    // The file given those bytes, then opened through the file menu (the window started
    // first when there is none).
    void open(const std::string &path, const std::string &bytes)
    {
        fp.files.files[path] = bytes;
        if (!w)
            start();
        fp.dialogs.openAnswers.push_back(path);
        action("MenuFileOpen")->trigger();
    }
    DocumentState &st() const { return w->state(); }
    // The last window that may change the document changed it.
    bool changed() const { return w->lastCommandChanged(); }
    // The line the commands act on after the last window.
    int lastRow() const { return w->lastCommandRow(); }
    // The main window's controls by their names.
    QPushButton *button(const char *name) const { return child<QPushButton>(*w, name); }
    QAction *action(const char *name) const { return child<QAction>(*w, name); }
    QMenu *menu(const char *name) const { return child<QMenu>(*w, name); }
    // Entry k (1 .. 9) of the file history at the end of the file menu.
    QAction *historyEntry(int k) const
    {
        return child<QAction>(*w, ("MenuFileOpen" + std::to_string(k)).c_str());
    }
    QListView *list() const { return child<QListView>(*w, "ListBox1"); }
    GridView *gridView() const { return child<GridView>(*w, "StringGrid1"); }
    // The display switch, as a click on its button.
    void switchView() const { QTest::mouseClick(button("BtnDispChg"), Qt::LeftButton); }

protected:
    // Builds the windows the main window opens, on the state of the main window w that
    // start has just made, and puts them into the set handed to w; none here.
    virtual void addWindows(WindowSet &) {}
};
