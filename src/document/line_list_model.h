#pragma once

#include <string>
#include <vector>

#include <QAbstractListModel>

// The main window's list of raw lines: a copy of the document's lines as the list shows
// them, decoded from CP932 only when a line is drawn.
class LineListModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit LineListModel(QObject *parent = nullptr);

    void setLines(const std::vector<std::string> &lines);
    // The width every line claims, so that long lines can be scrolled sideways.
    void setLineWidth(int px);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    std::vector<std::string> m_lines;
    int m_lineWidth = 0;
};
