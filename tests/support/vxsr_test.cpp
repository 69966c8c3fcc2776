// The helper module: hex digits, key captions and the manual dialog (answered by a fake).
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "common/FakeDialogs.h"
#include "platform/DefaultFolder.h"
#include "support/vxsr.h"

namespace {

// Each fixed case is checked first, then every byte from 0 to 255 must give two characters that
// parse back to the same value in base 16 and contain no lower-case letter, so 255 must give "FF",
// not "ff".
TEST(Byte2hex, GivesTwoUpperCaseDigits)
{
    const struct {
        int byte;
        const char* hex;
    } cases[] = {{0, "00"}, {1, "01"}, {9, "09"}, {15, "0F"}, {16, "10"},
                 {99, "63"}, {0xA0, "A0"}, {0xB0, "B0"}, {255, "FF"}};
    for (const auto& c : cases)
        EXPECT_EQ(vxsr::byte2hex(static_cast<std::uint8_t>(c.byte)), QLatin1String(c.hex))
            << c.byte;

    for (int b = 0; b < 256; ++b) {
        const QString hex = vxsr::byte2hex(static_cast<std::uint8_t>(b));
        // ASSERT_EQ ends the test at the first string of the wrong length, before it is parsed.
        ASSERT_EQ(hex.size(), 2) << b;
        EXPECT_EQ(hex.toInt(nullptr, 16), b);
        EXPECT_EQ(hex, hex.toUpper());
    }
}

// The numbers are not in order; 128 and 129 give "-" and "+", and the table mixes small numbers
// with numbers from 128 up.
TEST(Cmd2caption, KnowsEveryTransportCommand)
{
    const struct {
        int number;
        const char* caption;
    } cases[] = {
        {1, "[]"},     {2, "||"},      {3, ">"},     {4, "<"},     {5, ">>"},    {6, "<<"},
        {129, "+"},    {128, "-"},     {11, "Goto"}, {18, "On"},   {19, "Off"},  {20, "Rhs"},
        {21, "Auto"},  {22, "Man"},    {23, "Rvw"},  {136, "Loop"}, {133, "M. In"},
        {134, "M.Out"}, {130, "||<"},  {132, ">|"},  {131, "|<"},  {135, ">||"}, {138, "<10"},
        {137, "10>"},  {142, "^"},     {143, "v"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vxsr::cmd2caption(c.number), QLatin1String(c.caption)) << c.number;
}

TEST(Cmd2caption, OtherNumbersHaveNoCaption)
{
    for (const int n : {0, 7, 10, 12, 17, 24, 127, 139, 141, 144, 256, 257, 18 + 256, -1, -18,
                        -129, INT_MIN, INT_MAX})
        EXPECT_EQ(vxsr::cmd2caption(n), QStringLiteral("???")) << n;
}

// Each test gets a fresh FakeDialogs; openFileAnswer sets what the fake's file dialog returns,
// while openFileCalls, messages and launched record what openpdffile did.
class OpenPdfFile : public ::testing::Test {
protected:
    // The shared checks are one request only, the default folder, a folder that already existed
    // when the dialog was asked for, a filter containing "*.pdf", and no message shown.
    void expectAskedOnce()
    {
        ASSERT_EQ(dialogs.openFileCalls.size(), 1u);
        const FakeDialogs::OpenFileCall& call = dialogs.openFileCalls.front();
        EXPECT_EQ(call.title, "Select a pdf file");
        EXPECT_EQ(call.folder, platform::DefaultFolder());
        EXPECT_TRUE(call.folderExisted);
        EXPECT_NE(call.filter.find("*.pdf"), std::string::npos) << call.filter;
        EXPECT_TRUE(dialogs.messages.empty());
    }

    FakeDialogs dialogs;
};

// Nothing saved yet: the default folder does not exist until the dialog is asked for.
TEST_F(OpenPdfFile, OpensInTheDefaultFolderAlsoBeforeAnythingWasSaved)
{
    const QString folder = QString::fromStdString(platform::DefaultFolder());
    QDir(folder).removeRecursively();
    ASSERT_FALSE(QFileInfo::exists(folder));

    vxsr::openpdffile();
    expectAskedOnce();
    EXPECT_TRUE(dialogs.launched.empty());
}

// A configuration folder that does not exist yet either (a new account): the default folder is
// made with every missing folder above it.
TEST_F(OpenPdfFile, OpensInTheDefaultFolderAlsoWhenTheFoldersAboveItAreMissing)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    // The old value is kept so it can be put back, since other tests would otherwise see the
    // temporary path.
    const QByteArray configHome = qgetenv("XDG_CONFIG_HOME");
    const QString missing = root.filePath(QStringLiteral("new-home/.config"));
    qputenv("XDG_CONFIG_HOME", missing.toLocal8Bit());
    // The folder is read after the variable changes, so it lies under the missing folder, as the
    // check on that prefix confirms.
    const QString folder = QString::fromStdString(platform::DefaultFolder());

    vxsr::openpdffile();
    // The variable is restored before the ASSERT below, so a failing check cannot leave it
    // changed.
    qputenv("XDG_CONFIG_HOME", configHome);

    EXPECT_TRUE(folder.startsWith(missing + QLatin1Char('/'))) << folder.toStdString();
    ASSERT_EQ(dialogs.openFileCalls.size(), 1u);
    EXPECT_EQ(dialogs.openFileCalls.front().folder, folder.toStdString());
    EXPECT_TRUE(dialogs.openFileCalls.front().folderExisted);
}

// openFileAnswer keeps the fake's default, which stands for a cancelled dialog here.
TEST_F(OpenPdfFile, CancelDoesNothing)
{
    vxsr::openpdffile();
    expectAskedOnce();
    EXPECT_TRUE(dialogs.launched.empty());
}

TEST_F(OpenPdfFile, LaunchesThePickedFile)
{
    const QString path = QDir(QString::fromStdString(platform::DefaultFolder()))
                             .filePath(QStringLiteral("manual.pdf"));
    // mkpath is needed because the default folder may not exist yet when this test runs.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    dialogs.openFileAnswer = path.toStdString();

    vxsr::openpdffile();
    expectAskedOnce();
    EXPECT_EQ(dialogs.launched, std::vector<std::string>{path.toStdString()});
    // The file is removed so the default folder does not keep it for later tests.
    QFile::remove(path);
}

// This file is never created, so the picked path is missing and nothing may be launched.
TEST_F(OpenPdfFile, PickThatNoLongerExistsDoesNothing)
{
    dialogs.openFileAnswer = QDir(QString::fromStdString(platform::DefaultFolder()))
                                 .filePath(QStringLiteral("gone.pdf"))
                                 .toStdString();
    vxsr::openpdffile();
    expectAskedOnce();
    EXPECT_TRUE(dialogs.launched.empty());
}

} // namespace
