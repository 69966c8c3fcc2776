#pragma once

#include <QAbstractItemView>
#include <QAccessible>

#include <memory>

namespace platform {

class NewestFirstModel;

// A one-column list that only ever gains rows at the top (InsertRow(0, ...)) and loses them
// all at once (DeleteAllRows), as the latency list and the traffic list use it. The rows are
// kept appended in one compact buffer and shown newest first with uniform row heights, so
// adding a row costs the same with a million rows as with ten, and memory grows only by the
// row's text.
//
// The view lays out nothing per row: with one row height, row r sits at r times that height,
// so it scrolls by whole rows and paints only the rows in sight. (QListView lays out every row
// again after each insert, which costs tens of milliseconds once a million rows are listed.)
//
// Assistive tools see it as a list of its rows, as they see Qt's list views (ListboxAccessible),
// and are told, as Qt's list view tells them, which row becomes current while the list has the
// keyboard and which row a selection change adds and removes (AccessibleAnnouncer).
//
// UI thread only; other threads hand rows over through platform::UiQueue.
class Listbox : public QAbstractItemView {
    Q_OBJECT
public:
    explicit Listbox(QWidget* parent = nullptr);
    ~Listbox() override;

    // Adds text as the new top row (row 0); every earlier row moves down by one.
    void InsertRowTop(const QString& text);
    void DeleteAllRows();
    int ListCount() const;
    // The text of row r, counted from the top (0 is the newest).
    QString List(int row) const;

    QRect visualRect(const QModelIndex& index) const override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    QModelIndex indexAt(const QPoint& point) const override;

protected:
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    int horizontalOffset() const override;
    int verticalOffset() const override;
    bool isIndexHidden(const QModelIndex& index) const override;
    void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override;
    QRegion visualRegionForSelection(const QItemSelection& selection) const override;
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void rowsInserted(const QModelIndex& parent, int start, int end) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;

private:
    // Row r is the list's accessible child r (ListboxAccessible counts them from the top).
    void announceRow(QAccessible::Event type, int row);
    void announceFirstRow(QAccessible::Event type, const QItemSelection& rows);
    int rowHeight() const;
    int firstShownRow() const;
    // Rows that fit whole in the viewport (at least one).
    int rowsPerPage() const;
    // The pixel top of row r in the viewport; far-off rows are clamped to stay in int range.
    int rowTop(int row) const;

    std::unique_ptr<NewestFirstModel> model_;
    mutable int rowHeight_ = 0; // 0: to be measured from the font and style
};

} // namespace platform
