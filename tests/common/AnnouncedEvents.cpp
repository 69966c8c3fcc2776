/*
 * Takes over the announcer's listener for the recorder's lifetime and turns each event about the
 * watched object into one text line, which a test collects in batches with take.
 */
#include "common/AnnouncedEvents.h"

#include <QAccessible>
#include <QMetaEnum>

#include <utility>

#include "platform/AccessibleAnnouncer.h"

AnnouncedEvents::AnnouncedEvents(QObject* about)
    : about_(about)
{
    platform::AccessibleAnnouncer::setListener([this](QAccessibleEvent& event) { keep(event); });
}

AnnouncedEvents::~AnnouncedEvents()
{
    // Clearing the listener keeps later announcements from calling into a recorder that is gone.
    platform::AccessibleAnnouncer::setListener({});
}

QStringList AnnouncedEvents::take()
{
    return std::exchange(lines_, {});
}

void AnnouncedEvents::keep(QAccessibleEvent& event)
{
    if (event.object() != about_)
        return;
    const char* type = QMetaEnum::fromType<QAccessible::Event>().valueToKey(event.type());
    const QAccessibleInterface* target = event.accessibleInterface();
    QString line = QStringLiteral("%1 %2 %3")
                       .arg(QString::fromLatin1(type))
                       .arg(event.child())
                       .arg(target ? target->text(QAccessible::Name) : QStringLiteral("<none>"));
    // The cast rests on the type check before it, since only state-change events carry the changed
    // states.
    if (event.type() == QAccessible::StateChanged &&
        static_cast<QAccessibleStateChangeEvent&>(event).changedStates().checked)
        line += QStringLiteral(" checked");
    lines_ << line;
}
