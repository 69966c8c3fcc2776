#pragma once

#include <QAccessibleWidget>
#include <QItemSelectionModel>

#include <unordered_map>

namespace platform {

class Listbox;

// What assistive tools (screen readers, AT-SPI clients) see of a Listbox: a list whose children
// are its rows, newest first, each a list item named by the row's text, as Qt's own list views
// show themselves.
//
// Row items are made only when a tool asks for them and kept until the list is cleared or goes.
// Each is tied to the row's place in the order rows were added, which a new top row does not
// change, so an item stays with its text as rows arrive and adding a row touches no item: the
// cost per row stays the same with a million rows. Qt's item view announces inserted rows and
// the reset on clearing (only while a tool listens); modelChange drops the items on a reset.
class ListboxAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit ListboxAccessible(Listbox* list);
    ~ListboxAccessible() override;
    ListboxAccessible(const ListboxAccessible&) = delete;
    ListboxAccessible& operator=(const ListboxAccessible&) = delete;

    // Makes Qt ask this class for every Listbox; called by each one made, before its view is
    // built.
    static void installFactory();

    void* interface_cast(QAccessible::InterfaceType type) override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;

    QAccessibleInterface* caption() const override;
    QAccessibleInterface* summary() const override;
    QAccessibleInterface* cellAt(int row, int column) const override;
    int selectedCellCount() const override;
    QList<QAccessibleInterface*> selectedCells() const override;
    QString columnDescription(int column) const override;
    QString rowDescription(int row) const override;
    int selectedColumnCount() const override;
    int selectedRowCount() const override;
    int columnCount() const override;
    int rowCount() const override;
    QList<int> selectedColumns() const override;
    QList<int> selectedRows() const override;
    bool isColumnSelected(int column) const override;
    bool isRowSelected(int row) const override;
    bool selectRow(int row) override;
    bool selectColumn(int column) override;
    bool unselectRow(int row) override;
    bool unselectColumn(int column) override;
    void modelChange(QAccessibleTableModelChangeEvent* event) override;

private:
    Listbox* list() const;
    void dropRows();
    bool changeSelection(int row, QItemSelectionModel::SelectionFlags command);

    // Row items made so far, by the row's place in the order of adding (0 = oldest).
    mutable std::unordered_map<int, QAccessible::Id> rows_;
};

} // namespace platform
