// The settings store against real files in the test's temporary settings folder.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <unistd.h>

#include "platform/DefaultFolder.h"
#include "support/config.h"

namespace {

QString settingsPath()
{
    return QString::fromStdString(platform::GetFolderItem("tarvex.ini"));
}

// Each test starts with no settings file and a freshly loaded (empty) store.
class ConfigTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        removeFile();
        QFile::remove(settingsPath() + QStringLiteral(".keep"));
        config::initconfig(QStringLiteral("tarvex"));
    }

    static void removeFile()
    {
        const QString path = settingsPath();
        if (QFileInfo(path).isDir())
            QDir(path).removeRecursively();
        else
            QFile::remove(path);
    }

    static void writeFile(const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(settingsPath()).path());
        QFile file(settingsPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    static void load(const QByteArray& bytes)
    {
        writeFile(bytes);
        config::initconfig(QStringLiteral("tarvex"));
    }

    static QByteArray fileBytes()
    {
        QFile file(settingsPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The file's lines; every line, the last one too, must end with a bare LF.
    static QStringList fileLines()
    {
        const QByteArray bytes = fileBytes();
        EXPECT_TRUE(bytes.endsWith('\n'));
        EXPECT_FALSE(bytes.contains('\r'));
        QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
        lines.removeLast();
        return lines;
    }

    static QString entry(int i) { return config::parray[static_cast<std::size_t>(i)]; }
};

TEST_F(ConfigTest, MissingFileLeavesEverySettingEmptyAndCreatesNoFile)
{
    EXPECT_EQ(config::filename, QStringLiteral("tarvex.ini"));
    for (const QString& e : config::parray)
        EXPECT_TRUE(e.isEmpty());
    EXPECT_FALSE(config::moddate.isValid());
    EXPECT_TRUE(config::getstring(QStringLiteral("controlport")).isEmpty());
    EXPECT_FALSE(config::cfound);
    EXPECT_EQ(config::getfont(QStringLiteral("basefont")), QStringLiteral("Tahoma"));
    EXPECT_FALSE(QFileInfo::exists(settingsPath()));
    // Not even the folder is made until a value is stored.
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(settingsPath()).path()));
    config::putconfig(QStringLiteral("controlport"), QStringLiteral("ttyUSB0"));
    EXPECT_TRUE(QFileInfo::exists(settingsPath()));
}

// The same settings written with either line end, with or without a final line end, and with
// keys in another letter case, serve the system's keys.
TEST_F(ConfigTest, LoadsEitherLineEndAndFindsKeysIgnoringCase)
{
    const char* const lineEnds[] = {"\n", "\r\n"};
    for (const char* end : lineEnds) {
        for (const bool lastEnded : {true, false}) {
            SCOPED_TRACE(testing::Message() << "CR LF " << (end[1] != 0) << ", last line ended "
                                            << lastEnded);
            const QByteArray eol(end);
            QByteArray text = "SERPORT7" + eol + "ttyUSB0" + eol + "ControlPort" + eol +
                              "Port A" + eol + "basefont" + eol + "Courier New";
            if (lastEnded)
                text += eol;
            load(text);

            EXPECT_EQ(config::getstring(QStringLiteral("serport7")), QStringLiteral("ttyUSB0"));
            EXPECT_EQ(config::getstring(QStringLiteral("controlport")), QStringLiteral("Port A"));
            EXPECT_EQ(config::getfont(QStringLiteral("BaseFont")), QStringLiteral("Courier New"));
            EXPECT_EQ(config::findconfig(QStringLiteral("basefont")), 2);
            EXPECT_TRUE(config::cfound);
            EXPECT_TRUE(entry(6).isEmpty());
        }
    }
}

TEST_F(ConfigTest, KeyOnLastLineWithoutValueHasEmptyValue)
{
    load("a\n1\nbasefont\n");
    EXPECT_EQ(config::findconfig(QStringLiteral("basefont")), 1);
    EXPECT_TRUE(config::cfound);
    EXPECT_TRUE(config::getstring(QStringLiteral("basefont")).isEmpty());
    EXPECT_EQ(config::getfont(QStringLiteral("basefont")), QStringLiteral("Tahoma"));
}

