/*
 * Runs the real program inside the benchmark process. start() sets the application name, can write
 * a remembered port into the settings, and calls App::startup(); the destructor releases the
 * application only if start() ran. Input goes to the window's buttons as simulated mouse clicks.
 * runFor() and runUntil() pump a nested event loop, so timers and signals keep running while the
 * benchmark waits.
 */
#include "bench/support/ToolSession.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cstdint>
#include <limits>

#include "app/App.h"
#include "app/Main.h"
#include "app/vxkey.h"
#include "bench/support/Clock.h"
#include "p2link/portselect.h"
#include "platform/Listbox.h"
#include "platform/Str.h"
#include "platform/UiQueue.h"
#include "support/config.h"

namespace bench {

namespace {

constexpr std::chrono::milliseconds kCheckEvery{10};

} // namespace

ToolSession::~ToolSession()
{
    if (started_)
        App::release();
}

void ToolSession::takeProgramName()
{
    QCoreApplication::setApplicationName(QStringLiteral("p2latency"));
}

void ToolSession::rememberPort(const QString& portName)
{
    takeProgramName();
    // The port chooser stands outside any control array, so its settings key carries the
    // smallest index; the store writes the file into the benchmark's own settings folder.
    const QString key = QStringLiteral("serport") +
        QString::fromStdString(platform::Str(std::numeric_limits<std::int32_t>::min()));
    config::initconfig(QStringLiteral("tarvex"));
    config::putconfig(key, portName);
}

void ToolSession::start(const QString& rememberedPort)
{
    takeProgramName();
    if (!rememberedPort.isEmpty())
        rememberPort(rememberedPort);
    App::startup();
    started_ = true;
    QCoreApplication::processEvents();
}

Main& ToolSession::window() const
{
    return Main::main();
}

void ToolSession::pickPort(int row)
{
    portselect* chooser = window().portselect1();
    chooser->setCurrentIndex(row);
    // Setting the index does not emit activated, so it is emitted here to run the program's
    // handler as a user's pick would.
    emit chooser->activated(row);
}

void ToolSession::pressRun()
{
    QTest::mouseClick(window().krun(), Qt::LeftButton);
}

void ToolSession::pressSend()
{
    QTest::mouseClick(window().kreadeprom(), Qt::LeftButton);
}

bool ToolSession::lit() const
{
    return window().krun()->lit;
}

void ToolSession::runFor(std::chrono::milliseconds span)
{
    QEventLoop loop;
    // A precise timer keeps the slice close to its length; the loop quits when it fires.
    QTimer::singleShot(span, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

bool ToolSession::runUntilImpl(bool (*done)(void*), void* context,
                               std::chrono::milliseconds span)
{
    const clock::Instant deadline = clock::now() + span;
    while (!done(context)) {
        if (clock::now() >= deadline)
            return false;
        // The event loop runs 10 ms between checks, so a met condition is seen up to about 10 ms
        // late, and the deadline can be overrun by up to one slice.
        runFor(kCheckEvery);
    }
    return true;
}

std::vector<double> ToolSession::latencyRowsMicros() const
{
    platform::UiQueue::drain();
    const platform::Listbox* list = window().lb1();
    std::vector<double> rows;
    // Walking from the last index down gives oldest first, so the list holds its newest row at
    // index 0.
    for (int row = list->ListCount() - 1; row >= 0; --row)
        rows.push_back(list->List(row).toDouble() * 1000);
    return rows;
}

int ToolSession::rowCount() const
{
    platform::UiQueue::drain();
    return window().lb1()->ListCount();
}

} // namespace bench
