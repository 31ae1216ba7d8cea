// Points, sizes and rectangles. Rectangles are right- and bottom-exclusive: the pixels of
// (left, top, right, bottom) are left <= x < right, top <= y < bottom.
#pragma once

#include "veneer/platform/base/api.h"
#include "veneer/platform/base/types.h"

struct POINT {
    LONG x;
    LONG y;
};

struct SIZE {
    LONG cx;
    LONG cy;
};

struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};

using LPPOINT = POINT*;
using LPRECT = RECT*;
using LPCRECT = const RECT*;

VENEER_API BOOL SetRect(LPRECT rc, int left, int top, int right, int bottom);
VENEER_API BOOL SetRectEmpty(LPRECT rc);
VENEER_API BOOL CopyRect(LPRECT dst, const RECT* src);
VENEER_API BOOL OffsetRect(LPRECT rc, int dx, int dy);
VENEER_API BOOL InflateRect(LPRECT rc, int dx, int dy);
// Empty means no pixels: right <= left or bottom <= top.
VENEER_API BOOL IsRectEmpty(const RECT* rc);
VENEER_API BOOL PtInRect(const RECT* rc, POINT pt);
VENEER_API BOOL EqualRect(const RECT* a, const RECT* b);
// The overlap of a and b; when they do not overlap dst becomes (0,0,0,0) and the result is 0.
VENEER_API BOOL IntersectRect(LPRECT dst, const RECT* a, const RECT* b);
// The smallest rectangle holding both; an empty operand is ignored.
VENEER_API BOOL UnionRect(LPRECT dst, const RECT* a, const RECT* b);
// a minus b when the difference is a rectangle, otherwise a.
VENEER_API BOOL SubtractRect(LPRECT dst, const RECT* a, const RECT* b);
// number * numerator / denominator with a 64-bit product, rounded to the nearest integer
// (halves away from zero): how sizes are scaled between units, such as points to pixels.
// -1 when the denominator is 0 or the result does not fit an int.
VENEER_API int MulDiv(int number, int numerator, int denominator);

class CSize;
class CRect;

class VENEER_API CPoint : public POINT {
public:
    constexpr CPoint() : POINT{0, 0} {}
    constexpr CPoint(int x_, int y_) : POINT{x_, y_} {}
    constexpr CPoint(POINT p) : POINT(p) {}
    constexpr explicit CPoint(SIZE s) : POINT{s.cx, s.cy} {}
    // A point packed into a message parameter: x in the low 16 bits, y in the high 16 bits,
    // each sign-extended.
    explicit CPoint(LPARAM packed)
        : POINT{static_cast<SHORT>(LOWORD(static_cast<std::uintptr_t>(packed))),
                static_cast<SHORT>(HIWORD(static_cast<std::uintptr_t>(packed)))} {}

    void Offset(int dx, int dy) {
        x += dx;
        y += dy;
    }
    void Offset(POINT p) { Offset(p.x, p.y); }
    void SetPoint(int x_, int y_) {
        x = x_;
        y = y_;
    }

    bool operator==(const POINT& o) const { return x == o.x && y == o.y; }
    bool operator!=(const POINT& o) const { return !(*this == o); }
    // Without the same-type overload C++20's reversed candidates make CPoint == CPoint ambiguous.
    bool operator==(const CPoint& o) const { return x == o.x && y == o.y; }
    CPoint& operator+=(POINT p) {
        Offset(p);
        return *this;
    }
    CPoint& operator-=(POINT p) {
        x -= p.x;
        y -= p.y;
        return *this;
    }
    CPoint operator+(POINT p) const { return CPoint(x + p.x, y + p.y); }
    CPoint operator-(POINT p) const { return CPoint(x - p.x, y - p.y); }
    CPoint operator-() const { return CPoint(-x, -y); }
};

