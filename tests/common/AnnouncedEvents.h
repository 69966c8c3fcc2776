#pragma once

#include <QStringList>

class QAccessibleEvent;
class QObject;

// Takes the events that our widgets announce to assistive tools (platform::AccessibleAnnouncer)
// in Qt's place, for as long as it lives, and keeps those about one object as lines of text:
// "<event> <child> <name>", where <child> is the event's child index (-1: the object itself)
// and <name> is what a tool reads as the name of the interface the event points at (for a
// list's row, the row's text). A state change ends in " checked" when the checked state is
// among the changes.
class AnnouncedEvents {
public:
    explicit AnnouncedEvents(QObject* about);
    ~AnnouncedEvents();
    AnnouncedEvents(const AnnouncedEvents&) = delete;
    AnnouncedEvents& operator=(const AnnouncedEvents&) = delete;

    // The events kept since the last take, oldest first.
    QStringList take();

private:
    void keep(QAccessibleEvent& event);

    QObject* about_;
    QStringList lines_;
};
