// The one menu bar: its menus and items as they stand, and the Edit commands, which act on the
// focused text control and are available only where they can do something.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/MenuBar1.h"
#include "common/QtPrinters.h"

namespace {

// One expected menu item: its object name, its visible text with the '&' mnemonic marks, and its
// shortcut in portable text; an empty shortcut means the item must have none.
struct ItemRow {
    const char* name;
    const char* text; // "-" for a separator
    const char* shortcut;
};

struct MenuRow {
    const char* name;
    const char* title;
    std::vector<ItemRow> items;
};

// Menus in the order the bar holds them, items in menu order; separators also carry object names
// and are found through item() like any other item.
const std::vector<MenuRow> menuTable{
    {"FileMenu", "&File", {{"FileQuit", "&Quit", "Ctrl+Q"}, {"FileAbort", "Abort", ""}}},
    {"ViewMenu", "View", {{"ViewTestFunctions", "Test Functions", ""}}},
    {"EditMenu",
     "&Edit",
     {{"EditUndo", "&Undo", "Ctrl+Z"},
      {"UntitledMenu1", "-", ""},
      {"EditCut", "Cu&t", "Ctrl+X"},
      {"EditCopy", "&Copy", "Ctrl+C"},
      {"EditPaste", "&Paste", "Ctrl+V"},
      {"EditClear", "&Delete", ""},
      {"UntitledMenu0", "-", ""},
      {"EditSelectAll", "Select &All", "Ctrl+A"}}},
    {"HelpMenu", "Help", {{"Helppdf", "Product PDF Manuals", ""}}},
};

TEST(MenuBar, HoldsTheMenusAndItemsInOrder)
{
    MenuBar1& bar = MenuBar1::menuBar1();
    const QList<QAction*> menus = bar.actions();
    // Counts are asserted before indexing, so the loops below never read past either list.
    ASSERT_EQ(menus.size(), static_cast<qsizetype>(menuTable.size()));
    for (std::size_t m = 0; m < menuTable.size(); ++m) {
        const MenuRow& row = menuTable[m];
        SCOPED_TRACE(row.name);
        // A bar entry's menu() gives its submenu; a null here means a plain action sits on the bar
        // where a menu is expected.
        QMenu* menu = menus[static_cast<qsizetype>(m)]->menu();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu, bar.menu(row.name));
        EXPECT_EQ(menu->title(), row.title);

        const QList<QAction*> items = menu->actions();
        ASSERT_EQ(items.size(), static_cast<qsizetype>(row.items.size()));
        for (std::size_t i = 0; i < row.items.size(); ++i) {
            const ItemRow& expected = row.items[i];
            SCOPED_TRACE(expected.name);
            QAction* item = items[static_cast<qsizetype>(i)];
            EXPECT_EQ(item->objectName(), expected.name);
            EXPECT_EQ(item, bar.item(expected.name));
            EXPECT_EQ(item->isSeparator(), std::string(expected.text) == "-");
            // Separator text is not compared, since the table only marks them with "-".
            if (!item->isSeparator()) {
                EXPECT_EQ(item->text(), expected.text);
            }
            // An empty table shortcut builds an empty QKeySequence, so separators and
            // shortcut-less items are checked to have no shortcut at all.
            EXPECT_EQ(item->shortcut(), QKeySequence(QString::fromLatin1(expected.shortcut)));
        }
    }
    EXPECT_EQ(bar.item("FileQuit")->menuRole(), QAction::QuitRole);
    // Every call to menuBar1() must give back the same bar object.
    EXPECT_EQ(&MenuBar1::menuBar1(), &bar);
}

TEST(MenuBar, QuitEndsTheEventLoop)
{
    QAction* quit = MenuBar1::menuBar1().item("FileQuit");
    // Queued with a zero delay so the trigger fires only once exec() below has started the event
    // loop, which Quit is expected to end.
    QTimer::singleShot(0, quit, &QAction::trigger);
    // A deadline, so that a Quit that does nothing fails instead of hanging.
    QTimer::singleShot(10000, [] { QCoreApplication::exit(1); });
    // exec() returns 0 only if Quit ended the loop; the deadline's exit(1) makes a Quit that did
    // nothing fail here.
    EXPECT_EQ(QApplication::exec(), 0);
}

// A window with one text control of each kind, to put the focus on.
class EditCommands : public ::testing::Test {
public:
    void SetUp() override
    {
        // The layout takes the fixture's member widgets into the window, so they show and take
        // focus as children of it.
        auto* column = new QVBoxLayout(&window);
        for (QWidget* control : std::initializer_list<QWidget*>{
                 &line, &readOnly, &password, &spin, &text, &plain, &button})
            column->addWidget(control);
        readOnly.setReadOnly(true);
        password.setEchoMode(QLineEdit::Password);
        window.show();
        window.activateWindow();
        // Focus is given only inside the active window, so focus() below relies on this wait
        // having succeeded.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        // A known clipboard text makes Paste available wherever a control accepts pasting,
        // whatever earlier tests left there.
        QGuiApplication::clipboard()->setText(QStringLiteral("clip"));
    }

