/*
 * Runs the dialog's own modal loop and passes back its result code.
 */
#include "platform/qt_modal.h"

#include <QDialog>

int QtModalShow::exec(QDialog &dialog)
{
    return dialog.exec();
}
