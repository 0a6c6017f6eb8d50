// Every box the program can open during a short wait takes a key and a click on a real X
// display: a message box and a modal window opened from a timer while the wait holds the
// user's input, and a box deferred until the hold has ended (it must open after the wait).
// Each is answered once by Return and once by a click on a button, sent by xdotool. Run by
// ctest under xvfb-run (platform xcb); exit code 0 when every box was answered as asked.
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

#include "platform/qt_event_pump.h"
#include "platform/qt_messages.h"
#include "platform/qt_modal.h"
#include "platform/short_wait.h"

namespace {

enum class Box { Message, Modal, Deferred };
enum class Answer { Return, Click };

const char *name(Box b)
{
    switch (b) {
    case Box::Message:
        return "message box during the wait";
    case Box::Modal:
        return "modal window during the wait";
    case Box::Deferred:
        return "box deferred past the wait";
    }
    return "";
}

bool run(const std::string &command)
{
    return std::system(command.c_str()) == 0;
}

std::string at(const QWidget &w)
{
    const QPoint p = w.mapToGlobal(w.rect().center());
    return std::to_string(p.x()) + " " + std::to_string(p.y());
}

// Once the modal box is on the screen, answers it by Return (the pointer over the box, so
// that the key goes to it whatever holds the focus) or by a click on the button that is not
// the default; a box still open long after is closed, and the answer counts as lost.
class Answerer : public QObject {
public:
    Answerer(Answer how, const char *buttonText) : m_how(how), m_button(buttonText)
    {
        connect(&m_poll, &QTimer::timeout, this, [this] { poll(); });
        m_poll.start(20);
    }
    bool lost = false;
    bool sent = false;

private:
    void poll()
    {
        QWidget *box = QApplication::activeModalWidget();
        if (!box || !box->isVisible() || !box->windowHandle() || !box->windowHandle()->isExposed())
            return;
        if (!sent) {
            sent = true;
            m_since.start();
            if (m_how == Answer::Return) {
                run("xdotool mousemove " + at(*box) + " key Return");
            } else {
                for (QPushButton *b : box->findChildren<QPushButton *>())
                    if (b->text() == QString::fromUtf8(m_button))
                        run("xdotool mousemove " + at(*b) + " click 1");
            }
            return;
        }
        if (m_since.elapsed() > 3000) {
            lost = true;
            if (auto *d = qobject_cast<QDialog *>(box))
                d->done(QDialog::Rejected);
        }
    }

    Answer m_how;
    const char *m_button;
    QTimer m_poll;
    QElapsedTimer m_since;
};

// A small modal window like the program's: OK is the default, ｷｬﾝｾﾙ closes it.
int showModal(QWidget *parent)
{
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("modal"));
    auto *layout = new QHBoxLayout(&dialog);
    auto *ok = new QPushButton(QStringLiteral("OK"));
    auto *cancel = new QPushButton(QString::fromUtf8("ｷｬﾝｾﾙ"));
    layout->addWidget(ok);
    layout->addWidget(cancel);
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    dialog.resize(240, 80);
    QtDialogRunner modal;
    return modal.exec(dialog);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    QWidget window;
    window.setGeometry(0, 0, 400, 300);
    window.show();
    window.activateWindow();

    struct Case {
        Box box;
        Answer how;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {Box::Message, Answer::Return, "yes"},    {Box::Message, Answer::Click, "no"},
        {Box::Modal, Answer::Return, "accepted"}, {Box::Modal, Answer::Click, "rejected"},
        {Box::Deferred, Answer::Return, "yes"},   {Box::Deferred, Answer::Click, "no"},
    };
    int failures = 0;
    std::size_t next = 0;
    std::function<void()> runNext = [&] {
        if (next == cases.size()) {
            QCoreApplication::exit(failures == 0 ? 0 : 1);
            return;
        }
        const Case c = cases[next++];
        QtEventPump pump;
        QtMessages messages;
        auto answerer = std::make_shared<Answerer>(c.how,
                                                   c.box == Box::Modal ? "ｷｬﾝｾﾙ" : "いいえ(&N)");
        std::string answer = "none";
        bool waitOver = false;
        bool openedInWait = false;
        const auto ask = [&] {
            openedInWait = !waitOver;
            if (c.box == Box::Modal) {
                answer = showModal(&window) == QDialog::Accepted ? "accepted" : "rejected";
                return;
            }
            const MsgAnswer a = messages.show(MsgKind::Information, "    box    ",
                                              MsgButtons::YesNo);
            answer = a == MsgAnswer::Yes ? "yes" : a == MsgAnswer::No ? "no" : "other";
        };
        // The box comes from a timer that fires during the wait, as a queued call does.
        QTimer::singleShot(0, [&] {
            if (c.box == Box::Deferred)
                pump.runWhenInputFree(ask);
            else
                ask();
        });
        shortWait(pump, 400);
        waitOver = true;
        // The deferred box opens from the event loop once the wait is over.
        QElapsedTimer t;
        t.start();
        while (answer == "none" && t.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        const bool inOrder = c.box == Box::Deferred ? !openedInWait : openedInWait;
        const bool good = answer == c.expected && !answerer->lost && inOrder;
        std::printf("%s, %s: %s%s%s\n", name(c.box), c.how == Answer::Return ? "Return" : "click",
                    answer.c_str(), answerer->lost ? " (took no input)" : "",
                    inOrder ? "" : " (opened at the wrong time)");
        if (!good)
            ++failures;
        QTimer::singleShot(0, runNext);
    };
    QTimer::singleShot(300, runNext);
    return app.exec();
}
