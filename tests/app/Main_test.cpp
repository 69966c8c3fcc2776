// The main window as built: window settings, every control where the layout puts it, the
// initial state, the menu items it reaches and its single shared instance.
#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "app/Main.h"
#include "app/MenuBar1.h"
#include "app/vxkey.h"
#include "common/QtPrinters.h"
#include "p2link/p2serial.h"
#include "p2link/portselect.h"
#include "p2link/serialthread.h"
#include "platform/Listbox.h"

namespace {

// Page value for a control that sits on no tab page; pageOf returns it when no page of TabPanel1
// holds the widget, and the table gives it to TabPanel1 and kclose.
constexpr int onWindow = -1;
// Tab indices of TabPanel1: the start test checks that tab 0 reads "Select S/W" and tab 1 reads
// "Help".
constexpr int selectPage = 0;
constexpr int helpPage = 1;

// One expected control. When parent is "page", the widget's direct parent must be the tab page at
// index page; otherwise parent is compared with the parent widget's objectName.
struct ControlRow {
    const char* name;
    const char* className;
    const char* parent; // objectName of the holding widget; "page" for a tab page
    int page;
    QRect rect; // content-area coordinates
};

// The layout's table, in creation order.
const std::vector<ControlRow> controlTable{
    {"TabPanel1", "QTabWidget", "content", onWindow, {12, 1, 323, 411}},
    {"kreadeprom", "QPushButton", "page", selectPage, {58, 365, 57, 34}},
    {"selectbox1", "QGroupBox", "page", selectPage, {21, 93, 302, 235}},
    {"lb1", "platform::Listbox", "selectbox1", selectPage, {30, 115, 287, 205}},
    {"GroupBox1", "QGroupBox", "page", selectPage, {21, 32, 304, 53}},
    {"portselect1", "portselect", "GroupBox1", selectPage, {41, 57, 203, 28}},
    {"krefresh", "QToolButton", "GroupBox1", selectPage, {256, 57, 61, 18}},
    {"ProgressWheel1", "QProgressBar", "page", selectPage, {291, 379, 18, 20}},
    {"Label2", "QLabel", "page", helpPage, {23, 38, 302, 366}},
    {"kclear", "QToolButton", "page", selectPage, {219, 371, 60, 22}},
    {"Label1", "QLabel", "page", selectPage, {55, 339, 70, 20}},
    {"Max", "QLabel", "page", selectPage, {137, 339, 54, 20}},
    {"krun", "vxkey", "page", selectPage, {125, 365, 82, 34}},
    {"kclose", "QPushButton", "content", onWindow, {237, 424, 80, 20}},
};

// Label2's expected text after splitting on '\n': each entry is one line, and the empty strings
// are blank lines. That gives fourteen entries. The comparison is exact, so trailing spaces such
// as the one after "Mac" count.
const QStringList helpLines{
    "The FTDI Driver has a default Latency of 16mSec",
    "",
    "This program can be used to check if the driver is correctly configured by measuring the "
    "maximum latency of your setup (approx 2mSec on a Mac)",
    "",
    "To use you will need to connect a 9 pin 'D'  Male with pin 2 connected to pin 8 ",
    "pin 3 connected to pin 7",
    "",
    "To change the latency",
    "",
    "Mac ",
    "Install the Low latency driver from the zorvane web page",
    "",
    "Windows",
    "You can change the latency in the Device manager, Instructions can be found in the Zorvane "
    "guide. ",
};

// Each test takes the one shared window from Main::main and waits until it is exposed, so that
// geometry and visibility checks see a window that is really shown.
class MainWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Main::main hands back the single instance; the MainInstance tests show that repeated
        // calls return the same window.
        window = &Main::main();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }

    // Table rectangles are relative to the central widget, so the menu bar above it does not shift
    // them.
    QWidget* content() const { return window->centralWidget(); }

    // findChild searches all descendants by objectName and gives nullptr when none matches. The
    // test at 810 asserts against nullptr, and the accessor test checks that each name occurs
    // once.
    QWidget* control(const char* name) const
    {
        return window->findChild<QWidget*>(QString::fromLatin1(name));
    }

    // Maps the widget's top-left corner into content coordinates and keeps its size. For example,
    // a child at (5,5) inside a parent that sits at (10,20) in the content area maps to (15,25).
    QRect inContent(const QWidget* widget) const
    {
        return {widget->mapTo(content(), QPoint(0, 0)), widget->size()};
    }

    // The tab page that holds widget, or onWindow.
    int pageOf(QWidget* widget) const
    {
        // Walks the pages in index order and returns the first page that contains the widget at
        // any depth, so lb1 inside selectbox1 still maps to the select page.
        for (int page = 0; page < window->TabPanel1()->count(); ++page) {
            if (window->TabPanel1()->widget(page)->isAncestorOf(widget))
                return page;
        }
        // Reached for controls outside every page, such as TabPanel1 and kclose.
        return onWindow;
    }

    Main* window = nullptr;
};

