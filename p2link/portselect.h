#pragma once

#include <QComboBox>
#include <QString>

#include <cstdint>
#include <limits>

// The port chooser: a pop-up with the row "none" and then the platform's serial ports, in the
// platform's order, so that row k stands for platform port k-1. A pick by the user is
// remembered by its text in the settings ("serport" and the control index) and reopens the main
// window's serial port on that port; at start-up the remembered row is found again by its
// text, ignoring letter case, and opened.
//
// Only the user's picks that change the selection count as a change: the selections that the
// chooser makes itself (the Open step's, and none after refresh) and a pick of the row already
// selected neither store nor open. The one exception is a pick of the selected port's row while
// no port is open (its open failed): that is a change, so the user can try the port again.
//
// UI thread only.
class portselect : public QComboBox {
    Q_OBJECT
public:
    explicit portselect(QWidget* parent = nullptr);

    // Control-array index; the smallest value marks a control outside any control array.
    std::int32_t Index = std::numeric_limits<std::int32_t>::min();
    QString portname = QStringLiteral("none");

    // Once, when the window that holds the chooser opens its controls.
    void Event_Open();
    // A pick by the user: stores the row's text, then opens its port.
    void Event_Change();
    // Lists the ports again; selects no row, opens and stores nothing.
    void refresh();

    void showPopup() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    QString settingsKey() const;
    // Opens the port of the selected row through the main window's serial port ("none": none).
    void openSelected() const;
    // A pick of the selected row that opens its port again: a port row, with no port open.
    bool retriesFailedOpen(int row) const;

    // The selected row when the user's last pick began (popup opened or key pressed).
    int beforePick_ = -1;
};
