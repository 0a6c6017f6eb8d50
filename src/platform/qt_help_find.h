#pragma once

#include <QDialog>
#include <QObject>

class HelpBrowser;
class QEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// Find in the help text: a bar under the text with the text to find, opened by Ctrl+F. Enter
// in it and F3 anywhere in the window find the next place of the text after the last one
// found (or from the top of the view), Shift+F3 the place before; a find that reaches the
// document's end goes on from its other end and says so, and one that finds nothing says that.
// Esc closes the open bar; with the bar closed it closes the window, as ever. A find acts on
// the whole document: one that comes while only the first opening's section is shown loads the
// rest first, as the first key does. Made before the window's other children, it is deleted
// before them, so their last events do not reach it.
class HelpFind : public QObject {
public:
    explicit HelpFind(QDialog &window) : QObject(&window), m_window(window) {}

    // The bar's widgets, under the browser in the window's layout.
    QWidget *build(HelpBrowser &browser);

    QWidget *bar() const { return m_bar; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPushButton *findButton(const char *caption, const char *name);

    // The bar shown over the whole document, its text selected for a new one.
    void openBar();

    void closeBar();

    // The next place of the bar's text after the last one found, or the one before it; the
    // bar is opened first when it is closed or empty.
    void findAgain(bool backward);

    QDialog &m_window;
    HelpBrowser *m_browser = nullptr;
    QWidget *m_bar = nullptr;
    QLineEdit *m_field = nullptr;
    QLabel *m_note = nullptr;
};
