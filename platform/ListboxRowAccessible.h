#pragma once

#include <QAccessible>
#include <QModelIndex>
#include <QPointer>

namespace platform {

class Listbox;

// One row of a Listbox as assistive tools see it: a list item named by the row's text. It is
// tied to the row's place in the order rows were added (0 = the oldest), so it keeps its text
// while newer rows push it down; its index among the list's children follows from the count.
// Made and owned by the list's ListboxAccessible, through Qt's registry of interfaces.
class ListboxRowAccessible : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    ListboxRowAccessible(Listbox* list, int added);

    // The row's index in the list (0 = newest), or -1 once it is gone.
    int row() const;

    bool isValid() const override;
    QObject* object() const override;
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QString text(QAccessible::Text type) const override;
    void setText(QAccessible::Text type, const QString& text) override;
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    bool isSelected() const override;
    QList<QAccessibleInterface*> columnHeaderCells() const override;
    QList<QAccessibleInterface*> rowHeaderCells() const override;
    int columnIndex() const override;
    int rowIndex() const override;
    int columnExtent() const override;
    int rowExtent() const override;
    QAccessibleInterface* table() const override;

private:
    QModelIndex modelIndex() const;

    QPointer<Listbox> list_;
    int added_;
};

} // namespace platform
