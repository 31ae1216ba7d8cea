// The z-order sort of a frame's sprite list, as a skin with tens of thousands of controls
// makes it: the library's CSpriteList::SortZOrder against std::stable_sort of the same
// sprites by z-order, relinked into the list. Both sides make the same list first (the
// sprites appended in the file's order) and leave it sorted. Two orders: every z-order
// different and reversed (the exchange sort's worst), and sixteen z-orders at random (many
// ties). The exchange sort itself (SortCustomUser with the same test), which the library
// used before, is timed once at a tenth of the size: it grows with the square.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "veneer/sprite/spritelist.h"

namespace {

class Plain : public CSprite {
public:
    static Plain* Make() { return new Plain; }
    void SelfDestruct() override { delete this; }
};

std::vector<DWORD> Orders(int n, bool ties) {
    std::vector<DWORD> z(static_cast<std::size_t>(n));
    std::uint32_t x = 2024;
    for (int i = 0; i < n; ++i)
        z[static_cast<std::size_t>(i)] =
            ties ? (x = x * 1664525u + 1013904223u) >> 28 : static_cast<DWORD>(n - i);
    return z;
}

// The sprites are made once; each iteration links them in the file's order again.
struct Sprites {
    explicit Sprites(const std::vector<DWORD>& z) {
        for (DWORD v : z) {
            all.push_back(Plain::Make());
            all.back()->SetZOrder(v);
        }
    }
    ~Sprites() {
        list.DumpAllNode();
        for (CSprite* s : all)
            s->SelfDestruct();
    }
    void Link() {
        list.DumpAllNode();
        for (CSprite* s : all) {
            s->SetBeforeNode(nullptr);
            s->SetAfterNode(nullptr);
            list.AppendNode(s);
        }
    }
    std::vector<CSprite*> all;
    CSpriteList list;
};

void Library(benchmark::State& state, int n, bool ties) {
    Sprites s(Orders(n, ties));
    for (auto _ : state) {
        s.Link();
        s.list.SortZOrder();
        benchmark::DoNotOptimize(s.list.GetFirstNode());
    }
    if (!s.list.VerifySpriteCount())
        state.SkipWithError("the list does not hold together");
}

void StableSort(benchmark::State& state, int n, bool ties) {
    Sprites s(Orders(n, ties));
    std::vector<CSprite*> order;
    for (auto _ : state) {
        s.Link();
        order.assign(s.all.begin(), s.all.end());
        std::stable_sort(order.begin(), order.end(), [](const CSprite* a, const CSprite* b) {
            return a->GetZOrder() < b->GetZOrder();
        });
        s.list.DumpAllNode();
        for (CSprite* p : order) {
            p->SetBeforeNode(nullptr);
            p->SetAfterNode(nullptr);
            s.list.AppendNode(p);
        }
        benchmark::DoNotOptimize(s.list.GetFirstNode());
    }
}

void Exchange(benchmark::State& state, int n, bool ties) {
    Sprites s(Orders(n, ties));
    for (auto _ : state) {
        s.Link();
        s.list.SortCustomUser([](DWORD_PTR at, DWORD_PTR later) {
            return reinterpret_cast<CSprite*>(later)->GetZOrder() <
                           reinterpret_cast<CSprite*>(at)->GetZOrder()
                       ? 1
                       : 0;
        });
        benchmark::DoNotOptimize(s.list.GetFirstNode());
    }
}

int Register() {
    for (const bool ties : {false, true}) {
        for (const int n : {6000, 60000}) {
            const std::string group =
                "sort_zorder_" + std::to_string(n) + (ties ? "_ties" : "_reversed");
            benchmark::RegisterBenchmark((group + "/library").c_str(), Library, n, ties)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark((group + "/stable_sort").c_str(), StableSort, n, ties)
                ->Unit(benchmark::kMillisecond);
            if (n == 6000)
                benchmark::RegisterBenchmark((group + "/exchange").c_str(), Exchange, n, ties)
                    ->Unit(benchmark::kMillisecond)
                    ->Iterations(1)
                    ->Repetitions(1);
        }
    }
    return 0;
}

const int registered = Register();

} // namespace
