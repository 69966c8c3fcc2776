// Number text, the default folder, the port list and the dialog seam.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include <climits>

#include "common/FakeDialogs.h"
#include "platform/DefaultFolder.h"
#include "platform/Dialogs.h"
#include "platform/Str.h"
#include "platform/SystemPorts.h"

// As the cases show, Str keeps at most seven significant digits and drops trailing zeros. It
// switches to exponent form once the integer part needs more than seven digits: 1234567 stays
// plain, while 12345678 rounds to 1.234568e+07.
TEST(Str, DoublesHaveAtMostSevenSignificantDigits)
{
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {1.234, "1.234"},        {0.001, "0.001"},       {1.15, "1.15"},
        {123456789.0, "1.234568e+08"}, {0.0, "0"},       {0.0005, "0.0005"},
        {1234567.0, "1234567"},  {12345678.0, "1.234568e+07"}, {-2.5, "-2.5"},
        {1.0 / 3.0, "0.3333333"}, {400.0, "400"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::Str(c.value), c.text) << c.value;
}

TEST(Str, IntegersArePlainDecimal)
{
    EXPECT_EQ(platform::Str(0), "0");
    EXPECT_EQ(platform::Str(-17), "-17");
    EXPECT_EQ(platform::Str(123456789), "123456789");
    // INT_MIN, which has no positive int counterpart, still prints in full with its sign.
    EXPECT_EQ(platform::Str(INT_MIN), "-2147483648");
}

TEST(DefaultFolder, IsTheApplicationsConfigFolderUnderTheUsersConfigHome)
{
    // The test needs XDG_CONFIG_HOME set, since the folder is checked against it.
    const QString home = qEnvironmentVariable("XDG_CONFIG_HOME");
    ASSERT_FALSE(home.isEmpty());
    const QString folder = QString::fromStdString(platform::DefaultFolder());
    EXPECT_TRUE(folder.startsWith(home)) << folder.toStdString();
    EXPECT_TRUE(folder.endsWith(QStringLiteral("p2latency"))) << folder.toStdString();
    // Looking the folder up makes nothing.
    EXPECT_FALSE(QFileInfo::exists(folder));
    // GetFolderItem joins a file name onto that same folder.
    EXPECT_EQ(platform::GetFolderItem("tarvex.ini"),
              QDir(folder).filePath(QStringLiteral("tarvex.ini")).toStdString());
}

TEST(SystemPorts, AnInstalledListIsTheOneOffered)
{
    // install replaces the list that SerialPortCount and SerialPort read. Any index outside 0 to
    // count-1, a negative one too, gives an empty optional.
    platform::SystemPorts::install({{"First", "/tmp/first"}, {"Second", "/tmp/second"}});
    EXPECT_EQ(platform::SystemPorts::SerialPortCount(), 2);
    const auto second = platform::SystemPorts::SerialPort(1);
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(second->Name, "Second");
    EXPECT_EQ(second->location, "/tmp/second");
    EXPECT_FALSE(platform::SystemPorts::SerialPort(2).has_value());
    EXPECT_FALSE(platform::SystemPorts::SerialPort(-1).has_value());

    // After an empty list is installed there is no port at all, so even index 0 is out of range.
    platform::SystemPorts::install({});
    EXPECT_EQ(platform::SystemPorts::SerialPortCount(), 0);
    EXPECT_FALSE(platform::SystemPorts::SerialPort(0).has_value());
}

TEST(Dialogs, AnInstalledSeamAnswersUntilItGoes)
{
    // The dialogs in effect before the fake are kept so the test can check they come back when the
    // fake goes.
    platform::Dialogs* real = &platform::Dialogs::current();
    {
        // Constructing FakeDialogs makes it current at once. It answers openFile with
        // openFileAnswer and records each openFile call's arguments and each message.
        FakeDialogs fake;
        fake.openFileAnswer = "/tmp/manual.pdf";
        EXPECT_EQ(&platform::Dialogs::current(), &fake);
        EXPECT_EQ(platform::Dialogs::current().openFile("Select a pdf file", "/tmp", "*.pdf"),
                  "/tmp/manual.pdf");
        platform::Dialogs::current().msgBox("Hello");
        ASSERT_EQ(fake.openFileCalls.size(), 1U);
        EXPECT_EQ(fake.openFileCalls[0].filter, "*.pdf");
        EXPECT_EQ(fake.messages, std::vector<std::string>{"Hello"});
    }
    // Destroying the fake puts the earlier dialogs back in effect.
    EXPECT_EQ(&platform::Dialogs::current(), real);
}
