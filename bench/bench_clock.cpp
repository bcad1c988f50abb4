// The period of the real output clock at 25 ms: the intervals between the main window's
// ticks, reported as median and 99th percentile. Nothing is asserted; the figures show
// how evenly the precise timer delivers on this machine. No output sender runs here, so
// the ticks are the clock's own timer's (OutputTimer::timeout).
#include "BenchMain.h"
#include "engine/frmPlayBackManager.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// A few hundred ticks normally; a brief smoke run (a tiny --benchmark_min_time) measures
// only enough ticks to prove the clock runs, so that it stays within a couple of seconds.
int g_ticks = 300;

double percentile(std::vector<double> sorted, double p)
{
    if (sorted.empty())
        return 0.0;
    std::sort(sorted.begin(), sorted.end());
    const size_t i = std::min(sorted.size() - 1, size_t(p * double(sorted.size() - 1) + 0.5));
    return sorted[i];
}

void BM_OutputClockPeriod(benchmark::State &state)
{
    auto &manager = quill::frmPlayBackManager::instance();
    std::vector<double> intervalsMs;
    for (auto _ : state) {
        intervalsMs.clear();
        intervalsMs.reserve(size_t(g_ticks));
        QElapsedTimer clock;
        QEventLoop loop;
        qint64 last = -1;
        const auto connection
            = QObject::connect(&manager.HiResTimer1, &quill::OutputTimer::timeout, &loop, [&] {
                  const qint64 now = clock.nsecsElapsed();
                  if (last >= 0)
                      intervalsMs.push_back(double(now - last) / 1e6);
                  last = now;
                  if (int(intervalsMs.size()) >= g_ticks)
                      loop.quit();
              });
        manager.HiResTimer1.setInterval(25);
        clock.start();
        manager.HiResTimer1.start();
        loop.exec();
        manager.HiResTimer1.stop();
        QObject::disconnect(connection);
    }
    state.counters["median_ms"] = percentile(intervalsMs, 0.5);
    state.counters["p99_ms"] = percentile(intervalsMs, 0.99);
    state.counters["ticks"] = double(intervalsMs.size());
}
BENCHMARK(BM_OutputClockPeriod)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        constexpr const char *kMinTime = "--benchmark_min_time=";
        if (std::strncmp(argv[i], kMinTime, std::strlen(kMinTime)) == 0
            && std::strtod(argv[i] + std::strlen(kMinTime), nullptr) < 0.1)
            g_ticks = 20;
    }
    quill::bench::useOffscreenPlatform();
    QApplication app(argc, argv);
    return quill::bench::runBenchmarks(argc, argv);
}
