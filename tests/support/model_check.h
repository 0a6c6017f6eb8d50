#pragma once

#include <QAbstractItemModel>
#include <QAbstractItemModelTester>
#include <QAbstractItemView>
#include <QString>
#include <QWidget>

// Qt's own checks of an item model (QAbstractItemModelTester) over the models of a window's
// lists and grid (the views named ListBox1 and StringGrid1): at once and after every signal a
// model sends, its rows, columns, indexes, parents, flags and data are checked against what it
// said, and a fault stops the test program with the tester's message. Each model is watched
// once, for as long as it lives.
inline void checkItemModels(const QWidget &window)
{
    for (const QAbstractItemView *view : window.findChildren<QAbstractItemView *>()) {
        if (view->objectName() != QLatin1String("ListBox1")
            && view->objectName() != QLatin1String("StringGrid1"))
            continue;
        QAbstractItemModel *model = view->model();
        if (!model
            || model->findChild<QAbstractItemModelTester *>(QString(), Qt::FindDirectChildrenOnly))
            continue;
        new QAbstractItemModelTester(model, QAbstractItemModelTester::FailureReportingMode::Fatal,
                                     model);
    }
}
