#pragma once

#include <QString>

#include <chrono>
#include <vector>

class Main;

namespace bench {

// The whole program as a user runs it, inside the benchmark process: App::startup() builds the
// application and its main window on the ports installed beforehand, and the user's clicks go
// to the real controls as mouse events. Needs the QApplication and an OffscreenEnvironment; the
// port list must be installed before start(). The application takes the program's name, under
// which the program keeps its settings.
class ToolSession {
public:
    ToolSession() = default;
    ~ToolSession();
    ToolSession(const ToolSession&) = delete;
    ToolSession& operator=(const ToolSession&) = delete;

    // Remembers portName as the user's last pick, as a previous run would have, so that the
    // program opens it at start-up; an empty name starts without a remembered port.
    static void rememberPort(const QString& portName);

    // Runs the program's start-up: the main window is built, shown and its Open step done.
    // With a port name, that port is remembered first, so the program opens it.
    void start(const QString& rememberedPort = QString());
    // The user picks row `row` of the port chooser (0 is "none", 1 the first port).
    void pickPort(int row);
    void pressRun();
    void pressSend();
    bool lit() const;
    Main& window() const;

    // Runs the event loop for the span, or until `done` returns true (checked every 10 ms).
    template <typename Done>
    static bool runUntil(Done done, std::chrono::milliseconds span);
    static void runFor(std::chrono::milliseconds span);

    // The latency list as the user sees it, oldest row first, in microseconds.
    std::vector<double> latencyRowsMicros() const;
    int rowCount() const;

private:
    static void takeProgramName();
    static bool runUntilImpl(bool (*done)(void*), void* context, std::chrono::milliseconds span);

    bool started_ = false;
};

template <typename Done>
bool ToolSession::runUntil(Done done, std::chrono::milliseconds span)
{
    return runUntilImpl([](void* context) { return (*static_cast<Done*>(context))(); }, &done,
                        span);
}

} // namespace bench
