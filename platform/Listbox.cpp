#include "platform/Listbox.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionViewItem>

#include <algorithm>
#include <cstdint>

#include "platform/AccessibleAnnouncer.h"
#include "platform/ListboxAccessible.h"
#include "platform/NewestFirstModel.h"

namespace platform {

namespace {

// Pixel positions of rows far outside the viewport are clamped to this, well inside int.
constexpr std::int64_t kFarAway = 1 << 28;

// Qt makes an object's accessible interface the first time anything asks for it, and keeps that
// one for as long as the object lives. While a tool listens, the list is asked for as soon as
// the view announces something about it, such as the model reset that setModel announces below;
// with no factory of ours in place yet, the first list would keep Qt's own item-view interface
// for good. So the factory is installed before the view is built at all.
QWidget* afterInstallingAccessibleFactory(QWidget* parent)
{
    ListboxAccessible::installFactory();
    return parent;
}

} // namespace

Listbox::Listbox(QWidget* parent)
    : QAbstractItemView(afterInstallingAccessibleFactory(parent)),
      model_(std::make_unique<NewestFirstModel>())
{
    setModel(model_.get());
    setSelectionMode(SingleSelection);
    setSelectionBehavior(SelectRows);
    setEditTriggers(NoEditTriggers);
    setVerticalScrollMode(ScrollPerItem);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

Listbox::~Listbox()
{
    // The view lets go of the model before the model goes.
    setModel(nullptr);
}

void Listbox::InsertRowTop(const QString& text)
{
    model_->insertTop(text);
}

void Listbox::DeleteAllRows()
{
    model_->clear();
}

int Listbox::ListCount() const
{
    return model_->rowCount();
}

QString Listbox::List(int row) const
{
    return model_->text(row);
}

int Listbox::rowHeight() const
{
    if (rowHeight_ == 0) {
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        option.text = QStringLiteral("Xg");
        option.features |= QStyleOptionViewItem::HasDisplay;
        const QSize size = style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), this);
        rowHeight_ = std::max({size.height(), fontMetrics().height(), 1});
    }
    return rowHeight_;
}

int Listbox::firstShownRow() const
{
    return verticalScrollBar()->value();
}

int Listbox::rowsPerPage() const
{
    return std::max(1, viewport()->height() / rowHeight());
}

int Listbox::rowTop(int row) const
{
    const std::int64_t top = (std::int64_t{row} - firstShownRow()) * rowHeight();
    return static_cast<int>(std::clamp(top, -kFarAway, kFarAway));
}

QRect Listbox::visualRect(const QModelIndex& index) const
{
    if (!index.isValid() || index.model() != model_.get())
        return {};
    return {0, rowTop(index.row()), viewport()->width(), rowHeight()};
}

QModelIndex Listbox::indexAt(const QPoint& point) const
{
    if (point.x() < 0 || point.x() >= viewport()->width() || point.y() < 0)
        return {};
    const std::int64_t row = std::int64_t{firstShownRow()} + point.y() / rowHeight();
    if (row >= ListCount())
        return {};
    return model_->index(static_cast<int>(row), 0);
}

void Listbox::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    if (!index.isValid())
        return;
    const std::int64_t row = index.row();
    const std::int64_t first = firstShownRow();
    const std::int64_t page = rowsPerPage();
    std::int64_t target = first;
    switch (hint) {
    case EnsureVisible:
        if (row < first)
            target = row;
        else if (row >= first + page)
            target = row - page + 1;
        break;
    case PositionAtTop:
        target = row;
        break;
    case PositionAtBottom:
        target = row - page + 1;
        break;
    case PositionAtCenter:
        target = row - page / 2;
        break;
    }
    verticalScrollBar()->setValue(static_cast<int>(std::max<std::int64_t>(target, 0)));
}

QModelIndex Listbox::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers /*modifiers*/)
{
    const int count = ListCount();
    if (count == 0)
        return {};
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return model_->index(0, 0);
    std::int64_t row = current.row();
    switch (cursorAction) {
    case MoveUp:
    case MovePrevious:
        --row;
        break;
    case MoveDown:
    case MoveNext:
        ++row;
        break;
    case MovePageUp:
        row -= rowsPerPage();
        break;
    case MovePageDown:
        row += rowsPerPage();
        break;
    case MoveHome:
        row = 0;
        break;
    case MoveEnd:
        row = count - 1;
        break;
    case MoveLeft:
    case MoveRight:
        break;
    }
    return model_->index(static_cast<int>(std::clamp<std::int64_t>(row, 0, count - 1)), 0);
}

