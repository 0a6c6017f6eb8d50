#include "ui/choice_combo.h"

#include <QAccessibleWidget>

namespace {

class ChoiceComboAccessible : public QAccessibleWidget {
public:
    explicit ChoiceComboAccessible(QWidget *w) : QAccessibleWidget(w, QAccessible::ComboBox) {}
    QString text(QAccessible::Text t) const override
    {
        const auto *combo = static_cast<const QComboBox *>(widget());
        if (t == QAccessible::Name)
            return combo->accessibleName();
        if (t == QAccessible::Value)
            return combo->currentText();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface *choiceComboAccessible(const QString &className, QObject *object)
{
    if (className == QLatin1String("ChoiceCombo") && object && object->isWidgetType())
        return new ChoiceComboAccessible(static_cast<QWidget *>(object));
    return nullptr;
}

} // namespace

ChoiceCombo::ChoiceCombo(QWidget *parent) : QComboBox(parent)
{
    static const bool installed = [] {
        QAccessible::installFactory(choiceComboAccessible);
        return true;
    }();
    (void)installed;
}
