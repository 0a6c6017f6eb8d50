// The floor under the program's start and under its windows' openings: a program of stock Qt
// widgets with the main window's menus, panel buttons and list, timed from outside beside the
// program by bench/whole_process.sh. Its list is a QListView over the file's lines, each row
// decoded from CP932 when it is drawn; 並順(&T)... opens a stock dialog with the same list
// and a save button that closes it.
//
//   stock_widget_floor FILE.csv
//
// With CELDO_QUIT_AFTER_FIRST_PAINT set it quits once its list has been painted, as the
// program does.
#include <QAbstractListModel>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFrame>
#include <QListView>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <string_view>
#include <vector>

#include "platform/codec.h"
#include "ui/quit_after_first_paint.h"

namespace {

// The file's lines as views of its bytes, decoded when a row is drawn.
class Lines : public QAbstractListModel {
public:
    explicit Lines(const QByteArray &bytes) : m_bytes(bytes)
    {
        std::string_view all(m_bytes.constData(), static_cast<std::size_t>(m_bytes.size()));
        std::size_t start = 0;
        while (start < all.size()) {
            std::size_t end = all.find('\r', start);
            if (end == std::string_view::npos)
                end = all.size();
            m_lines.push_back(all.substr(start, end - start));
            start = end + 1;
            if (start < all.size() && all[start] == '\n')
                ++start;
        }
    }
    int rowCount(const QModelIndex &parent) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(m_lines.size());
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        return cp932::decode(m_lines[static_cast<std::size_t>(index.row())]);
    }

private:
    QByteArray m_bytes;
    std::vector<std::string_view> m_lines;
};

QListView *lineList(Lines &lines, QWidget *parent)
{
    auto *list = new QListView(parent);
    list->setUniformItemSizes(true);
    list->setModel(&lines);
    return list;
}

void addMenu(QMenuBar &bar, const char *title, std::initializer_list<const char *> items)
{
    QMenu *m = bar.addMenu(QString::fromUtf8(title));
    for (const char *item : items)
        m->addAction(QString::fromUtf8(item));
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QFile file(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString());
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    Lines lines(file.readAll());

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("floor"));
    window.resize(604, 420);
    QMenuBar &bar = *window.menuBar();
    addMenu(bar, "ﾌｧｲﾙ(&F)", {"開く(&O)...", "上書保存(&S)...", "別名保存(&A)...", "終了(&X)"});
    addMenu(bar, "表示(&D)",
            {"閲覧(&V)...", "編集(&E)...", "並順設定(&T)...", "項目設定(&G)...", "新規作成(&N)...",
             "並順結合(&C)...", "型式変更(&K)...", "表示切替(&R)", "ｸﾞﾘｯﾄﾞ幅切替(&W)",
             "ｸﾞﾘｯﾄﾞ幅記憶(&M)"});
    addMenu(bar, "検索(&S)", {"検索(&F)...", "再検索(&L)", "ｼﾞｬﾝﾌﾟ(&J)..."});
    addMenu(bar, "環境設定(&K)",
            {"画面位置保存(&F)...", "ﾌｧｲﾙ履歴設定(&H)...", "グリッド表示設定(&G)...",
             "各種設定(&O)..."});
    addMenu(bar, "ﾍﾙﾌﾟ(&H)", {"ﾍﾙﾌﾟ表示(&C)"});

    auto *central = new QWidget(&window);
    auto *box = new QVBoxLayout(central);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    auto *panel = new QFrame(central);
    panel->setFrameStyle(QFrame::Box | QFrame::Plain);
    panel->setFixedHeight(26);
    const char *captions[] = {"開く(&O)...", "閲覧(&V)...", "編集(&E)...", "並順(&T)...",
                              "項目(&G)...", "新規(&N)...", "表示(&R)"};
    QPushButton *buttons[7] = {};
    for (int i = 0; i < 7; ++i) {
        buttons[i] = new QPushButton(QString::fromUtf8(captions[i]), panel);
        buttons[i]->setGeometry(1 + 85 * i, 0, 85, 25);
    }
    box->addWidget(panel);
    QListView *list = lineList(lines, central);
    box->addWidget(list, 1);
    window.setCentralWidget(central);

    // 並順(&T)...: a modal dialog with the same list, closed by its save button.
    QObject::connect(buttons[3], &QPushButton::clicked, &window, [&] {
        QDialog dialog(&window);
        dialog.setWindowTitle(QStringLiteral("floor (order)"));
        dialog.resize(604, 415);
        auto *layout = new QVBoxLayout(&dialog);
        auto *save = new QPushButton(QString::fromUtf8("保存(&S)"), &dialog);
        QObject::connect(save, &QPushButton::clicked, &dialog, &QDialog::accept);
        layout->addWidget(save);
        layout->addWidget(lineList(lines, &dialog), 1);
        dialog.exec();
    });

    QuitAfterFirstPaint quit;
    if (qEnvironmentVariableIsSet("CELDO_QUIT_AFTER_FIRST_PAINT"))
        list->viewport()->installEventFilter(&quit);
    window.show();
    return app.exec();
}
