#pragma once

#include <benchmark/benchmark.h>

#include <QString>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace tessarine::bench {

// The generated assets of this build, or $TESSARINE_ASSETS_DIR.
inline QString assetsDir()
{
    const QString env = qEnvironmentVariable("TESSARINE_ASSETS_DIR");
    return env.isEmpty() ? QStringLiteral(TESSARINE_BUILD_ASSETS_DIR) : env;
}

// Prints the usual console table, remembers each run's time (the median
// aggregate when there are repetitions), and at the end prints every
// product/floor pair with its ratio and limit.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    struct Check
    {
        std::string product;
        std::string floor;
        double limit;  // product may take at most limit x floor
    };

    explicit RatioReporter(std::vector<Check> checks) : m_checks(std::move(checks)) {}

    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            const std::string name = run.run_name.str();
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median")
                continue;
            if (run.run_type == Run::RT_Iteration && m_times.count(name) && run.repetitions > 1)
                continue;  // keep the median once it arrives
            m_times[name] = run.GetAdjustedRealTime();
            m_units[name] = benchmark::GetTimeUnitString(run.time_unit);
        }
    }

    // Returns false when a check failed.
    bool printSummary() const
    {
        bool allOk = true;
        std::printf("\nproduct vs floor (same run):\n");
        for (const Check &c : m_checks) {
            const auto p = m_times.find(c.product);
            const auto f = m_times.find(c.floor);
            if (p == m_times.end() || f == m_times.end()) {
                std::printf("  %s: not run\n", c.product.c_str());
                continue;
            }
            const double ratio = p->second / f->second;
            const bool ok = ratio <= c.limit;
            allOk = allOk && ok;
            std::printf("  %-44s %10.3f %s  floor %-36s %10.3f %s  ratio %.3f (limit %.2f) %s\n",
                        c.product.c_str(), p->second, m_units.at(c.product).c_str(), c.floor.c_str(), f->second,
                        m_units.at(c.floor).c_str(), ratio, c.limit, ok ? "OK" : "OVER");
        }
        return allOk;
    }

    double time(const std::string &name) const
    {
        const auto it = m_times.find(name);
        return it == m_times.end() ? -1 : it->second;
    }

private:
    std::vector<Check> m_checks;
    std::map<std::string, double> m_times;
    std::map<std::string, std::string> m_units;
};

// Runs the registered benchmarks with the reporter; exit code 1 when a
// check is over its limit.
inline int runWithChecks(int argc, char **argv, RatioReporter &reporter)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.printSummary() ? 0 : 1;
}

} // namespace tessarine::bench
