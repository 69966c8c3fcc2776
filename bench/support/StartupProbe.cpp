/*
 * Measures how long a child program takes to show its first frame. measure() starts the command
 * offscreen, with the given settings folder and extra variables, and reads its standard error line
 * by line. It picks out an exec-stamp line and a first-frame line for the expected title, each
 * carrying a stamp in nanoseconds. It then kills the child and returns the exec-to-frame and
 * spawn-to-frame times in milliseconds.
 */
#include "bench/support/StartupProbe.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QProcessEnvironment>

#include <cstdio>

#include "bench/support/Clock.h"

namespace bench {

namespace {

// "<tag> <ns> ..." lines: the nanoseconds, when the line starts with tag.
std::optional<long long> stampOf(const QByteArray& line, const char* tag, const QString& title)
{
    if (!line.startsWith(tag))
        return std::nullopt;
    const QList<QByteArray> parts = line.trimmed().split(' ');
    if (parts.size() < 2)
        return std::nullopt;
    if (!title.isNull()) {
        // The title is the rest of the line after the tag, the stamp and their two separating
        // spaces; a null title skips this check, which is how exec-stamp lines are read.
        const QByteArray shownTitle = line.trimmed().mid(parts[0].size() + parts[1].size() + 2);
        if (QString::fromUtf8(shownTitle) != title)
            return std::nullopt;
    }
    return parts[1].toLongLong();
}

} // namespace

StartupProbe::StartupProbe(QString settingsFolder, int timeoutMs, QStringList extraEnvironment)
    : settingsFolder_(std::move(settingsFolder)),
      timeoutMs_(timeoutMs),
      extraEnvironment_(std::move(extraEnvironment))
{
}

std::optional<StartupProbe::Times> StartupProbe::measure(const QStringList& command,
                                                          const QString& title) const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), settingsFolder_);
    for (const QString& variable : extraEnvironment_) {
        const qsizetype equals = variable.indexOf(QLatin1Char('='));
        // The name is everything before the first '=' and the value everything after it, so
        // "A=b=c" sets A to "b=c".
        environment.insert(variable.left(equals), variable.mid(equals + 1));
    }
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::SeparateChannels);
    // The stamps come on standard error: waiting for output means waiting for that channel.
    child.setReadChannel(QProcess::StandardError);
    // Stamped just before the start, so spawn-to-frame includes every wrapper the command runs
    // through.
    const long long spawned = clock::toNanos(clock::now());
    child.start(command.front(), command.mid(1));
    std::optional<long long> exec;
    std::optional<long long> frame;
    QByteArray pending;
    const QDeadlineTimer deadline(timeoutMs_);
    // The loop ends when the first frame is found, the deadline passes or the child exits; finding
    // the exec stamp alone does not end it.
    while (!frame && !deadline.hasExpired() && child.state() != QProcess::NotRunning) {
        // The wait is never shorter than 1 ms, so a nearly spent deadline still waits a little
        // rather than passing 0.
        child.waitForReadyRead(static_cast<int>(std::max<qint64>(deadline.remainingTime(), 1)));
        pending += child.readAllStandardError();
        // Only complete lines are parsed; a partial line stays in pending until its newline
        // arrives.
        qsizetype end = 0;
        while ((end = pending.indexOf('\n')) >= 0) {
            const QByteArray line = pending.left(end);
            pending.remove(0, end + 1);
            if (!exec)
                exec = stampOf(line, "exec-stamp", QString());
            if (!frame)
                frame = stampOf(line, "first-frame", title);
        }
    }
    // The child is killed even after success, because only its first frame is wanted.
    child.kill();
    child.waitForFinished();
    if (!exec || !frame) {
        std::fprintf(stderr, "startup: no first frame from %s\n", qPrintable(command.join(' ')));
        return std::nullopt;
    }
    // With exec at 1000000000 ns, the frame at 1250000000 ns and the spawn at 980000000 ns, this
    // gives 250.0 ms and 270.0 ms.
    return Times{static_cast<double>(*frame - *exec) / 1e6,
                 static_cast<double>(*frame - spawned) / 1e6};
}

} // namespace bench
