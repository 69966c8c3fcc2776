// The fast list: rows shown newest first, cleared at once, and a view that lays out rows by
// arithmetic alone (hit testing, scrolling, selection, keys).
#include <gtest/gtest.h>

#include <QItemSelectionModel>
#include <QScrollBar>
#include <QTest>

#include "platform/Listbox.h"

namespace {

// Deadline for the one polled wait at the end of the keyboard test, where the view may still be
// scrolling back to the top after the Home key returns.
constexpr int kDeadlineMs = 5000;

// Gives each filled row its own text, so a row can be recognised by its text after later inserts
// have moved it.
QString rowText(int i)
{
    return QStringLiteral("row %1").arg(i);
}

// Each row goes in at the top, so afterwards the highest number is on top: with a count of 50, row
// 0 reads "row 49" and row 49 reads "row 0".
void fill(platform::Listbox& list, int count)
{
    for (int i = 0; i < count; ++i)
        list.InsertRowTop(rowText(i));
}

// A list shown at a fixed size, its layout done. Kept low: Qt fills taller scroll bars on its
// own worker threads, which ThreadSanitizer (with Qt not built for it) takes for races.
class ShownListbox : public ::testing::Test {
protected:
    void SetUp() override
    {
        // At 200 by 90 only a few rows fit in the viewport, so a fill of 20 or more rows needs
        // scrolling.
        list.resize(200, 90);
        list.show();
        // Waiting until the window is exposed gives the view real geometry before a test measures
        // rectangles; rows added later still need settle() to be laid out.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    }

    QModelIndex index(int row) const { return list.model()->index(row, 0); }
    // Runs the queued events so that rows inserted since the last layout are measured; the scroll
    // range checks read the maximum only after this.
    void settle() { QCoreApplication::processEvents(); }

    platform::Listbox list;
};

} // namespace

TEST(Listbox, NewestRowIsOnTopAndTheModelShowsTheSameTexts)
{
    platform::Listbox list;
    EXPECT_EQ(list.ListCount(), 0);
    // The empty string and the non-ASCII text check that any text, even an empty row, is kept and
    // returned unchanged.
    const QStringList added{QStringLiteral("first"), QString(), QStringLiteral("µs Ω 0.25"),
                            QStringLiteral("last")};
    for (const QString& text : added)
        list.InsertRowTop(text);

    ASSERT_EQ(list.ListCount(), added.size());
    ASSERT_EQ(list.model()->rowCount(), added.size());
    for (int row = 0; row < list.ListCount(); ++row) {
        // Rows come back in reverse order of insertion: with four added, row 0 is added[3]
        // ("last") and row 3 is added[0] ("first").
        const QString expected = added[added.size() - 1 - row];
        EXPECT_EQ(list.List(row), expected) << "row " << row;
        EXPECT_EQ(list.model()->index(row, 0).data().toString(), expected) << "row " << row;
    }
    // Rows outside the list on either side give an empty string.
    EXPECT_EQ(list.List(-1), QString());
    EXPECT_EQ(list.List(list.ListCount()), QString());
}

TEST(Listbox, DeleteAllRowsEmptiesTheListAndItFillsAgain)
{
    platform::Listbox list;
    // After a thousand rows the clear must empty the list's own count and its model alike.
    fill(list, 1000);
    list.DeleteAllRows();
    EXPECT_EQ(list.ListCount(), 0);
    EXPECT_EQ(list.model()->rowCount(), 0);
    EXPECT_EQ(list.List(0), QString());

    // Inserting after a clear must again put the newest row on top.
    list.InsertRowTop(QStringLiteral("a"));
    list.InsertRowTop(QStringLiteral("b"));
    ASSERT_EQ(list.ListCount(), 2);
    EXPECT_EQ(list.List(0), QStringLiteral("b"));
    EXPECT_EQ(list.List(1), QStringLiteral("a"));
}

TEST_F(ShownListbox, RowsSitOneBelowTheOtherAndAPointFindsItsRow)
{
    fill(list, 50);
    settle();
    const QRect first = list.visualRect(index(0));
    const QRect second = list.visualRect(index(1));
    ASSERT_GT(first.height(), 0);
    EXPECT_EQ(first.top(), 0);
    // QRect's bottom is top + height - 1, so a top one past the first row's bottom means there is
    // no gap and no overlap between the rows.
    EXPECT_EQ(second.top(), first.bottom() + 1);
    EXPECT_EQ(second.height(), first.height());
    EXPECT_EQ(first.width(), list.viewport()->width());

    EXPECT_EQ(list.indexAt(second.center()), index(1));
    // A point one pixel below seven row heights must hit row 7, which holds only if every row
    // above it is exactly one row tall.
    EXPECT_EQ(list.indexAt(QPoint(2, 7 * first.height() + 1)), index(7));
    EXPECT_FALSE(list.indexAt(QPoint(2, -1)).isValid());
}

TEST_F(ShownListbox, ScrollsByWholeRowsDownToTheOldestRow)
{
    constexpr int kRows = 1000;
    fill(list, kRows);
    settle();
    const int rowHeight = list.visualRect(index(0)).height();
    // The number of whole rows per page, for example 4 if the viewport is 70 pixels and the rows
    // are 16 pixels tall.
    const int perPage = list.viewport()->height() / rowHeight;
    // Scrolling by whole rows makes the maximum a count of rows: with 1000 rows and 4 per page, it
    // is 996.
    EXPECT_EQ(list.verticalScrollBar()->maximum(), kRows - perPage);

    list.scrollTo(index(kRows - 1));
    settle();
    const QRect oldest = list.visualRect(index(kRows - 1));
    // The whole oldest row, and not only part of it, must be inside the viewport once it is
    // scrolled to.
    EXPECT_TRUE(list.viewport()->rect().contains(oldest)) << "oldest row fully in sight";
    EXPECT_EQ(list.indexAt(oldest.center()), index(kRows - 1));

    list.scrollTo(index(0));
    settle();
    EXPECT_EQ(list.visualRect(index(0)).top(), 0);

    // Rows added later make the range grow, once they are laid out.
    fill(list, 10);
    settle();
    // The ten new rows raise the maximum by ten, once settle() has laid them out.
    EXPECT_EQ(list.verticalScrollBar()->maximum(), kRows + 10 - perPage);
}

TEST_F(ShownListbox, AClickSelectsOneRowThatStaysWithItsTextAsRowsAreAdded)
{
    fill(list, 20);
    settle();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualRect(index(3)).center());
    // The second click replaces the first, so exactly one row is selected afterwards.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualRect(index(5)).center());
    ASSERT_EQ(list.selectionModel()->selectedRows().size(), 1);
    EXPECT_EQ(list.selectionModel()->selectedRows().front(), index(5));
    const QString selected = list.List(5);

    // The new top row moves every row down by one; the selection must move with its text to row 6
    // and not stay at index 5.
    list.InsertRowTop(QStringLiteral("newer"));
    ASSERT_EQ(list.selectionModel()->selectedRows().size(), 1);
    EXPECT_EQ(list.selectionModel()->selectedRows().front().data().toString(), selected);

    // The keys move the selection from there.
    QTest::keyClick(&list, Qt::Key_Down);
    // Down from the selected row, which is now row 6, makes row 7 current; the current row
    // therefore moved with the insert too.
    EXPECT_EQ(list.currentIndex(), index(7));
    QTest::keyClick(&list, Qt::Key_End);
    EXPECT_EQ(list.currentIndex(), index(list.ListCount() - 1));
    QTest::keyClick(&list, Qt::Key_Home);
    EXPECT_EQ(list.currentIndex(), index(0));
    EXPECT_TRUE(QTest::qWaitFor([&] { return list.visualRect(index(0)).top() == 0; }, kDeadlineMs));
}
