#include "platform/qt_help_viewer.h"

#include <sys/stat.h>

#include <algorithm>
#include <initializer_list>
#include <memory>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QThread>
#include <QTimer>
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

namespace {

// Holds back the lazy layout timer of a document while its layout is driven in small steps:
// the layout's own steps grow with every tick (to whole screens of text at once), which would
// stall the window for longer than one short step.
class LayoutTimerHold : public QObject {
protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        return event->type() == QEvent::Timer || QObject::eventFilter(watched, event);
    }
};

// How long one step of the whole document's layout may keep the window from its input.
constexpr qint64 kLayoutStepNs = 3'000'000;
// The whole document is prepared once the window's first picture is complete: its first paint
// is followed by the repaints of its activation by the window manager, which must not wait
// behind a step.
constexpr int kPrepareAfterPaintMs = 60;
// Steps follow each other on a timer, not as posted events, so that the window's input and
// timers are served between any two of them.
constexpr int kBetweenStepsMs = 1;

} // namespace

// The browser of the help window. Until the whole document is loaded it is handed only the
// section it opens at, so that its first opening lays out and draws what it shows and no more.
// Once that is drawn, the whole document is built and laid out behind the picture on the screen:
// it is parsed in a thread of its own, then, in short steps on idle, it goes into the browser
// with the browser's updates held back (the screen keeps the section's picture), its layout is
// driven a few milliseconds at a time, and the view is scrolled to the same section. The first
// key, wheel turn or click in the window lets the picture go, so that it acts on the whole
// document laid out already; one that comes earlier finishes the rest at once.
class HelpBrowser : public QTextBrowser {
public:
    using QTextBrowser::QTextBrowser;
    // A parse still running finishes first: it writes into this browser.
    ~HelpBrowser() override
    {
        if (m_parser)
            m_parser->wait();
    }

    // The document at url (its fragment the section) is read as partHtml until loadWhole();
    // wholeHtml is the whole document, built after the first paint.
    void showPartFirst(const QUrl &url, QByteArray partHtml, QByteArray wholeHtml)
    {
        m_partUrl = url.adjusted(QUrl::RemoveFragment);
        m_anchor = url.fragment();
        m_partHtml = std::move(partHtml);
        m_wholeHtml = std::move(wholeHtml);
    }
    // What the window shows and acts on is the section alone (the whole document may be in
    // the browser already, laid out behind that picture).
    bool showsPart() const { return !m_partHtml.isEmpty(); }
    // The whole document is in the browser, laid out and scrolled to the section, ready for
    // the first use.
    bool wholePrepared() const { return m_stage == Stage::Ready; }
    // The whole document swapped in behind the section's picture: its size no longer tells
    // whether the section fills the view.
    bool wholeSwappedIn() const { return m_stage >= Stage::SwappedIn; }
    // The browser is taking the whole document: the events of its view are its own doing.
    bool swapping() const { return m_swapping; }
    // An event filter on the browser and its parts, owned here so that it goes before the
    // browser is taken apart: the children's last events must not reach it then.
    void keepWatcher(std::unique_ptr<QObject> watcher) { m_watcher = std::move(watcher); }

    // Starts building the whole document in idle steps (once).
    void prepareWhole()
    {
        if (!showsPart() || m_preparing)
            return;
        m_preparing = true;
        QTimer::singleShot(kPrepareAfterPaintMs, this, [this] { prepareStep(); });
    }

    // The whole document in place of the part, the view on the same section: what is not
    // prepared yet is done now.
    void loadWhole()
    {
        if (!showsPart())
            return;
        if (m_stage == Stage::None)
            adoptParsed();
        if (m_stage == Stage::Parsed)
            swapInWhole();
        if (m_stage != Stage::Ready)
            finishLayout();
        holdPicture(false);
        m_partHtml.clear();
        m_wholeHtml.clear();
    }

protected:
    QVariant loadResource(int type, const QUrl &name) override
    {
        if (type == QTextDocument::HtmlResource && showsPart()
            && name.adjusted(QUrl::RemoveFragment) == m_partUrl)
            return m_partHtml;
        return QTextBrowser::loadResource(type, name);
    }

private:
    enum class Stage { None, Parsed, SwappedIn, Ready };

    void prepareStep()
    {
        if (!showsPart())
            return;
        switch (m_stage) {
        case Stage::None:
            if (!m_parser)
                startParsing();
            return;
        case Stage::Parsed:
            if (makeLayout())
                break;
            holdPicture(true);
            swapInWhole();
            break;
        case Stage::SwappedIn:
            if (!layOutSome())
                break;
            finishLayout();
            return;
        case Stage::Ready:
            return;
        }
        QTimer::singleShot(kBetweenStepsMs, this, [this] { prepareStep(); });
    }

