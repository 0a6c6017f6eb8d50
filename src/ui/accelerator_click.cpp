#include "ui/accelerator_click.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcutEvent>

namespace {

// The button clicked now, as the user sees a click: drawn pressed in the frame the key
// arrived in, drawn released again at the first round of events after the click has begun
// (a window it opens, the short wait before long work), as click() leaves the button up.
void fire(QAbstractButton &button)
{
    if (button.isCheckable() && (button.focusPolicy() & Qt::TabFocus))
        button.setFocus(Qt::ShortcutFocusReason);
    button.setDown(true);
    button.repaint();
    button.update();
    button.click();
}

// A message box answers its buttons' letters without Alt too (QMessageBox::keyPressEvent):
// the button of that letter, or null.
QAbstractButton *messageBoxAnswer(QObject *watched, const QKeyEvent &key)
{
    if (key.modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier))
        return nullptr;
    auto *widget = qobject_cast<QWidget *>(watched);
    auto *box = widget ? qobject_cast<QMessageBox *>(widget->window()) : nullptr;
    if (!box || key.key() == 0)
        return nullptr;
    for (QAbstractButton *b : box->buttons()) {
        const QKeySequence shortcut = b->shortcut();
        if (!shortcut.isEmpty() && shortcut[0].key() == key.key())
            return b;
    }
    return nullptr;
}

class AcceleratorClick : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!watched->isWidgetType())
            return false;
        if (event->type() == QEvent::KeyPress) {
            QAbstractButton *b = messageBoxAnswer(watched, *static_cast<QKeyEvent *>(event));
            if (!b || !b->isEnabled() || !b->isVisible())
                return false;
            fire(*b);
            return true;
        }
        if (event->type() != QEvent::Shortcut)
            return false;
        auto *button = qobject_cast<QAbstractButton *>(watched);
        if (!button || static_cast<QShortcutEvent *>(event)->isAmbiguous())
            return false;
        // A button with a menu opens it as Qt does.
        if (auto *push = qobject_cast<QPushButton *>(button); push && push->menu())
            return false;
        if (button->isEnabled())
            fire(*button);
        return true;
    }
};

} // namespace

void fireAcceleratorsAtOnce(QCoreApplication &app)
{
    app.installEventFilter(new AcceleratorClick(&app));
}
