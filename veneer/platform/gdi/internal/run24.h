// The kernels of unscaled 24-bit transfers (internal): n consecutive source pixels of three
// bytes into n surface pixels 0x00RRGGBB, reading and writing only those pixels' own bytes.
// One table of levels like every other kernel; the tests hold each level to the plain one.
#pragma once

#include <cstdint>

#include "veneer/platform/base/internal/simd_dispatch.h"
#include "veneer/platform/base/types.h"

namespace veneer::gdi {

// `stream` is `run` written around the caches (streaming stores) where the level can; a
// transfer that used it ends with FinishStreams. SSE2 has no kernels of its own.
struct Run24Kernels {
    base::simd::Kernel<void(const BYTE* p, int n, std::uint32_t* out)> run = {};
    base::simd::Kernel<void(const BYTE* p, int n, std::uint32_t* out)> stream = {};
    static constexpr auto kEntries = std::tuple{&Run24Kernels::run, &Run24Kernels::stream};
};

extern const base::simd::Table<Run24Kernels> kRun24;

// Streaming stores are ordered with the ones around them again.
void FinishStreams();

} // namespace veneer::gdi
