/*
 * Keeps CDC objects and device-context handles in step. An owning CDC takes a handle through
 * Attach and empties itself through Detach before the DC is deleted, while FromHandle hands out
 * cached wrappers from a map shared by the whole file. The hook installed at start-up erases a
 * wrapper when its DC is deleted. The selecting methods pass raw handles to GDI and wrap the
 * object that was selected before.
 */
#include "veneer/platform/framework/cdc.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "veneer/platform/gdi/stockobj.h"
#include "veneer/platform/internal/gdi_hooks.h"

namespace {

// Temporary wrappers never own their DC.
struct Temp {
    std::unique_ptr<CDC> dc;
    Temp() = default;
    Temp(Temp&&) = default;
    Temp& operator=(Temp&&) = default;
    ~Temp() {
        // CDC's destructor deletes the handle it still holds, so it is cleared first; a moved-from
        // Temp has no CDC to clear.
        if (dc)
            dc->Detach();
    }
};

std::unordered_map<HDC, Temp>& Wrappers() {
    static std::unordered_map<HDC, Temp> map;
    return map;
}

// A deleted DC's wrapper goes with it.
void ForgetWrapper(HDC dc) {
    Wrappers().erase(dc);
}

const bool hookInstalled = [] {
    veneer::gdi::SetDCDeletedHook(&ForgetWrapper);
    return true;
}();

} // namespace

CDC::~CDC() {
    if (m_hDC)
        ::DeleteDC(Detach());
}

BOOL CDC::Attach(HDC dc) {
    // Overwriting a held handle would lose a DC that this object has to delete.
    if (!dc || m_hDC)
        return FALSE;
    m_hDC = m_hAttribDC = dc;
    return TRUE;
}

HDC CDC::Detach() {
    HDC dc = m_hDC;
    m_hDC = m_hAttribDC = nullptr;
    return dc;
}

CDC* CDC::FromHandle(HDC dc) {
    // Checked before the map is touched, or a dead handle would get an entry after its deletion
    // hook had already run.
    if (!veneer::gdi::IsLiveDC(dc))
        return nullptr;
    Temp& slot = Wrappers()[dc];
    if (!slot.dc) {
        slot.dc = std::make_unique<CDC>();
        slot.dc->Attach(dc);
    }
    return slot.dc.get();
}

BOOL CDC::CreateCompatibleDC(CDC* dc) {
    return Attach(::CreateCompatibleDC(dc ? dc->m_hDC : nullptr));
}

BOOL CDC::DeleteDC() {
    if (!m_hDC)
        return FALSE;
    // Detach runs first, so the object is already empty while the DC goes and its destructor
    // cannot delete it again.
    return ::DeleteDC(Detach());
}

CGdiObject* CDC::SelectObject(CGdiObject* object) {
    if (!object)
        return nullptr;
    return CGdiObject::FromHandle(::SelectObject(m_hDC, object->m_hObject));
}

CBitmap* CDC::SelectObject(CBitmap* bitmap) {
    if (!bitmap)
        return nullptr;
    return CBitmap::FromHandle(static_cast<HBITMAP>(::SelectObject(m_hDC, bitmap->m_hObject)));
}

CFont* CDC::SelectObject(CFont* font) {
    if (!font)
        return nullptr;
    return CFont::FromHandle(static_cast<HFONT>(::SelectObject(m_hDC, font->m_hObject)));
}

CBrush* CDC::SelectObject(CBrush* brush) {
    if (!brush)
        return nullptr;
    return CBrush::FromHandle(static_cast<HBRUSH>(::SelectObject(m_hDC, brush->m_hObject)));
}

int CDC::SelectObject(CRgn* region) {
    // A null region goes on to SelectClipRgn, which removes the clip, whereas the other overloads
    // ignore null.
    return SelectClipRgn(region);
}

CGdiObject* CDC::SelectStockObject(int index) {
    HGDIOBJ stock = ::GetStockObject(index);
    return stock ? CGdiObject::FromHandle(::SelectObject(m_hDC, stock)) : nullptr;
}

CFont* CDC::GetCurrentFont() const {
    return CFont::FromHandle(static_cast<HFONT>(::GetCurrentObject(m_hDC, OBJ_FONT)));
}

CPalette* CDC::SelectPalette(CPalette* palette, BOOL forceBackground) {
    if (!palette)
        return nullptr;
    return CPalette::FromHandle(::SelectPalette(m_hDC, *palette, forceBackground));
}

void CDC::FillSolidRect(LPCRECT rect, COLORREF color) {
    ::SetBkColor(m_hDC, color);
    // The background colour has already changed by now, even for a null rect.
    if (!rect)
        return;
    HBRUSH brush = ::CreateSolidBrush(color);
    ::FillRect(m_hDC, rect, brush);
    ::DeleteObject(brush);
}

void CDC::FillSolidRect(int x, int y, int width, int height, COLORREF color) {
    // Summed wide and kept within +-2^30, so that no caller's extent can overflow.
    auto clamp = [](std::int64_t v) {
        return static_cast<LONG>(std::clamp<std::int64_t>(v, -(1ll << 30), 1ll << 30));
    };
    // With x = 2147483647 and width = 10 the sum is 2147483657; both edges clamp to 1073741824, so
    // the rectangle is empty instead of wrapping round to a negative right edge.
    const RECT r{clamp(x), clamp(y), clamp(std::int64_t{x} + width),
                 clamp(std::int64_t{y} + height)};
    FillSolidRect(&r, color);
}

CSize CDC::GetTextExtent(LPCSTR text, int count) const {
    SIZE size{0, 0};
    ::GetTextExtentPoint32A(m_hDC, text, count, &size);
    return CSize(size);
}
