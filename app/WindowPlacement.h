#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <vector>

// Places controls by rectangles in the coordinates of a window's content area, whatever widget
// holds them (a group box, a tab page). A tab page gets its place inside its tab panel only
// when Qt lays the panel out, the first time it shows and again after a style or font change;
// so every widget between a control and the content area is watched, and when one of them
// moves, the controls are placed again.
class WindowPlacement : public QObject {
    Q_OBJECT
public:
    explicit WindowPlacement(QWidget* content);

    // Puts control at rect (content coordinates) now and whenever its holders move.
    void place(QWidget* control, const QRect& rect);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Placed {
        QPointer<QWidget> control;
        QRect rect;
    };

    void apply(const Placed& placed) const;

    QWidget* content_;
    std::vector<Placed> placed_;
};
