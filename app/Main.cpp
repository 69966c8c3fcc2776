#include "app/Main.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QStringList>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include <array>
#include <chrono>

#include "app/MenuBar1.h"
#include "app/WindowPlacement.h"
#include "app/vxkey.h"
#include "p2link/p2serial.h"
#include "p2link/portselect.h"
#include "platform/Listbox.h"

namespace {

Main* instance = nullptr;

constexpr QSize contentSize{348, 456};
constexpr std::chrono::milliseconds timerPeriod{400};
constexpr int progressWheelIndex = 1;

// The Help page's text, line by line; the blanks at the ends of lines belong to it.
constexpr std::array<const char*, 14> helpLines{{
    "The FTDI Driver has a default Latency of 16mSec",
    "",
    "This program can be used to check if the driver is correctly configured by measuring "
    "the maximum latency of your setup (approx 2mSec on a Mac)",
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
    "You can change the latency in the Device manager, Instructions can be found in the "
    "Zorvane guide. ",
}};

QString helpText()
{
    QStringList lines;
    for (const char* line : helpLines)
        lines.append(QString::fromLatin1(line));
    return lines.join(QLatin1Char('\n'));
}

template <typename Control>
Control* make(WindowPlacement& placement, QWidget* parent, const char* name, const QRect& rect)
{
    auto* control = new Control(parent);
    control->setObjectName(QString::fromLatin1(name));
    placement.place(control, rect);
    return control;
}

QPushButton* pushButton(WindowPlacement& placement, QWidget* parent, const char* name,
                        const QRect& rect, const QString& caption)
{
    auto* button = make<QPushButton>(placement, parent, name, rect);
    button->setText(caption);
    return button;
}

// A bevel button: a framed button that does not take the keyboard focus.
QToolButton* bevelButton(WindowPlacement& placement, QWidget* parent, const char* name,
                         const QRect& rect, const QString& caption)
{
    auto* button = make<QToolButton>(placement, parent, name, rect);
    button->setText(caption);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

QGroupBox* groupBox(WindowPlacement& placement, QWidget* parent, const char* name,
                    const QRect& rect, const QString& caption)
{
    auto* box = make<QGroupBox>(placement, parent, name, rect);
    box->setTitle(caption);
    return box;
}

QLabel* label(WindowPlacement& placement, QWidget* parent, const char* name, const QRect& rect,
              const QString& text)
{
    auto* shown = make<QLabel>(placement, parent, name, rect);
    shown->setTextFormat(Qt::PlainText);
    shown->setText(text);
    return shown;
}

// The serial port object with its layout values: no handshaking, no port. The P2 line
// settings replace these line codes before any port opens.
p2serial* serialPort(QObject* owner, const char* name)
{
    auto* port = new p2serial(owner);
    port->setObjectName(QString::fromLatin1(name));
    port->setBaud(13);
    port->setBits(3);
    port->setParity(0);
    port->setStop(0);
    port->setXON(false);
    port->setCTS(false);
    port->setDTR(false);
    port->portname = QStringLiteral("None");
    return port;
}

// The Run key's layout values. Its Open step then takes the font from the settings and the text
// size from its height, and the window gives it its caption.
vxkey* runKey(WindowPlacement& placement, QWidget* parent, const char* name, const QRect& rect)
{
    auto* key = make<vxkey>(placement, parent, name, rect);
    key->litcolor = QColor::fromRgb(0x80FF80);
    key->caption = QStringLiteral("Caption");
    key->Textfont = QStringLiteral("System");
    key->Bold = true;
    key->textsize = 0;
    key->rad = 6;
    key->border = true;
    return key;
}

} // namespace

Main& Main::main()
{
    if (!instance)
        new Main();
    return *instance;
}

void Main::release()
{
    delete instance;
}

Main::Main()
{
    instance = this;
    setObjectName(QStringLiteral("main"));
    Layout();
    CreateControls();
    AddMenuHandlers();
    OpenControls();
    Event_Open();
    // The window shows from the start, once it is built.
    show();
}

Main::~Main()
{
    // The reader thread reaches the serial port through this window: the port and its thread
    // go first, while the window is still whole.
    delete p2serial1_;
    p2serial1_ = nullptr;
    // The menu bar outlives the window: take it back before the window deletes its children.
    if (QWidget* menuBar = menuWidget())
        menuBar->setParent(nullptr);
    instance = nullptr;
}

// The menu bar and the window's settings: a fixed content area, no close box, no zoom or
// minimise buttons.
void Main::Layout()
{
    setMenuBar(&MenuBar1::menuBar1());
    setWindowTitle(QStringLiteral("Latency"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* content = new QWidget(this);
    content->setObjectName(QStringLiteral("content"));
    content->setFixedSize(contentSize);
    setCentralWidget(content);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    placement_ = new WindowPlacement(content);
}

// The controls in their creation order; rectangles in content-area coordinates.
void Main::CreateControls()
{
    WindowPlacement& at = *placement_;
    QWidget* content = centralWidget();
    TabPanel1_ = make<QTabWidget>(at, content, "TabPanel1", {12, 1, 323, 411});
    TabPanel1_->addTab(new QWidget, QStringLiteral("Select S/W"));
    TabPanel1_->addTab(new QWidget, QStringLiteral("Help"));
    TabPanel1_->setCurrentIndex(0);
    kreadeprom_ = pushButton(at, selectPage(), "kreadeprom", {58, 365, 57, 34},
                             QStringLiteral("Send"));
    selectbox1_ = groupBox(at, selectPage(), "selectbox1", {21, 93, 302, 235},
                           QStringLiteral("Select Version 1"));
    lb1_ = make<platform::Listbox>(at, selectbox1_, "lb1", {30, 115, 287, 205});
    lb1_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    lb1_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    p2serial1_ = serialPort(this, "p2serial1");
    GroupBox1_ = groupBox(at, selectPage(), "GroupBox1", {21, 32, 304, 53},
                          QStringLiteral("RS-422 Port"));
    portselect1_ = make<portselect>(at, GroupBox1_, "portselect1", {41, 57, 203, 28});
    portselect1_->portname = QStringLiteral("none");
    krefresh_ = bevelButton(at, GroupBox1_, "krefresh", {256, 57, 61, 18},
                            QStringLiteral("Refresh"));
    ProgressWheel1_ = make<QProgressBar>(at, selectPage(), "ProgressWheel1", {291, 379, 18, 20});
    ProgressWheel1_->setRange(0, 0); // busy, without a value
    ProgressWheel1_->setTextVisible(false);
    ProgressWheel1_->hide();
    Label2_ = label(at, helpPage(), "Label2", {23, 38, 302, 366}, helpText());
    Label2_->setWordWrap(true);
    Label2_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Timer1_ = new QTimer(this);
    Timer1_->setObjectName(QStringLiteral("Timer1"));
    Timer1_->setTimerType(Qt::PreciseTimer);
    Timer1_->setInterval(timerPeriod);
    Timer1_->start();
    kclear_ = bevelButton(at, selectPage(), "kclear", {219, 371, 60, 22}, QStringLiteral("Clear"));
    Label1_ = label(at, selectPage(), "Label1", {55, 339, 70, 20}, QStringLiteral("Maximum"));
    Max_ = label(at, selectPage(), "Max", {137, 339, 54, 20}, QStringLiteral("00"));
    krun_ = runKey(at, selectPage(), "krun", {125, 365, 82, 34});
    kclose_ = pushButton(at, content, "kclose", {237, 424, 80, 20}, QStringLiteral("Close"));
    bindControlEvents();
}

// Every control event and its handler; a handler runs at once, on the thread of the event.
void Main::bindControlEvents()
{
    // TODO: the Send, Refresh, Clear, Run and Close keys, the timer tick and the serial port's
    // rxmsec and parseinput are bound here, with their handlers; newname and debugerror have
    // none.
    connect(krun_, &vxkey::open1, this, [this] { krun_open1(krun_); }, Qt::DirectConnection);
}

void Main::AddMenuHandlers()
{
    connect(ViewTestFunctions(), &QAction::triggered, this,
            [this] { _ViewTestFunctions_Action(); });
    connect(FileAbort(), &QAction::triggered, this, [this] { _FileAbort_Action(); });
}

// Each control that has an Open step opens, before the window's own.
void Main::OpenControls()
{
    portselect1_->Event_Open();
    krun_->Event_Open();
}

// TODO: the window's Open step: show and at once hide the traffic view, apply the line settings
// (which starts a new reader thread) and switch that thread's polling on.
void Main::Event_Open()
{
}

void Main::krun_open1(vxkey* sender)
{
    sender->setcaption(QStringLiteral("Run"));
}

bool Main::_FileAbort_Action()
{
    return true;
}

bool Main::_ViewTestFunctions_Action()
{
    return false;
}

QProgressBar* Main::ProgressWheel1(int index) const
{
    return index == progressWheelIndex ? ProgressWheel1_ : nullptr;
}

QWidget* Main::selectPage() const
{
    return TabPanel1_->widget(0);
}

QWidget* Main::helpPage() const
{
    return TabPanel1_->widget(1);
}

MenuBar1& Main::bar() const
{
    return *qobject_cast<MenuBar1*>(menuWidget());
}

QMenu* Main::HelpMenu() const { return bar().menu(QStringLiteral("HelpMenu")); }
QAction* Main::Helppdf() const { return bar().item(QStringLiteral("Helppdf")); }
QMenu* Main::EditMenu() const { return bar().menu(QStringLiteral("EditMenu")); }
QAction* Main::EditSelectAll() const { return bar().item(QStringLiteral("EditSelectAll")); }
QAction* Main::UntitledMenu0() const { return bar().item(QStringLiteral("UntitledMenu0")); }
QAction* Main::EditClear() const { return bar().item(QStringLiteral("EditClear")); }
QAction* Main::EditPaste() const { return bar().item(QStringLiteral("EditPaste")); }
QAction* Main::EditCopy() const { return bar().item(QStringLiteral("EditCopy")); }
QAction* Main::EditCut() const { return bar().item(QStringLiteral("EditCut")); }
QAction* Main::UntitledMenu1() const { return bar().item(QStringLiteral("UntitledMenu1")); }
QAction* Main::EditUndo() const { return bar().item(QStringLiteral("EditUndo")); }
QMenu* Main::ViewMenu() const { return bar().menu(QStringLiteral("ViewMenu")); }
QAction* Main::ViewTestFunctions() const
{
    return bar().item(QStringLiteral("ViewTestFunctions"));
}
QMenu* Main::FileMenu() const { return bar().menu(QStringLiteral("FileMenu")); }
QAction* Main::FileAbort() const { return bar().item(QStringLiteral("FileAbort")); }
QAction* Main::FileQuit() const { return bar().item(QStringLiteral("FileQuit")); }
