#pragma once

#include <cstdint>

#include "core/document_state.h"
#include "core/text_lines.h"
#include "platform/services.h"
#include "restructure/work_list_window.h"

class QLabel;
class QPushButton;

// The merge window: reads another CSV file with its own checks, lists its lines, and
// inserts all of them, its first line included unless it is the document's header line and
// the user leaves it out, before or after the main window's current line. The panel names the
// file listed and its line count. The entries are the other file's lines after a good load, and
// none otherwise.
//
// Reads the document's lines handed to run() (the item counts and the merge) and lineEnds. A merge
// returns the merged lines with the line then current and, when the other file held bytes its lines
// do not keep, that file's name as the loss note; ｷｬﾝｾﾙ and Esc return no change. Its placement
// slot is kWinMerge.
class MergeWindow : public WorkListWindow {
    Q_OBJECT
public:
    MergeWindow(DocumentState &st, Platform &pf, QWidget *parent = nullptr);

    DocumentEdit run(const TextLines &lines, int row) override;
    void refillList();

    // Asks for the other file and lists its lines when it passes the checks.
    void chooseFile();
    void cancel();
    // The listed lines into the document around the line current at the opening, and the
    // window closes.
    void mergeBeforeCurrentLine();
    void mergeAfterCurrentLine();

private:
    void insertLines(bool before);
    void showChosenFile();

    QPushButton *m_chooseFile = nullptr, *m_mergeBefore = nullptr, *m_mergeAfter = nullptr;
    QLabel *m_chosenFile = nullptr;
    // The lines of the chosen file, which the list is a view over, and the file (empty while
    // none is listed).
    TextLines m_otherLines;
    std::string m_entriesPath;
    // The main window's selected line when the window opened.
    DocumentEdit m_result;
    // The chosen file held bytes its lines do not keep (a NUL and what follows it, anything
    // behind a Ctrl+Z).
    bool m_entriesDropBytes = false;
};
