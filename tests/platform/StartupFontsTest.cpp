// The start-up font reading: the UI thread measures and draws text while the worker reads the
// font database, and both see the same fonts.
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QStringList>

#include "platform/StartupFonts.h"

TEST(StartupFonts, TextIsMeasuredAndDrawnWhileTheDatabaseIsRead)
{
    platform::StartupFonts fonts;
    const QFont font(QStringLiteral("Sans"), 12);
    const int width = QFontMetrics(font).horizontalAdvance(QStringLiteral("Maximum"));
    QImage image(200, 40, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setFont(font);
        painter.drawText(5, 30, QStringLiteral("Maximum"));
    }
    fonts.finish();
    fonts.finish();

    EXPECT_GT(width, 0);
    EXPECT_FALSE(QFontDatabase::families().isEmpty());
    EXPECT_EQ(QFontMetrics(font).horizontalAdvance(QStringLiteral("Maximum")), width);
    bool inked = false;
    for (int y = 0; y < image.height() && !inked; ++y)
        for (int x = 0; x < image.width() && !inked; ++x)
            inked = image.pixel(x, y) != QColor(Qt::white).rgb();
    EXPECT_TRUE(inked);
}
