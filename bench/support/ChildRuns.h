#pragma once

#include <QStringList>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

class QProcess;

namespace bench {

class Options;

// Runs copies of this benchmark program side by side, each with its own arguments, and
// gathers what each printed. A benchmark's parent process uses it to run its conditions at
// the same time; every child is a process of its own, with its own main window.
class ChildRuns {
public:
    ChildRuns();
    ~ChildRuns();
    ChildRuns(const ChildRuns&) = delete;
    ChildRuns& operator=(const ChildRuns&) = delete;

    // What a benchmark's main() hands on to: the parent's part or a child's.
    using Entry = int (*)(const Options& options, int argc, char** argv);
    // The main() of a benchmark that runs copies of itself: a copy started here (its arguments
    // hold --child) runs `child`, the program as it was started runs `parent`.
    static int dispatch(int argc, char** argv, Entry parent, Entry child);

    // Starts this program again with --child and the given arguments.
    void start(const QStringList& arguments);
    // Starts another program beside the copies; it counts as a child like them.
    void startProgram(const QString& program, const QStringList& arguments);
    // Waits for every child; true when all ended with status 0 within the timeout. A child
    // that failed has its error output passed on.
    bool waitAll(std::chrono::milliseconds timeout);
    // The standard output of child i, line by line.
    std::vector<std::string> outputLines(std::size_t i) const;
    // The last line child i printed, where a child prints its figures; empty when none.
    std::string lastOutputLine(std::size_t i) const;
    std::size_t size() const { return children_.size(); }

private:
    std::vector<std::unique_ptr<QProcess>> children_;
};

} // namespace bench
