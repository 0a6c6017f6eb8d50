#include "platform/qt_help_viewer.h"

#include <sys/stat.h>

#include <QCoreApplication>
#include <QDialog>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "platform/codec.h"
#include "platform/qt_settings_store.h"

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
    const std::string program
        = runningProgramPath(pathFromQString(QCoreApplication::applicationFilePath()));
    const std::size_t slash = program.rfind('/');
    const std::string programDir = slash == std::string::npos ? "." : program.substr(0, slash);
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

void QtHelpViewer::showIndex(const std::string &helpFile)
{
    std::string found;
    for (const std::string &folder : m_folders) {
        const std::string candidate = folder.empty() ? helpFile : folder + "/" + helpFile;
        struct stat st;
        if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
            found = candidate;
            break;
        }
    }
    if (found.empty()) {
        m_messages.show(MsgKind::Warning,
                        "   ヘルプファイル " + helpFile + " が見つかりません。           ",
                        MsgButtons::Abort);
        return;
    }

    if (!m_window) {
        m_window = new QDialog(nullptr, Qt::Window);
        m_window->setWindowTitle(QString::fromUtf8("Celdo ﾍﾙﾌﾟ"));
        m_window->setModal(false);
        // An open help window must not keep the program alive once the main window closes.
        m_window->setAttribute(Qt::WA_QuitOnClose, false);
        m_browser = new QTextBrowser(m_window);
        m_browser->setOpenExternalLinks(false);
        auto *layout = new QVBoxLayout(m_window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(m_browser);
        m_window->resize(640, 560);
    }
    QUrl url = QUrl::fromLocalFile(displayPath(found));
    url.setFragment(QStringLiteral("index"));
    // The document is HTML whatever its name says; a page reached by a link is loaded anew.
    m_browser->setSource(url, QTextDocument::HtmlResource);
    m_browser->scrollToAnchor(QStringLiteral("index"));
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}
