#include "p2link/portselect.h"

#include "p2link/MainLink.h"
#include "p2link/p2serial.h"
#include "platform/Str.h"
#include "platform/SystemPorts.h"
#include "support/config.h"

portselect::portselect(QWidget* parent) : QComboBox(parent)
{
    connect(this, &QComboBox::activated, this, [this] { Event_Change(); });
}

void portselect::refresh()
{
    // The count is read once; a port that goes away meanwhile is left out.
    const int count = platform::SystemPorts::SerialPortCount();
    clear();
    addItem(QStringLiteral("none"));
    for (int i = 0; i < count; ++i) {
        if (const auto port = platform::SystemPorts::SerialPort(i))
            addItem(QString::fromStdString(port->Name));
    }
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
        if (itemText(row).compare(remembered, Qt::CaseInsensitive) == 0) {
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
