// The kernel table every SIMD operation dispatches through: a level takes what it lacks from
// the level below, and the level in use follows the ceiling tests set.
#include <gtest/gtest.h>

#include "tests/bitmap/bitmap_fixtures.h"
#include "veneer/platform/base/internal/simd_dispatch.h"

namespace {

using veneer::SimdLevel;

int PlainA() {
    return 1;
}
int PlainB() {
    return 2;
}
int Sse2A() {
    return 3;
}
int Avx2B() {
    return 4;
}

struct Kernels {
    veneer::base::simd::Kernel<int()> a = {};
    veneer::base::simd::Kernel<int()> b = {};
    static constexpr auto kEntries = std::tuple{&Kernels::a, &Kernels::b};
};

// SSE2 improves a, AVX2 only b: AVX2 must still run SSE2's a, SSE2 the plain b.
constexpr veneer::base::simd::Table<Kernels> kTable{
    {.a = PlainA, .b = PlainB}, {.a = Sse2A}, {.b = Avx2B}};

TEST(SimdDispatch, EachLevelTakesWhatItLacksFromTheLevelBelow) {
    struct Expected {
        SimdLevel level;
        int a, b;
    };
    for (const Expected& e : {Expected{SimdLevel::None, 1, 2}, Expected{SimdLevel::Sse2, 3, 2},
                              Expected{SimdLevel::Avx2, 3, 4}}) {
        SCOPED_TRACE(veneer::test::LevelName(e.level));
        EXPECT_EQ(kTable.At(e.level).a(), e.a);
        EXPECT_EQ(kTable.At(e.level).b(), e.b);
    }
    EXPECT_EQ(&kTable.Plain(), &kTable.At(SimdLevel::None));
}

// The active table is picked per call, so a lowered ceiling takes effect at once and a raised
// one gives the processor's level back.
TEST(SimdDispatch, ActiveFollowsTheCeiling) {
    const SimdLevel saved = veneer::SetSimdCeiling(SimdLevel::None);
    EXPECT_EQ(&kTable.Active(), &kTable.Plain());
    veneer::SetSimdCeiling(SimdLevel::Avx2);
    EXPECT_EQ(&kTable.Active(), &kTable.At(veneer::ActiveSimdLevel()));
    veneer::SetSimdCeiling(saved);
}

} // namespace
