/*
 * Sends each event to the installed listener when one is set, and otherwise to Qt while a tool
 * listens.
 */
#include "platform/AccessibleAnnouncer.h"

#include <QAccessible>

#include <utility>

namespace platform {

namespace {

AccessibleAnnouncer::Listener& installedListener()
{
    static AccessibleAnnouncer::Listener listener;
    return listener;
}

} // namespace

void AccessibleAnnouncer::announce(QAccessibleEvent& event)
{
    // An empty std::function tests false, so setting an empty listener falls through to Qt.
    if (const Listener& listener = installedListener()) {
        listener(event);
        return;
    }
    if (QAccessible::isActive())
        QAccessible::updateAccessibility(&event);
}

void AccessibleAnnouncer::setListener(Listener listener)
{
    installedListener() = std::move(listener);
}

} // namespace platform
