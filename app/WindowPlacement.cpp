/*
 * Puts controls at rectangles given in the content widget's coordinates and places every one again
 * whenever a widget between any control and the content moves.
 */
#include "app/WindowPlacement.h"

#include <QEvent>

WindowPlacement::WindowPlacement(QWidget* content)
    : QObject(content)
    , content_(content)
{
}

void WindowPlacement::place(QWidget* control, const QRect& rect)
{
    // Kept so later moves apply it again; placing one control twice keeps both entries.
    placed_.push_back({control, rect});
    apply(placed_.back());
    for (QWidget* holder = control->parentWidget(); holder && holder != content_;
         holder = holder->parentWidget())
        holder->installEventFilter(this);
}

bool WindowPlacement::eventFilter(QObject* /*watched*/, QEvent* event)
{
    if (event->type() == QEvent::Move) {
        for (const Placed& placed : placed_)
            apply(placed);
    }
    // Returning false lets the move still reach its widget.
    return false;
}

void WindowPlacement::apply(const Placed& placed) const
{
    if (!placed.control)
        return;
    const QPoint origin = placed.control->parentWidget()->mapFrom(content_, placed.rect.topLeft());
    placed.control->setGeometry(QRect(origin, placed.rect.size()));
}
