#pragma once

#include <string>
#include <vector>

#include <QAbstractListModel>

#include "core/list_edit.h"

// A working window's list: a view over the window's own WorkList, decoded from CP932 only
// when an entry is drawn. The core edits the WorkList in place and tells this model row by
// row, so that a move or a paste on 10000 lines touches one or two rows, never the list.
class WorkListModel : public QAbstractListModel, public ListEdits {
    Q_OBJECT
public:
    explicit WorkListModel(std::vector<std::string> &work, QObject *parent = nullptr);

    // The WorkList was filled anew.
    void reload();
    // The width every entry claims, so that long lines can be scrolled sideways.
    void setLineWidth(int px) { m_lineWidth = px; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;

    void beginInsert(int row) override;
    void endInsert() override;
    void beginRemove(int row) override;
    void endRemove() override;
    void exchanged(int a, int b) override;
    void beginInsertBlock(int first, int last) override;
    void beginRemoveBlock(int first, int last) override;
    void changed(int first, int last) override;

private:
    std::vector<std::string> &m_work;
    int m_lineWidth = 0;
};
