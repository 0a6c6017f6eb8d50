/*
 * Gives screen readers the accessible name and current text of registered combo box classes.
 * nameComboByLabel adds to a shared list of class names and, on its first call, installs a factory
 * that consults this list whenever Qt asks it for an interface.
 */
#include "ui/combo_accessible.h"

#include <QAccessibleWidget>
#include <QComboBox>
#include <QStringList>

namespace {

class LabelledComboAccessible : public QAccessibleWidget {
public:
    explicit LabelledComboAccessible(QWidget *w) : QAccessibleWidget(w, QAccessible::ComboBox) {}
    QString text(QAccessible::Text t) const override
    {
        // The cast is unchecked, so only classes derived from QComboBox may be registered.
        const auto *combo = static_cast<const QComboBox *>(widget());
        if (t == QAccessible::Name)
            return combo->accessibleName();
        if (t == QAccessible::Value)
            return combo->currentText();
        return QAccessibleWidget::text(t);
    }
};

// The class names named by their label; read and written on the GUI thread only.
QStringList &labelledClasses()
{
    static QStringList names;
    return names;
}

QAccessibleInterface *labelledComboAccessible(const QString &className, QObject *object)
{
    if (object && object->isWidgetType() && labelledClasses().contains(className))
        return new LabelledComboAccessible(static_cast<QWidget *>(object));
    // Null declines the object, and Qt goes on to its other factories.
    return nullptr;
}

} // namespace

void nameComboByLabel(const char *className)
{
    static const bool installed = [] {
        QAccessible::installFactory(labelledComboAccessible);
        return true;
    }();
    (void)installed;
    const QString name = QLatin1String(className);
    if (!labelledClasses().contains(name))
        labelledClasses().append(name);
}
