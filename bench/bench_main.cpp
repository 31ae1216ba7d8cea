// Runs every benchmark, then prints one table: each operation's throughput and its time
// relative to its peers (memcpy, pixman, the literal method) measured in the same run.
#include <benchmark/benchmark.h>

#include "bench/bench_images.h"

#include <cstdio>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Result {
    double secondsPerIteration = 0;
    double bytesPerSecond = 0;
};

// Keeps each run's numbers while the console reporter prints as usual.
class CollectingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.error_occurred)
                continue;
            // With repetitions the median stands for the benchmark; otherwise its one run.
            const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
            if (r.run_type != Run::RT_Iteration && !median)
                continue;
            // The name as registered, without the "/iterations:N" a fixed count appends.
            const std::string name = r.run_name.function_name;
            if (r.repetitions > 1 && !median)
                continue;
            Result res;
            res.secondsPerIteration =
                r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit);
            auto it = r.counters.find("bytes_per_second");
            if (it != r.counters.end())
                res.bytesPerSecond = it->second;
            if (!results.count(name))
                order.push_back(name);
            results[name] = res;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, Result> results;
    std::vector<std::string> order;
};

bool IsPeer(const std::string& variant) {
    return variant == "memcpy" || variant == "pixman" || variant == "literal";
}

// Benchmark names are "group/variant"; peers are the variants named above.
void PrintTable(const CollectingReporter& rep) {
    std::map<std::string, std::vector<std::pair<std::string, Result>>> groups;
    std::vector<std::string> groupOrder;
    for (const std::string& name : rep.order) {
        const size_t slash = name.rfind('/');
        const std::string group = name.substr(0, slash), variant = name.substr(slash + 1);
        if (!groups.count(group))
            groupOrder.push_back(group);
        groups[group].emplace_back(variant, rep.results.at(name));
    }
    std::printf("\n%-34s %-8s %12s %10s  %s\n", "operation", "variant", "ms/iter", "GB/s",
                "time relative to peers (lower is faster)");
    for (const std::string& group : groupOrder) {
        const auto& rows = groups[group];
        for (const auto& [variant, res] : rows) {
            std::string rel;
            if (!IsPeer(variant)) {
                for (const auto& [peer, pres] : rows) {
                    if (!IsPeer(peer) || pres.secondsPerIteration <= 0)
                        continue;
                    const double ratio = res.secondsPerIteration / pres.secondsPerIteration;
                    char buf[96];
                    // Far below 1 the inverse reads better than a run of zeros.
                    if (ratio < 0.01)
                        std::snprintf(buf, sizeof buf, "%s1/%.0fx %s", rel.empty() ? "" : ", ",
                                      1 / ratio, peer.c_str());
                    else
                        std::snprintf(buf, sizeof buf, "%s%.2fx %s", rel.empty() ? "" : ", ", ratio,
                                      peer.c_str());
                    rel += buf;
                }
            }
            char rate[32] = "-";
            if (res.bytesPerSecond > 0)
                std::snprintf(rate, sizeof rate, "%.2f", res.bytesPerSecond / 1e9);
            std::printf("%-34s %-8s %12.3f %10s  %s\n", group.c_str(), variant.c_str(),
                        res.secondsPerIteration * 1e3, rate, rel.c_str());
        }
    }
    std::printf("\n(%u hardware threads; every benchmark runs on one)\n",
                std::thread::hardware_concurrency());
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintTable(reporter);
    benchmark::Shutdown();
    if (bench::AnyFailure()) {
        std::fprintf(stderr, "\nBENCHMARK CHECK FAILED: see the messages above\n");
        return 1;
    }
    return 0;
}
