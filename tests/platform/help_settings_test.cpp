#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <string>

#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest/QTest>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "platform/codec.h"
#include "platform/qt_help_viewer.h"
#include "platform/qt_settings_store.h"
#include "platform/system_reason.h"
#include "platform/x11_window_switcher.h"
#include "support/fake_platform.h"

namespace {

std::string tempPath(const QTemporaryDir &dir)
{
    return pathFromQString(dir.path());
}

// The help document as the program ships it, beside this test's source.
std::string shippedHelpFolder()
{
    std::string here = __FILE__;
    here = here.substr(0, here.rfind('/')); // tests/platform
    here = here.substr(0, here.rfind('/')); // tests
    return here.substr(0, here.rfind('/')) + "/data";
}

// The help window's events run for a while (its first paint and what is queued after it).
void runEvents()
{
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
}

} // namespace

TEST(HelpViewer, WarnsWhenTheHelpFileIsMissing)
{
    QTemporaryDir empty;
    FakeMessages messages;
    messages.expect({MsgAnswer::Abort});
    QtHelpViewer help(messages, {tempPath(empty), tempPath(empty) + "/none"});
    help.showIndex("CELDO.HLP");
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].kind, MsgKind::Warning);
    EXPECT_EQ(messages.shown[0].text, "   ヘルプファイル CELDO.HLP が見つかりません。           ");
    EXPECT_EQ(help.window(), nullptr);
}

TEST(HelpViewer, ShowsTheFirstFolderThatHoldsTheFileAndReusesItsWindow)
{
    QTemporaryDir first, second;
    std::ofstream(tempPath(second) + "/CELDO.HLP")
        << "<html><head><meta charset=\"utf-8\"></head><body><a name=\"index\"></a>"
           "<h1>目次</h1><p>二番目</p></body></html>";
    FakeMessages messages;
    QtHelpViewer help(messages, {tempPath(first), tempPath(second)});
    help.showIndex("CELDO.HLP");
    EXPECT_TRUE(messages.shown.empty());
    ASSERT_NE(help.window(), nullptr);
    EXPECT_TRUE(help.window()->isVisible());
    EXPECT_FALSE(help.window()->isModal());
    EXPECT_EQ(help.window()->windowTitle(), QString::fromUtf8("Celdo ﾍﾙﾌﾟ"));
    EXPECT_TRUE(help.browser()->toPlainText().contains(QString::fromUtf8("二番目")));

    QDialog *window = help.window();
    help.window()->hide();
    help.showIndex("CELDO.HLP");
    EXPECT_EQ(help.window(), window);
    EXPECT_TRUE(window->isVisible());
}

// F1 in a modal window: the help opens at that window's section, and belongs to the modal
// window while it is open, so that the modal window does not block it.
TEST(HelpViewer, OpensAtASectionAndBelongsToTheModalWindowItWasOpenedFrom)
{
    FakeMessages messages;
    QtHelpViewer help(messages, {shippedHelpFolder()});
    QDialog modal;
    modal.setModal(true);
    modal.show();
    ASSERT_EQ(QApplication::activeModalWidget(), &modal);
    help.showSection("CELDO.HLP", "merge");
    ASSERT_NE(help.window(), nullptr);
    EXPECT_EQ(help.browser()->source().fragment(), QStringLiteral("merge"));
    EXPECT_EQ(help.window()->parentWidget(), &modal);
    EXPECT_TRUE(help.window()->isWindow());
    EXPECT_TRUE(help.window()->isVisible());

    modal.hide();
    help.showIndex("CELDO.HLP");
    EXPECT_EQ(help.window()->parentWidget(), nullptr);
    EXPECT_EQ(help.browser()->source().fragment(), QStringLiteral("index"));
}