    void focus(QWidget* control)
    {
        control->setFocus();
        // Focus arrives through events, so this waits up to 5000 ms for it instead of checking at
        // once.
        ASSERT_TRUE(QTest::qWaitFor([control] { return control->hasFocus(); }, 5000));
    }

    // Emitting aboutToShow runs what the bar connects to the Edit menu opening, without showing
    // the menu on screen.
    static void openEditMenu() { emit MenuBar1::menuBar1().menu("EditMenu")->aboutToShow(); }

    // The enabled Edit items, as the Edit menu shows them when it opens.
    static std::set<std::string> enabledItems()
    {
        MenuBar1& bar = MenuBar1::menuBar1();
        openEditMenu();
        std::set<std::string> names;
        for (QAction* item : bar.menu("EditMenu")->actions()) {
            if (!item->isSeparator() && item->isEnabled())
                names.insert(item->objectName().toStdString());
        }
        return names;
    }

    // The user opens the Edit menu and chooses the item.
    static void choose(const char* name)
    {
        openEditMenu();
        // The item acts on whichever control holds the focus when it is triggered.
        MenuBar1::menuBar1().item(name)->trigger();
    }

    QWidget window;
    QLineEdit line;
    QLineEdit readOnly{QStringLiteral("fixed")};
    QLineEdit password{QStringLiteral("secret")};
    QSpinBox spin;
    QTextEdit text;
    QPlainTextEdit plain;
    QPushButton button{QStringLiteral("Press")};
};

TEST_F(EditCommands, ActOnTheFocusedLineEdit)
{
    focus(&line);
    line.setText(QStringLiteral("hello world"));
    line.setSelection(0, 5);

    choose("EditCopy");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "hello");
    // Cut removes the selected "hello" from the line; the clipboard already holds "hello" from the
    // Copy before it.
    choose("EditCut");
    EXPECT_EQ(line.text(), " world");
    choose("EditPaste");
    // The cursor stands at 0 after the cut, so both pastes go in front: "hello" + "hello" + "
    // world".
    choose("EditPaste");
    EXPECT_EQ(line.text(), "hellohello world");
    // One Undo takes back only the second paste, leaving "hello world".
    choose("EditUndo");
    EXPECT_EQ(line.text(), "hello world");
    choose("EditSelectAll");
    EXPECT_EQ(line.selectedText(), "hello world");
    // Delete removes the whole selection made by Select All, leaving the line empty.
    choose("EditClear");
    EXPECT_EQ(line.text(), "");
}

TEST_F(EditCommands, ActOnTheFocusedTextEdit)
{
    focus(&text);
    text.setPlainText(QStringLiteral("one two"));
    choose("EditSelectAll");
    choose("EditCopy");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "one two");
    choose("EditClear");
    EXPECT_EQ(text.toPlainText(), "");
    choose("EditPaste");
    EXPECT_EQ(text.toPlainText(), "one two");
}

TEST_F(EditCommands, AreAvailableOnlyWhereTheyCanAct)
{
    using Names = std::set<std::string>;
    struct Row {
        const char* what;
        std::function<void(EditCommands&)> setUp;
        Names enabled;
    };
    // Rows run in order on one fixture, so each row sets its own focus and earlier rows' text
    // stays in their controls.
    const std::vector<Row> rows{
        {"nothing focused", [](EditCommands& t) { t.focus(&t.button); }, {}},
        {"empty line edit", [](EditCommands& t) { t.focus(&t.line); }, {"EditPaste"}},
        {"line edit, typed into, text selected",
         [](EditCommands& t) {
             t.focus(&t.line);
             // Typed keys, rather than setText, give the line edit an undo step, which is what
             // makes Undo available in this row.
             QTest::keyClicks(&t.line, QStringLiteral("abc"));
             t.line.selectAll();
         },
         {"EditUndo", "EditCut", "EditCopy", "EditPaste", "EditClear", "EditSelectAll"}},
        {"read-only line edit, text selected",
         [](EditCommands& t) {
             t.focus(&t.readOnly);
             t.readOnly.selectAll();
         },
         {"EditCopy", "EditSelectAll"}},
        {"password, text selected",
         [](EditCommands& t) {
             t.focus(&t.password);
             // A password field with a selection still offers no Cut or Copy, only Paste, Delete
             // and Select All.
             t.password.selectAll();
         },
         {"EditPaste", "EditClear", "EditSelectAll"}},
        {"spin box", [](EditCommands& t) { t.focus(&t.spin); }, {"EditPaste", "EditSelectAll"}},
        {"empty plain text edit", [](EditCommands& t) { t.focus(&t.plain); }, {"EditPaste"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        row.setUp(*this);
        EXPECT_EQ(enabledItems(), row.enabled);
    }
}

// No openEditMenu here: the bar must update Select All from the focus change alone.
TEST_F(EditCommands, FollowTheFocusWithoutTheMenuOpening)
{
    line.setText(QStringLiteral("abc"));
    focus(&line);
    EXPECT_TRUE(MenuBar1::menuBar1().item("EditSelectAll")->isEnabled());
    focus(&button);
    EXPECT_FALSE(MenuBar1::menuBar1().item("EditSelectAll")->isEnabled());
}

} // namespace
