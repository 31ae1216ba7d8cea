// Tests run once per SIMD level. The fixture caps the level for the test and reports a level
// this processor lacks as skipped, saying which, so that a machine without AVX2 never passes
// the AVX2 cases silently.
#pragma once

#include <gtest/gtest.h>
#include <string>
#include <tuple>

#include "veneer/platform/base/cpufeatures.h"

namespace veneer::test {

inline constexpr SimdLevel kEveryLevel[] = {SimdLevel::None, SimdLevel::Sse2, SimdLevel::Avx2};
// The levels whose kernels differ from the plain ones.
inline constexpr SimdLevel kVectorLevels[] = {SimdLevel::Sse2, SimdLevel::Avx2};

inline std::string LevelName(SimdLevel level) {
    switch (level) {
    case SimdLevel::None:
        return "Plain";
    case SimdLevel::Sse2:
        return "SSE2";
    case SimdLevel::Avx2:
        return "AVX2";
    }
    return "Unknown";
}

inline SimdLevel LevelOf(SimdLevel param) {
    return param;
}

template <typename Case>
SimdLevel LevelOf(const std::tuple<SimdLevel, Case>& param) {
    return std::get<0>(param);
}

// Param: a SimdLevel, or a (SimdLevel, case) tuple for tests that also take a case.
template <typename Param = SimdLevel>
class AtSimdLevel : public ::testing::TestWithParam<Param> {
protected:
    void SetUp() override {
        const SimdLevel level = LevelOf(this->GetParam());
        saved_ = SetSimdCeiling(level);
        if (ActiveSimdLevel() != level)
            GTEST_SKIP() << "processor lacks " << LevelName(level);
    }
    // Runs after a skip too, so the ceiling always goes back.
    void TearDown() override { SetSimdCeiling(saved_); }

private:
    SimdLevel saved_ = SimdLevel::Avx2;
};

inline std::string LevelParamName(const ::testing::TestParamInfo<SimdLevel>& info) {
    return LevelName(info.param);
}

} // namespace veneer::test
