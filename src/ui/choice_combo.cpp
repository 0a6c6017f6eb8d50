/*
 * Registers the class name at each construction so accessibility queries recognise it.
 */
#include "ui/choice_combo.h"

#include "ui/combo_accessible.h"

ChoiceCombo::ChoiceCombo(QWidget *parent) : QComboBox(parent)
{
    nameComboByLabel(staticMetaObject.className());
}
