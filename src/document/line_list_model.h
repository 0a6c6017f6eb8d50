#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QAbstractListModel>

#include "core/text_lines.h"
#include "ui/found_text.h"

// The main window's list of raw lines: a snapshot of the document's lines as the list shows
// them, decoded from CP932 only when a line is drawn.
class LineListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        // The row's line's stamp (a qulonglong): the same for as long as the row shows the
        // same line, a new one once a refill puts other bytes there. The list's delegate
        // keeps a row laid out under its stamp, so that a repaint neither decodes nor lays
        // out a line that did not change.
        LineStampRole = Qt::UserRole + 1,
        // The text a find found in the row (a FoundRange); nothing in any other row.
        FoundTextRole,
    };

    explicit LineListModel(QObject *parent = nullptr);

    // A row whose line is the same as before, byte for byte, keeps its stamp. With as many
    // lines as before the rows stay (the rows that changed are told so); else the model is
    // reset.
    void setLines(std::shared_ptr<const TextLines> lines);
    void setLines(const TextLines &lines);
    // The snapshot shown, shared with whoever needs the same lines.
    std::shared_ptr<const TextLines> lines() const { return m_lines; }
    // The width every line claims, so that long lines can be scrolled sideways.
    void setLineWidth(int px);
    // The text a find found in row, given under FoundTextRole; a row of -1 marks none. New
    // lines mark none.
    void setFound(int row, FoundRange found);
    int foundRow() const { return m_foundRow; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    // New stamps for the rows whose bytes differ from old's; the first and last such row.
    std::pair<int, int> stampChangedRows(const TextLines &old);

    std::shared_ptr<const TextLines> m_lines;
    std::vector<quint64> m_stamps; // one a row
    quint64 m_lastStamp = 0;
    int m_lineWidth = 0;
    int m_foundRow = -1;
    FoundRange m_found;
};

// A bare LF inside a line is text of the line, not a break: it is drawn as this mark so that
// the whole line stays on its row.
inline constexpr char16_t kLineFeedMark = u'\u21B5';
