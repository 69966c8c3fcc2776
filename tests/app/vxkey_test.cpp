// The lit key, checked on the pixels it paints (grab() paints it afresh, as any paint does).
// Whether an operation asks for a repaint shows in redrawCount(), not in the pixels.
#include <QAccessible>
#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>

#include "app/vxkey.h"
#include "common/AnnouncedEvents.h"
#include "common/QtPrinters.h"
#include "support/config.h"

namespace {

constexpr QRgb grey = 0xD0D0D0;
constexpr QRgb runGreen = 0x80FF80;
constexpr QRgb marker = 0x2040A0;
constexpr int runWidth = 82;
constexpr int runHeight = 34;

QRgb rgb(const QImage& image, int x, int y)
{
    return image.pixel(x, y) & 0xFFFFFF;
}

QImage picture(vxkey& key)
{
    return key.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The face colour, sampled left of the middle where no caption reaches.
QRgb face(const QImage& image)
{
    return rgb(image, 3, image.height() / 2);
}

// Pixels inside the face (frame and the face's outer ring left out) that are not the face colour.
int captionPixels(const QImage& image)
{
    const QRgb background = face(image);
    int count = 0;
    for (int y = 2; y < image.height() - 2; ++y)
        for (int x = 2; x < image.width() - 2; ++x)
            count += rgb(image, x, y) != background;
    return count;
}

bool frameIsBlack(const QImage& image)
{
    const int w = image.width();
    const int h = image.height();
    return rgb(image, w / 2, 0) == 0 && rgb(image, w / 2, h - 1) == 0 &&
           rgb(image, 0, h / 2) == 0 && rgb(image, w - 1, h / 2) == 0;
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

// A key set up as the main window's Run key: its layout values, its Open step and the window's
// open1 handler, which names it "Run".
std::unique_ptr<vxkey> makeRunKey()
{
    auto key = std::make_unique<vxkey>();
    key->resize(runWidth, runHeight);
    key->textsize = 0;
    key->litcolor = QColor::fromRgb(runGreen);
    key->caption = QStringLiteral("Caption");
    key->Textfont = QStringLiteral("System");
    key->Bold = true;
    key->rad = 6;
    key->border = true;
    key->Event_Open();
    key->setcaption(QStringLiteral("Run"));
    return key;
}

class VxkeyTest : public ::testing::Test {
protected:
    void SetUp() override { config::parray.fill(QString()); }
};

TEST_F(VxkeyTest, OpenTakesFontFromSettingsSizesTheCaptionAndRaisesOpen1)
{
    const struct {
        const char* basefont;
        const char* font;
    } cases[] = {{"", "Tahoma"}, {"DejaVu Serif", "DejaVu Serif"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.font);
        config::parray[0] = QStringLiteral("BaseFont");
        config::parray[1] = QString::fromLatin1(c.basefont);

        vxkey key;
        key.resize(runWidth, runHeight);
        key.caption = QStringLiteral("Go");
        int textsizeAtOpen1 = -1;
        QObject::connect(&key, &vxkey::open1, &key, [&] { textsizeAtOpen1 = key.textsize; });
        QSignalSpy opened(&key, &vxkey::open1);
        key.Event_Open();

        EXPECT_EQ(key.Textfont, QString::fromLatin1(c.font));
        EXPECT_EQ(opened.count(), 1);
        EXPECT_EQ(textsizeAtOpen1, 19);
        EXPECT_EQ(key.rad, 6);
        EXPECT_EQ(face(picture(key)), grey);
    }
}

TEST_F(VxkeyTest, RunKeyPaintsFaceCaptionAndFrame)
{
    auto key = makeRunKey();
    const QImage unlit = picture(*key);
    ASSERT_EQ(unlit.size(), QSize(runWidth, runHeight));
    EXPECT_EQ(face(unlit), grey);
    EXPECT_EQ(rgb(unlit, 1, runHeight / 2), grey);
    EXPECT_EQ(rgb(unlit, runWidth - 2, runHeight / 2), grey);
    EXPECT_TRUE(frameIsBlack(unlit));
    // The frame's corners are round: the very corner pixel is not drawn.
    EXPECT_NE(rgb(unlit, 0, 0), 0u);
    EXPECT_GT(captionPixels(unlit), 40);

    key->Toglit();
    const QImage litImage = picture(*key);
    EXPECT_EQ(face(litImage), runGreen);
    EXPECT_TRUE(frameIsBlack(litImage));
    EXPECT_GT(captionPixels(litImage), 40);

    key->Toglit();
    EXPECT_FALSE(key->lit);
    EXPECT_EQ(picture(*key), unlit);
}

// "Run" (no descenders) is centred across the key and stands on a baseline half the text size
// below the middle, raised by an eighth of the height: 17 + 9.5 - 4, so its ink ends near row 22.
TEST_F(VxkeyTest, CaptionIsCentredAndRaised)
{
    auto key = makeRunKey();
    const QImage image = picture(*key);
    int left = image.width(), right = -1, top = image.height(), bottom = -1;
    for (int y = 2; y < image.height() - 2; ++y) {
        for (int x = 2; x < image.width() - 2; ++x) {
            if (qGray(image.pixel(x, y)) < 100) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    ASSERT_GE(right, 0);
    EXPECT_NEAR((left + right) / 2.0, runWidth / 2.0, 2.0);
    EXPECT_GE(bottom, 20);
    EXPECT_LE(bottom, 22);
    EXPECT_LE(top, 10);
}

TEST_F(VxkeyTest, EmptyCaptionShowsOnlyFaceAndFrame)
{
    vxkey key;
    key.resize(60, 20);
    key.setlit(true);
    const QImage image = picture(key);
    EXPECT_EQ(face(image), 0x00FF40u);
    EXPECT_TRUE(frameIsBlack(image));
    EXPECT_EQ(captionPixels(image), 0);

    key.setcaption(QStringLiteral("Go"));
    EXPECT_GT(captionPixels(picture(key)), 0);
}

// Which operations repaint: those that compare first skip the repaint when nothing changes.
TEST_F(VxkeyTest, RepaintRules)
{
    const struct {
        const char* name;
        void (*op)(vxkey&);
        std::uint64_t redraws;
    } cases[] = {
        {"setcaption, other case", [](vxkey& k) { k.setcaption(QStringLiteral("rUN")); }, 0},
        {"setcaption new", [](vxkey& k) { k.setcaption(QStringLiteral("Stop")); }, 1},
        {"setlit same", [](vxkey& k) { k.setlit(false); }, 0},
        {"setlit new", [](vxkey& k) { k.setlit(true); }, 1},
        {"setkursor same", [](vxkey& k) { k.setkursor(0); }, 0},
        {"setkursor new", [](vxkey& k) { k.setkursor(3); }, 1},
        {"settag same", [](vxkey& k) { k.settag(0); }, 0},
        {"settag new", [](vxkey& k) { k.settag(5); }, 1},
        {"settag 18: caption and colour", [](vxkey& k) { k.settag(18); }, 2},
        {"Setlitcaption unlit", [](vxkey& k) { k.Setlitcaption(QStringLiteral("Stop")); }, 0},
        {"setcolor", [](vxkey& k) { k.setcolor(QStringLiteral("lime")); }, 1},
        {"setrad same", [](vxkey& k) { k.setrad(6); }, 1},
        {"settextsize same", [](vxkey& k) { k.settextsize(19); }, 1},
        {"setheight same", [](vxkey& k) { k.setheight(runHeight); }, 1},
        {"Toglit", [](vxkey& k) { k.Toglit(); }, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto key = makeRunKey();
        const std::uint64_t before = key->redrawCount();
        c.op(*key);
        EXPECT_EQ(key->redrawCount() - before, c.redraws);
    }
}

// A property stored directly, as a window's layout does, asks for no repaint but shows at the
// next paint; so does a new size. Painting itself asks for no further repaint.
TEST_F(VxkeyTest, DirectlySetPropertiesShowAtTheNextPaint)
{
    auto key = makeRunKey();
    const int runCaption = captionPixels(picture(*key));
    const std::uint64_t before = key->redrawCount();

    key->offcolor = QColor::fromRgb(marker);
    key->caption = QStringLiteral("Caption");
    key->resize(100, 40);
    const QImage image = picture(*key);
    ASSERT_EQ(image.size(), QSize(100, 40));
    EXPECT_EQ(face(image), marker);
    EXPECT_EQ(rgb(image, 98, 20), marker);
    EXPECT_TRUE(frameIsBlack(image));
    EXPECT_GT(captionPixels(image), runCaption);
    EXPECT_EQ(key->redrawCount(), before);
}

// On screen, an operation that repaints brings a paint of the new look.
TEST_F(VxkeyTest, ShownKeyIsPaintedAgainWhenAnOperationRepaints)
{
    auto key = makeRunKey();
    PaintCounter counter;
    key->installEventFilter(&counter);
    key->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(key.get()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return counter.paints > 0; }, 5000));
    QCoreApplication::processEvents();

    const int paints = counter.paints;
    key->Toglit();
    EXPECT_TRUE(QTest::qWaitFor([&] { return counter.paints > paints; }, 5000));
    EXPECT_EQ(face(picture(*key)), runGreen);
}

TEST_F(VxkeyTest, SetcaptionIgnoresLetterCase)
{
    auto key = makeRunKey();
    key->setcaption(QStringLiteral("run"));
    EXPECT_EQ(key->caption, QStringLiteral("Run"));
}

TEST_F(VxkeyTest, SetcolorByName)
{
    const struct {
        const char* name;
        QRgb litcolor;
        QRgb textcolor;
    } cases[] = {{"red", 0xFF0000, 0xFFFFFF},  {"Red", 0xFF0000, 0xFFFFFF},
                 {"LIME", 0x00FF00, 0x000000}, {"lime", 0x00FF00, 0x000000},
                 {"green", 0xC5FFC5, 0x000000}, {"", 0xC5FFC5, 0x000000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto key = makeRunKey();
        key->TextLitcolor = QColor::fromRgb(marker);
        key->setcolor(QString::fromLatin1(c.name));
        EXPECT_EQ(key->litcolor.rgb() & 0xFFFFFF, c.litcolor);
        EXPECT_EQ(key->TextLitcolor.rgb() & 0xFFFFFF, c.textcolor);
        EXPECT_EQ(key->offcolor.rgb() & 0xFFFFFF, grey);
        EXPECT_EQ(face(picture(*key)), grey);

        key->Toglit();
        const QImage image = picture(*key);
        EXPECT_EQ(face(image), c.litcolor);
        int captionInTextColour = 0;
        for (int y = 2; y < image.height() - 2; ++y)
            for (int x = 2; x < image.width() - 2; ++x)
                captionInTextColour += rgb(image, x, y) == c.textcolor;
        EXPECT_GT(captionInTextColour, 10);
    }
}

// Text size 4/7 of the height; below 12 the face's corners go square, and show so at the next
// paint; at 12 and below the frame is square.
TEST_F(VxkeyTest, SetheightSizesTextAndCorners)
{
    const struct {
        int height;
        int textsize;
        int rad;
        bool squareFrame;
    } cases[] = {{34, 19, 6, false}, {20, 11, 6, false}, {13, 7, 6, false},
                 {12, 6, 6, true},   {11, 6, 0, true},   {7, 4, 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        auto key = makeRunKey();
        key->setheight(c.height);
        EXPECT_EQ(key->height(), c.height);
        EXPECT_EQ(key->textsize, c.textsize);
        EXPECT_EQ(key->rad, c.rad);
        const QImage image = picture(*key);
        ASSERT_EQ(image.height(), c.height);
        EXPECT_EQ(rgb(image, 0, 0) == 0, c.squareFrame);
        EXPECT_TRUE(frameIsBlack(image));
        EXPECT_EQ(rgb(image, 1, 1) == grey, c.rad == 0);
    }
}

// setheight below 12 asks for one repaint and only then squares the corners; the next paint,
// with no further operation, shows them square.
TEST_F(VxkeyTest, SquareCornersShowAtTheNextPaint)
{
    auto key = makeRunKey();
    EXPECT_NE(rgb(picture(*key), 1, 1), grey);
    const std::uint64_t before = key->redrawCount();
    key->setheight(11);
    EXPECT_EQ(key->redrawCount() - before, 1u);
    EXPECT_EQ(rgb(picture(*key), 1, 1), grey);
}

TEST_F(VxkeyTest, FaceCornersFollowRadInsideAFrameOfSix)
{
    auto key = makeRunKey();
    EXPECT_EQ(rgb(picture(*key), 2, 2), grey);
    key->setrad(16);
    const QImage image = picture(*key);
    EXPECT_NE(rgb(image, 2, 2), grey);
    EXPECT_EQ(rgb(image, 0, 5), 0u);
    EXPECT_EQ(rgb(image, 5, 0), 0u);
}

TEST_F(VxkeyTest, LitCaption)
{
    auto key = makeRunKey();
    auto stop = makeRunKey();
    stop->setcaption(QStringLiteral("Stop"));

    key->Setlitcaption(QStringLiteral("Stop"));
    EXPECT_TRUE(key->flitcaption);
    EXPECT_EQ(key->litcaption, QStringLiteral("Stop"));

    // Unlit, the key shows its caption whatever flitcaption holds; lit, the lit caption.
    key->Toglit();
    stop->Toglit();
    EXPECT_EQ(picture(*key), picture(*stop));
    key->Toglit();
    EXPECT_EQ(picture(*key), picture(*makeRunKey()));

    // Same text in another case: no change, no repaint, even while lit.
    key->Toglit();
    const std::uint64_t before = key->redrawCount();
    key->Setlitcaption(QStringLiteral("STOP"));
    EXPECT_EQ(key->litcaption, QStringLiteral("Stop"));
    EXPECT_EQ(key->redrawCount(), before);

    // An empty lit caption clears flitcaption and, while lit, repaints with the caption.
    key->Setlitcaption(QString());
    EXPECT_FALSE(key->flitcaption);
    EXPECT_EQ(key->redrawCount() - before, 1u);
    auto run = makeRunKey();
    run->Toglit();
    EXPECT_EQ(picture(*key), picture(*run));
}

TEST_F(VxkeyTest, CaptionFromCommandNumber)
{
    auto key = makeRunKey();
    key->settag(18);
    EXPECT_EQ(key->Tag, 18);
    EXPECT_EQ(key->caption, QStringLiteral("On"));
    EXPECT_EQ(key->litcolor.rgb() & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(key->TextLitcolor.rgb() & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_FALSE(key->lit);

    // Other numbers keep the colours and the lit state.
    key->settag(136);
    EXPECT_EQ(key->caption, QStringLiteral("Loop"));
    EXPECT_EQ(key->litcolor.rgb() & 0xFFFFFF, 0xFF0000u);
    EXPECT_FALSE(key->lit);
    key->settag(1000);
    EXPECT_EQ(key->caption, QStringLiteral("???"));

    key->settag(19);
    EXPECT_EQ(key->caption, QStringLiteral("Off"));
    EXPECT_TRUE(key->lit);
    EXPECT_EQ(face(picture(*key)), 0xFF0000u);

    // The same number again does nothing, not even a caption refresh.
    key->setcaption(QStringLiteral("X"));
    key->settag(19);
    EXPECT_EQ(key->caption, QStringLiteral("X"));
    key->Tag = 18;
    key->tag2caption();
    EXPECT_EQ(key->caption, QStringLiteral("On"));
}

TEST_F(VxkeyTest, SettagnumShowsTheNumber)
{
    auto key = makeRunKey();
    key->Tag = 18;
    key->settagnum(18);
    EXPECT_EQ(key->Tag, 18);
    EXPECT_EQ(key->caption, QStringLiteral("18"));
    EXPECT_EQ(key->litcolor.rgb() & 0xFFFFFF, runGreen);
    key->settagnum(-7);
    EXPECT_EQ(key->Tag, -7);
    EXPECT_EQ(key->caption, QStringLiteral("-7"));
    EXPECT_FALSE(key->lit);
}

// Assistive tools see a checkable button named by the text on its face and checked while lit,
// and are told when either changes; the steps follow one another on one key.
TEST_F(VxkeyTest, AssistiveToolsSeeACheckableButtonNamedByTheTextOnItsFace)
{
    auto key = makeRunKey();
    AnnouncedEvents told(key.get());
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(key.get());
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::Button);
    const struct {
        const char* step;
        void (*op)(vxkey&);
        bool checked;
        const char* name;
        QStringList told;
    } steps[] = {
        {"as made", [](vxkey&) {}, false, "Run", {}},
        {"Toglit", [](vxkey& k) { k.Toglit(); }, true, "Run", {"StateChanged -1 Run checked"}},
        {"lit caption, lit", [](vxkey& k) { k.Setlitcaption(QStringLiteral("Stop")); }, true,
         "Stop", {"NameChanged -1 Stop"}},
        {"setlit off", [](vxkey& k) { k.setlit(false); }, false, "Run",
         {"StateChanged -1 Run checked", "NameChanged -1 Run"}},
        {"setlit off again", [](vxkey& k) { k.setlit(false); }, false, "Run", {}},
        {"new caption", [](vxkey& k) { k.setcaption(QStringLiteral("Go")); }, false, "Go",
         {"NameChanged -1 Go"}},
        {"setlit on", [](vxkey& k) { k.setlit(true); }, true, "Stop",
         {"StateChanged -1 Stop checked", "NameChanged -1 Stop"}},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        s.op(*key);
        EXPECT_EQ(iface->text(QAccessible::Name), QLatin1String(s.name));
        EXPECT_TRUE(iface->state().checkable);
        EXPECT_EQ(iface->state().checked, s.checked);
        EXPECT_EQ(told.take(), s.told);
    }
}

// Its press and toggle actions press it as a click does: action is raised, the key stays as
// it is.
TEST_F(VxkeyTest, PressActionsRaiseActionOnly)
{
    auto key = makeRunKey();
    QAccessibleActionInterface* actions =
        QAccessible::queryAccessibleInterface(key.get())->actionInterface();
    ASSERT_NE(actions, nullptr);
    QSignalSpy pressed(key.get(), &vxkey::action);
    int presses = 0;
    for (const QString& name : {QAccessibleActionInterface::pressAction(),
                                QAccessibleActionInterface::toggleAction()}) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_TRUE(actions->actionNames().contains(name));
        actions->doAction(name);
        EXPECT_EQ(pressed.count(), ++presses);
        EXPECT_FALSE(key->lit);
    }
}

// A press only raises action: the key changes nothing of its own.
TEST_F(VxkeyTest, PressRaisesActionOnly)
{
    auto key = makeRunKey();
    key->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(key.get()));
    const QImage before = picture(*key);
    const std::uint64_t redraws = key->redrawCount();
    QSignalSpy pressed(key.get(), &vxkey::action);

    QTest::mouseClick(key.get(), Qt::LeftButton, {}, QPoint(70, 30));
    EXPECT_EQ(pressed.count(), 1);
    EXPECT_FALSE(key->lit);
    EXPECT_EQ(picture(*key), before);

    EXPECT_TRUE(key->Event_MouseDown(0, 0));
    EXPECT_EQ(pressed.count(), 2);
    EXPECT_FALSE(key->lit);
    EXPECT_EQ(key->redrawCount(), redraws);
}

} // namespace
