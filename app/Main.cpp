#include "app/Main.h"

#include <QAction>
#include <QCoreApplication>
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

#include <chrono>
#include <cmath>
#include <string>

#include "app/MainControls.h"
#include "app/MenuBar1.h"
#include "app/WindowPlacement.h"
#include "app/vxkey.h"
#include "p2link/P2View.h"
#include "p2link/p2serial.h"
#include "p2link/p2sr.h"
#include "p2link/serialthread.h"
#include "p2link/portselect.h"
#include "platform/Listbox.h"
#include "platform/Microseconds.h"
#include "platform/Str.h"
#include "platform/UiQueue.h"

namespace {

Main* instance = nullptr;

constexpr QSize contentSize{348, 456};
constexpr std::chrono::milliseconds timerPeriod{400};
constexpr int progressWheelIndex = 1;

} // namespace

Main& Main::main()
{
    if (!instance)
        new Main();
    return *instance;
}

void Main::release()
{
    if (!instance)
        return;
    // The reader thread reaches this window and its port: it ends before either starts to go.
    instance->p2serial1_->stopReader();
    delete instance;
}

Main::Main()
{
    instance = this;
    // The P2 link reaches the serial port through this window's shared instance.
    MainLink::install([]() -> MainLink& { return Main::main(); });
    setObjectName(QStringLiteral("main"));
    Layout();
    CreateControls();
    AddMenuHandlers();
    OpenControls();
    Event_Open();
    // The window shows from the start, once it is built.
    show();
}

// release() has stopped the reader thread.
Main::~Main()
{
    // Rows and captions that the reader thread handed over before it stopped point at this
    // window's widgets: they are shown now, while the widgets still exist.
    platform::UiQueue::drain();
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
    using namespace maincontrols;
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
    p2serial1_ = serialPort("p2serial1");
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
// The serial port object's newname and debugerror have no handler.
void Main::bindControlEvents()
{
    constexpr auto direct = Qt::DirectConnection;
    connect(kreadeprom_, &QPushButton::clicked, this, &Main::kreadeprom_Action);
    connect(p2serial1_.get(), &p2serial::parseinput, this, &Main::p2serial1_parseinput, direct);
    connect(p2serial1_.get(), &p2serial::rxmsec, this, &Main::p2serial1_rxmsec, direct);
    connect(krefresh_, &QToolButton::clicked, this, &Main::krefresh_Action);
    connect(Timer1_, &QTimer::timeout, this, &Main::Timer1_Action);
    connect(kclear_, &QToolButton::clicked, this, &Main::kclear_Action);
    connect(krun_, &vxkey::action, this, [this] { krun_action(krun_); }, direct);
    connect(krun_, &vxkey::open1, this, [this] { krun_open1(krun_); }, direct);
    connect(kclose_, &QPushButton::clicked, this, &Main::kclose_Action);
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

// The window's Open step: the traffic view is made, shown and hidden again; the line settings
// start a new reader thread in place of any earlier one, and that thread polls from now on,
// although the Run key is still unlit.
void Main::Event_Open()
{
    P2View::p2view().show();
    P2View::p2view().hide();
    p2serial1_->init();
    p2serial1_->serialthread1()->setp2thread(true);
}

void Main::Sendtest()
{
    const std::lock_guard lock(measureMutex);
    sendProbe();
}

// The stamp is taken once the frame is complete, just before the write.
void Main::sendProbe()
{
    std::string frame{'\x00', '\x01'};
    p2sr::appendsum(frame);
    previousMicrosec = microsec;
    latestZeroed = false;
    microsec = platform::Microseconds();
    p2sr::p2write(frame);
}

void Main::kreadeprom_Action()
{
    Sendtest();
}

// The first two probing ticks after start or Clear set the maximum back to zero just after
// their probe, so the reply to the first probe never counts. Stamp, write and reset form one
// step against the latency step, which waits on measureMutex meanwhile.
void Main::Timer1_Action()
{
    if (!krun_->lit)
        return;
    const std::lock_guard lock(measureMutex);
    sendProbe();
    if (mdelay > 0) {
        --mdelay;
        m = 0;
        latestZeroed = true;
    }
}

// Runs on the reader thread while it polls, else on the UI thread. The arithmetic is done here
// at once; the row and the caption reach the widgets on the UI thread, in the order made. They
// are handed over before the lock goes, so that a Clear never falls between a latency and its
// row: a row measured before Clear is on the queue when Clear empties it, one measured after
// Clear lands in the emptied list.
//
// The block was stamped before this step took the lock, so a tick may have sent a probe in
// between: a block stamped before the last probe went out answers the probe before, and is
// measured against that one. So does a block stamped in the probe's own microsecond: the probe
// is stamped before it is written, so nothing can have come back from it yet. Had the block been
// measured before the tick, a warm-up reset in that tick would have wiped it from the maximum,
// so then it only adds its row.
void Main::p2serial1_rxmsec(double t)
{
    const std::lock_guard lock(measureMutex);
    const bool beforeLatest = t <= microsec;
    const double ms = (t - (beforeLatest ? previousMicrosec : microsec)) / 1000;
    const QString row = QString::fromStdString(platform::Str(ms));
    const double rounded = std::floor(ms * 100) / 100;
    const bool counts = !(beforeLatest && latestZeroed);
    const bool larger = counts && m < rounded;
    if (larger)
        m = rounded;
    platform::UiQueue::post([this, row, larger] {
        lb1_->InsertRowTop(row);
        if (larger)
            showMaximum(row);
    });
}

// A latency's text ("2.848862", "1.234568e+09") can be wider than the caption's place in the
// layout: the caption grows to the right, where nothing else sits, so that it shows whole. A
// minimum width, so that placing the controls again keeps it.
void Main::showMaximum(const QString& text)
{
    Max_->setText(text);
    Max_->setMinimumWidth(Max_->sizeHint().width());
}

void Main::p2serial1_parseinput(rxframe& frame)
{
    comscheck = 0;
    p2sr::parsep2(frame);
}

void Main::krefresh_Action()
{
    portselect1_->refresh();
}

void Main::kclear_Action()
{
    const std::lock_guard lock(measureMutex);
    // Rows measured before the press are still on their way to the list: they go too.
    platform::UiQueue::drain();
    lb1_->DeleteAllRows();
    mdelay = 2;
    m = 0;
}

void Main::krun_action(vxkey* sender)
{
    sender->Toglit();
    p2serial1_->serialthread1()->setp2thread(sender->lit);
}

void Main::kclose_Action()
{
    p2serial1_->portclose();
    QCoreApplication::exit(0);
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
