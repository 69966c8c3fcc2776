#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <QWidget>

#include <cstdint>

class QMouseEvent;
class QPaintEvent;

// A push key that paints itself: a face with rounded corners whose colour shows whether the key
// is lit, a centred caption and a black frame. A press only raises action(); the window that
// holds the key decides what a press means.
//
// Every paint renders the whole key afresh from its current properties into a new picture of the
// widget's size and copies that onto the widget, so a property set directly (as a window's layout
// does) shows at the next paint, and a resize or a change of pixel ratio never shows a stale
// picture. The operations only decide whether to ask for a paint: redraw() asks Qt to repaint,
// and those that compare first (same caption, same lit state, ...) skip it when nothing changes.
//
// Assistive tools see it as a checkable button named by its caption, checked while lit, whose
// press action is a press (vxkeyAccessible).
//
// UI thread only.
class vxkey : public QWidget {
    Q_OBJECT
public:
    explicit vxkey(QWidget* parent = nullptr);

    QColor litcolor = QColor::fromRgb(0x00FF40);
    QColor offcolor = QColor::fromRgb(0xD0D0D0);
    bool lit = false;
    QString caption;
    QString Textfont = QStringLiteral("tahoma");
    QColor TextLitcolor = QColor(Qt::black);
    QColor TextOffColor = QColor(Qt::black);
    std::int32_t textsize = 12;
    bool Bold = true;
    bool underline = false;
    bool Italic = false;
    std::int32_t kursor = 0;
    std::int32_t Tag = 0;
    // Corner size of the face: the width and height of the corner arc.
    std::int32_t rad = 6;
    // Kept for the layout; the frame is drawn whatever it holds.
    bool border = true;
    QString litcaption;
    bool flitcaption = false;

    // Once, when the window that holds the key creates its controls: takes the caption font from
    // the settings ("basefont"), sizes the caption from the height and raises open1().
    void Event_Open();
    // A press: raises action() and reports the press handled. The key itself does not change.
    bool Event_MouseDown(int x, int y);
    // A press by other means than the mouse (an assistive tool): the same as a mouse press.
    void press();
    // The text on the face now: the lit caption while lit, when there is one; else the caption.
    QString shownText() const;

    // Asks Qt to paint the key afresh; the paint itself comes from the event loop.
    void redraw();
    void setcaption(const QString& s);
    void setlit(bool b);
    void setcolor(const QString& name);
    void setkursor(std::int32_t n);
    void setheight(std::int32_t h);
    void tag2caption();
    void settag(std::int32_t n);
    void settagnum(std::int32_t n);
    void setrad(std::int32_t n);
    void settextsize(std::int32_t n);
    void Setlitcaption(const QString& s);
    void Toglit();

    // How often redraw() has asked for a paint since the key was made.
    std::uint64_t redrawCount() const { return redraws_; }

signals:
    void action();
    void open1();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    // Tell assistive tools, while one listens (AccessibleAnnouncer), that the shown text or the
    // lit state changed.
    void announceName();
    void announceLit();
    QImage keyPicture() const;
    void drawCaption(QPainter& painter, const QString& text, int offset) const;
    void drawFrame(QPainter& painter) const;

    std::uint64_t redraws_ = 0;
};
