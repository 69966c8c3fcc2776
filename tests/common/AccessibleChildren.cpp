/*
 * Walks an object's accessible children by index and collects their names, checking with gtest
 * that each child points back to the parent interface and reports its own index.
 */
#include "common/AccessibleChildren.h"

#include <QAccessible>

#include <gtest/gtest.h>

QStringList accessibleChildNames(QObject* object)
{
    QStringList names;
    QAccessibleInterface* parent = QAccessible::queryAccessibleInterface(object);
    EXPECT_NE(parent, nullptr);
    if (!parent)
        return names;
    for (int i = 0; i < parent->childCount(); ++i) {
        QAccessibleInterface* child = parent->child(i);
        EXPECT_NE(child, nullptr) << "child " << i;
        if (!child)
            break;
        EXPECT_EQ(child->parent(), parent) << "child " << i;
        EXPECT_EQ(parent->indexOfChild(child), i);
        names << child->text(QAccessible::Name);
    }
    return names;
}
