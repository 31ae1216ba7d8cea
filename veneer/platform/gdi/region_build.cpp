// Building the canonical banded form: the band builder, the band-sweep combine and the
// union of arbitrary rectangles. Everything that produces a shape goes through
// RegionBuilder, so canonical form is enforced in one place.
#include <algorithm>
#include <array>
#include <limits>

#include "veneer/platform/internal/gdi_regions.h"

namespace veneer::gdi {
namespace {

constexpr LONG kMaxCoord = std::numeric_limits<LONG>::max();
constexpr LONG kMinCoord = std::numeric_limits<LONG>::min();

// Which (inA, inB) combinations a mode keeps, indexed by inA * 2 + inB.
constexpr std::array<bool, 4> Keeps(RegionOp op) {
    // Index 2 stands for inside a only, 1 for inside b only and 3 for both. Entry 0 is false in
    // each mode, so area outside both operands is never kept.
    switch (op) {
    case RegionOp::And:
        return {false, false, false, true};
    case RegionOp::Or:
        return {false, true, true, true};
    case RegionOp::Xor:
        return {false, true, true, false};
    case RegionOp::Diff:
        return {false, false, true, false};
    }
    return {};
}

// One x sweep over two sorted, disjoint span lists. State changes only at span edges, and
// each edge is visited once, so the spans emitted never touch each other.
void MergeSpans(const RegionSpan* a, std::size_t na, const RegionSpan* b, std::size_t nb,
                const std::array<bool, 4>& keeps, RegionBuilder& out) {
    std::size_t i = 0, j = 0;
    bool inA = false, inB = false, inOut = false;
    LONG start = 0;
    for (;;) {
        // Edges are widened to 64 bits so that INT64_MAX, meaning no edge left, cannot equal a
        // real LONG coordinate.
        const std::int64_t nextA = i < na ? (inA ? a[i].right : a[i].left) : INT64_MAX;
        const std::int64_t nextB = j < nb ? (inB ? b[j].right : b[j].left) : INT64_MAX;
        const std::int64_t x64 = std::min(nextA, nextB);
        if (x64 == INT64_MAX)
            break;
        const LONG x = static_cast<LONG>(x64);
        // Both lists step before keep is evaluated, so edges sharing an x count as one change.
        // Under Or, [0, 5) and [5, 9) leave keep true at 5 and come out as the single span [0, 9).
        if (nextA == x64) {
            i += inA;
            inA = !inA;
        }
        if (nextB == x64) {
            j += inB;
            inB = !inB;
        }
        const bool keep = keeps[inA * 2 + inB];
        if (keep != inOut) {
            if (keep)
                start = x;
            else
                out.AddSpan(start, x);
            inOut = keep;
        }
    }
}

} // namespace

} // namespace veneer::gdi

namespace veneer {

// Ends the previous band before opening the next. An empty band, top >= bottom, leaves m_floor
// alone and has its spans dropped by AddSpan.
void RegionBuilder::BeginBand(LONG top, LONG bottom) {
    CloseBand();
    if (top < bottom) {
        // Bands must arrive top to bottom without overlapping; gaps are allowed. m_broken stays
        // set until Finish, which then withholds the shape.
        if (top < m_floor)
            m_broken = true;
        m_floor = bottom;
    }
    m_top = top;
    m_bottom = bottom;
    m_first = m_shape.spans.size();
    m_open = true;
}

// Takes the open band's spans in order of left edge and folds overlapping or touching ones
// together: [0, 4) then [4, 7) is stored as [0, 7).
void RegionBuilder::AddSpan(LONG left, LONG right) {
    if (!m_open) {
        m_broken = true;
        return;
    }
    if (left >= right || m_top >= m_bottom)
        return;
    auto& spans = m_shape.spans;
    if (spans.size() > m_first) {
        RegionSpan& last = spans.back();
        if (left < last.left) {
            m_broken = true;
            return;
        }
        if (left <= last.right) {
            last.right = std::max(last.right, right);
            return;
        }
    }
    spans.push_back({left, right});
}

void RegionBuilder::CloseBand() {
    if (!m_open)
        return;
    m_open = false;
    auto& spans = m_shape.spans;
    auto& bands = m_shape.bands;
    const std::size_t count = spans.size() - m_first;
    if (count == 0)
        return;
    if (!bands.empty()) {
        RegionBand& prev = bands.back();
        // A band that continues the previous one with identical spans extends it instead: [0, 4)
        // over rows 0..2 and again over 2..5 becomes one band 0..5. The duplicate spans are
        // removed, which ShapeKind depends on when it counts spans.
        if (prev.bottom == m_top && prev.count == count &&
            std::equal(spans.begin() + prev.first, spans.begin() + prev.first + count,
                       spans.begin() + m_first)) {
            prev.bottom = m_bottom;
            spans.resize(m_first);
            return;
        }
    }
    bands.push_back(
        {m_top, m_bottom, static_cast<std::uint32_t>(m_first), static_cast<std::uint32_t>(count)});
}

// Leaves out untouched when the input order was broken. Either way the builder is reset and can
// start another shape.
bool RegionBuilder::Finish(RegionShape& out) {
    CloseBand();
    const bool ok = !m_broken;
    if (ok)
        out = std::move(m_shape);
    *this = RegionBuilder();
    return ok;
}

HRGN RegionBuilder::Create() {
    RegionShape shape;
    return Finish(shape) ? gdi::MakeRegion(std::move(shape)) : nullptr;
}

} // namespace veneer

