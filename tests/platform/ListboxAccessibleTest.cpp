// The list as assistive tools read it through Qt's accessibility interfaces: a list of its rows,
// newest first, whose items are made on demand, stay with their rows and go with a clear; and
// what it tells them as the keys move through it.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QItemSelectionModel>
#include <QTest>

#include <initializer_list>

#include "common/AccessibleChildren.h"
#include "common/AnnouncedEvents.h"
#include "common/QtPrinters.h"
#include "platform/Listbox.h"

namespace {

QAccessibleInterface* accessibleOf(platform::Listbox& list)
{
    return QAccessible::queryAccessibleInterface(&list);
}

// A list of three rows ("c", "b", "a" from the top) in an active window, which gives it the
// keyboard; what it announces is kept from before it is shown.
class ListboxKeys : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* text : {"a", "b", "c"})
            list.InsertRowTop(QString::fromLatin1(text));
        list.resize(200, 90);
        list.show();
        list.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&list));
    }

    struct Move {
        Qt::Key key;
        QStringList told; // what the list announces for it, in order
    };

    void expectMoves(std::initializer_list<Move> moves)
    {
        int step = 0;
        for (const Move& move : moves) {
            QTest::keyClick(&list, move.key);
            EXPECT_EQ(told.take(), move.told) << "move " << step;
            ++step;
        }
    }

    platform::Listbox list;
    AnnouncedEvents told{&list};
};

} // namespace

TEST(ListboxAccessible, IsAListOfItsRowsNewestFirstAndEmptyAfterAClear)
{
    platform::Listbox list;
    for (const char* text : {"1.5", "20.25", "0.3"})
        list.InsertRowTop(QString::fromLatin1(text));

    QAccessibleInterface* iface = accessibleOf(list);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::List);
    EXPECT_EQ(accessibleChildNames(&list), (QStringList{"0.3", "20.25", "1.5"}));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(iface->child(i)->role(), QAccessible::ListItem) << i;
    EXPECT_EQ(iface->child(3), nullptr);
    EXPECT_EQ(iface->child(-1), nullptr);
    ASSERT_NE(iface->tableInterface(), nullptr);
    EXPECT_EQ(iface->tableInterface()->rowCount(), 3);

    list.DeleteAllRows();
    EXPECT_EQ(iface->childCount(), 0);
    EXPECT_EQ(iface->child(0), nullptr);
    list.InsertRowTop(QStringLiteral("7"));
    EXPECT_EQ(accessibleChildNames(&list), QStringList{"7"});
}

// An item, once made, is the same item whenever it is asked for again; newer rows push it down
// with its text, and the reset that Qt's view announces for a clear (only while a tool listens,
// so delivered here as Qt delivers it) deletes it.
TEST(ListboxAccessible, AnItemStaysWithItsRowAsRowsArriveAndIsDeletedOnAReset)
{
    platform::Listbox list;
    list.InsertRowTop(QStringLiteral("older"));
    list.InsertRowTop(QStringLiteral("newer"));
    QAccessibleInterface* iface = accessibleOf(list);
    QAccessibleInterface* newer = iface->child(0);
    ASSERT_NE(newer, nullptr);
    EXPECT_EQ(iface->child(0), newer);
    const QAccessible::Id id = QAccessible::uniqueId(newer);

    for (int i = 0; i < 3; ++i)
        list.InsertRowTop(QStringLiteral("newest %1").arg(i));
    QAccessibleTableModelChangeEvent inserted(&list, QAccessibleTableModelChangeEvent::RowsInserted);
    inserted.setFirstRow(0);
    inserted.setLastRow(2);
    iface->tableInterface()->modelChange(&inserted);
    EXPECT_EQ(iface->child(3), newer);
    EXPECT_EQ(iface->indexOfChild(newer), 3);
    EXPECT_EQ(newer->text(QAccessible::Name), QStringLiteral("newer"));
    EXPECT_EQ(newer->tableCellInterface()->rowIndex(), 3);

    list.DeleteAllRows();
    EXPECT_FALSE(newer->isValid());
    QAccessibleTableModelChangeEvent reset(&list, QAccessibleTableModelChangeEvent::ModelReset);
    iface->tableInterface()->modelChange(&reset);
    EXPECT_EQ(QAccessible::accessibleInterface(id), nullptr);
}

