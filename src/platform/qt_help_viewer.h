#pragma once

#include <string>

#include <QPointer>
#include <vector>

#include "platform/services.h"

class HelpBrowser;
class HelpFind;
class QDialog;
class QTextBrowser;

// The folders searched for the help document: the program's own folder, then the installed
// data folder.
std::vector<std::string> defaultHelpFolders();

// Shows the help document in a window of its own, beside the program's windows (not modal);
// the same window is reused by later calls. Its first opening lays out and draws the asked
// section alone; the whole document (to scroll, follow links and search in) is prepared in
// short idle steps after that first paint, behind the section's picture, and is what the
// user's first key, wheel turn or click acts on. Ctrl+F opens a find bar under the text:
// Enter and F3 find the next place of its text, Shift+F3 the one before, going round the
// document's end; Esc closes the bar.
class QtHelpViewer : public HelpViewer {
public:
    explicit QtHelpViewer(Messages &messages,
                          std::vector<std::string> folders = defaultHelpFolders());
    ~QtHelpViewer() override;

    using HelpViewer::showIndex;
    void showSection(const std::string &helpFile, const std::string &section) override;

    // The help window, once shown (for the tests).
    QDialog *window() const { return m_window; }
    QTextBrowser *browser() const;
    // The browser holds the whole document, not only the section of its first opening.
    bool showsWholeDocument() const;
    // The whole document is prepared behind the first opening's picture, laid out and at the
    // same section, for the user's first scroll.
    bool wholeDocumentPrepared() const;
    // The whole document in the browser at once, as the user's first scroll loads it.
    void loadWholeDocument();
    // The find bar under the text, once the window is shown (for the tests).
    QWidget *findBar() const;

private:
    // The first of the folders that holds helpFile as a regular file; empty when none does.
    std::string findHelpFile(const std::string &helpFile) const;
    void createWindow();
    void followActiveModal();

    Messages &m_messages;
    std::vector<std::string> m_folders;
    QPointer<QDialog> m_window;
    HelpBrowser *m_browser = nullptr;
    HelpFind *m_find = nullptr;
};
