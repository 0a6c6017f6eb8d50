#pragma once

#include <optional>
#include <string>

#include <QStringList>

#include "platform/services.h"

class QFileDialog;

// The two choices of both file dialogs, as the user sees them.
QStringList csvDialogFilters();
// Sets up a dialog the way both file dialogs of the program look and match: Qt's own
// (non-native) dialog, so that its Japanese texts and its behaviour are the same on every
// desktop, the two filters, and names matched without regard to letter case, so that the
// CSV choice shows a.csv, b.Csv and c.CSV alike.
void prepareCsvDialog(QFileDialog &dialog);

class QtFileDialogs : public FileDialogs {
public:
    std::optional<std::string> openFile(QWidget *parent) override;
    std::optional<std::string> saveFile(QWidget *parent, const std::string &title,
                                        const std::string &initialName) override;

private:
    // The open dialog starts at the file chosen last time, as the old dialog kept its name.
    std::string m_lastOpened;
};
