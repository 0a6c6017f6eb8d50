#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/qt_file_dialogs.h"
#include "platform/qt_translation.h"

TEST(FileDialogs, CsvFilterShowsCsvFilesInAnyLetterCase)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char *name : {"a.csv", "b.Csv", "c.CSV", "d.txt", "e.csv.bak", "f"}) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }

    QFileDialog dialog;
    prepareCsvDialog(dialog);
    EXPECT_TRUE(dialog.testOption(QFileDialog::DontUseNativeDialog));
    // The choices as the user sees them.
    auto *types = dialog.findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
    ASSERT_NE(types, nullptr);
    QStringList captions;
    for (int i = 0; i < types->count(); ++i)
        captions << types->itemText(i);
    EXPECT_EQ(captions, csvDialogFilters());
    EXPECT_EQ(captions.at(1), QString::fromUtf8("全ﾌｧｲﾙ(*.*)"));
    EXPECT_EQ(dialog.selectedNameFilter(), QString::fromUtf8("CSVﾌｧｲﾙ(*.CSV)"));

    auto *model = dialog.findChild<QFileSystemModel *>();
    ASSERT_NE(model, nullptr);
    QSignalSpy loaded(model, &QFileSystemModel::directoryLoaded);
    dialog.setDirectory(dir.path());
    dialog.show();

    // The model reads the folder in a thread of its own; wait for it to report, not for time.
    const QModelIndex root = model->index(dir.path());
    for (int tries = 0; tries < 50 && model->rowCount(root) < 3; ++tries)
        loaded.wait(200);
    QStringList shown;
    for (int r = 0; r < model->rowCount(root); ++r)
        shown << model->index(r, 0, root).data().toString();
    shown.sort();
    EXPECT_EQ(shown, (QStringList{"a.csv", "b.Csv", "c.CSV"}));

    // All files, also "f" without a point in its name.
    dialog.selectNameFilter(csvDialogFilters().at(1));
    EXPECT_EQ(dialog.selectedNameFilter(), QString::fromUtf8("全ﾌｧｲﾙ(*.*)"));
    for (int tries = 0; tries < 50 && model->rowCount(root) < 6; ++tries)
        loaded.wait(200);
    shown.clear();
    for (int r = 0; r < model->rowCount(root); ++r)
        shown << model->index(r, 0, root).data().toString();
    shown.sort();
    EXPECT_EQ(shown, (QStringList{"a.csv", "b.Csv", "c.CSV", "d.txt", "e.csv.bak", "f"}));
}

TEST(FileDialogs, QtsOwnTextsSpeakJapanese)
{
    if (!installJapaneseQtTranslation(*QCoreApplication::instance()))
        GTEST_SKIP() << "Qt's Japanese translation (qt6-translations-l10n) is not installed";
    // The file dialog's own buttons and labels come from this translation.
    EXPECT_NE(QCoreApplication::translate("QFileDialog", "Open"), QStringLiteral("Open"));
}

// Every opening shows a dialog built ahead that no opening has shown: the one prepare() built,
// and after it has closed, a new one built a moment later for the next opening. A dialog built
// over another window is not shown over this one.
TEST(FileDialogs, EachOpeningShowsADialogBuiltAheadThatNoOpeningHasShown)
{
    QWidget parent;
    QWidget other;
    QtFileDialogs dialogs;
    dialogs.prepare(&other);
    dialogs.prepare(&parent);
    const QFileDialog *ahead = dialogs.prepared();
    ASSERT_NE(ahead, nullptr);
    EXPECT_EQ(ahead->parentWidget(), &parent);
    EXPECT_FALSE(ahead->isVisible());

    // The dialog on the screen, answered with ｷｬﾝｾﾙ as soon as it shows.
    struct Shown {
        const QFileDialog *dialog;
        const QWidget *parent;
        QString title;
    };
    std::vector<Shown> shown;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto *d = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
            shown.push_back({d, d->parentWidget(), d->windowTitle()});
            d->reject();
        }
    });
    closer.start(5);

    EXPECT_EQ(dialogs.openFile(&parent), std::nullopt);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown.front().dialog, ahead);
    EXPECT_EQ(dialogs.prepared(), nullptr);

    // The next one is built once the program has been idle a moment.
    for (int tries = 0; tries < 100 && !dialogs.prepared(); ++tries)
        QTest::qWait(20);
    const QFileDialog *next = dialogs.prepared();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->parentWidget(), &parent);

    // A save shows that fresh one, with its own title.
    EXPECT_EQ(dialogs.saveFile(&parent, "ﾌｧｲﾙの保存", std::string()), std::nullopt);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown.back().dialog, next);
    EXPECT_EQ(shown.back().title, QString::fromUtf8("ﾌｧｲﾙの保存"));
    // An opening over a window nothing was built for builds its dialog then.
    EXPECT_EQ(dialogs.openFile(&other), std::nullopt);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown.back().parent, &other);
    closer.stop();
}

// A save proposing a path opens in that path's folder with its name filled in, and takes the
// name as it stands; a file of that name is not asked about here (the commands ask).
TEST(FileDialogs, ASaveOpensInTheFolderOfTheNameProposed)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString proposed = dir.filePath(QString::fromUtf8("顧客_検索結果.csv"));
    QFile existing(proposed);
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    QWidget parent;
    QtFileDialogs dialogs;
    QString folder;
    QString name;
    int questions = 0;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            ++questions;
            box->reject();
            return;
        }
        auto *d = qobject_cast<QFileDialog *>(modal);
        if (d && questions > 0)
            d->reject(); // the dialog asked and stayed open
        if (!d || !folder.isEmpty())
            return;
        folder = d->directory().absolutePath();
        if (auto *edit = d->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
            name = edit->text();
        QMetaObject::invokeMethod(d, "accept", Qt::QueuedConnection);
    });
    closer.start(5);
    const std::optional<std::string> chosen = dialogs.saveFile(
        &parent, "検索結果の保存", QFile::encodeName(proposed).toStdString());
    closer.stop();
    EXPECT_EQ(folder, QDir(dir.path()).absolutePath());
    EXPECT_EQ(name, QString::fromUtf8("顧客_検索結果.csv"));
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(*chosen, QFile::encodeName(proposed).toStdString());
    // No question of the dialog's own came between.
    EXPECT_EQ(questions, 0);
}
