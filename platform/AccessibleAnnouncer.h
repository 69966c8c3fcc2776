#pragma once

#include <functional>

class QAccessibleEvent;

namespace platform {

// Where our widgets tell assistive tools what changed (the current row, the selection, a key's
// lit state). An event goes to Qt only while a tool listens (QAccessible::isActive()): Qt looks
// up the interface an event names even when nobody listens, and for a list row that makes an
// item interface which stays until the list is cleared, for no one.
//
// A listener, once installed, receives every event in Qt's place, whether a tool listens or
// not; tests install one to see what a tool would be told.
//
// UI thread only.
class AccessibleAnnouncer {
public:
    using Listener = std::function<void(QAccessibleEvent& event)>;

    static void announce(QAccessibleEvent& event);
    // An empty listener gives the events back to Qt.
    static void setListener(Listener listener);
};

} // namespace platform
