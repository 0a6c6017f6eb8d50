// The only place where the real platform services are made and handed to the windows.
#include <csignal>

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QListView>

#include "app/main_window.h"
#include "app/program_windows.h"
#include "app/startup.h"
#include "core/command_line.h"
#include "platform/address_space.h"
#include "platform/journal_store.h"
#include "platform/posix_text_files.h"
#include "platform/qt_event_pump.h"
#include "platform/qt_file_dialogs.h"
#include "platform/qt_help_viewer.h"
#include "platform/qt_messages.h"
#include "platform/qt_modal.h"
#include "platform/qt_screen.h"
#include "platform/qt_settings_store.h"
#include "platform/qt_translation.h"
#include "platform/x11_window_switcher.h"
#include "restructure/work_list_window.h"
#include "ui/accelerator_click.h"
#include "ui/line_list_view.h"
#include "ui/prepare_when_idle.h"
#include "ui/quit_after_first_paint.h"

int main(int argc, char **argv)
{
    // A write past the file size limit (ulimit -f), of the journal or of a save, fails with
    // EFBIG and is told like a full disk, rather than ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    // The parameters are counted as the user gave them. Qt would take its own options
    // ("-reverse", "-style" …) out of argv and act on them, so it is given the program's
    // name alone; its settings stay reachable through its environment variables
    // (QT_QPA_PLATFORM, QT_SCALE_FACTOR, QT_STYLE_OVERRIDE …).
    const std::vector<std::string> params = commandLineParameters(argc, argv);
    int qtArgc = 1;
    static char programName[] = "celdo";
    char *qtArgv[] = {argc > 0 && argv[0] ? argv[0] : programName, nullptr};
    // Under an address-space limit the threads share their malloc arenas, from the first one on.
    fitMallocToAddressLimit();
    QApplication app(qtArgc, qtArgv);
    // The raster engine's drawing threads, made now while they can be: no paint waits for
    // one that could not be made later (under an address-space limit).
    keepPaintThreads();
    QApplication::setApplicationName(QStringLiteral("celdo"));
    // The desktop groups the program's windows under its menu entry and shows its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("local.celdo.Celdo"));
    QIcon icon;
    icon.addFile(QStringLiteral(":/icons/celdo-48.png"));
    icon.addFile(QStringLiteral(":/icons/celdo-128.png"));
    QApplication::setWindowIcon(icon);
    // Qt's own texts (the file dialog's buttons and labels) in Japanese, like the program's.
    installJapaneseQtTranslation(app);
    // A button reached by its accelerator fires as soon as the key arrives, as a click does.
    fireAcceleratorsAtOnce(app);

    QtMessages messages;
    PosixTextFiles files;
    const std::optional<std::string> startupFile = checkCommandLine(params, messages, files);
    if (!startupFile)
        return 1;

    QtFileDialogs dialogs;
    QtDialogRunner modal;
    QtEventPump events;
    QtSettingsStore settings(runningProgramPath(
        QFile::encodeName(QCoreApplication::applicationFilePath()).toStdString()));
    QtHelpViewer help(messages);
    X11WindowSwitcher switcher;
    QtScreenInfo screen;
    Platform pf{messages, dialogs, modal, events, files, settings, help, switcher, screen};

    // The journal of unsaved changes outlives the main window, so that what it was handed
    // reaches the disk before the program ends.
    JournalStore journal(JournalStore::defaultFolder());
    // Every other window works on the main window's state, so the main window comes first;
    // the others are handed to it as one set once they are built.
    MainWindow mainWindow(pf, *startupFile, nullptr, &journal);
    // The merge window has an open dialog of its own: it starts where the last merge left
    // off, and the main window's open dialog keeps its own file.
    QtFileDialogs mergeDialogs;
    dialogs.setBeforePreparing([&] { journal.flush(); });
    mergeDialogs.setBeforePreparing([&] { journal.flush(); });
    Platform mergePf{messages, mergeDialogs, modal,    events, files,
                     settings, help,         switcher, screen};
    ProgramWindows windows(mainWindow.state(), pf, mergePf);
    mainWindow.setWindows(windows.set());
    // With CELDO_QUIT_AFTER_FIRST_PAINT set (the whole-process benchmark only), the program
    // quits once its list has been painted; the command line stays the user's.
    QuitAfterFirstPaint quitAfterFirstPaint;
    if (qEnvironmentVariableIsSet("CELDO_QUIT_AFTER_FIRST_PAINT"))
        if (auto *list = mainWindow.findChild<QListView *>(QStringLiteral("ListBox1")))
            list->viewport()->installEventFilter(&quitAfterFirstPaint);
    // Once the list is on the screen, and while the program waits for the first command, the
    // open dialog is built, and the lines in sight are drawn off the screen in the working
    // windows' font (the line order and quote windows show them so), so that the first
    // opening of each finds the glyphs of those lines rasterized and cached.
    if (auto *list = mainWindow.findChild<QListView *>(QStringLiteral("ListBox1"))) {
        std::vector<std::function<void()>> preparations{
            [&] { dialogs.prepare(&mainWindow); },
            [list] { drawShownRowsAhead(*list, WorkListWindow::kFontPixels); }};
        // Every change the journal was handed is synced before a step takes its memory.
        new PrepareWhenIdle(*list->viewport(), std::move(preparations), [&] { journal.flush(); });
    }
    mainWindow.show();
    return app.exec();
}
