// The port chooser on installed pseudo-terminals: the rows it lists, the remembered row it
// finds and opens at start-up, the user's picks, and Refresh.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>
#include <QWheelEvent>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "common/FakeDialogs.h"
#include "common/LinkHost.h"
#include "common/PtyLoopback.h"
#include "p2link/portselect.h"
#include "p2link/serialthread.h"
#include "support/config.h"

namespace {

const QString kKey = QStringLiteral("serport-2147483648");
const char* const kOpenError = "Error opening Controller serial port";

// A stand-in main window with its serial port object and its chooser, made as the window makes
// them; the chooser's Open step is left to the test.
struct Station {
    LinkHost host;
    QSignalSpy names{&host.serial(), &p2serial::newname}; // one per portopen
    portselect chooser;

    int opens() const { return static_cast<int>(names.count()); }
    std::string portname() { return host.serial().portname.toStdString(); }
    // The device of the open port, or empty with none open.
    std::string opened()
    {
        return host.serial().isOpen() ? host.serial().SerialPort().location : std::string();
    }
    std::vector<std::string> rows() const
    {
        std::vector<std::string> texts;
        for (int row = 0; row < chooser.count(); ++row)
            texts.push_back(chooser.itemText(row).toStdString());
        return texts;
    }
};

void installPorts(const std::vector<platform::SerialPortInfo>& ports)
{
    platform::SystemPorts::install(ports);
}

class Chooser : public ::testing::Test {
protected:
    void SetUp() override
    {
        config::initconfig(QStringLiteral("tarvex"));
        PtyLoopback::install({&a, &b, &c});
    }

    FakeDialogs dialogs;
    PtyLoopback a{"PortA"};
    PtyLoopback b{"PortB"};
    PtyLoopback c{"PortC"};
};

} // namespace

TEST_F(Chooser, FirstStartListsThePortsSelectsNothingAndOpensNothing)
{
    Station station;
    EXPECT_EQ(station.chooser.portname, QStringLiteral("none"));
    station.chooser.Event_Open();
    EXPECT_EQ(station.rows(), (std::vector<std::string>{"none", "PortA", "PortB", "PortC"}));
    EXPECT_EQ(station.chooser.currentIndex(), -1);
    EXPECT_EQ(station.opens(), 0);
    EXPECT_FALSE(station.host.serial().isOpen());
    config::findconfig(kKey);
    EXPECT_FALSE(config::cfound) << "nothing stored";
}

