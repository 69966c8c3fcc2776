#pragma once

#include <QMainWindow>

#include <cstdint>
#include <mutex>

#include "p2link/MainLink.h"
#include "p2link/p2serial.h"
#include "p2link/rxframe.h"

class MenuBar1;
class QAction;
class QGroupBox;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTimer;
class QToolButton;
class WindowPlacement;
class portselect;
class vxkey;

namespace platform {
class Listbox;
}

// The main window "Latency": a fixed-size window with the tab panel (page "Select S/W": the
// port group, the latency list, the maximum and the Send, Run and Clear keys; page "Help": the
// instructions), the Close button below it and the 400 ms timer. Its menu bar is the one
// MenuBar1, which it shows but does not own.
//
// One window for the whole run, made on first use by main(). It is built in a fixed order: its
// properties, Layout (menu bar and window settings), CreateControls (every control with its
// settings and event bindings), AddMenuHandlers, each control's Open step, and last its own
// Open step. While that runs, main() already gives the window under construction, so a
// control's Open step that reaches back to the window never makes a second one.
//
// It is also the P2 link's road to the serial port object p2serial1, from the UI thread and
// from the reader thread; that road only reads what construction has set.
//
// Each control's objectName is its name; positions are given in the coordinates of the content
// area below the menu bar, also for controls inside a group box or on a tab page.
class Main final : public QMainWindow, public MainLink {
    Q_OBJECT
public:
    // The one main window, made (and shown) on the first call.
    static Main& main();
    // Stops the reader thread, then deletes the window, if it was made, after the event loop
    // has ended. The only way the window goes: the reader thread reaches it and its port.
    static void release();

    // The measurement: written by the timer tick and Send on the UI thread and by the latency
    // step on whichever thread feeds the frame assembler, always under measureMutex.
    // Send stamp of the last probe (microseconds).
    double microsec = 0;
    // Send stamp of the probe before it: a block stamped no later than the last probe's stamp
    // answers this one.
    double previousMicrosec = 0;
    // The last probe's tick set the maximum back to zero (warm-up).
    bool latestZeroed = false;
    // Largest latency so far (milliseconds), rounded down to 0.01 ms.
    double m = 0;
    // Probing timer ticks left before the maximum counts.
    std::int32_t mdelay = 2;
    std::mutex measureMutex;
    // Cleared for every received frame; nothing reads it.
    std::int32_t comscheck = 0;

    // The controls, in creation order.
    QTabWidget* TabPanel1() const { return TabPanel1_; }
    QPushButton* kreadeprom() const { return kreadeprom_; }
    QGroupBox* selectbox1() const { return selectbox1_; }
    platform::Listbox* lb1() const { return lb1_; }
    // Any thread.
    p2serial* p2serial1() override { return p2serial1_.get(); }
    QGroupBox* GroupBox1() const { return GroupBox1_; }
    portselect* portselect1() const { return portselect1_; }
    QToolButton* krefresh() const { return krefresh_; }
    // The only member, index 1, of its control array; nullptr for any other index.
    QProgressBar* ProgressWheel1(int index) const;
    QLabel* Label2() const { return Label2_; }
    QTimer* Timer1() const { return Timer1_; }
    QToolButton* kclear() const { return kclear_; }
    QLabel* Label1() const { return Label1_; }
    QLabel* Max() const { return Max_; }
    vxkey* krun() const { return krun_; }
    QPushButton* kclose() const { return kclose_; }

    // The controls' event handlers.
    // Send: one probe.
    void kreadeprom_Action();
    // A received frame goes on to the classifier.
    void p2serial1_parseinput(rxframe& frame);
    // A block arrived at time t: the latency step.
    void p2serial1_rxmsec(double t);
    // Refresh: the port list again.
    void krefresh_Action();
    // Every 400 ms: a probe while the Run key is lit, with the warm-up of the maximum.
    void Timer1_Action();
    // Clear: the list goes and the warm-up starts again; Max keeps its text.
    void kclear_Action();
    // Run: the key flips and the reader thread polls while it is lit.
    void krun_action(vxkey* sender);
    // The Run key has opened: it takes its caption.
    void krun_open1(vxkey* sender);
    // Close: the port closes, the reader thread stops, the program quits.
    void kclose_Action();

    // Sends one probe, 00 01 01, stamped just before it is written.
    void Sendtest();

    // The menus and items of the window's menu bar, looked up by name.
    QMenu* HelpMenu() const;
    QAction* Helppdf() const;
    QMenu* EditMenu() const;
    QAction* EditSelectAll() const;
    QAction* UntitledMenu0() const;
    QAction* EditClear() const;
    QAction* EditPaste() const;
    QAction* EditCopy() const;
    QAction* EditCut() const;
    QAction* UntitledMenu1() const;
    QAction* EditUndo() const;
    QMenu* ViewMenu() const;
    QAction* ViewTestFunctions() const;
    QMenu* FileMenu() const;
    QAction* FileAbort() const;
    QAction* FileQuit() const;

    // File > Abort: nothing to do; handled.
    bool _FileAbort_Action();
    // View > Test Functions: nothing to do; not handled.
    bool _ViewTestFunctions_Action();

private:
    Main();
    ~Main() override;

    void Layout();
    void CreateControls();
    void AddMenuHandlers();
    void OpenControls();
    void Event_Open();

    void bindControlEvents();
    // Sendtest's body, with measureMutex held.
    void sendProbe();
    // Max shows text, widened to the right when the text needs it.
    void showMaximum(const QString& text);
    MenuBar1& bar() const;
    // The tab panel's pages.
    QWidget* selectPage() const;
    QWidget* helpPage() const;

    WindowPlacement* placement_ = nullptr;

    QTabWidget* TabPanel1_ = nullptr;
    QPushButton* kreadeprom_ = nullptr;
    QGroupBox* selectbox1_ = nullptr;
    platform::Listbox* lb1_ = nullptr;
    p2serial::Owner p2serial1_;
    QGroupBox* GroupBox1_ = nullptr;
    portselect* portselect1_ = nullptr;
    QToolButton* krefresh_ = nullptr;
    QProgressBar* ProgressWheel1_ = nullptr;
    QLabel* Label2_ = nullptr;
    QTimer* Timer1_ = nullptr;
    QToolButton* kclear_ = nullptr;
    QLabel* Label1_ = nullptr;
    QLabel* Max_ = nullptr;
    vxkey* krun_ = nullptr;
    QPushButton* kclose_ = nullptr;
};
