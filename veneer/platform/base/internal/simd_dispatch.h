// How every SIMD operation picks its row kernels (internal).
//
// An operation keeps one struct of row kernels per SIMD level (plain, SSE2, AVX2) in a Table
// built while compiling. A level names only the kernels it improves; an entry it leaves out is
// taken from the level below, so adding an AVX2 kernel is one line and no level can be half
// wired. The plain level must name every kernel, which the constructor checks while compiling.
//
// The level is read from ActiveSimdLevel() when a worker starts, not cached in the table:
// SetSimdCeiling may lower it between calls (the tests run every path that way), and one
// lookup per call, never per row, costs nothing beside the rows. Whether an operation runs its
// fast kernels at all stays the caller's choice (CDibEdit::m_bMMXEnabled picks the worker).
#pragma once

#include <array>
#include <cstddef>
#include <tuple>
#include <utility>

#include "veneer/platform/base/cpufeatures.h"

#if defined(__x86_64__)
// A kernel compiled for AVX2 while the rest of the library targets the baseline; only a
// table's AVX2 level names it, so it runs only where the processor has AVX2.
#define VENEER_AVX2 __attribute__((target("avx2")))
#endif

namespace veneer::base::simd {

static_assert(static_cast<int>(SimdLevel::None) == 0 && static_cast<int>(SimdLevel::Sse2) == 1 &&
              static_cast<int>(SimdLevel::Avx2) == 2);

// One kernel entry of a level, Signature being the kernel's function type. "Given" is a flag
// rather than a null test because comparing a function's address while compiling is refused
// by some sanitizer builds.
template <typename Signature>
struct Kernel {
    Signature* fn = nullptr;
    bool given = false;

    constexpr Kernel() = default;
    constexpr Kernel(Signature* f) : fn(f), given(true) {}

    template <typename... Args>
    decltype(auto) operator()(Args&&... args) const {
        return fn(std::forward<Args>(args)...);
    }
};

// Kernels: an aggregate of Kernel<...> members, each with a default initializer, listed in
// `static constexpr auto kEntries = std::tuple{&Kernels::a, &Kernels::b, ...}`.
template <typename Kernels>
class Table {
public:
    consteval Table(const Kernels& plain, const Kernels& sse2, const Kernels& avx2)
        : levels_{plain, Inherit(sse2, plain), Inherit(avx2, Inherit(sse2, plain))} {
        if (!AllGiven(plain))
            throw "the plain level must name every kernel";
    }

    const Kernels& Plain() const { return levels_[0]; }
    // The kernels of the level the processor offers under the current ceiling.
    const Kernels& Active() const { return At(ActiveSimdLevel()); }
    constexpr const Kernels& At(SimdLevel level) const {
        return levels_[static_cast<std::size_t>(level)];
    }

private:
    static constexpr Kernels Inherit(Kernels level, const Kernels& below) {
        std::apply(
            [&](auto... entry) {
                ((level.*entry = (level.*entry).given ? level.*entry : below.*entry), ...);
            },
            Kernels::kEntries);
        return level;
    }
    static constexpr bool AllGiven(const Kernels& k) {
        return std::apply([&](auto... entry) { return ((k.*entry).given && ...); },
                          Kernels::kEntries);
    }

    std::array<Kernels, 3> levels_;
};

} // namespace veneer::base::simd