// Where an item sits on screen, which item a point hits, and selection both ways.
TEST(ListboxAccessible, ItemsSitWhereTheirRowsAreShownAndSelectAsTheRowsDo)
{
    platform::Listbox list;
    list.resize(200, 90);
    for (int i = 0; i < 20; ++i)
        list.InsertRowTop(QString::number(i));
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    QCoreApplication::processEvents();
    QAccessibleInterface* iface = accessibleOf(list);

    const QPoint origin = list.viewport()->mapToGlobal(QPoint(0, 0));
    for (const int row : {0, 2}) {
        SCOPED_TRACE(row);
        QAccessibleInterface* item = iface->child(row);
        EXPECT_EQ(item->rect(), list.visualRect(list.model()->index(row, 0)).translated(origin));
        EXPECT_EQ(iface->childAt(item->rect().center().x(), item->rect().center().y()), item);
        EXPECT_FALSE(item->state().invisible);
    }
    EXPECT_TRUE(iface->child(19)->state().invisible) << "scrolled out of sight";

    QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                      list.visualRect(list.model()->index(1, 0)).center());
    EXPECT_TRUE(iface->child(1)->state().selected);
    EXPECT_EQ(iface->tableInterface()->selectedRows(), QList<int>{1});

    EXPECT_TRUE(iface->tableInterface()->selectRow(2));
    EXPECT_EQ(list.selectionModel()->selectedRows(), QModelIndexList{list.model()->index(2, 0)});
    EXPECT_FALSE(iface->child(1)->state().selected);
    EXPECT_TRUE(iface->tableInterface()->unselectRow(2));
    EXPECT_TRUE(list.selectionModel()->selectedRows().isEmpty());
}

// As Qt's own list view: the row that becomes current is announced as the focused item, by its
// index among the list's children, and a selection change as the row added and the row removed.
TEST_F(ListboxKeys, WithTheKeyboardEachMoveAnnouncesTheNewCurrentRowAndTheSelectionChange)
{
    list.setFocus();
    ASSERT_TRUE(list.hasFocus());
    // Taking the keyboard made the top row current, selecting nothing.
    EXPECT_EQ(told.take(), QStringList{"Focus 0 c"});

    expectMoves({
        {Qt::Key_Down, {"SelectionAdd 1 b", "Focus 1 b"}},
        {Qt::Key_Down, {"SelectionAdd 2 a", "SelectionRemove 1 b", "Focus 2 a"}},
        {Qt::Key_Down, {}},
        {Qt::Key_Up, {"SelectionAdd 1 b", "SelectionRemove 2 a", "Focus 1 b"}},
        {Qt::Key_Up, {"SelectionAdd 0 c", "SelectionRemove 1 b", "Focus 0 c"}},
        {Qt::Key_Up, {}},
    });
}

// Without the keyboard (a key press would bring it back) the current row is moved by the
// program; the selection change is announced, no focused row.
TEST_F(ListboxKeys, WithoutTheKeyboardANewCurrentRowAnnouncesOnlyTheSelectionChange)
{
    list.clearFocus();
    ASSERT_FALSE(list.hasFocus());
    told.take();

    list.setCurrentIndex(list.model()->index(1, 0));
    EXPECT_EQ(told.take(), QStringList{"SelectionAdd 1 b"});
    list.setCurrentIndex(list.model()->index(0, 0));
    EXPECT_EQ(told.take(), (QStringList{"SelectionAdd 0 c", "SelectionRemove 1 b"}));
}