TEST_F(ConfigTest, EmptyFileLoadsEmptyButTakesItsDates)
{
    load("");
    for (const QString& e : config::parray)
        EXPECT_TRUE(e.isEmpty());
    EXPECT_TRUE(config::moddate.isValid());
    EXPECT_EQ(config::moddate, QFileInfo(settingsPath()).lastModified());
}

// An empty key line ends the pairs in use: keys after it are not found, and a new key takes
// that pair, whose old value line is replaced only when it differs ignoring case.
TEST_F(ConfigTest, EmptyKeyLineEndsTheSearch)
{
    load("a\n1\n\nold\nb\n2\n");
    EXPECT_TRUE(config::getstring(QStringLiteral("b")).isEmpty());
    EXPECT_FALSE(config::cfound);
    EXPECT_EQ(config::findconfig(QStringLiteral("b")), 1);
    EXPECT_FALSE(config::cfound);
    EXPECT_EQ(config::findconfig(QString()), 1);
    EXPECT_FALSE(config::cfound);

    removeFile();
    config::putconfig(QStringLiteral("c"), QStringLiteral("OLD"));
    EXPECT_EQ(entry(2), QStringLiteral("c"));
    EXPECT_EQ(entry(3), QStringLiteral("old"));
    EXPECT_FALSE(QFileInfo::exists(settingsPath()));

    config::putconfig(QStringLiteral("c"), QStringLiteral("new"));
    const QStringList lines = fileLines();
    ASSERT_EQ(lines.size(), 256);
    EXPECT_EQ(lines.mid(0, 6), QStringList({"a", "1", "c", "new", "b", "2"}));
}

