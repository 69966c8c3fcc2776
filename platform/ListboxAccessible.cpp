/*
 * Presents a Listbox to assistive tools both as a widget and as a one-column table, so tools can
 * walk the rows as children or as cells. child turns a tool's index (0 = newest) into the row's
 * place in adding order. It makes a ListboxRowAccessible on first request, registers it with Qt
 * and keeps only its id in rows_. dropRows unregisters every kept item, from modelChange and the
 * destructor. Selection queries and changes go straight to the list's selection model.
 */
#include "platform/ListboxAccessible.h"

#include <QItemSelectionModel>

#include "platform/Listbox.h"
#include "platform/ListboxRowAccessible.h"

namespace platform {

namespace {

// Qt's factory hook answers only for Listbox objects; nullptr leaves every other object to Qt's
// other factories and defaults.
QAccessibleInterface* makeFor(const QString& /*className*/, QObject* object)
{
    auto* list = qobject_cast<Listbox*>(object);
    return list ? new ListboxAccessible(list) : nullptr;
}

} // namespace

ListboxAccessible::ListboxAccessible(Listbox* list)
    : QAccessibleWidget(list, QAccessible::List)
{
}

ListboxAccessible::~ListboxAccessible()
{
    dropRows();
}

// Qt keeps a factory once, however often it is installed.
void ListboxAccessible::installFactory()
{
    QAccessible::installFactory(makeFor);
}

Listbox* ListboxAccessible::list() const
{
    return static_cast<Listbox*>(widget());
}

void ListboxAccessible::dropRows()
{
    // deleteAccessibleInterface unregisters and deletes each item, so the map never holds ids of
    // items that are gone.
    for (const auto& [added, id] : rows_)
        QAccessible::deleteAccessibleInterface(id);
    rows_.clear();
}

void* ListboxAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // Exposing the table interface lets tools ask for rows as cells and query or change the
    // selection.
    if (type == QAccessible::TableInterface)
        return static_cast<QAccessibleTableInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

int ListboxAccessible::childCount() const
{
    return list()->ListCount();
}

QAccessibleInterface* ListboxAccessible::child(int index) const
{
    const int count = list()->ListCount();
    if (index < 0 || index >= count)
        return nullptr;
    // The tool's index counts from the top and added counts from the oldest. With 5 rows, index 0
    // (the newest) is added 4 and index 4 is added 0. A new top row shifts every index but no
    // added value.
    const int added = count - 1 - index;
    const auto found = rows_.find(added);
    if (found != rows_.end())
        return QAccessible::accessibleInterface(found->second);
    auto* row = new ListboxRowAccessible(list(), added);
    // Registering hands the item to Qt's cache; only the id is kept, and the lookup above turns it
    // back into the interface.
    rows_.emplace(added, QAccessible::registerAccessibleInterface(row));
    return row;
}

int ListboxAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    // Our rows are the table cells whose table is this list.
    auto* cell = child ? const_cast<QAccessibleInterface*>(child)->tableCellInterface() : nullptr;
    // A null child or one from another table answers -1.
    if (!cell || cell->table() != this)
        return -1;
    return cell->rowIndex();
}

QAccessibleInterface* ListboxAccessible::childAt(int x, int y) const
{
    // Tools give screen coordinates, and indexAt wants viewport coordinates.
    const QPoint at = list()->viewport()->mapFromGlobal(QPoint(x, y));
    const QModelIndex index = list()->indexAt(at);
    return index.isValid() ? child(index.row()) : nullptr;
}

QAccessibleInterface* ListboxAccessible::focusChild() const
{
    const QModelIndex current = list()->currentIndex();
    // Without keyboard focus on the list there is no focused row, which matches the Focus events
    // Listbox announces.
    if (!list()->hasFocus() || !current.isValid())
        return nullptr;
    return child(current.row());
}

QAccessibleInterface* ListboxAccessible::caption() const
{
    return nullptr;
}

QAccessibleInterface* ListboxAccessible::summary() const
{
    return nullptr;
}

QAccessibleInterface* ListboxAccessible::cellAt(int row, int column) const
{
    return column == 0 ? child(row) : nullptr;
}

int ListboxAccessible::selectedCellCount() const
{
    return selectedRowCount();
}

QList<QAccessibleInterface*> ListboxAccessible::selectedCells() const
{
    QList<QAccessibleInterface*> cells;
    for (const int row : selectedRows())
        cells.append(child(row));
    return cells;
}

QString ListboxAccessible::columnDescription(int /*column*/) const
{
    return {};
}

QString ListboxAccessible::rowDescription(int /*row*/) const
{
    return {};
}

int ListboxAccessible::selectedColumnCount() const
{
    return 0;
}

int ListboxAccessible::selectedRowCount() const
{
    // selectedRows lists the rows whose every column is selected; with one column, that is each
    // selected row.
    return static_cast<int>(list()->selectionModel()->selectedRows().size());
}

int ListboxAccessible::columnCount() const
{
    return 1;
}

int ListboxAccessible::rowCount() const
{
    return list()->ListCount();
}

QList<int> ListboxAccessible::selectedColumns() const
{
    return {};
}

QList<int> ListboxAccessible::selectedRows() const
{
    QList<int> rows;
    for (const QModelIndex& index : list()->selectionModel()->selectedRows())
        rows.append(index.row());
    return rows;
}

bool ListboxAccessible::isColumnSelected(int /*column*/) const
{
    return false;
}

bool ListboxAccessible::isRowSelected(int row) const
{
    // An empty parent index names the model's top level, where all the rows are.
    return list()->selectionModel()->isRowSelected(row, {});
}

bool ListboxAccessible::changeSelection(int row, QItemSelectionModel::SelectionFlags command)
{
    if (row < 0 || row >= list()->ListCount())
        return false;
    // The Rows flag widens the command to the whole row; the index comes from the list's own
    // model.
    list()->selectionModel()->select(list()->model()->index(row, 0),
                                     command | QItemSelectionModel::Rows);
    return true;
}

// One row at a time, as a click selects.
bool ListboxAccessible::selectRow(int row)
{
    return changeSelection(row, QItemSelectionModel::ClearAndSelect);
}

bool ListboxAccessible::selectColumn(int /*column*/)
{
    return false;
}

bool ListboxAccessible::unselectRow(int row)
{
    return changeSelection(row, QItemSelectionModel::Deselect);
}

bool ListboxAccessible::unselectColumn(int /*column*/)
{
    return false;
}

// A new top row leaves every made item on its text; anything else (the reset of a clear) drops
// them, and a tool asks for the rows afresh.
void ListboxAccessible::modelChange(QAccessibleTableModelChangeEvent* event)
{
    using Change = QAccessibleTableModelChangeEvent;
    const bool newTopRows = event->modelChangeType() == Change::RowsInserted && event->firstRow() == 0;
    if (!newTopRows)
        dropRows();
}

} // namespace platform