    // The settings of the shown document that the whole one is parsed with, as the browser
    // would load it from its source.
    struct ParseSettings {
        QString font;
        QString styleSheet;
        qreal margin = 0;
        qreal indent = 0;
        bool designMetrics = false;
        Qt::CursorMoveStyle moveStyle = Qt::LogicalMoveStyle;
    };

    ParseSettings parseSettings() const
    {
        const QTextDocument *shown = document();
        return {shown->defaultFont().toString(), shown->defaultStyleSheet(),
                shown->documentMargin(),         shown->indentWidth(),
                shown->useDesignMetrics(),       shown->defaultCursorMoveStyle()};
    }

    // The whole document parsed into a document of its own; touches nothing of the browser
    // (it runs in the parsing thread).
    static std::unique_ptr<QTextDocument> parsed(const QByteArray &html,
                                                 const ParseSettings &settings)
    {
        auto whole = std::make_unique<QTextDocument>();
        QFont font;
        font.fromString(settings.font);
        whole->setDefaultFont(font);
        whole->setDefaultStyleSheet(settings.styleSheet);
        whole->setDocumentMargin(settings.margin);
        whole->setIndentWidth(settings.indent);
        whole->setUseDesignMetrics(settings.designMetrics);
        whole->setDefaultCursorMoveStyle(settings.moveStyle);
        whole->setUndoRedoEnabled(false);
        whole->setHtml(QStringDecoder::decoderForHtml(html).decode(html));
        return whole;
    }

    // Parses the whole document in a thread of its own (QTextDocument is reentrant), which
    // hands it to this thread when done; the preparation goes on from there.
    void startParsing()
    {
        QThread *here = thread();
        m_parser.reset(QThread::create(
            [this, here, html = std::move(m_wholeHtml), settings = parseSettings()] {
                std::unique_ptr<QTextDocument> whole = parsed(html, settings);
                whole->moveToThread(here);
                m_parsed = std::move(whole);
            }));
        // The document is handed over before the thread ends, so this thread does not wait
        // for the parsing thread's own clean-up.
        connect(m_parser.get(), &QThread::finished, this, [this] {
            adoptParsed(false);
            prepareStep();
        });
        m_parser->start(QThread::LowPriority);
    }

    // The parsed document taken over by the browser, from the parsing thread (waited for
    // unless it is done already) or parsed here when no thread was started.
    void adoptParsed(bool waitForParser = true)
    {
        if (m_stage != Stage::None)
            return;
        if (m_parser && waitForParser)
            m_parser->wait();
        else if (!m_parser)
            m_parsed = parsed(m_wholeHtml, parseSettings());
        m_wholeHtml.clear();
        const QTextDocument *shown = document();
        m_whole = m_parsed.release();
        m_whole->setParent(this);
        m_whole->setBaseUrl(shown->baseUrl());
        m_whole->setMetaInformation(QTextDocument::DocumentUrl,
                                    shown->metaInformation(QTextDocument::DocumentUrl));
        m_stage = Stage::Parsed;
    }

    // The layout object of the parsed document, made in this thread (one made in the parsing
    // thread would take its timers along), with the shown document's paint device; true
    // when it is made now.
    bool makeLayout()
    {
        if (m_layoutMade)
            return false;
        m_whole->documentLayout()->setPaintDevice(document()->documentLayout()->paintDevice());
        m_layoutMade = true;
        return true;
    }

    // The parsed document shown by the browser (which lays out its first screen); its
    // source and history stay, the same document's. Until it is laid out its width is not
    // known: the horizontal scroll bar stays away meanwhile (the section had none), and a
    // view left at another size than the section's is shown at once.
    void swapInWhole()
    {
        makeLayout();
        m_layoutHold = std::make_unique<LayoutTimerHold>();
        m_whole->documentLayout()->installEventFilter(m_layoutHold.get());
        const QSize view = viewport()->size();
        m_swapping = true;
        m_widthPolicy = horizontalScrollBarPolicy();
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setDocument(m_whole);
        m_swapping = false;
        m_laidOutTo = 0;
        m_stage = Stage::SwappedIn;
        if (viewport()->size() != view)
            loadWhole();
    }

    // Lays out the next blocks for one short step; true once the document is laid out.
    bool layOutSome()
    {
        QAbstractTextDocumentLayout *layout = m_whole->documentLayout();
        const int end = m_whole->characterCount();
        QElapsedTimer step;
        step.start();
        while (m_laidOutTo < end && step.nsecsElapsed() < kLayoutStepNs) {
            const QTextBlock block = m_whole->findBlock(m_laidOutTo);
            if (!block.isValid())
                break;
            layout->blockBoundingRect(block);
            m_laidOutTo = block.position() + std::max(block.length(), 1);
        }
        return m_laidOutTo >= end;
    }