int Listbox::horizontalOffset() const
{
    return 0;
}

int Listbox::verticalOffset() const
{
    return static_cast<int>(std::min<std::int64_t>(
        std::int64_t{firstShownRow()} * rowHeight(), kFarAway));
}

bool Listbox::isIndexHidden(const QModelIndex& /*index*/) const
{
    return false;
}

void Listbox::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command)
{
    const QRect area = rect.normalized();
    const std::int64_t first = std::int64_t{firstShownRow()} + std::max(0, area.top()) / rowHeight();
    const std::int64_t last = std::int64_t{firstShownRow()} + std::max(0, area.bottom()) / rowHeight();
    const int count = ListCount();
    QItemSelection selection;
    if (area.bottom() >= 0 && first < count) {
        selection.select(model_->index(static_cast<int>(first), 0),
                         model_->index(static_cast<int>(std::min<std::int64_t>(last, count - 1)), 0));
    }
    selectionModel()->select(selection, command);
}

QRegion Listbox::visualRegionForSelection(const QItemSelection& selection) const
{
    QRegion region;
    const QRect shown = viewport()->rect();
    for (const QItemSelectionRange& range : selection) {
        if (!range.isValid())
            continue;
        const QRect top = visualRect(model_->index(range.top(), 0));
        const QRect bottom = visualRect(model_->index(range.bottom(), 0));
        region += QRect(top.topLeft(), bottom.bottomRight()) & shown;
    }
    return region;
}

// Scroll range in whole rows: the last row can come fully into sight.
void Listbox::updateGeometries()
{
    const int page = rowsPerPage();
    verticalScrollBar()->setSingleStep(1);
    verticalScrollBar()->setPageStep(page);
    verticalScrollBar()->setRange(0, std::max(0, ListCount() - page));
    horizontalScrollBar()->setRange(0, 0);
    QAbstractItemView::updateGeometries();
}

void Listbox::scrollContentsBy(int /*dx*/, int /*dy*/)
{
    viewport()->update();
}

void Listbox::paintEvent(QPaintEvent* event)
{
    const int count = ListCount();
    if (count == 0)
        return;
    QPainter painter(viewport());
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QRect area = event->rect();
    const std::int64_t first = firstShownRow();
    const std::int64_t top = first + std::max(0, area.top()) / rowHeight();
    const std::int64_t bottom =
        std::min<std::int64_t>(count - 1, first + std::max(0, area.bottom()) / rowHeight());
    const QModelIndex current = currentIndex();
    const bool focused = hasFocus();
    for (std::int64_t row = top; row <= bottom; ++row) {
        const QModelIndex index = model_->index(static_cast<int>(row), 0);
        QStyleOptionViewItem rowOption = option;
        rowOption.rect = visualRect(index);
        rowOption.state.setFlag(QStyle::State_Selected, selectionModel()->isSelected(index));
        rowOption.state.setFlag(QStyle::State_HasFocus, focused && index == current);
        itemDelegate()->paint(&painter, rowOption, index);
    }
}

void Listbox::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        rowHeight_ = 0;
        updateGeometries();
    }
    QAbstractItemView::changeEvent(event);
}

// Only the scroll range changes, once for all rows added in one turn of the event loop; no
// row is laid out.
void Listbox::rowsInserted(const QModelIndex& parent, int start, int end)
{
    QAbstractItemView::rowsInserted(parent, start, end);
    scheduleDelayedItemsLayout();
}

// The new current row is the focused item only while the list has the keyboard.
void Listbox::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    if (current.isValid() && hasFocus())
        announceRow(QAccessible::Focus, current.row());
    QAbstractItemView::currentChanged(current, previous);
}

void Listbox::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    announceFirstRow(QAccessible::SelectionAdd, selected);
    announceFirstRow(QAccessible::SelectionRemove, deselected);
    QAbstractItemView::selectionChanged(selected, deselected);
}

void Listbox::announceRow(QAccessible::Event type, int row)
{
    QAccessibleEvent event(this, type);
    event.setChild(row);
    AccessibleAnnouncer::announce(event);
}

// One row is selected at a time, so the first row tells it all. Read from the ranges:
// QItemSelection::indexes() would list every row of a range.
void Listbox::announceFirstRow(QAccessible::Event type, const QItemSelection& rows)
{
    for (const QItemSelectionRange& range : rows) {
        if (range.isValid()) {
            announceRow(type, range.top());
            return;
        }
    }
}

} // namespace platform