namespace veneer::gdi {

// Walks both band lists downwards in strips where neither operand changes, and lets MergeSpans
// work out the spans of each strip that can be kept. Bands a 0..10 and b 4..6 give strips 0..4,
// 4..6 and 6..10.
RegionShape CombineShapes(const RegionShape& a, const RegionShape& b, RegionOp op) {
    const auto keeps = Keeps(op);
    // Bands covered by only one operand matter only when the mode keeps that operand alone.
    const bool keepsAOnly = keeps[2], keepsBOnly = keeps[1];
    RegionBuilder out;
    std::size_t ia = 0, ib = 0;
    LONG y = kMinCoord;
    while (ia < a.bands.size() || ib < b.bands.size()) {
        const RegionBand* ba = ia < a.bands.size() ? &a.bands[ia] : nullptr;
        const RegionBand* bb = ib < b.bands.size() ? &b.bands[ib] : nullptr;
        const bool inA = ba && ba->top <= y;
        const bool inB = bb && bb->top <= y;
        if (!inA && !inB) {
            // Neither band has started, so y jumps to the nearer top; the loop condition
            // guarantees that at least one band exists.
            y = std::min(ba ? ba->top : kMaxCoord, bb ? bb->top : kMaxCoord);
            continue;
        }
        LONG end = kMaxCoord;
        if (ba)
            end = std::min(end, inA ? ba->bottom : ba->top);
        if (bb)
            end = std::min(end, inB ? bb->bottom : bb->top);
        if ((inA && inB) || (inA && keepsAOnly) || (inB && keepsBOnly)) {
            out.BeginBand(y, end);
            MergeSpans(inA ? &a.spans[ba->first] : nullptr, inA ? ba->count : 0,
                       inB ? &b.spans[bb->first] : nullptr, inB ? bb->count : 0, keeps, out);
        }
        y = end;
        if (inA && ba->bottom == y)
            ++ia;
        if (inB && bb->bottom == y)
            ++ib;
    }
    RegionShape result;
    out.Finish(result);
    return result;
}

// Corners may come in either order. Zero width or height yields a shape with no bands.
RegionShape RectShape(LONG left, LONG top, LONG right, LONG bottom) {
    RegionBuilder b;
    b.BeginBand(std::min(top, bottom), std::max(top, bottom));
    b.AddSpan(std::min(left, right), std::max(left, right));
    RegionShape shape;
    b.Finish(shape);
    return shape;
}

// Rectangles (0, 0, 4, 4) and (2, 2, 6, 6) give [0, 4) for rows 0..2, [0, 6) for 2..4 and [2, 6)
// for 4..6.
RegionShape ShapeFromRects(std::vector<RECT> rects) {
    std::erase_if(rects, [](const RECT& r) { return r.right <= r.left || r.bottom <= r.top; });
    const auto byTop = [](const RECT& p, const RECT& q) {
        return p.top != q.top ? p.top < q.top : p.left < q.left;
    };
    if (!std::is_sorted(rects.begin(), rects.end(), byTop))
        std::sort(rects.begin(), rects.end(), byTop);
    const auto byLeft = [](const RECT& p, const RECT& q) { return p.left < q.left; };

    // Sweep down through the elementary bands between consecutive edges, holding the
    // rectangles that cover the current band.
    RegionBuilder out;
    std::vector<RECT> active;
    std::size_t i = 0;
    LONG y = 0;
    while (i < rects.size() || !active.empty()) {
        if (active.empty())
            y = rects[i].top;
        bool appended = false;
        for (; i < rects.size() && rects[i].top == y; ++i) {
            active.push_back(rects[i]);
            appended = true;
        }
        LONG next = i < rects.size() ? rects[i].top : kMaxCoord;
        for (const RECT& r : active)
            next = std::min(next, r.bottom);
        // AddSpan needs ascending left edges. Erasing keeps the order, so only newly added
        // rectangles can disturb it.
        if (appended && !std::is_sorted(active.begin(), active.end(), byLeft))
            std::sort(active.begin(), active.end(), byLeft);
        out.BeginBand(y, next);
        for (const RECT& r : active)
            out.AddSpan(r.left, r.right);
        std::erase_if(active, [next](const RECT& r) { return r.bottom == next; });
        y = next;
    }
    RegionShape shape;
    out.Finish(shape);
    return shape;
}

// Each stored band has at least one span, so a single span means a single band and thus a plain
// rectangle.
int ShapeKind(const RegionShape& shape) {
    if (shape.bands.empty())
        return NULLREGION;
    return shape.spans.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

} // namespace veneer::gdi
