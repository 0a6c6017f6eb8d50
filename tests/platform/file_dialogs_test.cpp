#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QListView>
#include <QSignalSpy>
#include <QTemporaryDir>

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
