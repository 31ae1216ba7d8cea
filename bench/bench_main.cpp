// Runs every benchmark, then prints one table: each operation's throughput and its time
// relative to its peers (memcpy, pixman, the literal method) measured in the same run.
//
// Unless told otherwise, each benchmark runs in several repetitions interleaved at random with
// every other benchmark's, so the library and its peers alternate and share whatever the
// machine does meanwhile; the table gives the median of the repetitions and their spread.
// The allocator's thresholds are fixed for the whole run, so no benchmark's time depends on
// whether an earlier one left the heap trimmed or large blocks mapped.
#include <benchmark/benchmark.h>

#include "bench/bench_images.h"
#include "bench/bench_scene.h"
#include "bench/bench_targets.h"
#include "veneer/platform/backend/internal/backend.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <malloc.h>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Result {
    double secondsPerIteration = 0; // the median of the repetitions
    double spread = 0;              // (slowest - fastest) / median of the repetitions
    double bytesPerSecond = 0;
    int repetitions = 0;
};

// Collects every repetition's numbers; the console shows only the aggregates when there are
// several repetitions, and one line per benchmark otherwise.
class CollectingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        std::vector<Run> shown;
        for (const Run& r : runs) {
            if (r.error_occurred)
                continue;
            if (r.run_type == Run::RT_Aggregate) {
                shown.push_back(r);
                continue;
            }
            if (r.repetitions <= 1)
                shown.push_back(r);
            // The name as registered, without the "/iterations:N" a fixed count appends.
            const std::string name = r.run_name.function_name;
            if (!samples.count(name))
                order.push_back(name);
            Sample& sample = samples[name];
            sample.seconds.push_back(r.GetAdjustedRealTime() /
                                     benchmark::GetTimeUnitMultiplier(r.time_unit));
            auto it = r.counters.find("bytes_per_second");
            if (it != r.counters.end())
                sample.bytesPerSecond.push_back(it->second);
        }
        if (!shown.empty())
            ConsoleReporter::ReportRuns(shown);
    }

    Result Get(const std::string& name) const {
        const Sample& s = samples.at(name);
        Result res;
        std::vector<double> t = s.seconds;
        std::sort(t.begin(), t.end());
        const std::size_t n = t.size();
        res.secondsPerIteration = n % 2 ? t[n / 2] : (t[n / 2 - 1] + t[n / 2]) / 2;
        res.spread =
            res.secondsPerIteration > 0 ? (t.back() - t.front()) / res.secondsPerIteration : 0;
        res.repetitions = static_cast<int>(n);
        if (!s.bytesPerSecond.empty()) {
            std::vector<double> b = s.bytesPerSecond;
            std::sort(b.begin(), b.end());
            res.bytesPerSecond = b[b.size() / 2];
        }
        return res;
    }

    // Each repetition's time, in the order they ran: repetition i of every benchmark ran in
    // the same round of the interleaving.
    const std::vector<double>& Seconds(const std::string& name) const {
        return samples.at(name).seconds;
    }
    bool Has(const std::string& name) const { return samples.count(name) != 0; }

    std::vector<std::string> order;

private:
    struct Sample {
        std::vector<double> seconds, bytesPerSecond;
    };
    std::map<std::string, Sample> samples;
};

// Peers are named "memcpy", "pixman", "literal", "repaint" (the full repaint beside a partial
// one), "xshmputimage", "wl_shm" (a bare Wayland client), "floor" (the least a kind of kernel
// can do), or one of them with a suffix ("pixman_simd").
bool IsPeer(const std::string& variant) {
    for (const char* peer :
         {"memcpy", "pixman", "literal", "repaint", "xshmputimage", "wl_shm", "floor"})
        if (variant.rfind(peer, 0) == 0)
            return true;
    return false;
}

// A variant's median over a peer's, and the spread of the ratio over the rounds: repetition i
// of each ran in round i, side by side, so their quotient is one round's ratio.
struct Ratio {
    double median = 0;
    double spread = 0; // (largest - smallest round ratio) / median; 0 with one round
};

