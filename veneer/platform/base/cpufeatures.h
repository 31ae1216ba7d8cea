// What the processor offers the SIMD workers, detected once per process.
#pragma once

#include "veneer/platform/base/api.h"

namespace veneer {

// Widest instruction set the SIMD workers may use. Ordered: a level implies those below it.
enum class SimdLevel { None, Sse2, Avx2 };

// MMX in the CPUID feature flags (function 1, EDX bit 23); false on other processor families.
VENEER_API bool HasMMX();
VENEER_API bool HasSSE2();
// AVX2 on the processor and its register state saved by the operating system.
VENEER_API bool HasAVX2();

// The level the SIMD workers use: the widest the processor has, lowered by SetSimdCeiling.
VENEER_API SimdLevel ActiveSimdLevel();
// Caps the level, so that every SIMD path can be exercised on a machine with wider ones.
// Returns the previous cap.
VENEER_API SimdLevel SetSimdCeiling(SimdLevel ceiling);

} // namespace veneer
