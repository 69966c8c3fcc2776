#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace bench {

// Starts a Qt program offscreen, from the command given (which ends in exec_stamp with the
// first-frame probe preloaded), and watches its error output for the moment it started and the
// moment its window titled `title` first reached the screen; then ends it.
class StartupProbe {
public:
    struct Times {
        double execToFrameMs = 0;  // from the program's start (its exec) to its first frame
        double spawnToFrameMs = 0; // from this process starting the command, wrappers and all
    };

    // The program runs with XDG_CONFIG_HOME set to settingsFolder and the extra variables
    // ("NAME=value") given.
    StartupProbe(QString settingsFolder, int timeoutMs, QStringList extraEnvironment = {});

    std::optional<Times> measure(const QStringList& command, const QString& title) const;

private:
    QString settingsFolder_;
    int timeoutMs_;
    QStringList extraEnvironment_;
};

} // namespace bench