// A store that changes no value (ignoring case) never touches the file, but the key takes the
// letter case just passed and reaches the file with the next save.
TEST_F(ConfigTest, StoringAnEqualValueDoesNotWriteTheFile)
{
    load("controlport\nttyUSB0\n");
    const struct {
        const char* key;
        const char* value;
    } cases[] = {
        {"controlport", "ttyUSB0"}, {"ControlPort", "TTYUSB0"}, {"CONTROLPORT", "ttyusb0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        removeFile();
        config::putconfig(QString::fromLatin1(c.key), QString::fromLatin1(c.value));
        EXPECT_FALSE(QFileInfo::exists(settingsPath()));
        EXPECT_EQ(entry(0), QString::fromLatin1(c.key));
        EXPECT_EQ(entry(1), QStringLiteral("ttyUSB0"));
    }

    config::putconfig(QStringLiteral("serport7"), QStringLiteral("none"));
    EXPECT_EQ(fileLines().mid(0, 4), QStringList({"CONTROLPORT", "ttyUSB0", "serport7", "none"}));
}

TEST_F(ConfigTest, FirstStoreCreatesA256LineFileThatLoadsBack)
{
    const QString port = QString::fromUtf8("Port \xC3\xA9");
    config::putconfig(QStringLiteral("serport7"), port);
    QStringList lines = fileLines();
    ASSERT_EQ(lines.size(), 256);
    EXPECT_EQ(lines[0], QStringLiteral("serport7"));
    EXPECT_EQ(lines[1], port);
    lines.remove(0, 2);
    for (const QString& line : lines)
        EXPECT_TRUE(line.isEmpty());

    const auto saved = config::parray;
    config::initconfig(QStringLiteral("tarvex"));
    EXPECT_EQ(config::parray, saved);
}

TEST_F(ConfigTest, EmptyValueUnderNewKeyClaimsAPairWithoutWriting)
{
    config::putconfig(QStringLiteral("first"), QString());
    EXPECT_EQ(entry(0), QStringLiteral("first"));
    EXPECT_FALSE(QFileInfo::exists(settingsPath()));

    config::putconfig(QStringLiteral("second"), QStringLiteral("2"));
    EXPECT_EQ(fileLines().mid(0, 5), QStringList({"first", "", "second", "2", ""}));
}

TEST_F(ConfigTest, LongFileLoadsItsFirst256LinesAndSavesOnly256)
{
    QByteArray text;
    for (int i = 0; i < 300; ++i)
        text += "line" + QByteArray::number(i) + "\n";
    load(text);
    EXPECT_EQ(entry(0), QStringLiteral("line0"));
    EXPECT_EQ(entry(255), QStringLiteral("line255"));

    config::putconfig(QStringLiteral("line0"), QStringLiteral("changed"));
    const QStringList lines = fileLines();
    ASSERT_EQ(lines.size(), 256);
    EXPECT_EQ(lines[1], QStringLiteral("changed"));
    EXPECT_EQ(lines[255], QStringLiteral("line255"));
}

// With all 128 pairs taken by other keys a new key has no room: it is dropped, every pair stays
// as it was, and the known keys still work.
TEST_F(ConfigTest, FullTableDropsANewKey)
{
    QByteArray text;
    for (int i = 0; i < config::pairCount; ++i)
        text += "key" + QByteArray::number(i) + "\nvalue" + QByteArray::number(i) + "\n";
    load(text);
    const auto before = config::parray;

    EXPECT_EQ(config::findconfig(QStringLiteral("newkey")), -1);
    EXPECT_FALSE(config::cfound);
    removeFile();
    config::putconfig(QStringLiteral("newkey"), QStringLiteral("x"));
    EXPECT_EQ(config::parray, before);
    EXPECT_FALSE(QFileInfo::exists(settingsPath()));
    EXPECT_TRUE(config::getstring(QStringLiteral("newkey")).isEmpty());

    config::putconfig(QStringLiteral("KEY127"), QStringLiteral("changed"));
    EXPECT_EQ(config::findconfig(QStringLiteral("key127")), 127);
    const QStringList lines = fileLines();
    ASSERT_EQ(lines.size(), 256);
    EXPECT_EQ(lines.mid(254), QStringList({"KEY127", "changed"}));
}

// A save replaces the file in one step: the old file is never rewritten in place (a second
// name for it still holds the old text), and no temporary file is left behind.
TEST_F(ConfigTest, SaveReplacesTheFileWhole)
{
    load("controlport\nold\n");
    const QString keep = settingsPath() + QStringLiteral(".keep");
    ASSERT_EQ(::link(QFile::encodeName(settingsPath()).constData(),
                     QFile::encodeName(keep).constData()),
              0);

    config::putconfig(QStringLiteral("controlport"), QStringLiteral("new"));
    EXPECT_EQ(fileLines().mid(0, 2), QStringList({"controlport", "new"}));
    QFile old(keep);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("controlport\nold\n"));

    const QStringList files = QFileInfo(settingsPath()).dir().entryList(QDir::Files);
    EXPECT_EQ(files, QStringList({"tarvex.ini", "tarvex.ini.keep"}));
}

// A settings "file" that can be neither read nor replaced (here a folder in its place) loads as
// empty settings; a save then writes nothing, the table keeps the value, and the next save once
// the way is clear writes it.
TEST_F(ConfigTest, UnusableFileLoadsEmptyAndSaveKeepsTheValueForLater)
{
    ASSERT_TRUE(QDir().mkpath(settingsPath()));
    config::initconfig(QStringLiteral("tarvex"));
    EXPECT_TRUE(config::parray[0].isEmpty());

    config::putconfig(QStringLiteral("controlport"), QStringLiteral("Port A"));
    EXPECT_TRUE(QFileInfo(settingsPath()).isDir());
    EXPECT_EQ(config::getstring(QStringLiteral("controlport")), QStringLiteral("Port A"));
    EXPECT_EQ(QFileInfo(settingsPath()).dir().entryList(QDir::Files), QStringList());

    removeFile();
    config::putconfig(QStringLiteral("serport7"), QStringLiteral("none"));
    EXPECT_EQ(fileLines().mid(0, 4), QStringList({"controlport", "Port A", "serport7", "none"}));
}

} // namespace
