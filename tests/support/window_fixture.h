#pragma once

// The main window with the one window under test, built on the main window's state and
// handed to it in a WindowSet as main() hands over the program's windows; the test drives
// the window from the main window's commands. A test file's fixture is this template, or a
// thin struct over it with the window's own steps:
//
//     struct QuoteWindowTest : WindowFixture<QuoteWindow, &WindowSet::quotes> { ... };

#include <memory>
#include <string>

#include <QListView>
#include <QPushButton>
#include <QWidget>

#include "app/window_set.h"
#include "support/document_fixture.h"
#include "support/test_helpers.h"

template <class Window, auto slot>
struct WindowFixture : DocumentFixture {
    // The window under test, one for each main window.
    std::unique_ptr<Window> window;

    // A new main window and window under test, with the file at path given those bytes and
    // opened through the file menu.
    void openFresh(const std::string &path, const std::string &bytes)
    {
        start();
        open(path, bytes);
    }

    // The controls of the main window (no window given) or of the window under test.
    using DocumentFixture::button;
    using DocumentFixture::list;
    static QPushButton *button(const QWidget &window, const char *name)
    {
        return child<QPushButton>(window, name);
    }
    static QListView *list(const QWidget &window) { return child<QListView>(window, "ListBox1"); }

protected:
    void addWindows(WindowSet &windows) override
    {
        window = std::make_unique<Window>(w->state(), pf);
        windows.*slot = window.get();
    }
};
