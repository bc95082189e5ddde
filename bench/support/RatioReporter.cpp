/*
 * Filters finished benchmark runs into a map while the console table is printed, so that a program
 * can look up times and counters by name once the benchmarks have run.
 */
#include "support/RatioReporter.h"

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
    for (const Run& r : runs) {
        // Aggregates of one benchmark share a key, so letting mean or stddev through would
        // overwrite the median.
        const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
        const bool single = r.run_type == Run::RT_Iteration && r.repetitions <= 1;
        if (r.error_occurred || !(median || single)) continue;
        kept_[r.run_name.function_name + "/" + r.run_name.args] = {r.GetAdjustedRealTime(),
                                                                   r.counters};
    }
    ConsoleReporter::ReportRuns(runs);
}

double RatioReporter::time(const std::string& name) const {
    auto it = kept_.find(name);
    return it == kept_.end() ? 0.0 : it->second.time;
}

// A missing run and a missing counter both read as 0.0.
double RatioReporter::counter(const std::string& name, const std::string& counter) const {
    auto it = kept_.find(name);
    if (it == kept_.end()) return 0.0;
    auto c = it->second.counters.find(counter);
    return c == it->second.counters.end() ? 0.0 : c->second.value;
}
