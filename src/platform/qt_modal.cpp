#include "platform/qt_modal.h"

#include <QDialog>

#include "platform/qt_event_pump.h"

int QtDialogRunner::exec(QDialog &dialog)
{
    // A window opened while a wait holds input takes its keys and clicks all the same.
    const InputHoldSuspension answerable;
    return dialog.exec();
}
