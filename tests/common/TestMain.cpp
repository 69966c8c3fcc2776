// The main of every test binary: one offscreen QApplication, a temporary settings folder
// (never the user's own) and an empty port list (never the machine's real ports).
#include <QApplication>
#include <QDir>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/SystemPorts.h"
#include "platform/UiQueue.h"

// ThreadSanitizer's defaults for every test binary (unused in other builds).
//
// Debian's Qt is not built with ThreadSanitizer. Its raster engine hands large fills to a
// thread pool that it synchronises with futexes, which ThreadSanitizer cannot see, so the
// allocations and memset/memcpy calls that Qt makes from those pool threads and from the UI
// thread show up as races although they lie wholly inside Qt. ignore_noninstrumented_modules
// leaves out the interceptor calls (malloc, free, memcpy, ...) made from uninstrumented
// libraries; every access made by our own code stays checked.
extern "C" const char* __tsan_default_options();
extern "C" const char* __tsan_default_options()
{
    return "ignore_noninstrumented_modules=1 halt_on_error=1 second_deadlock_stack=1";
}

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