TEST_F(MainWindow, HasItsTitleAFixedContentAreaAndNoWindowButtons)
{
    EXPECT_EQ(window->windowTitle(), "Latency");
    // The content area is fixed at 348 by 456. Equal minimum and maximum sizes mean the window
    // cannot be resized.
    EXPECT_EQ(content()->size(), QSize(348, 456));
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    EXPECT_EQ(window->size(), window->minimumSize());

    // CustomizeWindowHint together with only the title hint gives a title bar while the close,
    // minimize and maximize buttons stay cleared.
    const Qt::WindowFlags flags = window->windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));

    // The menu bar sits above the content area, not on it.
    EXPECT_EQ(window->menuWidget(), &MenuBar1::menuBar1());
    // bottom() is top plus height minus one, so the menu's last pixel row must be at or above the
    // content's first row.
    EXPECT_LE(window->menuWidget()->geometry().bottom(), content()->geometry().top());
}

TEST_F(MainWindow, PlacesEveryControlWhereTheLayoutPutsIt)
{
    // The Help page gets its geometry when it first shows; look at it too.
    window->TabPanel1()->setCurrentIndex(helpPage);
    // Switching back restores the start page once the Help page has been laid out.
    window->TabPanel1()->setCurrentIndex(selectPage);

    for (const ControlRow& row : controlTable) {
        SCOPED_TRACE(row.name);
        QWidget* widget = control(row.name);
        ASSERT_NE(widget, nullptr);
        // inherits follows the meta-object through base classes, so a subclass also passes. On
        // failure, the actual class name is printed.
        EXPECT_TRUE(widget->inherits(row.className)) << widget->metaObject()->className();
        const std::string parent = row.parent;
        // "page" rows require the tab page itself as the direct parent, not just as an ancestor.
        if (parent == "page") {
            EXPECT_EQ(widget->parentWidget(), window->TabPanel1()->widget(row.page));
        } else {
            EXPECT_EQ(widget->parentWidget()->objectName().toStdString(), parent);
        }
        EXPECT_EQ(pageOf(widget), row.page);
        // QRect equality compares position and size exactly, so a shift of one pixel fails the
        // row.
        EXPECT_EQ(inContent(widget), row.rect);
    }
}

TEST_F(MainWindow, AccessorsReturnTheNamedControls)
{
    // Pairs each accessor with the objectName it must carry. ProgressWheel1 takes an index into
    // its control array.
    const std::vector<std::pair<QObject*, const char*>> accessors{
        {window->TabPanel1(), "TabPanel1"}, {window->kreadeprom(), "kreadeprom"},
        {window->selectbox1(), "selectbox1"}, {window->lb1(), "lb1"},
        {window->p2serial1(), "p2serial1"}, {window->GroupBox1(), "GroupBox1"},
        {window->portselect1(), "portselect1"}, {window->krefresh(), "krefresh"},
        {window->ProgressWheel1(1), "ProgressWheel1"}, {window->Label2(), "Label2"},
        {window->Timer1(), "Timer1"}, {window->kclear(), "kclear"},
        {window->Label1(), "Label1"}, {window->Max(), "Max"},
        {window->krun(), "krun"}, {window->kclose(), "kclose"},
    };
    for (const auto& [object, name] : accessors) {
        SCOPED_TRACE(name);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->objectName(), name);
        // The port is held through its owner, not as a child: nothing but that owner may
        // delete it, since its reader thread must stop first.
        const qsizetype children = object == window->p2serial1() ? 0 : 1;
        // findChildren searches recursively by name. Exactly one match proves the name is unique
        // under the window; the port gives zero because it is not a child.
        EXPECT_EQ(window->findChildren<QObject*>(name).size(), children);
    }
    // The progress wheel is member 1 of its control array, which has no other member.
    EXPECT_EQ(window->ProgressWheel1(0), nullptr);
    EXPECT_EQ(window->ProgressWheel1(2), nullptr);
}

