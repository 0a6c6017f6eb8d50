#include "platform/qt_help_browser.h"

#include <algorithm>
#include <memory>

#include <QAbstractTextDocumentLayout>
#include <QElapsedTimer>
#include <QEvent>
#include <QFont>
#include <QScrollBar>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextDocument>
#include <QThread>
#include <QTimer>

// Holds back the lazy layout timer of a document while its layout is driven in small steps:
// the layout's own steps grow with every tick (to whole screens of text at once), which would
// stall the window for longer than one short step.
class HelpBrowser::LayoutTimerHold : public QObject {
protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        return event->type() == QEvent::Timer || QObject::eventFilter(watched, event);
    }
};

namespace {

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

HelpBrowser::HelpBrowser(QWidget *parent) : QTextBrowser(parent) {}

HelpBrowser::~HelpBrowser()
{
    if (m_parser)
        m_parser->wait();
}

void HelpBrowser::showPartFirst(const QUrl &url, QByteArray partHtml, QByteArray wholeHtml)
{
    m_partUrl = url.adjusted(QUrl::RemoveFragment);
    m_anchor = url.fragment();
    m_partHtml = std::move(partHtml);
    m_wholeHtml = std::move(wholeHtml);
}

void HelpBrowser::prepareWhole()
{
    if (!showsPart() || m_preparing)
        return;
    m_preparing = true;
    QTimer::singleShot(kPrepareAfterPaintMs, this, [this] { prepareStep(); });
}

void HelpBrowser::loadWhole()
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

QVariant HelpBrowser::loadResource(int type, const QUrl &name)
{
    if (type == QTextDocument::HtmlResource && showsPart()
        && name.adjusted(QUrl::RemoveFragment) == m_partUrl)
        return m_partHtml;
    return QTextBrowser::loadResource(type, name);
}

void HelpBrowser::prepareStep()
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

HelpBrowser::ParseSettings HelpBrowser::parseSettings() const
{
    const QTextDocument *shown = document();
    return {shown->defaultFont().toString(), shown->defaultStyleSheet(),
            shown->documentMargin(),         shown->indentWidth(),
            shown->useDesignMetrics(),       shown->defaultCursorMoveStyle()};
}

std::unique_ptr<QTextDocument> HelpBrowser::parsed(const QByteArray &html,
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

void HelpBrowser::startParsing()
{
    QThread *here = thread();
    m_parser.reset(
        QThread::create([this, here, html = std::move(m_wholeHtml), settings = parseSettings()] {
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

void HelpBrowser::adoptParsed(bool waitForParser)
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

bool HelpBrowser::makeLayout()
{
    if (m_layoutMade)
        return false;
    m_whole->documentLayout()->setPaintDevice(document()->documentLayout()->paintDevice());
    m_layoutMade = true;
    return true;
}

void HelpBrowser::swapInWhole()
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

bool HelpBrowser::layOutSome()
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

void HelpBrowser::finishLayout()
{
    m_layoutHold.reset();
    QAbstractTextDocumentLayout *layout = m_whole->documentLayout();
    emit layout->documentSizeChanged(layout->documentSize());
    scrollToAnchor(m_anchor);
    m_stage = Stage::Ready;
    // A document wider than the view shows its scroll bar, and with it the whole view.
    setHorizontalScrollBarPolicy(m_widthPolicy);
}

bool WholeOnFirstUse::eventFilter(QObject *watched, QEvent *event)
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

bool WholeOnFirstUse::partFillsView() const
{
    const QScrollBar *bar = m_browser.verticalScrollBar();
    return bar->value() + m_browser.viewport()->height() <= m_browser.document()->size().height();
}
