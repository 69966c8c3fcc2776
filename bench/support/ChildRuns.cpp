/*
 * Starts child processes, by default this same benchmark with --child in front, waits for all of
 * them under one shared deadline, then reads back their standard output. dispatch picks the child
 * or parent entry by that flag. The order is start, then waitAll, then outputLines or
 * lastOutputLine. The destructor kills any child still running.
 */
#include "bench/support/ChildRuns.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>

#include <cstdio>

#include "bench/support/Options.h"

namespace bench {

ChildRuns::ChildRuns() = default;

ChildRuns::~ChildRuns()
{
    for (auto& child : children_) {
        if (child->state() != QProcess::NotRunning) {
            child->kill();
            child->waitForFinished();
        }
    }
}

int ChildRuns::dispatch(int argc, char** argv, Entry parent, Entry child)
{
    const Options options(argc, argv);
    return (options.flag("child") ? child : parent)(options, argc, argv);
}

void ChildRuns::start(const QStringList& arguments)
{
    // With --child first, dispatch in the new process takes the child entry.
    startProgram(QCoreApplication::applicationFilePath(),
                 QStringList{QStringLiteral("--child")} + arguments);
}

void ChildRuns::startProgram(const QString& program, const QStringList& arguments)
{
    auto child = std::make_unique<QProcess>();
    child->start(program, arguments);
    children_.push_back(std::move(child));
}

bool ChildRuns::waitAll(std::chrono::milliseconds timeout)
{
    // One deadline for all children together, not a fresh timeout for each.
    const QDeadlineTimer deadline(timeout);
    bool ok = true;
    for (auto& child : children_) {
        // Clamped to at least 1 ms, because -1 would make waitForFinished wait without end.
        child->waitForFinished(static_cast<int>(std::max<qint64>(deadline.remainingTime(), 1)));
        const bool good = child->state() == QProcess::NotRunning &&
                          child->exitStatus() == QProcess::NormalExit && child->exitCode() == 0;
        if (!good) {
            ok = false;
            std::fprintf(stderr, "child %s failed:\n%s\n",
                         qPrintable(child->arguments().join(QLatin1Char(' '))),
                         child->readAllStandardError().constData());
        }
    }
    return ok;
}

std::vector<std::string> ChildRuns::outputLines(std::size_t i) const
{
    std::vector<std::string> lines;
    // readAllStandardOutput drains the buffer, so a second call for the same child finds no lines.
    const QList<QByteArray> raw = children_.at(i)->readAllStandardOutput().split('\n');
    for (const QByteArray& line : raw) {
        if (!line.isEmpty())
            lines.push_back(line.toStdString());
    }
    return lines;
}

std::string ChildRuns::lastOutputLine(std::size_t i) const
{
    const std::vector<std::string> lines = outputLines(i);
    // An empty string when nothing was printed, which then fails the caller's parse.
    return lines.empty() ? std::string() : lines.back();
}

} // namespace bench