TEST_F(MainWindow, StartsOnTheSelectPageWithNothingMeasured)
{
    // The window starts on the select page with an empty list, "00" shown as the maximum, and Run
    // unlit.
    EXPECT_EQ(window->TabPanel1()->count(), 2);
    EXPECT_EQ(window->TabPanel1()->tabText(0), "Select S/W");
    EXPECT_EQ(window->TabPanel1()->tabText(1), "Help");
    EXPECT_EQ(window->TabPanel1()->currentIndex(), selectPage);

    EXPECT_EQ(window->lb1()->ListCount(), 0);
    EXPECT_EQ(window->Label1()->text(), "Maximum");
    EXPECT_EQ(window->Max()->text(), "00");
    EXPECT_EQ(window->krun()->caption, "Run");
    EXPECT_FALSE(window->krun()->lit);
    EXPECT_EQ(window->kreadeprom()->text(), "Send");
    EXPECT_EQ(window->kclear()->text(), "Clear");
    EXPECT_EQ(window->krefresh()->text(), "Refresh");
    EXPECT_EQ(window->kclose()->text(), "Close");
    EXPECT_EQ(window->selectbox1()->title(), "Select Version 1");
    EXPECT_EQ(window->GroupBox1()->title(), "RS-422 Port");

    // The measurement fields start at zero. mdelay starts at 2, the warm-up count the Latency
    // tests see: the first two lit ticks reset the maximum.
    EXPECT_EQ(window->microsec, 0.0);
    EXPECT_EQ(window->m, 0.0);
    EXPECT_EQ(window->mdelay, 2);
    EXPECT_EQ(window->comscheck, 0);
}

TEST_F(MainWindow, RunKeyTakesItsLayoutValuesAndOpens)
{
    const vxkey* key = window->krun();
    // The Run key keeps the colour, boldness, radius and border values from the layout.
    EXPECT_EQ(key->litcolor, QColor::fromRgb(0x80FF80));
    EXPECT_TRUE(key->Bold);
    EXPECT_EQ(key->rad, 6);
    EXPECT_TRUE(key->border);
    // Its Open step replaced the layout's font and text size; no settings file here.
    EXPECT_EQ(key->Textfont, "Tahoma");
    // Integer arithmetic: 34 * 4 = 136, and 136 / 7 = 19. The 34 is krun's height in the table.
    EXPECT_EQ(key->textsize, 34 * 4 / 7);
    EXPECT_EQ(key->focusPolicy(), Qt::NoFocus);
}

TEST_F(MainWindow, HelpTextIsTheFourteenLinesAndShowsOnlyOnTheHelpPage)
{
    QLabel* help = window->Label2();
    EXPECT_EQ(help->text().split('\n'), helpLines);
    EXPECT_TRUE(help->wordWrap());
    // Wrapped at the label's width, the whole text fits its height.
    EXPECT_LE(help->heightForWidth(help->width()), help->height());

    // The label lives on the Help page, so it is hidden until that tab is current. kclose stays
    // visible because it is outside the tab panel.
    EXPECT_FALSE(help->isVisible());
    window->TabPanel1()->setCurrentIndex(helpPage);
    EXPECT_TRUE(help->isVisible());
    EXPECT_FALSE(window->lb1()->isVisible());
    EXPECT_TRUE(window->kclose()->isVisible());
}