Ratio RatioOf(const CollectingReporter& rep, const std::string& group, const std::string& variant,
              const std::string& peer) {
    Ratio r;
    const Result a = rep.Get(group + "/" + variant), b = rep.Get(group + "/" + peer);
    if (b.secondsPerIteration <= 0)
        return r;
    r.median = a.secondsPerIteration / b.secondsPerIteration;
    const std::vector<double>& sa = rep.Seconds(group + "/" + variant);
    const std::vector<double>& sb = rep.Seconds(group + "/" + peer);
    if (sa.size() == sb.size() && sa.size() > 1 && r.median > 0) {
        double lo = 1e300, hi = 0;
        for (std::size_t i = 0; i < sa.size(); ++i) {
            if (sb[i] <= 0)
                continue;
            lo = std::min(lo, sa[i] / sb[i]);
            hi = std::max(hi, sa[i] / sb[i]);
        }
        if (hi >= lo)
            r.spread = (hi - lo) / r.median;
    }
    return r;
}

std::string RatioText(const Ratio& r) {
    char buf[64];
    // Far below 1 the inverse reads better than a run of zeros.
    if (r.median < 0.01 && r.median > 0)
        std::snprintf(buf, sizeof buf, "1/%.0fx", 1 / r.median);
    else
        std::snprintf(buf, sizeof buf, "%.2fx", r.median);
    std::string text = buf;
    if (r.spread > 0) {
        std::snprintf(buf, sizeof buf, " (±%.0f%%)", r.spread * 50);
        text += buf;
    }
    return text;
}

const bench::Target* TargetOf(const std::string& group, const std::string& variant,
                              const std::string& peer) {
    for (const bench::Target& t : bench::Targets())
        if (t.group == group && t.variant == variant && t.peer == peer)
            return &t;
    return nullptr;
}

bool Met(const bench::Target& t, const Ratio& r) {
    return t.strict ? r.median < t.limit : r.median <= t.limit;
}

std::string Verdict(const bench::Target& t, const Ratio& r) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "[target %s%gx: %s]", t.strict ? "<" : "<=", t.limit,
                  Met(t, r) ? "met" : "MISSED");
    return buf;
}

// Every target with its figure, and the region builder's time per pixel at each size.
void PrintTargets(const CollectingReporter& rep) {
    std::printf("\ntargets (median time over the peer's; ± half the range of the rounds' "
                "ratios):\n");
    for (const bench::Target& t : bench::Targets()) {
        const std::string a = t.group + "/" + t.variant, b = t.group + "/" + t.peer;
        if (!rep.Has(a) || !rep.Has(b)) {
            std::printf("  %-34s %-6s over %-13s not run\n", t.group.c_str(), t.variant.c_str(),
                        t.peer.c_str());
            continue;
        }
        const Ratio r = RatioOf(rep, t.group, t.variant, t.peer);
        std::printf("  %-34s %-7s over %-13s %-16s %s\n", t.group.c_str(), t.variant.c_str(),
                    t.peer.c_str(), RatioText(r).c_str(), Verdict(t, r).c_str());
    }
    std::string linear;
    for (int size : {512, 1024, 2048}) {
        const std::string s = std::to_string(size);
        const std::string name = "region_skin_" + s + "x" + s + "/library";
        if (!rep.Has(name))
            continue;
        char buf[64];
        std::snprintf(buf, sizeof buf, "%s%s²: %.3f ns", linear.empty() ? "" : ", ", s.c_str(),
                      rep.Get(name).secondsPerIteration * 1e9 / (double(size) * size));
        linear += buf;
    }
    if (!linear.empty())
        std::printf("  region from a key colour, time per pixel (linear when alike): %s\n",
                    linear.c_str());
    for (const std::string& n : bench::Notes())
        std::printf("  note: %s\n", n.c_str());
}

