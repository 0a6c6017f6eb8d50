#include "platform/qt_file_dialogs.h"

#include <new>

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QTimer>

#include "platform/address_space.h"
#include "platform/codec.h"
#include "platform/window_fit.h"

QStringList csvDialogFilters()
{
    return {QString::fromUtf8("CSVﾌｧｲﾙ(*.CSV)"), QString::fromUtf8("全ﾌｧｲﾙ(*.*)")};
}

void prepareCsvDialog(QFileDialog &dialog)
{
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // The widget dialog's file model matches its name patterns without regard to letter
    // case unless QDir::CaseSensitive is in its filter; make sure it is not.
    dialog.setFilter(dialog.filter() & ~QDir::CaseSensitive);
    // "*.*" would hide every name without a point, among them the files the program writes
    // when the user declines the extension. The dialog matches "*" and keeps the caption.
    const QStringList captions = csvDialogFilters();
    dialog.setNameFilters({captions.at(0), QString::fromUtf8("全ﾌｧｲﾙ(*)")});
    if (auto *types = dialog.findChild<QComboBox *>(QStringLiteral("fileTypeCombo"))) {
        if (types->count() == captions.size())
            types->setItemText(1, captions.at(1));
    }
    dialog.selectNameFilter(captions.front());
}

namespace {

std::optional<std::string> runDialog(QFileDialog &dialog)
{
    // Never larger than the screen's free area, so that its buttons can be reached on a
    // small screen or at a large scale; Qt centres it on its parent within that area.
    dialog.resize(dialog.sizeHint());
    limitWindowToArea(dialog, availableAreaOf(dialog.parentWidget()));
    refitWhenFramed(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty() || files.front().isEmpty())
        return std::nullopt;
    return pathFromQString(files.front());
}

} // namespace

QtFileDialogs::~QtFileDialogs()
{
    delete m_ready.data();
}

void QtFileDialogs::prepare(QWidget *parent)
{
    if (m_ready && m_ready->parentWidget() == parent)
        return;
    delete m_ready.data();
    try {
        if (m_beforePreparing)
            m_beforePreparing();
        // Under an address-space limit the build would fail inside Qt or the font library,
        // which do not recover from it.
        if (!addressSpaceRoom(kPrepareRoomBytes))
            return;
        m_ready = new QFileDialog(parent);
        // What its first showing would do else: the style's polish of every control.
        m_ready->ensurePolished();
    } catch (const std::bad_alloc &) {
        // Built ahead only: the opening builds its dialog itself.
    }
}

const QFileDialog *QtFileDialogs::prepared() const
{
    return m_ready.data();
}

std::unique_ptr<QFileDialog> QtFileDialogs::freshDialog(QWidget *parent)
{
    prepare(parent);
    if (!m_ready)
        m_ready = new QFileDialog(parent);
    std::unique_ptr<QFileDialog> dialog(m_ready.data());
    m_ready = nullptr;
    return dialog;
}

void QtFileDialogs::prepareAfterUse(QWidget *parent)
{
    QTimer::singleShot(kPrepareAfterUseMs, parent, [this, parent] { prepare(parent); });
}

std::optional<std::string> QtFileDialogs::openFile(QWidget *parent)
{
    const std::unique_ptr<QFileDialog> fresh = freshDialog(parent);
    QFileDialog &dialog = *fresh;
    prepareCsvDialog(dialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // A typed name that does not exist reaches the program, which says so in its own words.
    dialog.setFileMode(QFileDialog::AnyFile);
    if (!m_lastOpened.empty())
        dialog.selectFile(displayPath(m_lastOpened));
    std::optional<std::string> chosen = runDialog(dialog);
    if (chosen)
        m_lastOpened = *chosen;
    prepareAfterUse(parent);
    return chosen;
}

std::optional<std::string> QtFileDialogs::saveFile(QWidget *parent, const std::string &title,
                                                   const std::string &initialName)
{
    const std::unique_ptr<QFileDialog> fresh = freshDialog(parent);
    QFileDialog &dialog = *fresh;
    dialog.setWindowTitle(QString::fromStdString(title));
    prepareCsvDialog(dialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The dialog asks nothing about an existing file: the save commands ask their own
    // questions about it, after the checks of the name (a ".CSV" they append can name one).
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (!initialName.empty())
        dialog.selectFile(displayPath(initialName));
    std::optional<std::string> chosen = runDialog(dialog);
    prepareAfterUse(parent);
    return chosen;
}