TEST_F(MainWindow, CaptionsFitTheirControls)
{
    // Passes when the text's advance plus a margin fits the width and one line height fits the
    // height. For example, the 57-pixel Send button passes only if "Send" advances at most 53
    // pixels.
    const auto fits = [](QWidget* widget, const QString& text, int margin) {
        const QFontMetrics metrics = widget->fontMetrics();
        return metrics.horizontalAdvance(text) + margin <= widget->width() &&
               metrics.height() <= widget->height();
    };
    // The casts give the initializer list one element type across QPushButton and QToolButton
    // pointers.
    for (QAbstractButton* button : {static_cast<QAbstractButton*>(window->kreadeprom()),
                                    static_cast<QAbstractButton*>(window->kclose()),
                                    static_cast<QAbstractButton*>(window->kclear()),
                                    static_cast<QAbstractButton*>(window->krefresh())}) {
        SCOPED_TRACE(button->objectName().toStdString());
        EXPECT_TRUE(fits(button, button->text(), 4));
    }
    // Labels get no margin; group boxes get 8 pixels for the frame around their title.
    for (QLabel* label : {window->Label1(), window->Max()})
        EXPECT_TRUE(fits(label, label->text(), 0)) << label->objectName().toStdString();
    for (QGroupBox* box : {window->selectbox1(), window->GroupBox1()})
        EXPECT_TRUE(fits(box, box->title(), 8)) << box->objectName().toStdString();
}

TEST_F(MainWindow, SerialPortAndPortChooserStartWithoutAPort)
{
    p2serial* port = window->p2serial1();
    // The window holds the port through its owner: no parent may delete it before its reader
    // thread has stopped.
    EXPECT_EQ(port->parent(), nullptr);
    EXPECT_FALSE(port->isOpen());
    EXPECT_EQ(port->portname, "None");
    EXPECT_FALSE(port->XON());
    EXPECT_FALSE(port->CTS());
    EXPECT_FALSE(port->DTR());

    // No ports in the test's list and nothing remembered: only "none", and no row chosen.
    portselect* chooser = window->portselect1();
    // Only the "none" entry is listed, because the tests install no loopback ports here.
    ASSERT_EQ(chooser->count(), 1);
    EXPECT_EQ(chooser->itemText(0), "none");
    EXPECT_EQ(chooser->currentIndex(), -1);
    EXPECT_EQ(chooser->portname, "none");
    // Index starts at the smallest int32, distinct from every real row number.
    EXPECT_EQ(chooser->Index, std::numeric_limits<std::int32_t>::min());
}

TEST_F(MainWindow, ProgressWheelNeverShows)
{
    window->TabPanel1()->setCurrentIndex(selectPage);
    QProgressBar* wheel = window->ProgressWheel1(1);
    // isHidden means the wheel was hidden explicitly. Its page shows, yet isVisible stays false.
    EXPECT_TRUE(wheel->isHidden());
    EXPECT_TRUE(window->kreadeprom()->isVisible()); // its page shows, it does not
    EXPECT_FALSE(wheel->isVisible());
}

TEST_F(MainWindow, TimerTicksEvery400MillisecondsFromTheStart)
{
    QTimer* timer = window->Timer1();
    // The timer is repeating, precise and already active. The Latency fixture stops it so that
    // only the ticks a test makes happen.
    EXPECT_EQ(timer->interval(), 400);
    EXPECT_FALSE(timer->isSingleShot());
    EXPECT_EQ(timer->timerType(), Qt::PreciseTimer);
    EXPECT_TRUE(timer->isActive());
}

TEST_F(MainWindow, CloseButtonIsTheOnlyControlOutsideTheTabPanel)
{
    QPushButton* close = window->kclose();
    EXPECT_FALSE(window->TabPanel1()->isAncestorOf(close));
    EXPECT_EQ(close->parentWidget(), content());
    for (const ControlRow& row : controlTable) {
        const std::string name = row.name;
        // TabPanel1 cannot hold itself, and kclose is the exception under test, so both are
        // skipped.
        if (name != "TabPanel1" && name != "kclose") {
            EXPECT_TRUE(window->TabPanel1()->isAncestorOf(control(row.name))) << name;
        }
    }
}

