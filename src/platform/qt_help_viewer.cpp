#include "platform/qt_help_viewer.h"

#include <sys/stat.h>

#include <algorithm>
#include <initializer_list>
#include <memory>

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QScreen>
#include <QScrollBar>
#include <QTextDocument>
#include <QUrl>
#include <QVBoxLayout>

#include "platform/codec.h"
#include "platform/posix_text_files.h"
#include "platform/qt_help_browser.h"
#include "platform/qt_help_find.h"
#include "platform/qt_settings_store.h"
#include "platform/window_fit.h"

#ifndef CELDO_DATA_DIR
#define CELDO_DATA_DIR "/usr/local/share/celdo"
#endif
#ifndef CELDO_RELATIVE_DATA_DIR
#define CELDO_RELATIVE_DATA_DIR "share/celdo"
#endif

namespace {

// Enough of the document after a section's start to fill the window.
constexpr qsizetype kScreenfulBytes = 6000;

// What the help window shows when it opens at the anchor name of the document (HTML): the
// head and body tag, the document from the anchor on, up to the first rule between sections
// (<hr>) past a screenful, and the end tags; empty when the document has no such anchor.
QByteArray sectionOf(const QByteArray &html, const std::string &name)
{
    const qsizetype body = html.indexOf("<body");
    const qsizetype bodyEnd = body < 0 ? -1 : html.indexOf('>', body);
    const QByteArray anchor = "<a name=\"" + QByteArray::fromStdString(name) + "\"";
    const qsizetype from = bodyEnd < 0 ? -1 : html.indexOf(anchor, bodyEnd);
    if (from < 0)
        return {};
    qsizetype to = html.indexOf("</body", from);
    if (to < 0)
        to = html.size();
    if (const qsizetype rule = html.indexOf("<hr", from + kScreenfulBytes); rule >= 0)
        to = std::min(to, rule);
    return html.left(bodyEnd + 1) + html.mid(from, to - from) + "</body></html>";
}

} // namespace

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
    m_find = new HelpFind(*m_window);
    m_browser = new HelpBrowser(m_window);
    // The document is always longer than the window: its scroll bar is there from the first
    // paint on, so the text keeps its width when the whole document comes in.
    m_browser->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto firstUse = std::make_unique<WholeOnFirstUse>(*m_browser);
    for (QObject *part : std::initializer_list<QObject *>{m_browser, m_browser->viewport(),
                                                          m_browser->verticalScrollBar(),
                                                          m_browser->horizontalScrollBar()})
        part->installEventFilter(firstUse.get());
    m_browser->keepWatcher(std::move(firstUse));
    m_browser->setObjectName(QStringLiteral("HelpBrowser"));
    m_browser->setAccessibleName(QString::fromUtf8("ヘルプの本文"));
    m_browser->setOpenExternalLinks(false);
    auto *layout = new QVBoxLayout(m_window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_browser);
    layout->addWidget(m_find->build(*m_browser));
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
    // As an absolute path: a relative one would be resolved against the page shown, and the
    // same document taken for another one and loaded anew.
    QUrl url = QUrl::fromLocalFile(QFileInfo(displayPath(found)).absoluteFilePath());
    url.setFragment(anchor);
    // The first opening shows the asked section alone, and the whole document once the user
    // goes past it (the rest is laid out then, and as it is scrolled to); a later opening, at
    // any section, shows the whole document.
    if (m_browser->showsPart())
        m_browser->loadWhole();
    if (m_browser->source().isEmpty()) {
        QFile file(displayPath(found));
        if (file.open(QIODevice::ReadOnly)) {
            QByteArray whole = file.readAll();
            QByteArray part = sectionOf(whole, section);
            if (!part.isEmpty())
                m_browser->showPartFirst(url, std::move(part), std::move(whole));
        }
    }
    // The document is HTML whatever its name says; a page reached by a link is loaded anew.
    m_browser->setSource(url, QTextDocument::HtmlResource);
    m_browser->scrollToAnchor(anchor);
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

QTextBrowser *QtHelpViewer::browser() const
{
    return m_browser;
}

void QtHelpViewer::loadWholeDocument()
{
    if (m_browser)
        m_browser->loadWhole();
}

QWidget *QtHelpViewer::findBar() const
{
    return m_find ? m_find->bar() : nullptr;
}

bool QtHelpViewer::showsWholeDocument() const
{
    return m_browser && !m_browser->showsPart();
}

bool QtHelpViewer::wholeDocumentPrepared() const
{
    return m_browser && (!m_browser->showsPart() || m_browser->wholePrepared());
}
