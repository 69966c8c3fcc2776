#include "app/MainControls.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStringList>

#include <array>

#include "app/vxkey.h"
#include "p2link/p2serial.h"
#include "platform/BevelButton.h"

namespace maincontrols {

namespace {

// The Help page's text, line by line; the blanks at the ends of lines belong to it.
constexpr std::array<const char*, 14> helpLines{{
    "The FTDI Driver has a default Latency of 16mSec",
    "",
    "This program can be used to check if the driver is correctly configured by measuring "
    "the maximum latency of your setup (approx 2mSec on a Mac)",
    "",
    "To use you will need to connect a 9 pin 'D'  Male with pin 2 connected to pin 8 ",
    "pin 3 connected to pin 7",
    "",
    "To change the latency",
    "",
    "Mac ",
    "Install the Low latency driver from the zorvane web page",
    "",
    "Windows",
    "You can change the latency in the Device manager, Instructions can be found in the "
    "Zorvane guide. ",
}};

} // namespace

QString helpText()
{
    QStringList lines;
    for (const char* line : helpLines)
        lines.append(QString::fromLatin1(line));
    return lines.join(QLatin1Char('\n'));
}

QPushButton* pushButton(WindowPlacement& placement, QWidget* parent, const char* name,
                        const QRect& rect, const QString& caption)
{
    auto* button = make<QPushButton>(placement, parent, name, rect);
    button->setText(caption);
    return button;
}

QToolButton* bevelButton(WindowPlacement& placement, QWidget* parent, const char* name,
                         const QRect& rect, const QString& caption)
{
    auto* button = make<platform::BevelButton>(placement, parent, name, rect);
    button->setText(caption);
    return button;
}

QGroupBox* groupBox(WindowPlacement& placement, QWidget* parent, const char* name,
                    const QRect& rect, const QString& caption)
{
    auto* box = make<QGroupBox>(placement, parent, name, rect);
    box->setTitle(caption);
    return box;
}

QLabel* label(WindowPlacement& placement, QWidget* parent, const char* name, const QRect& rect,
              const QString& text)
{
    auto* shown = make<QLabel>(placement, parent, name, rect);
    shown->setTextFormat(Qt::PlainText);
    shown->setText(text);
    return shown;
}

// The serial port object with its layout values: no handshaking, no port. The P2 line
// settings replace these line codes before any port opens.
p2serial::Owner serialPort(const char* name)
{
    p2serial::Owner port = p2serial::make();
    port->setObjectName(QString::fromLatin1(name));
    port->setBaud(13);
    port->setBits(3);
    port->setParity(0);
    port->setStop(0);
    port->setXON(false);
    port->setCTS(false);
    port->setDTR(false);
    port->portname = QStringLiteral("None");
    return port;
}

// The Run key's layout values. Its Open step then takes the font from the settings and the text
// size from its height, and the window gives it its caption.
vxkey* runKey(WindowPlacement& placement, QWidget* parent, const char* name, const QRect& rect)
{
    auto* key = make<vxkey>(placement, parent, name, rect);
    key->litcolor = QColor::fromRgb(0x80FF80);
    key->caption = QStringLiteral("Caption");
    key->Textfont = QStringLiteral("System");
    key->Bold = true;
    key->textsize = 0;
    key->rad = 6;
    key->border = true;
    return key;
}

} // namespace maincontrols
