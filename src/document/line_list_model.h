#pragma once

#include <memory>
#include <string>
#include <vector>

#include <QAbstractListModel>

#include "core/text_lines.h"

// The main window's list of raw lines: a snapshot of the document's lines as the list shows
// them, decoded from CP932 only when a line is drawn.
class LineListModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit LineListModel(QObject *parent = nullptr);

    void setLines(std::shared_ptr<const TextLines> lines);
    void setLines(const TextLines &lines);
    // The snapshot shown, shared with whoever needs the same lines.
    std::shared_ptr<const TextLines> lines() const { return m_lines; }
    // The width every line claims, so that long lines can be scrolled sideways.
    void setLineWidth(int px);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    std::shared_ptr<const TextLines> m_lines;
    int m_lineWidth = 0;
};

// A bare LF inside a line is text of the line, not a break: it is drawn as this mark so that
// the whole line stays on its row.
inline constexpr char16_t kLineFeedMark = u'\u21B5';
