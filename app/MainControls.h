#pragma once

#include "p2link/p2serial.h"

#include <QRect>
#include <QString>

#include "app/WindowPlacement.h"

class QGroupBox;
class QLabel;
class QObject;
class QPushButton;
class QToolButton;
class QWidget;
class vxkey;

// Builders for the main window's controls with their design-time settings: each makes one
// control, names it and places it at its rectangle in content-area coordinates.
namespace maincontrols {

// The Help page's text: 14 lines, joined by line breaks.
QString helpText();

template <typename Control>
Control* make(WindowPlacement& placement, QWidget* parent, const char* name, const QRect& rect)
{
    auto* control = new Control(parent);
    control->setObjectName(QString::fromLatin1(name));
    placement.place(control, rect);
    return control;
}

QPushButton* pushButton(WindowPlacement& placement, QWidget* parent, const char* name,
                        const QRect& rect, const QString& caption);
QToolButton* bevelButton(WindowPlacement& placement, QWidget* parent, const char* name,
                         const QRect& rect, const QString& caption);
QGroupBox* groupBox(WindowPlacement& placement, QWidget* parent, const char* name,
                    const QRect& rect, const QString& caption);
QLabel* label(WindowPlacement& placement, QWidget* parent, const char* name, const QRect& rect,
              const QString& text);
// The serial port object with its layout values: 57600 8N1, no handshaking, no port.
p2serial::Owner serialPort(const char* name);
// The Run key with its layout values.
vxkey* runKey(WindowPlacement& placement, QWidget* parent, const char* name, const QRect& rect);

} // namespace maincontrols