namespace {

// The moment of the user's first PageDown after the first opening at a section: before any
// event ran, once the whole document went in behind the section's picture (its layout under
// way), or once it is prepared.
enum class FirstUse { AtOnce, WhileLayingOut, WhenPrepared };

// Runs the help window's events up to the moment, false when it never came.
bool runEventsUntil(QtHelpViewer &help, FirstUse moment, const QString &part)
{
    switch (moment) {
    case FirstUse::AtOnce:
        return true;
    case FirstUse::WhileLayingOut:
        // The browser holds more than the section while the preparation is not finished.
        return QTest::qWaitFor(
                   [&] {
                       return help.wholeDocumentPrepared()
                              || help.browser()->toPlainText().size() > part.size();
                   },
                   5000)
               && !help.wholeDocumentPrepared();
    case FirstUse::WhenPrepared:
        return QTest::qWaitFor([&] { return help.wholeDocumentPrepared(); }, 5000);
    }
    return false;
}

// Counts the paint events of some widgets.
class PaintCount : public QObject {
public:
    explicit PaintCount(std::initializer_list<QWidget *> widgets)
    {
        for (QWidget *widget : widgets)
            widget->installEventFilter(this);
    }
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        count += event->type() == QEvent::Paint;
        return false;
    }
};

// The top of the view as a position in the document.
int topOfView(const QTextBrowser &browser)
{
    return browser.cursorForPosition(QPoint(0, 0)).position();
}

} // namespace

// The first opening lays out the asked section and what fills the window after it; the
// whole document is prepared behind that picture (the same picture), and the user's first
// PageDown, at any moment, scrolls the whole document from the section; a second opening
// shows it at once, not loaded anew.
TEST(HelpViewer, FirstOpeningShowsItsSectionAndTheFirstPageDownActsOnTheWholeDocument)
{
    const QString index = QString::fromUtf8("目次");
    const QString merge = QString::fromUtf8("並順結合画面");
    for (FirstUse moment : {FirstUse::AtOnce, FirstUse::WhileLayingOut, FirstUse::WhenPrepared}) {
        SCOPED_TRACE(static_cast<int>(moment));
        FakeMessages messages;
        QtHelpViewer help(messages, {shippedHelpFolder()});
        help.showSection("CELDO.HLP", "merge");
        ASSERT_NE(help.browser(), nullptr);
        QTextBrowser &browser = *help.browser();
        const QString first = browser.toPlainText();
        EXPECT_FALSE(help.showsWholeDocument());
        EXPECT_TRUE(first.startsWith(merge)) << first.left(40).toStdString();
        EXPECT_FALSE(first.contains(index));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(help.window()));
        QApplication::processEvents();
        const QImage partPicture = browser.viewport()->grab().toImage();
        PaintCount paints({browser.viewport(), browser.verticalScrollBar()});

        ASSERT_TRUE(runEventsUntil(help, moment, first));
        EXPECT_FALSE(help.showsWholeDocument());
        // Nothing of the window was drawn again: the screen kept the first opening's picture.
        EXPECT_EQ(paints.count, 0);
        if (moment == FirstUse::WhenPrepared) {
            // Prepared: the whole document at the section, drawn as the section was.
            EXPECT_TRUE(browser.toPlainText().contains(index));
            EXPECT_EQ(browser.viewport()->grab().toImage(), partPicture);
        }
        const QTextDocument *prepared = browser.document();

        QKeyEvent pageDown(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
        QApplication::sendEvent(&browser, &pageDown);
        ASSERT_TRUE(help.showsWholeDocument());
        if (moment != FirstUse::AtOnce) {
            EXPECT_EQ(browser.document(), prepared);
        }
        const QString whole = browser.toPlainText();
        EXPECT_TRUE(whole.contains(index));
        EXPECT_LT(whole.indexOf(index), whole.indexOf(merge));
        EXPECT_EQ(browser.source().fragment(), QStringLiteral("merge"));
        // The page went down from the section, in the whole document.
        const qsizetype section = whole.indexOf(first.left(first.size() - 1));
        ASSERT_GE(section, 0);
        EXPECT_GT(topOfView(browser), section);
        EXPECT_LT(topOfView(browser), section + first.size());
        EXPECT_TRUE(browser.viewport()->updatesEnabled());

        // Another section of the open window: the same whole document scrolled there.
        const QTextDocument *shown = browser.document();
        int changes = 0;
        QObject::connect(shown, &QTextDocument::contentsChange, [&] { ++changes; });
        help.window()->hide();
        help.showSection("CELDO.HLP", "limits");
        EXPECT_TRUE(help.showsWholeDocument());
        EXPECT_EQ(browser.document(), shown);
        EXPECT_EQ(changes, 0) << "loaded anew";
        EXPECT_EQ(browser.toPlainText(), whole);
        EXPECT_EQ(browser.source().fragment(), QStringLiteral("limits"));
        EXPECT_GT(topOfView(browser), section);
    }
}