TEST_F(MainWindow, MenuAccessorsGiveTheItemsOfTheOneMenuBar)
{
    MenuBar1& bar = MenuBar1::menuBar1();
    // Each window accessor must return the very object that the one MenuBar1 holds under that
    // name; the check compares pointers.
    const std::vector<std::pair<QObject*, QObject*>> pairs{
        {window->HelpMenu(), bar.menu("HelpMenu")},
        {window->Helppdf(), bar.item("Helppdf")},
        {window->EditMenu(), bar.menu("EditMenu")},
        {window->EditSelectAll(), bar.item("EditSelectAll")},
        {window->UntitledMenu0(), bar.item("UntitledMenu0")},
        {window->EditClear(), bar.item("EditClear")},
        {window->EditPaste(), bar.item("EditPaste")},
        {window->EditCopy(), bar.item("EditCopy")},
        {window->EditCut(), bar.item("EditCut")},
        {window->UntitledMenu1(), bar.item("UntitledMenu1")},
        {window->EditUndo(), bar.item("EditUndo")},
        {window->ViewMenu(), bar.menu("ViewMenu")},
        {window->ViewTestFunctions(), bar.item("ViewTestFunctions")},
        {window->FileMenu(), bar.menu("FileMenu")},
        {window->FileAbort(), bar.item("FileAbort")},
        {window->FileQuit(), bar.item("FileQuit")},
    };
    for (const auto& [fromWindow, fromBar] : pairs) {
        ASSERT_NE(fromWindow, nullptr);
        EXPECT_EQ(fromWindow, fromBar) << fromWindow->objectName().toStdString();
    }
}

TEST_F(MainWindow, AbortAndTestFunctionsChangeNothing)
{
    const serialthread* reader = window->p2serial1()->serialthread1();
    // Chosen while the event loop runs, as the user chooses them: neither ends the program. The
    // loop must still turn afterwards and end only with the test's own code; an item that quit
    // would end it before that turn.
    QObject turn;
    bool turnedOn = false;
    // Runs once the event loop has started. The inner single-shot posts to a later turn, and the
    // turn object bounds that timer's lifetime.
    QTimer::singleShot(0, window, [this, &turn, &turnedOn] {
        window->FileAbort()->trigger();
        window->ViewTestFunctions()->trigger();
        QTimer::singleShot(0, &turn, [&turnedOn] {
            turnedOn = true;
            QCoreApplication::exit(7);
        });
    });
    // exec returns 7 only if the inner timer ran. An item that quit would end the loop with
    // another code first.
    EXPECT_EQ(QApplication::exec(), 7);
    EXPECT_TRUE(turnedOn);

    // The same reader thread object is still running, so Abort did not stop or replace it.
    EXPECT_EQ(window->p2serial1()->serialthread1(), reader);
    EXPECT_TRUE(reader->running());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->Max()->text(), "00");
    EXPECT_EQ(window->lb1()->ListCount(), 0);
    EXPECT_FALSE(window->krun()->lit);
    EXPECT_EQ(window->TabPanel1()->currentIndex(), selectPage);
    EXPECT_EQ(&Main::main(), window);
}

TEST(MainInstance, IsMadeOnceAndIsAlreadyTheWindowWhileItIsBuilt)
{
    // Anything that reaches for the window while it is built (here: whenever the window under
    // construction gains a child) must get that window, not start a second one.
    struct Reacher : QObject {
        std::vector<Main*> seen;
        // An application-wide filter sees events for every object. ChildAdded on the window
        // happens while the window is being built. Returning false lets each event go on.
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::ChildAdded && qobject_cast<Main*>(watched))
                seen.push_back(&Main::main());
            return false;
        }
    } reacher;
    qApp->installEventFilter(&reacher);
    Main& first = Main::main();
    qApp->removeEventFilter(&reacher);

    // An empty list would mean no child was added while Main::main ran, so nothing would have been
    // checked.
    ASSERT_FALSE(reacher.seen.empty());
    for (Main* seen : reacher.seen)
        EXPECT_EQ(seen, &first);
    EXPECT_EQ(&Main::main(), &first);
    // Exactly one top-level widget is a Main.
    const QWidgetList windows = QApplication::topLevelWidgets();
    EXPECT_EQ(std::count_if(windows.begin(), windows.end(),
                            [](QWidget* w) { return qobject_cast<Main*>(w) != nullptr; }),
              1);
}

TEST(MainInstance, LeavesTheMenuBarAliveWhenItGoes)
{
    Main::main();
    QPointer<MenuBar1> bar = &MenuBar1::menuBar1();
    Main::release();
    // Delivers pending deferred deletions, so that anything release scheduled with deleteLater is
    // really gone before the bar is inspected. QPointer turns null if the bar was deleted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(bar.isNull());
    // With no parent, the bar is not deleted along with the window, and its items remain
    // reachable.
    EXPECT_EQ(bar->parent(), nullptr);
    EXPECT_NE(bar->item("FileQuit"), nullptr);
}

} // namespace
