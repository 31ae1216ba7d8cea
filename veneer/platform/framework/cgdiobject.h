// The framework's graphics-object wrappers: each holds one handle and deletes the object it
// holds when destroyed.
#pragma once

#include "veneer/platform/base/api.h"
#include "veneer/platform/gdi/brush.h"
#include "veneer/platform/gdi/ddb.h"
#include "veneer/platform/gdi/gdiobj.h"
#include "veneer/platform/gdi/region.h"

class CDC;

class VENEER_API CGdiObject {
public:
    CGdiObject() = default;
    virtual ~CGdiObject() { DeleteObject(); }
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;

    HGDIOBJ m_hObject = nullptr;

    operator HGDIOBJ() const { return m_hObject; }
    HGDIOBJ GetSafeHandle() const { return m_hObject; }
    // Takes over a handle; FALSE for null or when the object already holds one.
    BOOL Attach(HGDIOBJ object);
    HGDIOBJ Detach();
    // Deletes the held object (FALSE when there is none, or it is a stock object).
    BOOL DeleteObject();
    int GetObject(int size, LPVOID out) const { return ::GetObjectA(m_hObject, size, out); }
    BOOL CreateStockObject(int index);

    // A wrapper for a handle that does not own it, kept until the program ends (or the
    // object is released through DeleteTempMap).
    static CGdiObject* FromHandle(HGDIOBJ object);
    static void DeleteTempMap();

protected:
    // Attach for the creators: a new object the wrapper cannot take (it holds one already)
    // is deleted rather than leaked.
    BOOL AttachNew(HGDIOBJ object);
};

class VENEER_API CBrush : public CGdiObject {
public:
    CBrush() = default;
    explicit CBrush(COLORREF color) { CreateSolidBrush(color); }
    operator HBRUSH() const { return static_cast<HBRUSH>(m_hObject); }
    BOOL CreateSolidBrush(COLORREF color) { return AttachNew(::CreateSolidBrush(color)); }
    BOOL CreateSysColorBrush(int index) { return AttachNew(::GetSysColorBrush(index)); }
    static CBrush* FromHandle(HBRUSH brush);
};

class VENEER_API CBitmap : public CGdiObject {
public:
    operator HBITMAP() const { return static_cast<HBITMAP>(m_hObject); }
    BOOL CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
        return AttachNew(::CreateBitmap(width, height, planes, bitsPerPixel, bits));
    }
    BOOL CreateCompatibleBitmap(CDC* dc, int width, int height);
    int GetBitmap(BITMAP* bitmap) const { return GetObject(sizeof(BITMAP), bitmap); }
    static CBitmap* FromHandle(HBITMAP bitmap);
};

class VENEER_API CRgn : public CGdiObject {
public:
    operator HRGN() const { return static_cast<HRGN>(m_hObject); }
    BOOL CreateRectRgn(int left, int top, int right, int bottom) {
        return AttachNew(::CreateRectRgn(left, top, right, bottom));
    }
    BOOL CreateRectRgnIndirect(LPCRECT rect) { return AttachNew(::CreateRectRgnIndirect(rect)); }
    BOOL CreateEllipticRgnIndirect(LPCRECT rect) {
        return AttachNew(::CreateEllipticRgnIndirect(rect));
    }
    BOOL CreateRoundRectRgn(int left, int top, int right, int bottom, int width, int height) {
        return AttachNew(::CreateRoundRectRgn(left, top, right, bottom, width, height));
    }
    int CombineRgn(const CRgn* a, const CRgn* b, int mode) {
        return ::CombineRgn(*this, a ? static_cast<HRGN>(*a) : nullptr,
                            b ? static_cast<HRGN>(*b) : nullptr, mode);
    }
    int CopyRgn(const CRgn* source) { return CombineRgn(source, source, RGN_COPY); }
    int OffsetRgn(int dx, int dy) { return ::OffsetRgn(*this, dx, dy); }
    int OffsetRgn(POINT p) { return ::OffsetRgn(*this, p.x, p.y); }
    BOOL PtInRegion(int x, int y) const { return ::PtInRegion(*this, x, y); }
    BOOL PtInRegion(POINT p) const { return ::PtInRegion(*this, p.x, p.y); }
    BOOL EqualRgn(const CRgn* other) const { return ::EqualRgn(*this, *other); }
    int GetRgnBox(LPRECT box) const { return ::GetRgnBox(*this, box); }
    BOOL SetRectRgn(int left, int top, int right, int bottom) {
        return ::SetRectRgn(*this, left, top, right, bottom);
    }
    static CRgn* FromHandle(HRGN region);
};
