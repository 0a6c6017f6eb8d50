#pragma once

#include <string>
#include <vector>

#include <QAbstractListModel>

#include "core/list_edit.h"
#include "core/text_lines.h"

// A working window's list: a view over the window's own WorkList, decoded from CP932 only
// when an entry is drawn. The core edits the WorkList in place and tells this model row by
// row, so that a move or a paste on 10000 lines touches one or two rows, never the list.
// A window that only shows lines (the document, another file) makes the list a view over
// them instead (showLines): it shares their bytes and copies none. A window that edits lines
// of a document keeps them as a TextLines of its own and makes the list a view over those
// (editLines), followed row by row like the WorkList.
class WorkListModel : public QAbstractListModel, public ListEdits {
    Q_OBJECT
public:
    explicit WorkListModel(std::vector<std::string> &work, QObject *parent = nullptr);

    // The WorkList was filled anew; the list shows it.
    void reload();
    // The list shows these lines, a snapshot that shares their bytes, until the next
    // showLines or reload.
    void showLines(const TextLines &lines);
    // The list shows lines, the window's own, that the core edits in place and tells this
    // model about (ListEdits), until the next showLines or reload.
    void editLines(const TextLines &lines);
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
    TextLines m_lines;
    const TextLines *m_edited = nullptr;
    bool m_showsLines = false;
    int m_lineWidth = 0;
};
