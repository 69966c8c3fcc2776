// The main of every test binary: one offscreen QApplication, a temporary settings folder
// (never the user's own) and an empty port list (never the machine's real ports).
#include <QApplication>
#include <QDir>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/SystemPorts.h"
#include "platform/UiQueue.h"

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    char folder[] = "/tmp/p2latency-test-XXXXXX";
    if (!mkdtemp(folder))
        return 2;
    qputenv("XDG_CONFIG_HOME", folder);

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("p2latency"));
    platform::UiQueue::init();
    platform::SystemPorts::install({});

    const int result = RUN_ALL_TESTS();
    QDir(QString::fromLocal8Bit(folder)).removeRecursively();
    return result;
}