    // The whole document laid out to its end: the layout's own timers may run again, the
    // scroll bars take its size, and the view goes to the section.
    void finishLayout()
    {
        m_layoutHold.reset();
        QAbstractTextDocumentLayout *layout = m_whole->documentLayout();
        emit layout->documentSizeChanged(layout->documentSize());
        scrollToAnchor(m_anchor);
        m_stage = Stage::Ready;
        // A document wider than the view shows its scroll bar, and with it the whole view.
        setHorizontalScrollBarPolicy(m_widthPolicy);
    }

    // Holds (or lets go) the picture on the screen: the text and the scroll bars are not
    // redrawn while the document behind them changes.
    void holdPicture(bool hold) { setUpdatesEnabled(!hold); }

    QUrl m_partUrl;
    QString m_anchor;
    QByteArray m_partHtml;
    QByteArray m_wholeHtml;
    std::unique_ptr<QThread> m_parser;
    std::unique_ptr<QTextDocument> m_parsed;
    QTextDocument *m_whole = nullptr;
    Stage m_stage = Stage::None;
    bool m_preparing = false;
    bool m_swapping = false;
    bool m_layoutMade = false;
    Qt::ScrollBarPolicy m_widthPolicy = Qt::ScrollBarAsNeeded;
    int m_laidOutTo = 0;
    std::unique_ptr<LayoutTimerHold> m_layoutHold;
    std::unique_ptr<QObject> m_watcher;
};

namespace {

// The whole document loaded at the first thing the user does that goes past the section
// shown: a key, the wheel, a mouse press on the text or a scroll bar, or a larger view. Until
// then the screen keeps the first opening's picture, so the window settles at its first paint;
// the whole document is prepared behind that picture after the first paint. It is in place
// before the event is handled, laid out at the same section, so the event acts on the whole
// document.
class WholeOnFirstUse : public QObject {
public:
    explicit WholeOnFirstUse(HelpBrowser &browser) : m_browser(browser) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!m_browser.showsPart())
            return QObject::eventFilter(watched, event);
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::Wheel:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            m_browser.loadWhole();
            break;
        case QEvent::Paint:
            if (watched != m_browser.viewport() || m_browser.wholeSwappedIn())
                break;
            // A section whose part ends inside the view: the rest is below it on the screen.
            if (!partFillsView())
                QTimer::singleShot(0, &m_browser, [b = &m_browser] { b->loadWhole(); });
            else
                m_browser.prepareWhole();
            m_painted = true;
            break;
        case QEvent::Resize:
            // A view resized behind the held picture would keep a stale one; a larger view
            // shows more than the part.
            if (m_painted && watched == m_browser.viewport() && !m_browser.swapping()
                && (m_browser.wholeSwappedIn() || !partFillsView()))
                m_browser.loadWhole();
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool partFillsView() const
    {
        const QScrollBar *bar = m_browser.verticalScrollBar();
        return bar->value() + m_browser.viewport()->height()
               <= m_browser.document()->size().height();
    }

    HelpBrowser &m_browser;
    bool m_painted = false;
};