// A later opening while the whole document is still being prepared shows it at once at its
// section; closing the window or the program meanwhile, at any moment of the preparation (its
// parse runs in a thread of its own), leaves nothing behind (the sanitizer build runs this too).
TEST(HelpViewer, AnOpeningOrAClosingDuringThePreparationIsClean)
{
    for (int waitMs : {-1, 0, 50, 60, 62, 65, 70, 80, 100}) {
        for (bool reopen : {true, false}) {
            SCOPED_TRACE(testing::Message() << waitMs << " ms, reopen " << reopen);
            FakeMessages messages;
            auto help = std::make_unique<QtHelpViewer>(
                messages, std::vector<std::string>{shippedHelpFolder()});
            help->showSection("CELDO.HLP", "merge");
            ASSERT_TRUE(QTest::qWaitForWindowExposed(help->window()));
            const QString first = help->browser()->toPlainText();
            if (waitMs < 0)
                ASSERT_TRUE(runEventsUntil(*help, FirstUse::WhileLayingOut, first));
            else
                QTest::qWait(waitMs);
            help->window()->close();
            if (reopen) {
                help->showSection("CELDO.HLP", "limits");
                EXPECT_TRUE(help->showsWholeDocument());
                EXPECT_EQ(help->browser()->source().fragment(), QStringLiteral("limits"));
                EXPECT_TRUE(help->browser()->toPlainText().contains(first.left(first.size() - 1)));
                EXPECT_TRUE(help->browser()->viewport()->updatesEnabled());
            }
            help.reset();
            runEvents();
        }
    }
}

namespace {

// The help window's find bar, as the user works it.
struct FindBar {
    QtHelpViewer &help;

    QLineEdit &field() const { return *help.findBar()->findChild<QLineEdit *>("HelpFindText"); }
    QString note() const { return help.findBar()->findChild<QLabel *>("HelpFindNote")->text(); }
    // The paragraph of the place last found, and whether that place is the text and in sight.
    QString foundIn(const QString &text) const
    {
        const QTextBrowser &b = *help.browser();
        const QTextCursor c = b.textCursor();
        if (c.selectedText().compare(text, Qt::CaseInsensitive) != 0
            || !b.viewport()->rect().contains(b.cursorRect(c)))
            return QStringLiteral("(not the text in sight: \"%1\")").arg(c.selectedText());
        return c.block().text();
    }
    // Ctrl+F where the focus is, the text typed over the field's last one, Enter.
    void find(const QString &text) const
    {
        QWidget *focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : help.browser(), Qt::Key_F, Qt::ControlModifier);
        ASSERT_TRUE(help.findBar()->isVisible());
        ASSERT_TRUE(field().hasFocus());
        // Typed as an input method hands it over: one key event with the whole text, over
        // the field's text selected by Ctrl+F.
        QKeyEvent typed(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
        QApplication::sendEvent(&field(), &typed);
        ASSERT_EQ(field().text(), text);
        QTest::keyClick(&field(), Qt::Key_Return);
    }
};

} // namespace

