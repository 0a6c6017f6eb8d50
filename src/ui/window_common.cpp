/*
 * Gives the windows one look and one set of shared keys. The key helpers take a press and return
 * whether they used it, so a window can try them in turn and stop at the first true;
 * controlKeyPress picks out, for a window's event filter, the presses they can be given. All of
 * them compare modifiers through heldModifiers, so the keypad flag cannot spoil a match.
 */
#include "ui/window_common.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QKeyEvent>
#include <QPalette>
#include <QPushButton>
#include <QRect>
#include <QStringList>
#include <QWidget>

#include "platform/services.h"

QFont uiFont(int pixelSize)
{
    QFont font = QApplication::font();
    font.setPixelSize(pixelSize);
    QStringList families = font.families();
    // setFamilies below replaces the whole list, so the desktop's own family has to stand in it
    // first; otherwise a Japanese font would draw the Latin text too.
    if (families.isEmpty())
        families << font.family();
    for (const char *cjk :
         {"Noto Sans CJK JP", "Noto Sans JP", "IPAGothic", "VL Gothic", "TakaoGothic"}) {
        // A family the desktop already lists keeps its place: a list of only "Noto Sans JP" gets
        // the other four behind it and ends with five.
        if (!families.contains(QString::fromLatin1(cjk)))
            families << QString::fromLatin1(cjk);
    }
    font.setFamilies(families);
    return font;
}

void useBlackText(QWidget &widget)
{
    QPalette palette = widget.palette();
    // Without a colour group setColor sets the active, inactive and disabled colours alike, so
    // this role cannot make the palettes differ for keepPaintAtActivation.
    palette.setColor(QPalette::Text, Qt::black);
    widget.setPalette(palette);
}

namespace {

class SamePictureWhenInactive : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The palette is compared at each event, so a palette changed later is followed. Returning
        // true keeps the event from the viewport and thereby stops the repaint.
        if ((event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate)
            && watched->isWidgetType()
            && static_cast<QWidget *>(watched)->palette().isEqual(QPalette::Active,
                                                                  QPalette::Inactive))
            return true;
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void keepPaintAtActivation(QAbstractItemView &view)
{
    // The filter goes on the viewport, where the view takes these events, and runs before filters
    // installed earlier. It belongs to the view and is deleted with it; a viewport set afterwards
    // would not have it.
    view.viewport()->installEventFilter(new SamePictureWhenInactive(&view));
}

Qt::KeyboardModifiers heldModifiers(const QKeyEvent *event)
{
    return event->modifiers() & ~Qt::KeypadModifier;
}

bool isMaximiseKey(const QKeyEvent *event)
{
    // An exact comparison, not a test of the Ctrl bit: Ctrl+Shift+[ is left to others.
    return event->key() == Qt::Key_BracketLeft && heldModifiers(event) == Qt::ControlModifier;
}

void toggleMaximised(QWidget &window)
{
    // windowState also carries WindowActive, so an active window in its normal state does not
    // equal WindowNoState. The mask looks at the three flags that matter, and a minimised window
    // comes back to normal instead of being maximised.
    const Qt::WindowStates notNormal = Qt::WindowMaximized | Qt::WindowMinimized
                                       | Qt::WindowFullScreen;
    if (window.windowState() & notNormal)
        window.setWindowState(Qt::WindowNoState);
    else
        window.setWindowState(Qt::WindowMaximized);
}

bool mayReturnToList(const DocumentState &st, Messages &msgs)
{
    return !st.confirmClosing
           || msgs.show(MsgKind::Information, "    一覧画面に戻りますか。           ",
                        MsgButtons::YesNo)
                  == MsgAnswer::Yes;
}

bool commonWindowKey(QDialog &window, const QKeyEvent *event, const DocumentState &st,
                     Messages &msgs)
{
    if (event->key() == Qt::Key_Escape) {
        if (mayReturnToList(st, msgs))
            window.reject();
        // Esc counts as used even when the user chose to stay; passed on, it would reach QDialog,
        // which closes on Esc by itself.
        return true;
    }
    if (isMaximiseKey(event)) {
        toggleMaximised(window);
        return true;
    }
    return false;
}

QKeyEvent *controlKeyPress(const QWidget &window, QObject *watched, QEvent *event)
{
    // The window() test drops controls that stand in another top-level window, and isWidgetType
    // has to come before the cast.
    if (event->type() != QEvent::KeyPress || watched == &window || !watched->isWidgetType()
        || static_cast<QWidget *>(watched)->window() != &window)
        return nullptr;
    return static_cast<QKeyEvent *>(event);
}

QPushButton *windowButton(QWidget *parent, const char *name, const QString &caption,
                          const QRect &geometry)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(geometry);
    // A push button inside a QDialog is auto-default from the start and would take Enter while it
    // has the focus, so this must be switched off explicitly.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

const char *helpSectionOf(const QString &windowName)
{
    static const struct {
        const char *window;
        const char *section;
    } kSections[] = {
        {"TForm1", "main"},         {"Form2", "record"},          {"Form3", "lineorder"},
        {"Form4", "jumpdlg"},       {"Form5", "finddlg"},         {"Form6", "zoom"},
        {"Form7", "create"},        {"Form8", "itemset"},         {"Form9", "merge"},
        {"Form10", "convert"},      {"Form11", "formposdlg"},     {"Form12", "historydlg"},
        {"Form13", "gridsetdlg"},   {"Form14", "optiondlg"},      {"FormSort", "sort"},
        {"FormReplace", "replace"}, {"FormFindList", "findlist"},
    };
    // Names are compared whole and with case: "Form4" gives "jumpdlg", "form4" falls through to
    // the index. A new window needs a row here to open at its own section.
    for (const auto &s : kSections)
        if (windowName == QLatin1String(s.window))
            return s.section;
    return "index";
}

bool showHelpOnF1(HelpViewer &help, const QWidget &window, const QKeyEvent *event)
{
    // F1 with Shift, Ctrl or Alt returns false and stays free for the caller.
    if (event->key() != Qt::Key_F1 || heldModifiers(event) != Qt::NoModifier)
        return false;
    help.showSection(kHelpFile, helpSectionOf(window.objectName()));
    return true;
}