TEST_F(Chooser, OpenSelectsTheFirstRowWithTheRememberedTextAndOpensItsPortOnce)
{
    const platform::SerialPortInfo dup1{"Dup", a.slavePath()};
    const platform::SerialPortInfo dup2{"dup", b.slavePath()};
    const platform::SerialPortInfo namedNone{"none", c.slavePath()};
    struct Case {
        const char* remembered;
        std::vector<platform::SerialPortInfo> ports;
        int row;
        std::string opened; // device path; empty: none open
        std::string portname;
    };
    const std::vector<Case> cases{
        {"portb", {a.port(), b.port(), c.port()}, 2, b.slavePath(), "PortB"},
        {"PORTA", {a.port(), b.port(), c.port()}, 1, a.slavePath(), "PortA"},
        {"PortC", {c.port(), a.port(), b.port()}, 1, c.slavePath(), "PortC"}, // moved
        {"DUP", {c.port(), dup1, dup2}, 2, a.slavePath(), "Dup"},             // first wins
        {"none", {a.port(), b.port(), c.port()}, 0, "", "None"},
        {"None", {namedNone, a.port()}, 0, "", "None"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.remembered);
        installPorts(k.ports);
        config::putconfig(kKey, QString::fromLatin1(k.remembered));
        const QString stored = config::getstring(kKey);
        Station station;
        station.chooser.Event_Open();
        EXPECT_EQ(station.chooser.currentIndex(), k.row);
        // The Open step's own selection is no pick: one open, nothing stored.
        EXPECT_EQ(station.opens(), 1);
        EXPECT_EQ(station.opened(), k.opened);
        EXPECT_EQ(station.portname(), k.portname);
        EXPECT_EQ(config::getstring(kKey), stored);
    }
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(Chooser, ARememberedPortThatIsGoneSelectsNothingAndStaysRemembered)
{
    config::putconfig(kKey, QStringLiteral("PortZ"));
    Station station;
    station.chooser.Event_Open();
    EXPECT_EQ(station.chooser.currentIndex(), -1);
    EXPECT_EQ(station.opens(), 0);
    EXPECT_FALSE(station.host.serial().isOpen());
    EXPECT_EQ(config::getstring(kKey), QStringLiteral("PortZ"));
}

TEST_F(Chooser, AUserPickStoresTheRowsTextThenOpensItsPort)
{
    Station station;
    station.chooser.Event_Open();
    station.chooser.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&station.chooser));

    // From no selection, Down picks "none": stored, and the port is closed.
    QTest::keyClick(&station.chooser, Qt::Key_Down);
    EXPECT_EQ(station.chooser.currentIndex(), 0);
    EXPECT_EQ(config::getstring(kKey), QStringLiteral("none"));
    EXPECT_EQ(station.opens(), 1);
    EXPECT_EQ(station.opened(), "");
    EXPECT_EQ(station.portname(), "None");

    QTest::keyClick(&station.chooser, Qt::Key_End);
    EXPECT_EQ(config::getstring(kKey), QStringLiteral("PortC"));
    EXPECT_EQ(station.opens(), 2);
    EXPECT_EQ(station.opened(), c.slavePath());

    station.chooser.setCurrentIndex(2);
    emit station.chooser.activated(2);
    EXPECT_EQ(config::getstring(kKey), QStringLiteral("PortB"));
    EXPECT_EQ(station.opens(), 3);
    EXPECT_EQ(station.opened(), b.slavePath());
    EXPECT_TRUE(dialogs.messages.empty());

    // A selection the program makes is no pick.
    station.chooser.setCurrentIndex(1);
    EXPECT_EQ(station.opens(), 3);
    EXPECT_EQ(config::getstring(kKey), QStringLiteral("PortB"));
}

TEST_F(Chooser, PickingTheSelectedRowAgainOrTurningTheWheelChangesNothing)
{
    struct Case {
        const char* remembered;
        int row;
        std::string opened;
    };
    // An open port is kept with its reader thread; "none" has no port to open.
    const std::vector<Case> cases{{"PortB", 2, b.slavePath()}, {"none", 0, ""}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.remembered);
        config::putconfig(kKey, QString::fromLatin1(k.remembered));
        Station station;
        station.chooser.Event_Open();
        ASSERT_EQ(station.opens(), 1);
        ASSERT_EQ(station.chooser.currentIndex(), k.row);
        station.chooser.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&station.chooser));
        const serialthread* reader = station.host.serial().serialthread1();

        // The popup opens on the selected row; choosing it again changes nothing.
        station.chooser.showPopup();
        emit station.chooser.activated(k.row);
        station.chooser.hidePopup();
        EXPECT_EQ(station.opens(), 1);
        EXPECT_EQ(station.opened(), k.opened);
        EXPECT_EQ(station.host.serial().serialthread1(), reader);

        QWheelEvent wheel(QPointF(5, 5), station.chooser.mapToGlobal(QPointF(5, 5)), QPoint(),
                          QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                          false);
        QCoreApplication::sendEvent(&station.chooser, &wheel);
        EXPECT_EQ(station.chooser.currentIndex(), k.row);
        EXPECT_EQ(station.opens(), 1);
        EXPECT_EQ(station.host.serial().serialthread1(), reader);
    }
    EXPECT_TRUE(dialogs.messages.empty());
}

