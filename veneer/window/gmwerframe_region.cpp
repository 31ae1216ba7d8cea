// CGMWERFrame's outline: the region script run step by step, each shape built only where it
// reaches into the window grown by a margin.
//
// The bound is on the work, not on the shapes: a step may name any rectangle a file holds,
// and its shape costs one row per row of the window's area at most, whatever its size. Inside
// that area a shape holds exactly the pixels the region layer's own rule gives the whole
// shape (region.h), so an ellipse far wider than the window still gives the arc that
// crosses it. The combine modes act pixel by pixel, so combining shapes cut to one area gives
// the whole outline cut to that area.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "veneer/platform/gdi/region.h"
#include "veneer/resfile/chunktags.h"
#include "veneer/window/gmwerframe.h"

namespace {

// How far an outline may reach past the window, and how far the window system's coordinates
// reach at all.
constexpr std::int64_t kRegionMargin = 1024;
constexpr std::int64_t kRegionLimit = 32767;

__extension__ using Wide = unsigned __int128;

struct Area {
    std::int64_t left, top, right, bottom;
};

std::uint64_t FloorSqrt(std::uint64_t v) {
    std::uint64_t r = static_cast<std::uint64_t>(std::sqrt(static_cast<long double>(v)));
    while (r > 0 && Wide(r) * r > v)
        --r;
    while (Wide(r + 1) * (r + 1) <= v)
        ++r;
    return r;
}

std::int64_t FloorHalf(std::int64_t v) {
    return v >= 0 ? v / 2 : -((1 - v) / 2);
}

std::int64_t CeilHalf(std::int64_t v) {
    return -FloorHalf(-v);
}

// How far v lies outside [lo, hi], 0 inside.
std::int64_t Outside(std::int64_t v, std::int64_t lo, std::int64_t hi) {
    return v < lo ? lo - v : v > hi ? v - hi : 0;
}

// A box [l, r) x [t, b) whose corners are quarters of a cw x ch ellipse: a rectangle when
// either is 0, the inscribed ellipse when they are the box's own size.
struct Shape {
    std::int64_t l, t, r, b, cw, ch;

    // Row y's pixels [x0, x1), for a row of the box with both corner sizes above 0. In doubled
    // coordinates a pixel centre is odd, the corner ellipses' centres run along the inner box, and
    // a centre dx beside and dy above it is inside when dx^2 ch^2 + dy^2 cw^2 <= cw^2 ch^2: the
    // largest dx is the root of cw^2 (ch^2 - dy^2) / ch^2, which fits 128 bits for any 32-bit box.
    void Row(std::int64_t y, std::int64_t& x0, std::int64_t& x1) const {
        const std::int64_t dy = Outside(2 * y + 1, 2 * t + ch, 2 * b - ch);
        const Wide w2 = Wide(cw) * Wide(cw), h2 = Wide(ch) * Wide(ch);
        const Wide room = h2 - Wide(dy) * Wide(dy); // dy < ch inside the box
        const std::int64_t dx =
            static_cast<std::int64_t>(FloorSqrt(static_cast<std::uint64_t>(w2 * room / h2)));
        x0 = CeilHalf(2 * l + cw - dx - 1);
        x1 = FloorHalf(2 * r - cw + dx - 1) + 1;
    }
};

bool MakesShape(DWORD operation) {
    return operation == veneer::kRegionRECT || operation == veneer::kRegionELLP ||
           operation == veneer::kRegionRRCT;
}

// The shape step makes where it meets the area; null only when memory ran out.
HRGN ClippedShape(const tagRGNDETAIL& step, const Area& area) {
    std::int32_t o[6];
    std::copy(std::begin(step.nOperand), std::end(step.nOperand), o);
    const std::int64_t l = std::min(o[0], o[2]), r = std::max(o[0], o[2]);
    const std::int64_t t = std::min(o[1], o[3]), b = std::max(o[1], o[3]);
    Shape shape{l, t, r, b, 0, 0};
    if (step.dwOperation == veneer::kRegionELLP) {
        shape.cw = r - l;
        shape.ch = b - t;
    } else if (step.dwOperation == veneer::kRegionRRCT) {
        shape.cw = std::clamp<std::int64_t>(o[4], 0, r - l);
        shape.ch = std::clamp<std::int64_t>(o[5], 0, b - t);
    }
    const std::int64_t left = std::max(l, area.left), right = std::min(r, area.right);
    veneer::RegionBuilder out;
    const std::int64_t top = std::max(t, area.top), bottom = std::min(b, area.bottom);
    if (left >= right || top >= bottom)
        return out.Create();
    if (shape.cw == 0 || shape.ch == 0) {
        out.BeginBand(static_cast<LONG>(top), static_cast<LONG>(bottom));
        out.AddSpan(static_cast<LONG>(left), static_cast<LONG>(right));
        return out.Create();
    }
    for (std::int64_t y = top; y < bottom; ++y) {
        std::int64_t x0, x1;
        shape.Row(y, x0, x1);
        out.BeginBand(static_cast<LONG>(y), static_cast<LONG>(y + 1));
        out.AddSpan(static_cast<LONG>(std::max(x0, left)), static_cast<LONG>(std::min(x1, right)));
    }
    return out.Create();
}

} // namespace

void CGMWERFrame::ExecuteRegionScript(tagRGNDETAIL* steps, unsigned long count) {
    // The window's picture may not be made yet when the frame is first read, so the area is
    // the largest of the design's background, the picture a refresh keeps and the window.
    const CDibEdit* back = m_pDibEditBackOrg ? m_pDibEditBackOrg : &m_DibEditBack;
    std::int64_t width = std::max(back->GetWidth(), m_DibEditBack.GetWidth());
    std::int64_t height = std::max(back->GetHeight(), m_DibEditBack.GetHeight());
    CRect client;
    if (::IsWindow(m_hWnd)) {
        GetClientRect(&client);
        width = std::max<std::int64_t>(width, client.Width());
        height = std::max<std::int64_t>(height, client.Height());
    }
    const Area area{-kRegionMargin, -kRegionMargin, std::min(width, kRegionLimit) + kRegionMargin,
                    std::min(height, kRegionLimit) + kRegionMargin};

    HRGN pending = nullptr;
    for (unsigned long i = 0; i < count; ++i) {
        const tagRGNDETAIL& s = steps[i];
        if (MakesShape(s.dwOperation)) {
            if (pending)
                DeleteObject(pending);
            pending = ClippedShape(s, area);
        }
        if (s.dwOperation == veneer::kRegionCOMB && m_hRgn && pending) {
            std::int32_t mode;
            std::copy_n(s.nOperand, 1, &mode);
            CombineRgn(m_hRgn, m_hRgn, pending, static_cast<int>(mode));
            DeleteObject(pending);
            pending = nullptr;
            continue;
        }
        if (!m_hRgn) {
            m_hRgn = pending;
            m_bRegionApplied = FALSE;
            pending = nullptr;
        }
    }
    if (pending)
        DeleteObject(pending);
}
