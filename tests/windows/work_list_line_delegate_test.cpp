#include <QApplication>
#include <QImage>
#include <QListView>
#include <QPainter>
#include <QStringListModel>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTest>

#include <gtest/gtest.h>

#include "restructure/work_list_line_delegate.h"
#include "restructure/work_list_window.h"
#include "ui/line_list_view.h"

namespace {

// The rows as QPainter::drawText draws them, with the same marks and margins: what the
// working windows' lists show, laid out at every paint.
class DrawTextDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        QStyle *style = opt.widget ? opt.widget->style() : QApplication::style();
        const QString text = opt.text;
        opt.text.clear();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
        const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, opt.widget);
        const bool selected = opt.state & QStyle::State_Selected;
        const QPalette::ColorGroup group = !(opt.state & QStyle::State_Enabled) ? QPalette::Disabled
                                           : (opt.state & QStyle::State_Active)
                                               ? QPalette::Normal
                                               : QPalette::Inactive;
        painter->save();
        painter->setFont(opt.font);
        painter->setPen(
            opt.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, opt.widget)
                           + 1;
        painter->drawText(textRect.adjusted(margin, 0, -margin, 0),
                          Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
        painter->restore();
    }
};

QImage picture(QListView &list)
{
    list.viewport()->update();
    QApplication::processEvents();
    return list.viewport()->grab().toImage();
}

} // namespace

// The kept layouts draw every row as drawText does, pixel for pixel: Japanese, half-width
// kana, a line wider than the list (clipped at the right), trailing blanks, an empty row,
// and rows drawText treats apart (an ampersand, a tab); the first paint, a repaint from the
// kept layouts with a row selected, and a row whose text has changed.
TEST(WorkListLineDelegate, RowsLookAsDrawTextDrawsThem)
{
    const QStringList lines{
        QString::fromUtf8("\"顧客番号\",\"氏名\",\"住所\",\"電話\""),
        QString::fromUtf8("1001,山田太郎,東京都千代田区丸の内１－１－１,03-1234-5678"),
        QString::fromUtf8("ｶﾞｷﾞｸﾞｹﾞｺﾞ,ﾊﾟﾋﾟﾌﾟﾍﾟﾎﾟ,ｱｲｳｴｵ,半角ｶﾅ"),
        QString::fromUtf8("長い行").repeated(60),
        QString::fromUtf8("abc,def   "),
        QString(),
        QString::fromUtf8("A&B,C&&D"),
        QString::fromUtf8("x\ty,全角　空白"),
    };
    QStringListModel model(lines);
    QListView list;
    auto *kept = new WorkListLineDelegate(&list);
    setUpLineList(list, &model, kept, WorkListWindow::kFontPixels);
    list.resize(420, 260);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));

    auto *reference = new DrawTextDelegate(&list);
    const auto compare = [&](const char *when) {
        list.setItemDelegate(reference);
        const QImage expected = picture(list);
        list.setItemDelegate(kept);
        const QImage drawn = picture(list);
        ASSERT_EQ(drawn.size(), expected.size()) << when;
        EXPECT_TRUE(drawn == expected) << when;
    };
    compare("first paint");
    list.setFocus();
    selectRow(list, 1);
    compare("repaint with a row selected");
    compare("repaint again");
    model.setData(model.index(2), QString::fromUtf8("1002,鈴木花子,大阪府大阪市北区梅田"));
    compare("a row with another text");
}
