#include <QApplication>

#include "app/App.h"

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("p2latency"));
    App::startup();
    const int status = QApplication::exec();
    App::release();
    return status;
}
