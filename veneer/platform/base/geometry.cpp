/*
 * Integer rectangle arithmetic behind the CRect wrappers, plus one scaling helper. The free
 * functions that write a rectangle return FALSE for a null pointer and leave the target alone.
 * Intersection, union and subtraction judge emptiness through IsRectEmpty and finish reading their
 * operands before storing, so the target may itself be an operand, as CRect's &= and |= require.
 */
#include "veneer/platform/base/geometry.h"

#include <algorithm>
#include <cstdint>
#include <limits>

BOOL SetRect(LPRECT rc, int left, int top, int right, int bottom) {
    if (!rc)
        return FALSE;
    *rc = RECT{left, top, right, bottom};
    return TRUE;
}

BOOL SetRectEmpty(LPRECT rc) {
    return SetRect(rc, 0, 0, 0, 0);
}

BOOL CopyRect(LPRECT dst, const RECT* src) {
    if (!dst || !src)
        return FALSE;
    *dst = *src;
    return TRUE;
}

BOOL OffsetRect(LPRECT rc, int dx, int dy) {
    if (!rc)
        return FALSE;
    rc->left += dx;
    rc->right += dx;
    rc->top += dy;
    rc->bottom += dy;
    return TRUE;
}

// Negative amounts shrink and can cross the edges: (0,0,4,4) by -3 gives (3,3,1,1), which
// IsRectEmpty reports as empty.
BOOL InflateRect(LPRECT rc, int dx, int dy) {
    if (!rc)
        return FALSE;
    rc->left -= dx;
    rc->right += dx;
    rc->top -= dy;
    rc->bottom += dy;
    return TRUE;
}

BOOL IsRectEmpty(const RECT* rc) {
    return !rc || rc->right <= rc->left || rc->bottom <= rc->top;
}

BOOL PtInRect(const RECT* rc, POINT pt) {
    return rc && pt.x >= rc->left && pt.x < rc->right && pt.y >= rc->top && pt.y < rc->bottom;
}

// Compares edges, not pixels, so two empty rectangles at different places are unequal.
BOOL EqualRect(const RECT* a, const RECT* b) {
    return a && b && a->left == b->left && a->top == b->top && a->right == b->right &&
           a->bottom == b->bottom;
}

BOOL IntersectRect(LPRECT dst, const RECT* a, const RECT* b) {
    if (!dst || !a || !b)
        return FALSE;
    RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
           std::min(a->bottom, b->bottom)};
    // Rectangles that only touch end here: (0,0,10,10) and (10,0,20,10) give left = right = 10.
    if (IsRectEmpty(&r)) {
        *dst = RECT{0, 0, 0, 0};
        return FALSE;
    }
    *dst = r;
    return TRUE;
}

BOOL UnionRect(LPRECT dst, const RECT* a, const RECT* b) {
    if (!dst || !a || !b)
        return FALSE;
    const bool ea = IsRectEmpty(a), eb = IsRectEmpty(b);
    if (ea && eb) {
        *dst = RECT{0, 0, 0, 0};
        return FALSE;
    }
    // Taking the other operand whole keeps an empty (0,0,0,0) from stretching the union to the
    // origin.
    if (ea) {
        *dst = *b;
        return TRUE;
    }
    if (eb) {
        *dst = *a;
        return TRUE;
    }
    *dst = RECT{std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
                std::max(a->bottom, b->bottom)};
    return TRUE;
}

BOOL SubtractRect(LPRECT dst, const RECT* a, const RECT* b) {
    if (!dst || !a || !b)
        return FALSE;
    RECT r = *a;
    RECT overlap;
    if (IntersectRect(&overlap, a, b)) {
        const bool fullWidth = overlap.left == a->left && overlap.right == a->right;
        const bool fullHeight = overlap.top == a->top && overlap.bottom == a->bottom;
        if (fullWidth && fullHeight) {
            r = RECT{0, 0, 0, 0};
        } else if (fullWidth) {
            // Only a strip along an edge can be cut off: (0,0,10,10) minus (0,0,10,4) leaves
            // (0,4,10,10). Minus (0,4,10,6) would leave two pieces, so neither branch applies and
            // r stays a.
            if (overlap.top == a->top)
                r.top = overlap.bottom;
            else if (overlap.bottom == a->bottom)
                r.bottom = overlap.top;
        } else if (fullHeight) {
            if (overlap.left == a->left)
                r.left = overlap.right;
            else if (overlap.right == a->right)
                r.right = overlap.left;
        }
    }
    *dst = r;
    return !IsRectEmpty(&r);
}

// Each axis is swapped on its own: (10,0,2,5) becomes (2,0,10,5), which IsRectEmpty no longer
// calls empty.
void CRect::NormalizeRect() {
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
}

int MulDiv(int number, int numerator, int denominator) {
    if (denominator == 0)
        return -1;
    // Both factors fit 32 bits, so the product and the rounding fit 64.
    const std::int64_t product = std::int64_t{number} * numerator;
    // The sign moves to the numerator so that d is positive for the rounding below.
    const std::int64_t d = denominator < 0 ? -std::int64_t{denominator} : denominator;
    const std::int64_t n = denominator < 0 ? -product : product;
    // Division truncates towards zero, so negatives are rounded as positives and negated: 7/2
    // gives (7+1)/2 = 4 and -7/2 gives -4.
    const std::int64_t quotient = n < 0 ? -((-n + d / 2) / d) : (n + d / 2) / d;
    // A true result of -1 looks the same as this failure value.
    if (quotient < std::numeric_limits<int>::min() || quotient > std::numeric_limits<int>::max())
        return -1;
    return static_cast<int>(quotient);
}
