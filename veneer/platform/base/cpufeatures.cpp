#include "veneer/platform/base/cpufeatures.h"

#include <algorithm>
#include <utility>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace veneer {

namespace {

#if defined(__x86_64__) || defined(__i386__)
bool Leaf1Edx(unsigned bit) {
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    // __get_cpuid checks the highest supported function first, so it never asks for a leaf the
    // processor lacks.
    if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx))
        return false;
    return (edx >> bit) & 1u;
}
#endif

SimdLevel Detect() {
#if defined(__x86_64__)
    if (HasAVX2())
        return SimdLevel::Avx2;
    return HasSSE2() ? SimdLevel::Sse2 : SimdLevel::None;
#else
    // The SIMD workers are written for x86-64 only; elsewhere they run the plain ones.
    return SimdLevel::None;
#endif
}

SimdLevel g_ceiling = SimdLevel::Avx2;

} // namespace

bool HasMMX() {
#if defined(__x86_64__) || defined(__i386__)
    return Leaf1Edx(23);
#else
    return false;
#endif
}

bool HasSSE2() {
#if defined(__x86_64__) || defined(__i386__)
    return Leaf1Edx(26);
#else
    return false;
#endif
}

bool HasAVX2() {
#if defined(__x86_64__) || defined(__i386__)
    // Also consults XGETBV: AVX2 is unusable when the OS does not save the YMM registers.
    return __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}

SimdLevel ActiveSimdLevel() {
    static const SimdLevel detected = Detect();
    return std::min(detected, g_ceiling);
}

SimdLevel SetSimdCeiling(SimdLevel ceiling) {
    return std::exchange(g_ceiling, ceiling);
}

} // namespace veneer
