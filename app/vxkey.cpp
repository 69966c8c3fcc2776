#include "app/vxkey.h"

#include <QAccessible>
#include <QFont>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include "app/vxkeyAccessible.h"
#include "platform/AccessibleAnnouncer.h"
#include "platform/SameText.h"
#include "support/config.h"
#include "support/vxsr.h"

namespace {

// Corner size of the frame, whatever the face's corners are.
constexpr double frameCorner = 6.0;
// Keys this high or lower get a square frame.
constexpr int squareFrameHeight = 12;
// Below this height a key gets square corners on its face too.
constexpr int roundedMinHeight = 12;

} // namespace

vxkey::vxkey(QWidget* parent)
    : QWidget(parent)
{
    vxkeyAccessible::installFactory();
}

void vxkey::Event_Open()
{
    Textfont = config::getfont(QStringLiteral("basefont"));
    setheight(height());
    emit open1();
}

bool vxkey::Event_MouseDown(int /*x*/, int /*y*/)
{
    press();
    return true;
}

void vxkey::press()
{
    emit action();
}

QString vxkey::shownText() const
{
    if (lit && flitcaption)
        return litcaption;
    return caption;
}

void vxkey::announceName()
{
    QAccessibleEvent event(this, QAccessible::NameChanged);
    platform::AccessibleAnnouncer::announce(event);
}

// The lit state is the button's checked state; with a lit caption the shown text changes too.
void vxkey::announceLit()
{
    QAccessible::State changed;
    changed.checked = true;
    QAccessibleStateChangeEvent event(this, changed);
    platform::AccessibleAnnouncer::announce(event);
    if (flitcaption)
        announceName();
}

void vxkey::redraw()
{
    ++redraws_;
    update();
}

// The whole key in a new picture of the widget's size at its pixel ratio; a null picture when
// none can be made.
QImage vxkey::keyPicture() const
{
    const int w = width();
    const int h = height();
    const int offset = -h / 8;
    const qreal ratio = devicePixelRatioF();

    QImage picture(QSize(w, h) * ratio, QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull())
        return picture;
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setPen(Qt::NoPen);
    painter.setBrush(lit ? litcolor : offcolor);
    // The corner size is the arc's width and height; Qt wants the arc's radius.
    painter.drawRoundedRect(QRectF(1, 1, w - 1, h - 1), rad / 2.0, rad / 2.0);
    const QString text = shownText();
    if (!text.isEmpty())
        drawCaption(painter, text, offset);
    drawFrame(painter);
    return picture;
}

// The caption is centred across the key; its baseline sits half the text size below the
// middle, raised by an eighth of the height.
void vxkey::drawCaption(QPainter& painter, const QString& text, int offset) const
{
    painter.setPen(lit ? TextLitcolor : TextOffColor);
    QFont font(Textfont);
    if (textsize > 0)
        font.setPixelSize(textsize);
    font.setBold(Bold);
    font.setUnderline(underline);
    font.setItalic(Italic);
    painter.setFont(font);

    const double size = QFontInfo(painter.font()).pixelSize();
    const double advance = QFontMetricsF(painter.font(), painter.device()).horizontalAdvance(text);
    const int y = static_cast<int>(height() / 2.0 + size / 2.0);
    const int x = static_cast<int>(width() / 2.0 - advance / 2.0);
    painter.drawText(x, y + offset, text);
}

void vxkey::drawFrame(QPainter& painter) const
{
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    const QRect outline(0, 0, width() - 1, height() - 1);
    if (height() > squareFrameHeight)
        painter.drawRoundedRect(outline, frameCorner / 2.0, frameCorner / 2.0);
    else
        painter.drawRect(outline);
}

// Renders afresh on every paint; asking for another paint from here would loop.
void vxkey::paintEvent(QPaintEvent* /*event*/)
{
    const QImage picture = keyPicture();
    if (picture.isNull())
        return;
    QPainter painter(this);
    painter.drawImage(0, 0, picture);
}

void vxkey::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (Event_MouseDown(at.x(), at.y()))
        event->accept();
}

void vxkey::setcaption(const QString& s)
{
    if (platform::SameText(s, caption))
        return;
    caption = s;
    redraw();
    if (!lit || !flitcaption)
        announceName();
}

void vxkey::setlit(bool b)
{
    if (b == lit)
        return;
    lit = b;
    redraw();
    announceLit();
}

void vxkey::setcolor(const QString& name)
{
    if (platform::SameText(name, QStringLiteral("red"))) {
        litcolor = QColor::fromRgb(0xFF0000);
        TextLitcolor = QColor::fromRgb(0xFFFFFF);
    } else if (platform::SameText(name, QStringLiteral("lime"))) {
        litcolor = QColor::fromRgb(0x00FF00);
        TextLitcolor = QColor::fromRgb(0x000000);
    } else {
        litcolor = QColor::fromRgb(0xC5FFC5);
        TextLitcolor = QColor::fromRgb(0x000000);
    }
    redraw();
}

void vxkey::setkursor(std::int32_t n)
{
    if (n == kursor)
        return;
    kursor = n;
    redraw();
}

// The text size follows the height actually taken; the corner rule follows the height asked
// for and, set after the repaint is asked for, shows at the next paint like any property.
void vxkey::setheight(std::int32_t h)
{
    resize(width(), h);
    settextsize((height() * 4) / 7);
    if (h < roundedMinHeight)
        rad = 0;
}

void vxkey::tag2caption()
{
    setcaption(vxsr::cmd2caption(Tag));
    if (Tag == 18)
        setcolor(QStringLiteral("Red"));
    else if (Tag == 19)
        setlit(true);
}

void vxkey::settag(std::int32_t n)
{
    if (n == Tag)
        return;
    Tag = n;
    tag2caption();
}

void vxkey::settagnum(std::int32_t n)
{
    Tag = n;
    setcaption(QString::number(n));
}

void vxkey::setrad(std::int32_t n)
{
    rad = n;
    redraw();
}

void vxkey::settextsize(std::int32_t n)
{
    textsize = n;
    redraw();
}

void vxkey::Setlitcaption(const QString& s)
{
    if (platform::SameText(s, litcaption))
        return;
    litcaption = s;
    flitcaption = !s.isEmpty();
    if (lit) {
        redraw();
        announceName();
    }
}

void vxkey::Toglit()
{
    lit = !lit;
    redraw();
    announceLit();
}
