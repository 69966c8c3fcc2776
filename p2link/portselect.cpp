#include "p2link/portselect.h"

#include <QKeyEvent>
#include <QWheelEvent>

#include "p2link/MainLink.h"
#include "p2link/p2serial.h"
#include "platform/SameText.h"
#include "platform/Str.h"
#include "platform/SystemPorts.h"
#include "support/config.h"

portselect::portselect(QWidget* parent) : QComboBox(parent)
{
    // activated comes for every pick, also of the row that was already selected; only a pick
    // that changes the selection is a change, or one that tries a failed port again.
    connect(this, &QComboBox::activated, this, [this](int row) {
        if (row != beforePick_ || retriesFailedOpen(row))
            Event_Change();
    });
}

// The row stays selected when its port fails to open, so picking it again is the user's way to
// try once more (say, after fixing the device's permissions). With the port open, a pick of
// the same row would only reopen it; "none" has no port to open.
bool portselect::retriesFailedOpen(int row) const
{
    return row > 0 && !MainLink::main().p2serial1()->isOpen();
}

void portselect::showPopup()
{
    beforePick_ = currentIndex();
    QComboBox::showPopup();
}

void portselect::keyPressEvent(QKeyEvent* event)
{
    beforePick_ = currentIndex();
    QComboBox::keyPressEvent(event);
}

// The wheel does not pick: scrolling over the window must not switch ports.
void portselect::wheelEvent(QWheelEvent* event)
{
    event->ignore();
}

void portselect::refresh()
{
    // The list is asked of the system once, so its rows are the ports of one moment (asking
    // for the count and then for each port walks the devices once for every port).
    const std::vector<platform::SerialPortInfo> ports = platform::SystemPorts::SerialPorts();
    clear();
    addItem(QStringLiteral("none"));
    for (const platform::SerialPortInfo& port : ports)
        addItem(QString::fromStdString(port.Name));
    setCurrentIndex(-1);
}

void portselect::Event_Open()
{
    refresh();
    const QString remembered = config::getstring(settingsKey());
    // Nothing remembered (the first start) selects and opens nothing.
    if (remembered.isEmpty())
        return;
    for (int row = 0; row < count(); ++row) {
        if (platform::SameText(itemText(row), remembered)) {
            setCurrentIndex(row);
            openSelected();
            return;
        }
    }
}

void portselect::Event_Change()
{
    if (currentIndex() < 0)
        return;
    // Stored first, so that a pick is remembered even when its port then fails to open.
    config::putconfig(settingsKey(), itemText(currentIndex()));
    openSelected();
}

QString portselect::settingsKey() const
{
    return QStringLiteral("serport") + QString::fromStdString(platform::Str(Index));
}

void portselect::openSelected() const
{
    MainLink::main().p2serial1()->portopen(currentIndex() - 1);
}