// The port's device appears only after the first try (a symbolic link to a loopback made
// later), as a device does once the user has fixed it.
// A machine with one adaptor lists it in the first port row; with more, it may be any row.
TEST_F(Chooser, ARowWhosePortFailedOpensWhenPickedAgainOnceThePortCanOpen)
{
    for (const int row : {1, 2}) {
        SCOPED_TRACE(row);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const std::string device = folder.filePath(QStringLiteral("ttyLater")).toStdString();
        std::vector<platform::SerialPortInfo> ports{a.port()};
        ports.insert(ports.begin() + (row - 1), {"Later", device});
        installPorts(ports);
        config::putconfig(kKey, QString()); // nothing remembered: the start opens no port
        dialogs.messages.clear();
        Station station;
        station.chooser.Event_Open();
        station.chooser.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&station.chooser));
        ASSERT_EQ(station.chooser.itemText(row), QStringLiteral("Later"));
        auto pickAgain = [&] {
            station.chooser.showPopup();
            emit station.chooser.activated(row);
            station.chooser.hidePopup();
        };

        station.chooser.setCurrentIndex(row);
        emit station.chooser.activated(row);
        ASSERT_EQ(dialogs.messages, std::vector<std::string>{kOpenError});
        ASSERT_EQ(station.opened(), "");

        // Still missing: tried again, and it fails again.
        pickAgain();
        EXPECT_EQ(station.opens(), 2);
        EXPECT_EQ(dialogs.messages, (std::vector<std::string>{kOpenError, kOpenError}));
        dialogs.messages.clear();

        ASSERT_EQ(::symlink(b.slavePath().c_str(), device.c_str()), 0);
        pickAgain();
        EXPECT_EQ(station.chooser.currentIndex(), row);
        EXPECT_EQ(station.opens(), 3);
        EXPECT_EQ(station.opened(), device);
        EXPECT_EQ(station.portname(), "Later");
        EXPECT_EQ(config::getstring(kKey), QStringLiteral("Later"));
        EXPECT_TRUE(dialogs.messages.empty());

        // Open now: picking it once more keeps the port and its reader thread.
        const serialthread* reader = station.host.serial().serialthread1();
        pickAgain();
        EXPECT_EQ(station.opens(), 3);
        EXPECT_EQ(station.host.serial().serialthread1(), reader);
        EXPECT_TRUE(station.host.serial().isOpen());
        EXPECT_TRUE(dialogs.messages.empty());
    }
}

TEST_F(Chooser, APickWhosePortFailsStaysSelectedAndRemembered)
{
    installPorts({a.port(), {"Ghost", "/nonexistent/p2latency-pty"}});
    {
        Station station;
        station.chooser.Event_Open();
        station.chooser.setCurrentIndex(2);
        emit station.chooser.activated(2);
        EXPECT_EQ(dialogs.messages, std::vector<std::string>{kOpenError});
        EXPECT_EQ(station.chooser.currentIndex(), 2);
        EXPECT_EQ(config::getstring(kKey), QStringLiteral("Ghost"));
        EXPECT_EQ(station.portname(), "None");
    }

    // The next start tries it again.
    dialogs.messages.clear();
    Station next;
    next.chooser.Event_Open();
    EXPECT_EQ(next.chooser.currentIndex(), 2);
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{kOpenError});
}

TEST_F(Chooser, RefreshRelistsThePortsSelectsNoRowAndLeavesThePortOpen)
{
    config::putconfig(kKey, QStringLiteral("PortB"));
    Station station;
    station.chooser.Event_Open();
    ASSERT_EQ(station.opened(), b.slavePath());

    installPorts({c.port(), b.port()});
    station.chooser.refresh();
    EXPECT_EQ(station.rows(), (std::vector<std::string>{"none", "PortC", "PortB"}));
    EXPECT_EQ(station.chooser.currentIndex(), -1);
    EXPECT_EQ(station.opens(), 1);
    EXPECT_EQ(station.opened(), b.slavePath());
    EXPECT_EQ(config::getstring(kKey), QStringLiteral("PortB"));

    installPorts({});
    station.chooser.refresh();
    EXPECT_EQ(station.rows(), std::vector<std::string>{"none"});
    EXPECT_EQ(station.chooser.currentIndex(), -1);
    EXPECT_EQ(station.opened(), b.slavePath());
}
