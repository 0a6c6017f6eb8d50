#include "platform/qt_help_viewer.h"

#include <sys/stat.h>

#include <algorithm>

#include <QApplication>
#include <QDialog>
#include <QScreen>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "platform/codec.h"
#include "platform/posix_text_files.h"
#include "platform/qt_settings_store.h"
#include "platform/window_fit.h"

#ifndef CELDO_DATA_DIR
#define CELDO_DATA_DIR "/usr/local/share/celdo"
#endif
#ifndef CELDO_RELATIVE_DATA_DIR
#define CELDO_RELATIVE_DATA_DIR "share/celdo"
#endif

std::vector<std::string> defaultHelpFolders()
{
    // Beside the program (the build folder), then the data folder of the prefix the program
    // is installed under, wherever that prefix was moved to, then the configured prefix.
    const std::string programDir = folderOf(
        runningProgramPath(pathFromQString(QCoreApplication::applicationFilePath())));
    return {programDir, programDir + "/../" CELDO_RELATIVE_DATA_DIR, CELDO_DATA_DIR};
}

QtHelpViewer::QtHelpViewer(Messages &messages, std::vector<std::string> folders)
    : m_messages(messages), m_folders(std::move(folders))
{
}

QtHelpViewer::~QtHelpViewer()
{
    delete m_window;
}

std::string QtHelpViewer::findHelpFile(const std::string &helpFile) const
{
    for (const std::string &folder : m_folders) {
        std::string candidate = folder.empty() ? helpFile : folder + "/" + helpFile;
        struct stat st;
        if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode))
            return candidate;
    }
    return {};
}

void QtHelpViewer::createWindow()
{
    m_window = new QDialog(nullptr, Qt::Window);
    m_window->setWindowTitle(QString::fromUtf8("Celdo ﾍﾙﾌﾟ"));
    m_window->setModal(false);
    // An open help window must not keep the program alive once the main window closes.
    m_window->setAttribute(Qt::WA_QuitOnClose, false);
    m_browser = new QTextBrowser(m_window);
    m_browser->setObjectName(QStringLiteral("HelpBrowser"));
    m_browser->setAccessibleName(QString::fromUtf8("ヘルプの本文"));
    m_browser->setOpenExternalLinks(false);
    auto *layout = new QVBoxLayout(m_window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_browser);
    m_window->resize(640, 560);
    // Never larger than the screen's free area, and on it with its title bar, in its middle;
    // fitted again to the frame the window manager draws once it is known.
    const QRect area = availableAreaOf(nullptr);
    limitWindowToArea(*m_window, area);
    const QRect framed = m_window->frameGeometry();
    m_window->move(area.left() + (area.width() - framed.width()) / 2,
                   area.top() + (area.height() - framed.height()) / 2);
    fitWindowInArea(*m_window, area);
    refitWhenFramed(*m_window);
}

// A modal window blocks every window but its own: the help opened from one belongs to it
// while it is open, so that it can be read and scrolled.
void QtHelpViewer::followActiveModal()
{
    QWidget *modal = QApplication::activeModalWidget();
    if (modal == m_window)
        modal = nullptr;
    if (m_window->parentWidget() != modal) {
        const QRect placed = m_window->geometry();
        m_window->setParent(modal, Qt::Window);
        m_window->setGeometry(placed);
    }
}

void QtHelpViewer::showSection(const std::string &helpFile, const std::string &section)
{
    const std::string found = findHelpFile(helpFile);
    if (found.empty()) {
        m_messages.show(MsgKind::Warning,
                        "   ヘルプファイル " + helpFile + " が見つかりません。           ",
                        MsgButtons::Abort);
        return;
    }
    if (!m_window)
        createWindow();
    followActiveModal();
    const QString anchor = QString::fromStdString(section);
    QUrl url = QUrl::fromLocalFile(displayPath(found));
    url.setFragment(anchor);
    // The document is HTML whatever its name says; a page reached by a link is loaded anew.
    m_browser->setSource(url, QTextDocument::HtmlResource);
    m_browser->scrollToAnchor(anchor);
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}
