// Start-up: from the program's start to its main window's first frame, the real p2latency
// (under mask-serial, offscreen) against the nearest fair yardstick, started in turn in the same
// run: a bare Qt program that does only what p2latency must do before its window shows, that is
// list the system's serial ports (the port chooser fills its rows and finds the remembered port
// before the window opens) and show a line of text (which starts the font system). The yardstick
// runs under mask-serial too, so both list the same masked devices. Both are observed from
// outside: a launcher stamps the clock as it becomes the program (exec), and a preloaded probe
// stamps the first flush of each window to the screen. p2latency starts twice a turn: as on a
// first start (no settings), and with its port remembered, where mask-serial puts a loopback in
// place of ttyS0 and the program opens it. For scale, the bare window also starts with the line
// of text alone and empty. The verdict: p2latency's median on a first start within 1.5 times
// the yardstick's.
//
//   bench_startup [--runs 15] [--program PATH] [--mask-serial PATH]
//
// Without --mask-serial it takes $MASK_SERIAL, else ../shared/tools/mask-serial beside the
// repository, as scripts/bench.sh does.
#include <QCoreApplication>
#include <QDir>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/support/OffscreenEnvironment.h"
#include "bench/support/Options.h"
#include "bench/support/StartupProbe.h"
#include "bench/support/Summary.h"
#include "bench/support/Table.h"
#include "bench/support/ToolSession.h"
#include "common/PtyLoopback.h"

namespace {

constexpr double kGoalRatio = 1.5;
constexpr int kTimeoutMs = 20000;

// mask-serial as scripts/bench.sh finds it: where MASK_SERIAL says, else in the shared tools
// beside the repository this benchmark was built from.
std::string defaultMaskSerial()
{
    if (const char* named = std::getenv("MASK_SERIAL"); named != nullptr && *named != '\0')
        return named;
    return QDir::cleanPath(QStringLiteral(P2_SOURCE_DIR "/../shared/tools/mask-serial"))
        .toStdString();
}

QString beside(const QString& name)
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(name);
}

// A settings folder in which the port ttyS0 is remembered, as after a pick in an earlier run.
QString folderRemembering(const QString& parent)
{
    const QString folder = QDir(parent).filePath(QStringLiteral("remembered"));
    QDir().mkpath(folder);
    const QByteArray before = qgetenv("XDG_CONFIG_HOME");
    ::setenv("XDG_CONFIG_HOME", folder.toLocal8Bit().constData(), 1);
    bench::ToolSession::rememberPort(QStringLiteral("ttyS0"));
    ::setenv("XDG_CONFIG_HOME", before.constData(), 1);
    return folder;
}

struct Program {
    const char* what;
    QStringList command;
    QString title;
    const bench::StartupProbe* probe;
    std::vector<double> fromExec{};
    std::vector<double> fromSpawn{};
};

} // namespace

int main(int argc, char** argv)
{
    const bench::Options options(argc, argv);
    bench::OffscreenEnvironment environment;
    PtyLoopback echo("ttyS0");
    QCoreApplication application(argc, argv);
    const int runs = static_cast<int>(options.number("runs", 15));
    const QString program = QString::fromStdString(options.text(
        "program", beside(QStringLiteral("../app/p2latency")).toStdString()));
    const QString mask = QString::fromStdString(options.text("mask-serial", defaultMaskSerial()));
    const QStringList stamp{beside(QStringLiteral("bench_exec_stamp")), QStringLiteral("--preload"),
                            beside(QStringLiteral("libbench_first_frame.so"))};
    const QString folder = QString::fromStdString(environment.settingsFolder());
    const QString firstFolder = QDir(folder).filePath(QStringLiteral("first"));
    QDir().mkpath(firstFolder);
    const bench::StartupProbe firstStart(firstFolder, kTimeoutMs);
    const bench::StartupProbe remembered(
        folderRemembering(folder), kTimeoutMs,
        {QStringLiteral("MASK_SERIAL_AS=") + QString::fromStdString(echo.slavePath())});
    const QStringList bare = stamp + QStringList{beside(QStringLiteral("bench_bare_window"))};
    std::vector<Program> programs = {
        {"bare window: ports listed, one line of text",
         QStringList{mask} + bare + QStringList{QStringLiteral("--text"), QStringLiteral("--ports")},
         QString(), &firstStart},
        {"p2latency, first start", QStringList{mask} + stamp + QStringList{program},
         QStringLiteral("Latency"), &firstStart},
        {"p2latency, port remembered", QStringList{mask} + stamp + QStringList{program},
         QStringLiteral("Latency"), &remembered},
        {"bare window with one line of text", bare + QStringList{QStringLiteral("--text")},
         QString(), &firstStart},
        {"bare Qt window, empty", bare, QString(), &firstStart},
    };

    std::printf("startup: %d starts of each, in turn (milliseconds)\n", runs);
    std::vector<double> ratios;
    for (int r = 0; r < runs; ++r) {
        // Each turn starts with a different program, so none always finds the caches warmed.
        for (std::size_t i = 0; i < programs.size(); ++i) {
            Program& p = programs[(i + static_cast<std::size_t>(r)) % programs.size()];
            const auto times = p.probe->measure(p.command, p.title);
            if (!times)
                return 2;
            p.fromExec.push_back(times->execToFrameMs);
            p.fromSpawn.push_back(times->spawnToFrameMs);
        }
        ratios.push_back(programs[1].fromExec.back() / programs[0].fromExec.back());
    }
    bench::Table table({"from start to first frame", "n", "min", "median", "max",
                        "median from spawn"});
    for (const Program& p : programs) {
        const bench::Summary s = bench::Summary::of(p.fromExec);
        table.add({p.what, std::to_string(s.count), bench::Table::num(s.min),
                   bench::Table::num(s.median), bench::Table::num(s.max),
                   bench::Table::num(bench::Summary::of(p.fromSpawn).median)});
    }
    const bench::Summary turn = bench::Summary::of(ratios);
    table.add({"p2latency first start / yardstick, same turn", std::to_string(turn.count),
               bench::Table::num(turn.min, 2), bench::Table::num(turn.median, 2),
               bench::Table::num(turn.max, 2), ""});
    table.print();
    const double yardstickMedian = bench::Summary::of(programs[0].fromExec).median;
    const double realMedian = bench::Summary::of(programs[1].fromExec).median;
    const double rememberedMedian = bench::Summary::of(programs[2].fromExec).median;
    const double textMedian = bench::Summary::of(programs[3].fromExec).median;
    const double emptyMedian = bench::Summary::of(programs[4].fromExec).median;
    const bool ok = realMedian <= kGoalRatio * yardstickMedian;
    std::printf("startup: %s — p2latency %.1f ms, window that lists the ports and shows one line "
                "of text %.1f ms (medians): %.2f times (bound <= %.1f times = %.1f ms); port "
                "remembered %.1f ms; for scale, one line of text alone %.1f ms (%.2f times), "
                "empty window %.1f ms\n",
                ok ? "PASS" : "FAIL", realMedian, yardstickMedian, realMedian / yardstickMedian,
                kGoalRatio, kGoalRatio * yardstickMedian, rememberedMedian, textMedian,
                realMedian / textMedian, emptyMedian);
    return ok ? 0 : 1;
}
