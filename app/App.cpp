#include "app/App.h"

#include <QAction>
#include <QCoreApplication>

#include "app/Main.h"
#include "app/MenuBar1.h"
#include "p2link/P2View.h"
#include "platform/UiQueue.h"
#include "support/config.h"
#include "support/vxsr.h"

namespace {

App* registered = nullptr;

} // namespace

// The start-up, step by step. The process-wide module state (the settings table and the frame
// classifier's tables) is static data, in place before main() runs; nothing here starts a
// thread before the main window is built.
void App::startup()
{
    // Our part of the framework: the hand-off through which other threads reach the UI
    // thread, in place before any other thread exists.
    platform::UiQueue::init();
    InitFileTypes();
    App& app = NewAppInstance();
    ApplicationAddMenuHandlers(app);
    // The application opens before the main window is made: the settings must be loaded
    // before its controls open (the port chooser and the Run key read them).
    app.Event_Open();
    MakeDefaultView();
}

void App::release()
{
    Main::release();
    P2View::release();
    MenuBar1::release();
    delete registered;
    registered = nullptr;
}

App::~App()
{
    if (registered == this)
        registered = nullptr;
}

App* App::app()
{
    return registered;
}

void App::Event_Open()
{
    config::initconfig(QStringLiteral("tarvex"));
}

bool App::_Helppdf_Action()
{
    vxsr::openpdffile();
    return true;
}

// The program opens no documents, so it has no file types to register.
void App::InitFileTypes()
{
}

// The application object, with the one menu bar as its menu bar, registered as the
// application's. On a Mac the bar, still without a window, is the application's menu bar.
App& App::NewAppInstance()
{
    auto* app = new App();
    app->setObjectName(QStringLiteral("App"));
    app->setParent(QCoreApplication::instance());
    MenuBar1::menuBar1();
    registered = app;
    return *app;
}

void App::ApplicationAddMenuHandlers(App& app)
{
    QAction* helppdf = MenuBar1::menuBar1().item(QStringLiteral("Helppdf"));
    connect(helppdf, &QAction::triggered, &app, [&app] { app._Helppdf_Action(); });
}

void App::MakeDefaultView()
{
    Main::main();
}
