// The only place where the real platform services are made and handed to the windows.
#include <QApplication>
#include <QFile>

#include "app/main_window.h"
#include "app/startup.h"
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
#include "records/record_window.h"
#include "records/zoom_window.h"
#include "restructure/item_settings_window.h"
#include "restructure/line_order_window.h"

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("celdo"));
    // Qt's own texts (the file dialog's buttons and labels) in Japanese, like the program's.
    installJapaneseQtTranslation(app);

    // Qt has taken its own options out of argv; what is left are the program's parameters,
    // as the operating system's bytes.
    std::vector<std::string> params;
    for (int i = 1; i < argc; ++i)
        params.emplace_back(argv[i]);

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

    TForm1 form1(pf, *startupFile);
    TForm6 form6(form1.state(), pf);
    TForm2 form2(form1.state(), pf, form6);
    form1.attachRecordWindow(form2);
    TForm3 form3(form1.state(), pf);
    form1.attachWorkingWindow(kWinLineOrder, form3);
    TForm8 form8(form1.state(), pf);
    form1.attachWorkingWindow(kWinItemSet, form8);
    form1.show();
    return app.exec();
}