// Benchmark names are "group/variant"; peers are the variants named above.
void PrintTable(const CollectingReporter& rep) {
    // Interleaving runs the benchmarks in a random order; the table is in a fixed one: groups
    // by name, the library's variants first, then the peers.
    std::map<std::string, std::vector<std::pair<std::string, Result>>> groups;
    for (const std::string& name : rep.order) {
        const size_t slash = name.rfind('/');
        groups[name.substr(0, slash)].emplace_back(name.substr(slash + 1), rep.Get(name));
    }
    for (auto& [group, rows] : groups)
        std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
            const bool pa = IsPeer(a.first), pb = IsPeer(b.first);
            return pa != pb ? pb : a.first < b.first;
        });
    std::printf("\n%-34s %-13s %12s %7s %8s  %s\n", "operation", "variant", "us/iter", "spread",
                "GB/s",
                "median time relative to peers (lower is faster), ± half the rounds' range");
    for (const auto& [group, rows] : groups) {
        for (const auto& [variant, res] : rows) {
            std::string rel;
            if (!IsPeer(variant)) {
                for (const auto& [peer, pres] : rows) {
                    if (!IsPeer(peer) || pres.secondsPerIteration <= 0)
                        continue;
                    const Ratio r = RatioOf(rep, group, variant, peer);
                    if (!rel.empty())
                        rel += ", ";
                    rel += RatioText(r);
                    rel += ' ';
                    rel += peer;
                    if (const bench::Target* t = TargetOf(group, variant, peer)) {
                        rel += ' ';
                        rel += Verdict(*t, r);
                    }
                }
            }
            char rate[32] = "-";
            if (res.bytesPerSecond > 0)
                std::snprintf(rate, sizeof rate, "%.2f", res.bytesPerSecond / 1e9);
            char spread[16] = "-";
            if (res.repetitions > 1)
                std::snprintf(spread, sizeof spread, "%.0f%%", res.spread * 100);
            std::printf("%-34s %-13s %12.2f %7s %8s  %s\n", group.c_str(), variant.c_str(),
                        res.secondsPerIteration * 1e6, spread, rate, rel.c_str());
        }
    }
    std::printf("\n(%u hardware threads; every benchmark runs on one. us/iter is the median of the "
                "repetitions, spread their range over it; pin with taskset -c N for steadier "
                "figures)\n",
                std::thread::hardware_concurrency());
}

} // namespace

// The flags a run gets unless the command line names them itself.
std::vector<char*> WithDefaults(int argc, char** argv) {
    static const char* const kDefaults[][2] = {
        {"--benchmark_repetitions", "--benchmark_repetitions=7"},
        {"--benchmark_enable_random_interleaving", "--benchmark_enable_random_interleaving=true"},
        {"--benchmark_min_time", "--benchmark_min_time=0.05"},
    };
    std::vector<char*> args(argv, argv + argc);
    for (const auto& [flag, value] : kDefaults) {
        const bool given = std::any_of(argv + 1, argv + argc, [flag = flag](const char* a) {
            return std::strncmp(a, flag, std::strlen(flag)) == 0;
        });
        if (!given)
            args.push_back(const_cast<char*>(value));
    }
    args.push_back(nullptr);
    return args;
}

int main(int argc, char** argv) {
    // Blocks up to 32 MB (the most the allocator allows) come from the heap, never from fresh
    // mappings, and freed memory is never given back: every benchmark finds the heap alike,
    // whatever ran before it.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, -1);
    mallopt(M_TOP_PAD, 64 * 1024 * 1024);
    std::vector<char*> args = WithDefaults(argc, argv);
    int count = static_cast<int>(args.size()) - 1;
    argv = args.data();
    argc = count;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
#ifndef VENEER_BENCH_X11
    bench::Note("present_x11: not built: this build has no X11 backend (no X11 development files)");
#endif
#ifndef VENEER_BENCH_WAYLAND
    bench::Note("present_wayland: not built: this build has no Wayland backend (no libwayland, "
                "xkbcommon or wayland-protocols development files)");
#endif
    CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The X11 cases may have left their scene and backend; both go before the table.
    bench::DropScene();
    veneer::backend::SelectBackendByName("headless");
    PrintTable(reporter);
    PrintTargets(reporter);
    benchmark::Shutdown();
    if (bench::AnyFailure()) {
        std::fprintf(stderr, "\nBENCHMARK CHECK FAILED: see the messages above\n");
        return 1;
    }
    return 0;
}
