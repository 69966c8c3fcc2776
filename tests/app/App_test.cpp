// The start-up as a whole: settings loaded before the main window's controls open, the one menu
// bar shared by application and window, the Help command, quitting and the release at the end.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/App.h"
#include "app/Main.h"
#include "app/MenuBar1.h"
#include "app/vxkey.h"
#include "common/FakeDialogs.h"
#include "common/PtyLoopback.h"
#include "common/QtPrinters.h"
#include "p2link/P2View.h"
#include "p2link/p2serial.h"
#include "p2link/portselect.h"
#include "platform/DefaultFolder.h"
#include "support/config.h"

namespace {

QString settingsPath()
{
    return QString::fromStdString(platform::GetFolderItem("tarvex.ini"));
}

void writeSettings(const QByteArray& lines)
{
    QDir().mkpath(QFileInfo(settingsPath()).path());
    QFile file(settingsPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(lines);
}

TEST(Startup, FirstStartWithoutSettingsFileBuildsEverything)
{
    App::startup();

    ASSERT_NE(App::app(), nullptr);
    Main& window = Main::main();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.menuWidget(), &MenuBar1::menuBar1());
    EXPECT_EQ(config::filename, "tarvex.ini");
    for (const QString& entry : config::parray)
        EXPECT_TRUE(entry.isEmpty());
    EXPECT_EQ(window.krun()->Textfont, "Tahoma");
    EXPECT_EQ(window.krun()->caption, "Run");
    // Loading writes nothing.
    EXPECT_FALSE(QFile::exists(settingsPath()));
}

// The traffic view is made while the window opens, but the user sees only the main window.
TEST(Startup, MakesTheTrafficViewAndLeavesItHidden)
{
    ASSERT_EQ(P2View::made(), nullptr);

    App::startup();

    P2View* view = P2View::made();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->windowTitle(), "P2 Communications View");
    EXPECT_FALSE(view->isVisible());
    EXPECT_FALSE(view->Visible());
    QWidgetList shown;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible())
            shown << window;
    }
    EXPECT_EQ(shown, QWidgetList{&Main::main()});
    App::release();
}

TEST(Startup, LoadsTheSettingsBeforeTheControlsOpen)
{
    writeSettings("basefont\nDejaVu Serif\n");

    App::startup();

    EXPECT_EQ(config::getstring("basefont"), "DejaVu Serif");
    // The Run key took its caption font from the settings in its Open step.
    EXPECT_EQ(Main::main().krun()->Textfont, "DejaVu Serif");
}

TEST(Startup, OpensTheRememberedPortWhileTheWindowIsBuilt)
{
    PtyLoopback loopback("Loopback");
    loopback.install();
    writeSettings("serport-2147483648\nloopback\n");

    App::startup();

    Main& window = Main::main();
    EXPECT_EQ(window.portselect1()->currentText(), "Loopback");
    EXPECT_TRUE(window.p2serial1()->isOpen());
    EXPECT_EQ(window.p2serial1()->portname, "Loopback");
    App::release();
}

TEST(Startup, HelpCommandOpensTheManualDialogAndIsAlwaysHandled)
{
    FakeDialogs dialogs;
    App::startup();

    // Chosen on the window's menu bar, and cancelled.
    Main::main().Helppdf()->trigger();
    ASSERT_EQ(dialogs.openFileCalls.size(), 1u);
    EXPECT_EQ(dialogs.openFileCalls[0].title, "Select a pdf file");
    EXPECT_TRUE(dialogs.launched.empty());

    const QString manual = QString::fromStdString(platform::GetFolderItem("manual.pdf"));
    QDir().mkpath(QFileInfo(manual).path());
    QFile file(manual);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    dialogs.openFileAnswer = manual.toStdString();
    EXPECT_TRUE(App::app()->_Helppdf_Action());
    EXPECT_EQ(dialogs.launched, std::vector<std::string>{manual.toStdString()});

    dialogs.openFileAnswer.clear();
    EXPECT_TRUE(App::app()->_Helppdf_Action());
    EXPECT_EQ(dialogs.openFileCalls.size(), 3u);
    EXPECT_EQ(dialogs.launched.size(), 1u);
}

TEST(Startup, QuitShortcutEndsTheEventLoopWithoutClosingThePort)
{
    PtyLoopback loopback("Loopback");
    loopback.install();
    writeSettings("serport-2147483648\nLoopback\n");
    App::startup();
    Main& window = Main::main();
    ASSERT_TRUE(window.p2serial1()->isOpen());
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    QTimer::singleShot(0, &window, [&window] {
        QTest::keyClick(&window, Qt::Key_Q, Qt::ControlModifier);
    });
    // A deadline, so that a shortcut that does nothing fails instead of hanging.
    QTimer::singleShot(10000, [] { QCoreApplication::exit(1); });
    EXPECT_EQ(QApplication::exec(), 0);
    // Quitting runs none of the program's closing steps: the window and its port are as they
    // were until the release after the event loop.
    EXPECT_EQ(&Main::main(), &window);
    EXPECT_TRUE(window.p2serial1()->isOpen());
    App::release();
}

TEST(Startup, ReleaseTakesDownTheWindowTheMenuBarAndTheApplicationObject)
{
    App::startup();
    QPointer<Main> window = &Main::main();
    QPointer<MenuBar1> bar = &MenuBar1::menuBar1();
    QPointer<App> app = App::app();

    App::release();

    EXPECT_TRUE(window.isNull());
    EXPECT_TRUE(bar.isNull());
    EXPECT_TRUE(app.isNull());
    EXPECT_EQ(App::app(), nullptr);
}

} // namespace
