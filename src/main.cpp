// The only place where the real platform services are made and handed to the windows.
#include <QApplication>
#include <QFile>
#include <QIcon>

#include "app/main_window.h"
#include "app/startup.h"
#include "core/command_line.h"
#include "navigation/ask_dialog.h"
#include "platform/posix_text_files.h"
#include "platform/qt_clock.h"
#include "platform/qt_file_dialogs.h"
#include "platform/qt_help_viewer.h"
#include "platform/qt_messages.h"
#include "platform/qt_modal.h"
#include "platform/qt_screen.h"
#include "platform/qt_settings_store.h"
#include "platform/qt_translation.h"
#include "platform/x11_window_switcher.h"
#include "records/new_file_window.h"
#include "records/record_window.h"
#include "records/zoom_window.h"
#include "restructure/item_settings_window.h"
#include "restructure/line_order_window.h"
#include "restructure/merge_window.h"
#include "restructure/quote_window.h"
#include "settings/settings_dialogs.h"

int main(int argc, char **argv)
{
    // The parameters are counted as the user gave them. Qt would take its own options
    // ("-reverse", "-style" …) out of argv and act on them, so it is given the program's
    // name alone; its settings stay reachable through its environment variables
    // (QT_QPA_PLATFORM, QT_SCALE_FACTOR, QT_STYLE_OVERRIDE …).
    const std::vector<std::string> params = commandLineParameters(argc, argv);
    int qtArgc = 1;
    static char programName[] = "celdo";
    char *qtArgv[] = {argc > 0 && argv[0] ? argv[0] : programName, nullptr};
    QApplication app(qtArgc, qtArgv);
    QApplication::setApplicationName(QStringLiteral("celdo"));
    // The desktop groups the program's windows under its menu entry and shows its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("local.celdo.Celdo"));
    QIcon icon;
    icon.addFile(QStringLiteral(":/icons/celdo-48.png"));
    icon.addFile(QStringLiteral(":/icons/celdo-128.png"));
    QApplication::setWindowIcon(icon);
    // Qt's own texts (the file dialog's buttons and labels) in Japanese, like the program's.
    installJapaneseQtTranslation(app);

    QtMessages messages;
    PosixTextFiles files;
    const std::optional<std::string> startupFile = checkCommandLine(params, messages, files);
    if (!startupFile)
        return 1;

    QtFileDialogs dialogs;
    QtModalShow modal;
    QtClock clock;
    QtSettingsStore settings(QFile::encodeName(QCoreApplication::applicationFilePath()).toStdString());
    QtHelpViewer help(messages);
    X11WindowSwitcher switcher;
    QtScreenInfo screen;
    Platform pf{messages, dialogs, modal, clock, files, settings, help, switcher, screen};

    MainWindow form1(pf, *startupFile);
    ZoomWindow form6(form1.state(), pf);
    RecordWindow form2(form1.state(), pf, form6);
    form1.attachRecordWindow(form2);
    LineOrderWindow form3(form1.state(), pf);
    form1.attachWorkingWindow(kWinLineOrder, form3);
    JumpDialog form4(form1.state(), pf);
    FindDialog form5(form1.state(), pf);
    form1.attachDialog(4, form4);
    form1.attachDialog(5, form5);
    NewFileWindow form7(form1.state(), pf);
    form1.attachCreateWindow(form7);
    ItemSettingsWindow form8(form1.state(), pf);
    form1.attachWorkingWindow(kWinItemSet, form8);
    // The merge window has an open dialog of its own: it starts where the last merge left
    // off, and the main window's open dialog keeps its own file.
    QtFileDialogs mergeDialogs;
    Platform mergePf{messages, mergeDialogs, modal, clock, files, settings, help, switcher, screen};
    MergeWindow form9(form1.state(), mergePf);
    form1.attachWorkingWindow(kWinMerge, form9);
    QuoteWindow form10(form1.state(), pf);
    form1.attachWorkingWindow(kWinConvert, form10);
    WindowPositionDialog form11(form1.state(), pf);
    HistorySettingsDialog form12(form1.state(), pf);
    GridSettingsDialog form13(form1.state(), pf);
    OptionsDialog form14(form1.state(), pf);
    form1.attachDialog(11, form11);
    form1.attachDialog(12, form12);
    form1.attachDialog(13, form13);
    form1.attachDialog(14, form14);
    form1.show();
    return app.exec();
}
