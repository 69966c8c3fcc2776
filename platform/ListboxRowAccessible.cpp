/*
 * Exposes one Listbox row to assistive tools as a list item that is also a cell of a one-column
 * table. Nothing is cached: each query turns the stored addition index into the row's current
 * index through row(), then into a model index, and reads the list's text, selection, focus and
 * geometry as they are now. A row that is gone answers with empty text, an empty rect or an
 * invalid state.
 */
#include "platform/ListboxRowAccessible.h"

#include <QItemSelectionModel>
#include <QWidget>

#include "platform/Listbox.h"

namespace platform {

ListboxRowAccessible::ListboxRowAccessible(Listbox* list, int added)
    : list_(list), added_(added)
{
}

int ListboxRowAccessible::row() const
{
    if (!list_)
        return -1;
    const int count = list_->ListCount();
    // Counted from the oldest end: with 5 rows, the row added second (added_ 1) is at index 5-1-1
    // = 3. Once the list holds no more rows than added_, for instance after clearing, the row is
    // gone.
    return added_ < count ? count - 1 - added_ : -1;
}

QModelIndex ListboxRowAccessible::modelIndex() const
{
    const int at = row();
    return at < 0 ? QModelIndex() : list_->model()->index(at, 0);
}

bool ListboxRowAccessible::isValid() const
{
    return row() >= 0;
}

QObject* ListboxRowAccessible::object() const
{
    return nullptr;
}

QWindow* ListboxRowAccessible::window() const
{
    // The QPointer is cleared when the list is destroyed, so a row can outlive its list.
    return list_ ? list_->window()->windowHandle() : nullptr;
}

QAccessibleInterface* ListboxRowAccessible::parent() const
{
    return QAccessible::queryAccessibleInterface(list_.data());
}

QAccessibleInterface* ListboxRowAccessible::child(int /*index*/) const
{
    return nullptr;
}

int ListboxRowAccessible::childCount() const
{
    return 0;
}

int ListboxRowAccessible::indexOfChild(const QAccessibleInterface* /*child*/) const
{
    return -1;
}

QAccessibleInterface* ListboxRowAccessible::childAt(int /*x*/, int /*y*/) const
{
    return nullptr;
}

QString ListboxRowAccessible::text(QAccessible::Text type) const
{
    const int at = row();
    // Only the name is given, and it is the row's text.
    if (type != QAccessible::Name || at < 0)
        return {};
    return list_->List(at);
}

// Rows are written by the program only.
void ListboxRowAccessible::setText(QAccessible::Text /*type*/, const QString& /*text*/)
{
}

QRect ListboxRowAccessible::rect() const
{
    const QModelIndex index = modelIndex();
    if (!index.isValid())
        return {};
    const QRect shown = list_->visualRect(index);
    // visualRect is in viewport coordinates; moving it by the viewport's screen position gives the
    // screen rectangle that assistive tools expect.
    return shown.translated(list_->viewport()->mapToGlobal(QPoint(0, 0)));
}

QAccessible::Role ListboxRowAccessible::role() const
{
    return QAccessible::ListItem;
}

QAccessible::State ListboxRowAccessible::state() const
{
    QAccessible::State state;
    const QModelIndex index = modelIndex();
    if (!index.isValid()) {
        state.invalid = true;
        return state;
    }
    state.selectable = true;
    state.focusable = true;
    state.selected = list_->selectionModel()->isSelected(index);
    state.focused = list_->hasFocus() && list_->currentIndex() == index;
    // A row scrolled out of the viewport counts as invisible even while the list is shown.
    state.invisible = !list_->isVisible() ||
                      !list_->viewport()->rect().intersects(list_->visualRect(index));
    return state;
}

void* ListboxRowAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // Only the table-cell interface is offered, so tools see a one-column table whose cells are
    // these rows.
    if (type == QAccessible::TableCellInterface)
        return static_cast<QAccessibleTableCellInterface*>(this);
    return nullptr;
}

bool ListboxRowAccessible::isSelected() const
{
    const QModelIndex index = modelIndex();
    return index.isValid() && list_->selectionModel()->isSelected(index);
}

QList<QAccessibleInterface*> ListboxRowAccessible::columnHeaderCells() const
{
    return {};
}

QList<QAccessibleInterface*> ListboxRowAccessible::rowHeaderCells() const
{
    return {};
}

int ListboxRowAccessible::columnIndex() const
{
    return 0;
}

int ListboxRowAccessible::rowIndex() const
{
    return row();
}

int ListboxRowAccessible::columnExtent() const
{
    return 1;
}

int ListboxRowAccessible::rowExtent() const
{
    return 1;
}

QAccessibleInterface* ListboxRowAccessible::table() const
{
    return parent();
}

} // namespace platform