// Ctrl+F opens the find bar; Enter finds the first place from the top of the view, F3 the
// next ones, going round the end with a note, Shift+F3 back; a text that is nowhere says so
// and leaves the place found. Esc closes the bar, and then the window, as ever.
TEST(HelpViewer, FindGoesFromPlaceToPlaceAndRoundTheDocumentsEnd)
{
    QTemporaryDir dir;
    std::ofstream(tempPath(dir) + "/CELDO.HLP")
        << "<html><head><meta charset=\"utf-8\"></head><body><a name=\"index\"></a>"
           "<h1>目次</h1><p>りんご 一</p><p>みかん</p><p>リンゴ</p><p>Apple 二</p>"
           "<a name=\"b\"></a><p>りんご 三</p><p>apple 四</p></body></html>";
    FakeMessages messages;
    QtHelpViewer help(messages, {tempPath(dir)});
    help.showIndex("CELDO.HLP");
    ASSERT_TRUE(QTest::qWaitForWindowExposed(help.window()));
    ASSERT_NE(help.findBar(), nullptr);
    EXPECT_FALSE(help.findBar()->isVisible());
    FindBar bar{help};
    QWidget *text = help.browser();

    bar.find(QString::fromUtf8("りんご"));
    EXPECT_EQ(bar.foundIn(QString::fromUtf8("りんご")).toStdString(), "りんご 一");
    EXPECT_EQ(bar.note().toStdString(), "");
    QTest::keyClick(&bar.field(), Qt::Key_F3);
    EXPECT_EQ(bar.foundIn(QString::fromUtf8("りんご")).toStdString(), "りんご 三");
    // F3 goes on from the text as well.
    QTest::keyClick(text, Qt::Key_F3);
    EXPECT_EQ(bar.foundIn(QString::fromUtf8("りんご")).toStdString(), "りんご 一");
    EXPECT_EQ(bar.note().toStdString(), "先頭に戻って探しました。");
    QTest::keyClick(text, Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(bar.foundIn(QString::fromUtf8("りんご")).toStdString(), "りんご 三");
    EXPECT_EQ(bar.note().toStdString(), "最後に戻って探しました。");

    // Letters are found whatever their case.
    bar.find(QStringLiteral("APPLE"));
    EXPECT_EQ(bar.foundIn(QStringLiteral("APPLE")).toStdString(), "apple 四");
    EXPECT_EQ(bar.note().toStdString(), "");
    QTest::keyClick(&bar.field(), Qt::Key_F3);
    EXPECT_EQ(bar.foundIn(QStringLiteral("APPLE")).toStdString(), "Apple 二");
    EXPECT_EQ(bar.note().toStdString(), "先頭に戻って探しました。");
    QTest::keyClick(&bar.field(), Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(bar.foundIn(QStringLiteral("APPLE")).toStdString(), "apple 四");
    EXPECT_EQ(bar.note().toStdString(), "最後に戻って探しました。");

    bar.find(QString::fromUtf8("ぶどう"));
    EXPECT_EQ(bar.note().toStdString(), "検索文字はありませんでした。");
    EXPECT_EQ(help.browser()->textCursor().selectedText(), QStringLiteral("apple"));

    QTest::keyClick(&bar.field(), Qt::Key_Escape);
    EXPECT_FALSE(help.findBar()->isVisible());
    EXPECT_TRUE(help.window()->isVisible());
    EXPECT_TRUE(help.browser()->hasFocus());
    // F3 with the bar closed opens it and finds its text again.
    QTest::keyClick(text, Qt::Key_F3);
    EXPECT_TRUE(help.findBar()->isVisible());
    EXPECT_EQ(bar.note().toStdString(), "検索文字はありませんでした。");
    QTest::keyClick(text, Qt::Key_Escape);
    EXPECT_FALSE(help.findBar()->isVisible());
    EXPECT_TRUE(help.window()->isVisible());
    QTest::keyClick(text, Qt::Key_Escape);
    EXPECT_FALSE(help.window()->isVisible());
}

// A find at the first opening, before, while or after the whole document is prepared behind
// the section's picture, searches the whole document: from the section on, and round the end
// to what lies before it.
TEST(HelpViewer, AFindAtTheFirstOpeningSearchesTheWholeDocument)
{
    const QString title = QString::fromUtf8("カンマ区切りのテキストファイル");
    for (FirstUse moment : {FirstUse::AtOnce, FirstUse::WhileLayingOut, FirstUse::WhenPrepared}) {
        SCOPED_TRACE(static_cast<int>(moment));
        FakeMessages messages;
        QtHelpViewer help(messages, {shippedHelpFolder()});
        help.showSection("CELDO.HLP", "merge");
        ASSERT_TRUE(QTest::qWaitForWindowExposed(help.window()));
        const QString first = help.browser()->toPlainText();
        ASSERT_FALSE(first.contains(title));
        ASSERT_TRUE(runEventsUntil(help, moment, first));
        FindBar bar{help};
        // From the section on: its own title first.
        bar.find(QString::fromUtf8("並順結合画面"));
        EXPECT_TRUE(help.showsWholeDocument());
        EXPECT_TRUE(help.browser()->viewport()->updatesEnabled());
        const int section = help.browser()->toPlainText().indexOf(first.left(first.size() - 1));
        ASSERT_GE(section, 0);
        EXPECT_EQ(help.browser()->textCursor().selectionStart(), section);
        EXPECT_EQ(bar.note().toStdString(), "");
        // Round the end to what lies before the section.
        bar.find(title);
        EXPECT_TRUE(bar.foundIn(title).startsWith(QString::fromUtf8("Celdo は、")))
            << bar.foundIn(title).toStdString();
        EXPECT_EQ(bar.note().toStdString(), "先頭に戻って探しました。");
    }
}

TEST(HelpViewer, TheShippedDocumentNamesEveryCommandOfTheMainWindow)
{
    FakeMessages messages;
    QtHelpViewer help(messages, {shippedHelpFolder()});
    help.showIndex("CELDO.HLP");
    ASSERT_NE(help.browser(), nullptr);
    help.loadWholeDocument();
    const QString text = help.browser()->toPlainText();
    for (const char *command : {"開く(&O)...",
                                "上書保存(&S)...",
                                "別名保存(&A)...",
                                "終了(&X)",
                                "閲覧(&V)...",
                                "編集(&E)...",
                                "並順設定(&T)...",
                                "項目設定(&G)...",
                                "新規作成(&N)...",
                                "並順結合(&C)...",
                                "型式変更(&K)...",
                                "表示切替(&R)",
                                "ｸﾞﾘｯﾄﾞ幅切替(&W)",
                                "ｸﾞﾘｯﾄﾞ幅記憶(&M)",
                                "ｸﾞﾘｯﾄﾞ幅を合わせる(&F)",
                                "ｸﾞﾘｯﾄﾞ幅を戻す(&B)",
                                "項目を編集(&I)",
                                "F2",
                                "並替(&S)...",
                                "検索(&F)...",
                                "再検索(&L)",
                                "前検索(&P)",
                                "検索一覧(&A)...",
                                "ｼﾞｬﾝﾌﾟ(&J)...",
                                "置換(&H)...",
                                "画面位置保存(&F)...",
                                "ﾌｧｲﾙ履歴設定(&H)...",
                                "グリッド表示設定(&G)...",
                                "各種設定(&O)...",
                                "ﾍﾙﾌﾟ表示(&C)",
                                "検索(&F):",
                                "Shift+F3",
                                "F4",
                                "Esc",
                                "Ctrl+[",
                                "PageDown",
                                "Ctrl+Enter",
                                "前項(&T)",
                                "後項(&V)",
                                "10000",
                                "255",
                                "128",
                                "32",
                                "元に戻す(&U)",
                                "やり直し(&Y)",
                                "Ctrl+Z",
                                "Ctrl+Y"}) {
        // The document names a command as its menu shows it: "開く(O)...".
        const QString caption = QString::fromUtf8(command).remove(u'&');
        EXPECT_TRUE(text.contains(caption)) << command;
    }
}

TEST(SettingsStore, LiesBesideTheProgramWhenItsFolderIsWritable)
{
    QTemporaryDir dir;
    QtSettingsStore store(tempPath(dir) + "/celdo");
    EXPECT_EQ(store.path(), tempPath(dir) + "/celdo.INI");
    EXPECT_EQ(store.read().state, SettingsText::State::Missing);
    std::string error;
    ASSERT_TRUE(store.write("[a]\r\nb=1\r\n", error)) << error;
    const SettingsText text = store.read();
    EXPECT_EQ(text.state, SettingsText::State::Read);
    EXPECT_EQ(text.bytes, "[a]\r\nb=1\r\n");
}

TEST(SettingsStore, AFileThatIsThereButCannotBeReadIsNotAMissingOne)
{
    QTemporaryDir dir;
    const std::string path = tempPath(dir) + "/celdo.INI";
    const struct {
        const char *what;
        std::function<bool()> make;
        std::string reason;
    } cases[] = {
        {"a folder", [&] { return ::mkdir(path.c_str(), 0700) == 0; }, systemReason(EISDIR)},
        {"a named pipe", [&] { return ::mkfifo(path.c_str(), 0600) == 0; }, kNotRegularFileReason},
        {"no read permission",
         [&] {
             // Root reads every file: the case needs an ordinary user.
             return ::geteuid() != 0
                    && ::close(::open(path.c_str(), O_CREAT | O_WRONLY, 0000)) == 0;
         },
         systemReason(EACCES)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.make())
            continue;
        QtSettingsStore store(tempPath(dir) + "/celdo");
        const SettingsText text = store.read();
        EXPECT_EQ(text.state, SettingsText::State::Unreadable);
        EXPECT_EQ(text.error, c.reason);
        EXPECT_EQ(text.bytes, "");
        ::rmdir(path.c_str());
        ::unlink(path.c_str());
    }
}

TEST(SettingsStore, MovesToTheUsersConfigFolderWhenTheProgramsFolderIsNotWritable)
{
    QTemporaryDir config;
    const char *old = std::getenv("XDG_CONFIG_HOME");
    const std::string saved = old ? old : "";
    ::setenv("XDG_CONFIG_HOME", tempPath(config).c_str(), 1);
    // A folder that is not there cannot be written, whoever runs the test.
    QtSettingsStore store(tempPath(config) + "/no-such-folder/bin/celdo");
    if (old)
        ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");

    EXPECT_EQ(store.path(), tempPath(config) + "/celdo/celdo.INI");
    std::string error;
    ASSERT_TRUE(store.write("x=1\r\n", error)) << error;
    EXPECT_EQ(store.read().bytes, "x=1\r\n");
}

TEST(SettingsStore, AnInstalledProgramKeepsItsSettingsInTheUsersConfigFolder)
{
    QTemporaryDir config, root;
    const std::string top = tempPath(root);
    // Shift-JIS folder names ("プログラム") reach the store as the bytes they are.
    const std::string sjis = "\x83\x76\x83\x8d\x83\x4f\x83\x89\x83\x80";
    const auto makeFolder = [](const std::string &path) {
        for (std::size_t at = path.find('/', 1); at != std::string::npos;
             at = path.find('/', at + 1))
            ::mkdir(path.substr(0, at).c_str(), 0700);
        ::mkdir(path.c_str(), 0700);
    };
    const auto putHelp = [&](const std::string &folder) {
        makeFolder(folder);
        std::ofstream(folder + "/CELDO.HLP") << "help";
    };
    makeFolder(top + "/usr/bin");
    putHelp(top + "/usr/share/celdo");
    makeFolder(top + "/bare/bin"); // a "bin" of its own, no help beside it
    makeFolder(top + "/build");
    putHelp(top + "/build/share/celdo"); // help beside, but not a "bin"
    makeFolder(top + "/" + sjis + "/bin");
    putHelp(top + "/" + sjis + "/share/celdo");
    makeFolder(top + "/" + sjis + "/own");
    makeFolder(top + "/odd/bin");
    makeFolder(top + "/odd/share/celdo/CELDO.HLP"); // a folder is no help file

    const std::string inConfig = tempPath(config) + "/celdo/celdo.INI";
    const struct {
        std::string program;
        std::string settings;
    } cases[] = {
        {top + "/usr/bin/celdo", inConfig},
        {top + "/" + sjis + "/bin/celdo", inConfig},
        {top + "/bare/bin/celdo", top + "/bare/bin/celdo.INI"},
        {top + "/build/celdo", top + "/build/celdo.INI"},
        {top + "/" + sjis + "/own/celdo", top + "/" + sjis + "/own/celdo.INI"},
        {top + "/odd/bin/celdo", top + "/odd/bin/celdo.INI"},
    };
    const char *old = std::getenv("XDG_CONFIG_HOME");
    const std::string saved = old ? old : "";
    ::setenv("XDG_CONFIG_HOME", tempPath(config).c_str(), 1);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.program);
        EXPECT_EQ(QtSettingsStore(c.program).path(), c.settings);
    }
    if (old)
        ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
    // QTemporaryDir cannot remove names that are not UTF-8.
    ::nftw(
        top.c_str(), [](const char *p, const struct stat *, int, FTW *) { return ::remove(p); }, 16,
        FTW_DEPTH | FTW_PHYS);
}

TEST(WindowSwitcher, LooksForTheOldClassesFirstAndDoesNothingWithoutX11)
{
    const std::vector<std::string> classes = switchTargetClasses();
    ASSERT_GE(classes.size(), 3u);
    EXPECT_EQ(classes[0], "TelvaMainWin");
    EXPECT_EQ(classes[1], "ExploreWClass");
    X11WindowSwitcher switcher; // the tests run offscreen: there is no X11 connection
    EXPECT_FALSE(switcher.activateFirst(classes));
}
