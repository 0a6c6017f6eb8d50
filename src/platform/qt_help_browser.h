#pragma once

#include <memory>
#include <utility>

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTextBrowser>
#include <QUrl>

class QEvent;
class QTextDocument;
class QThread;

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
    explicit HelpBrowser(QWidget *parent = nullptr);
    // A parse still running finishes first: it writes into this browser.
    ~HelpBrowser() override;

    // The document at url (its fragment the section) is read as partHtml until loadWhole();
    // wholeHtml is the whole document, built after the first paint.
    void showPartFirst(const QUrl &url, QByteArray partHtml, QByteArray wholeHtml);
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
    void prepareWhole();

    // The whole document in place of the part, the view on the same section: what is not
    // prepared yet is done now.
    void loadWhole();

protected:
    QVariant loadResource(int type, const QUrl &name) override;

private:
    enum class Stage { None, Parsed, SwappedIn, Ready };
    class LayoutTimerHold;

    void prepareStep();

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

    ParseSettings parseSettings() const;

    // The whole document parsed into a document of its own; touches nothing of the browser
    // (it runs in the parsing thread).
    static std::unique_ptr<QTextDocument> parsed(const QByteArray &html,
                                                 const ParseSettings &settings);

    // Parses the whole document in a thread of its own (QTextDocument is reentrant), which
    // hands it to this thread when done; the preparation goes on from there.
    void startParsing();

    // The parsed document taken over by the browser, from the parsing thread (waited for
    // unless it is done already) or parsed here when no thread was started.
    void adoptParsed(bool waitForParser = true);

    // The layout object of the parsed document, made in this thread (one made in the parsing
    // thread would take its timers along), with the shown document's paint device; true
    // when it is made now.
    bool makeLayout();

    // The parsed document shown by the browser (which lays out its first screen); its
    // source and history stay, the same document's. Until it is laid out its width is not
    // known: the horizontal scroll bar stays away meanwhile (the section had none), and a
    // view left at another size than the section's is shown at once.
    void swapInWhole();

    // Lays out the next blocks for one short step; true once the document is laid out.
    bool layOutSome();

    // The whole document laid out to its end: the layout's own timers may run again, the
    // scroll bars take its size, and the view goes to the section.
    void finishLayout();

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
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool partFillsView() const;

    HelpBrowser &m_browser;
    bool m_painted = false;
};
