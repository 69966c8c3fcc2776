#pragma once

#include <QString>
#include <QWidget>

#include <atomic>
#include <string>
#include <string_view>

#include "p2link/rxframe.h"

class QCheckBox;
class QCloseEvent;
class QHideEvent;
class QResizeEvent;
class QShowEvent;
class QToolButton;

namespace platform {
class Listbox;
}

// The traffic view "P2 Communications View": P2 frames as rows of hex text, newest on top.
// Sent frames are listed without a prefix, received ones with "Rx-"; the callers list only
// while the window is visible, and the window lists whatever it is given unless Pause is on.
//
// One window for the whole run, made (and shown) on first use by p2view(). Closing it only
// hides it; it never ends the program.
//
// Threads: the window and its controls belong to the UI thread. Disp_array is also called on
// the reader thread while that thread polls: the row's text is built on the calling thread,
// Pause is read there from a mirror of the check box, and the finished row goes to the UI
// thread through platform::UiQueue, so rows keep the order in which they were finished.
// Visible() and made() may be called on any thread.
class P2View : public QWidget {
    Q_OBJECT
public:
    // The one view, made on the first call (UI thread).
    static P2View& p2view();
    // The view if it has been made, else nullptr; never makes it (any thread).
    static P2View* made();
    // Deletes the view, if made, once the event loop has ended.
    static void release();
    ~P2View() override;

    platform::Listbox* p2list() const { return p2list_; }
    QToolButton* BevelButton1() const { return BevelButton1_; }
    QToolButton* BevelButton2() const { return BevelButton2_; }
    QCheckBox* pf() const { return pf_; }

    // Whether the window is shown (any thread).
    bool Visible() const { return visible_.load(); }

    // One row of the string's bytes, one byte per character, without prefix.
    void Disp_string(const std::string& s);
    // One row of every byte of the block, without prefix.
    void Disp_mb(std::string_view block);
    // One row of the frame at the start of a, its n+3 bytes (n: low nibble of a[0]), behind
    // prefix.
    void Disp_array(const rxframe& a, const QString& prefix);
    // Deletes every row, also those finished on another thread and not yet shown.
    void Clearall();
    // Hides the window when it is visible, else shows it.
    void Showhide();

    // "Close": hides the view.
    void BevelButton1_Action();
    // "Clear".
    void BevelButton2_Action();

    void setVisible(bool visible) override;

protected:
    // The window's close box or the window system: the view is only hidden.
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    P2View();
    void Layout();
    void CreateControls();
    // Shows text as the new top row unless Pause is on (any thread).
    void addRow(QString text);
    // Places the controls for the window's size, keeping each one's locked edge distances.
    void placeControls();

    platform::Listbox* p2list_ = nullptr;
    QToolButton* BevelButton1_ = nullptr;
    QToolButton* BevelButton2_ = nullptr;
    QCheckBox* pf_ = nullptr;

    // Mirrors for other threads, kept on the UI thread.
    std::atomic<bool> visible_{false};
    std::atomic<bool> paused_{false};
};
