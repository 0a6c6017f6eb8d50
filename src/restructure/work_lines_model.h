#pragma once

#include <string>
#include <vector>

#include <QAbstractListModel>

// The WorkList of a restructuring window and the list view's model over it: the lines are
// kept as CP932 bytes and decoded only when a row is drawn or read out.
class WorkLinesModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit WorkLinesModel(QObject *parent = nullptr);

    const std::vector<std::string> &lines() const { return m_lines; }
    void setLines(std::vector<std::string> lines);
    void clear() { setLines({}); }
    // The width every row claims, so that a long line can be scrolled sideways.
    void setLineWidth(int px) { m_lineWidth = px; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    std::vector<std::string> m_lines;
    int m_lineWidth = 0;
};