class VENEER_API CSize : public SIZE {
public:
    constexpr CSize() : SIZE{0, 0} {}
    constexpr CSize(int cx_, int cy_) : SIZE{cx_, cy_} {}
    constexpr CSize(SIZE s) : SIZE(s) {}
    constexpr explicit CSize(POINT p) : SIZE{p.x, p.y} {}

    void SetSize(int cx_, int cy_) {
        cx = cx_;
        cy = cy_;
    }
    bool operator==(const SIZE& o) const { return cx == o.cx && cy == o.cy; }
    bool operator!=(const SIZE& o) const { return !(*this == o); }
    bool operator==(const CSize& o) const { return cx == o.cx && cy == o.cy; }
    CSize operator+(SIZE s) const { return CSize(cx + s.cx, cy + s.cy); }
    CSize operator-(SIZE s) const { return CSize(cx - s.cx, cy - s.cy); }
};

class VENEER_API CRect : public RECT {
public:
    constexpr CRect() : RECT{0, 0, 0, 0} {}
    constexpr CRect(int l, int t, int r, int b) : RECT{l, t, r, b} {}
    constexpr CRect(const RECT& rc) : RECT(rc) {}
    explicit CRect(const RECT* rc) : RECT(*rc) {}
    constexpr CRect(POINT topLeft, SIZE size)
        : RECT{topLeft.x, topLeft.y, topLeft.x + size.cx, topLeft.y + size.cy} {}
    constexpr CRect(POINT topLeft, POINT bottomRight)
        : RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y} {}

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    CSize Size() const { return CSize(Width(), Height()); }
    CPoint TopLeft() const { return CPoint(left, top); }
    CPoint BottomRight() const { return CPoint(right, bottom); }
    CPoint CenterPoint() const { return CPoint((left + right) / 2, (top + bottom) / 2); }

    BOOL IsRectEmpty() const { return ::IsRectEmpty(this); }
    BOOL IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    BOOL PtInRect(POINT p) const { return ::PtInRect(this, p); }
    void SetRect(int l, int t, int r, int b) { ::SetRect(this, l, t, r, b); }
    void SetRectEmpty() { ::SetRectEmpty(this); }
    void CopyRect(const RECT* src) { ::CopyRect(this, src); }
    BOOL EqualRect(const RECT* o) const { return ::EqualRect(this, o); }
    void OffsetRect(int dx, int dy) { ::OffsetRect(this, dx, dy); }
    void OffsetRect(POINT p) { ::OffsetRect(this, p.x, p.y); }
    void OffsetRect(SIZE s) { ::OffsetRect(this, s.cx, s.cy); }
    void InflateRect(int dx, int dy) { ::InflateRect(this, dx, dy); }
    void DeflateRect(int dx, int dy) { ::InflateRect(this, -dx, -dy); }
    void MoveToXY(int x, int y) {
        right += x - left;
        bottom += y - top;
        left = x;
        top = y;
    }
    void MoveToXY(POINT p) { MoveToXY(p.x, p.y); }
    void NormalizeRect();
    BOOL IntersectRect(const RECT* a, const RECT* b) { return ::IntersectRect(this, a, b); }
    BOOL UnionRect(const RECT* a, const RECT* b) { return ::UnionRect(this, a, b); }
    BOOL SubtractRect(const RECT* a, const RECT* b) { return ::SubtractRect(this, a, b); }

    operator LPRECT() { return this; }
    operator LPCRECT() const { return this; }

    bool operator==(const RECT& o) const {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
    bool operator!=(const RECT& o) const { return !(*this == o); }
    bool operator==(const CRect& o) const { return *this == static_cast<const RECT&>(o); }
    CRect& operator&=(const RECT& o) {
        ::IntersectRect(this, this, &o);
        return *this;
    }
    CRect& operator|=(const RECT& o) {
        ::UnionRect(this, this, &o);
        return *this;
    }
    CRect operator&(const RECT& o) const {
        CRect r;
        ::IntersectRect(&r, this, &o);
        return r;
    }
    CRect operator|(const RECT& o) const {
        CRect r;
        ::UnionRect(&r, this, &o);
        return r;
    }
};
