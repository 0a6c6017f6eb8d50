#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <QPointer>
#include <QStringList>

#include "platform/services.h"

class QFileDialog;
class QWidget;

// The two choices of both file dialogs, as the user sees them.
QStringList csvDialogFilters();
// Sets up a dialog the way both file dialogs of the program look and match: Qt's own
// (non-native) dialog, so that its Japanese texts and its behaviour are the same on every
// desktop, the two filters, and names matched without regard to letter case, so that the
// CSV choice shows a.csv, b.Csv and c.CSV alike.
void prepareCsvDialog(QFileDialog &dialog);

// Every opening shows a dialog that no opening has shown before, so that nothing of one
// opening is left in the next. Qt's dialog takes tens of milliseconds to build (its file
// model, its icons, its side bar), so the next one is built ahead: prepare() builds it over a
// parent while the program waits for the user, and once an opening has closed, the next
// dialog over the same parent is built the same way a moment later.
class QtFileDialogs : public FileDialogs {
public:
    QtFileDialogs() = default;
    ~QtFileDialogs() override;
    QtFileDialogs(const QtFileDialogs &) = delete;
    QtFileDialogs &operator=(const QtFileDialogs &) = delete;

    std::optional<std::string> openFile(QWidget *parent) override;
    std::optional<std::string> saveFile(QWidget *parent, const std::string &title,
                                        const std::string &initialName) override;

    // Builds the dialog of the next opening over parent now, unless it is built already.
    // Nothing is built without kPrepareRoomBytes of address space to spare, nor when memory
    // fails during the build: the opening then builds its dialog itself.
    void prepare(QWidget *parent);
    // Runs before each dialog built ahead (the journal of changes synced first).
    void setBeforePreparing(std::function<void()> before) { m_beforePreparing = std::move(before); }
    // The dialog built ahead and not shown yet, or nullptr.
    const QFileDialog *prepared() const;

    // How long after an opening has closed the next dialog is built, in milliseconds: after
    // what the chosen file brings (a load, a repaint).
    static constexpr int kPrepareAfterUseMs = 150;
    // The address space a dialog built ahead needs to spare, in bytes.
    static constexpr std::size_t kPrepareRoomBytes = std::size_t{64} << 20;

private:
    // The dialog for an opening over parent: the one built ahead, or one built now.
    std::unique_ptr<QFileDialog> freshDialog(QWidget *parent);
    void prepareAfterUse(QWidget *parent);

    // Owned here, and by its parent when that goes first.
    QPointer<QFileDialog> m_ready;
    // The open dialog starts at the file chosen last time, as the old dialog kept its name.
    std::string m_lastOpened;
    std::function<void()> m_beforePreparing;
};