// The help window's find bar: its texts, and what it says when a find went round the
// document's end or found nothing.
constexpr const char *kFindLabel = "検索(&F):";
constexpr const char *kFindNext = "次へ(&N)";
constexpr const char *kFindPrevious = "前へ(&P)";
constexpr const char *kFindClose = "閉じる";
constexpr const char *kFoundFromTop = "先頭に戻って探しました。";
constexpr const char *kFoundFromEnd = "最後に戻って探しました。";
constexpr const char *kFoundNothing = "検索文字はありませんでした。";

} // namespace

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
    QWidget *build(HelpBrowser &browser)
    {
        m_browser = &browser;
        m_bar = new QWidget(&m_window);
        m_bar->setObjectName(QStringLiteral("HelpFindBar"));
        auto *row = new QHBoxLayout(m_bar);
        row->setContentsMargins(6, 3, 6, 3);
        auto *label = new QLabel(QString::fromUtf8(kFindLabel), m_bar);
        m_field = new QLineEdit(m_bar);
        m_field->setObjectName(QStringLiteral("HelpFindText"));
        m_field->setAccessibleName(QString::fromUtf8("ヘルプの中を探す文字"));
        label->setBuddy(m_field);
        auto *next = findButton(kFindNext, "HelpFindNext");
        auto *previous = findButton(kFindPrevious, "HelpFindPrevious");
        m_note = new QLabel(m_bar);
        m_note->setObjectName(QStringLiteral("HelpFindNote"));
        // Wide enough for its longest note, so that the field keeps its width as notes come.
        int noteWidth = 0;
        for (const char *note : {kFoundFromTop, kFoundFromEnd, kFoundNothing})
            noteWidth = std::max(noteWidth,
                                 m_note->fontMetrics().horizontalAdvance(QString::fromUtf8(note)));
        m_note->setMinimumWidth(noteWidth);
        auto *close = findButton(kFindClose, "HelpFindClose");
        connect(next, &QPushButton::clicked, this, [this] { findAgain(false); });
        connect(previous, &QPushButton::clicked, this, [this] { findAgain(true); });
        connect(close, &QPushButton::clicked, this, [this] { closeBar(); });
        row->addWidget(label);
        row->addWidget(m_field, 1);
        row->addWidget(next);
        row->addWidget(previous);
        row->addWidget(m_note);
        row->addWidget(close);
        m_bar->hide();
        for (QObject *o :
             std::initializer_list<QObject *>{&m_window, m_browser, m_field, next, previous, close})
            o->installEventFilter(this);
        return m_bar;
    }

    QWidget *bar() const { return m_bar; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const auto *key = static_cast<QKeyEvent *>(event);
        const Qt::KeyboardModifiers mods =
            key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        switch (key->key()) {
        case Qt::Key_F:
            if (mods != Qt::ControlModifier)
                break;
            openBar();
            return true;
        case Qt::Key_F3:
            if (mods != Qt::NoModifier && mods != Qt::ShiftModifier)
                break;
            findAgain(mods == Qt::ShiftModifier);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (watched != m_field)
                break;
            findAgain(mods == Qt::ShiftModifier);
            return true;
        case Qt::Key_Escape:
            if (mods != Qt::NoModifier || m_bar->isHidden())
                break;
            closeBar();
            return true;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPushButton *findButton(const char *caption, const char *name)
    {
        auto *b = new QPushButton(QString::fromUtf8(caption), m_bar);
        b->setObjectName(QString::fromLatin1(name));
        // Enter in the field finds; it presses no button of the window.
        b->setAutoDefault(false);
        b->setDefault(false);
        return b;
    }

    // The bar shown over the whole document, its text selected for a new one.
    void openBar()
    {
        m_browser->loadWhole();
        m_bar->show();
        m_field->setFocus(Qt::ShortcutFocusReason);
        m_field->selectAll();
    }

    void closeBar()
    {
        m_bar->hide();
        m_note->clear();
        m_browser->setFocus(Qt::OtherFocusReason);
    }

    // The next place of the bar's text after the last one found, or the one before it; the
    // bar is opened first when it is closed or empty.
    void findAgain(bool backward)
    {
        if (m_bar->isHidden() || m_field->text().isEmpty()) {
            openBar();
            if (m_field->text().isEmpty())
                return;
        }
        m_browser->loadWhole();
        QTextDocument *document = m_browser->document();
        const QTextDocument::FindFlags flags = backward ? QTextDocument::FindBackward
                                                        : QTextDocument::FindFlags();
        QTextCursor from = m_browser->textCursor();
        // Nothing found in sight (none yet, or the view was scrolled away from it): the find
        // starts at the top of the view.
        if (!from.hasSelection()
            || !m_browser->viewport()->rect().intersects(m_browser->cursorRect(from)))
            from = m_browser->cursorForPosition(QPoint(0, 0));
        QTextCursor hit = document->find(m_field->text(), from, flags);
        const char *note = "";
        if (hit.isNull()) {
            QTextCursor end(document);
            if (backward)
                end.movePosition(QTextCursor::End);
            hit = document->find(m_field->text(), end, flags);
            note = hit.isNull() ? kFoundNothing : backward ? kFoundFromEnd : kFoundFromTop;
        }
        m_note->setText(QString::fromUtf8(note));
        if (hit.isNull())
            return;
        // A place out of sight is brought to a third of the view's height, with the text
        // before it above; one in sight stays where it is.
        const bool inSight = m_browser->viewport()->rect().contains(m_browser->cursorRect(hit));
        m_browser->setTextCursor(hit);
        if (!inSight) {
            QScrollBar *bar = m_browser->verticalScrollBar();
            bar->setValue(bar->value() + m_browser->cursorRect().top()
                          - m_browser->viewport()->height() / 3);
        }
        m_browser->ensureCursorVisible();
    }

    QDialog &m_window;
    HelpBrowser *m_browser = nullptr;
    QWidget *m_bar = nullptr;
    QLineEdit *m_field = nullptr;
    QLabel *m_note = nullptr;
};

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
