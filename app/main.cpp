#include <QApplication>

#include "app/App.h"
#include "platform/StartupFonts.h"
#include "platform/StartupPorts.h"

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    // The font database and the port list are read on workers while the menus and the window
    // are made, so that the window shows sooner. Fonts first: the window measures text before
    // it lists the ports.
    platform::StartupFonts fonts;
    platform::StartupPorts ports;
    QApplication::setApplicationName(QStringLiteral("p2latency"));
    App::startup();
    ports.finish();
    fonts.finish();
    const int status = QApplication::exec();
    App::release();
    return status;
}
