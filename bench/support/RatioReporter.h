// The console table, plus each run's time kept for the ratios a program prints after it.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

/// Keeps each run under "function/args" (e.g. "BM_Tweeny/1000"): the median when the run is
/// repeated, else the single run. Failed runs are not kept.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override;

    /// Real time per iteration in the run's unit (ns unless the benchmark sets one); 0 when the
    /// run is missing.
    double time(const std::string& name) const;
    /// The run's user counter; 0 when the run or the counter is missing.
    double counter(const std::string& name, const std::string& counter) const;

private:
    struct Kept {
        double time = 0;
        benchmark::UserCounters counters;
    };
    std::map<std::string, Kept> kept_;
};
