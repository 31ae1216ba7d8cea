/*
 * Implements the shared ownership rules of the graphics-object wrappers. Creators go through
 * AttachNew, which either stores the new handle or deletes it, and DeleteObject gives the handle
 * up before deleting it. The FromHandle functions share one map of non-owning wrappers, filled on
 * demand and emptied by DeleteTempMap.
 */
#include "veneer/platform/framework/cgdiobject.h"

#include <map>
#include <memory>
#include <typeindex>

#include "veneer/platform/framework/cdc.h"
#include "veneer/platform/gdi/stockobj.h"

namespace {

// Temporary wrappers never own their handle, so they let go of it before they are freed.
struct Temp {
    std::unique_ptr<CGdiObject> object;
    Temp() = default;
    Temp(Temp&&) = default;
    Temp& operator=(Temp&&) = default;
    ~Temp() {
        if (object)
            object->Detach();
    }
};

// The type is part of the key because one handle may be requested as both CGdiObject and CFont.
// Each request needs an object really built as that type for the cast in TempWrapper to be valid.
std::map<std::pair<std::type_index, HGDIOBJ>, Temp>& TempMap() {
    static std::map<std::pair<std::type_index, HGDIOBJ>, Temp> map;
    return map;
}

template <typename T>
T* TempWrapper(HGDIOBJ handle) {
    if (!handle)
        return nullptr;
    Temp& slot = TempMap()[{std::type_index(typeid(T)), handle}];
    if (!slot.object) {
        slot.object = std::make_unique<T>();
        slot.object->m_hObject = handle;
    }
    return static_cast<T*>(slot.object.get());
}

} // namespace

BOOL CGdiObject::Attach(HGDIOBJ object) {
    if (!object || m_hObject)
        return FALSE;
    m_hObject = object;
    return TRUE;
}

BOOL CGdiObject::AttachNew(HGDIOBJ object) {
    if (Attach(object))
        return TRUE;
    if (object)
        ::DeleteObject(object);
    return FALSE;
}

HGDIOBJ CGdiObject::Detach() {
    HGDIOBJ h = m_hObject;
    m_hObject = nullptr;
    return h;
}

BOOL CGdiObject::DeleteObject() {
    if (!m_hObject)
        return FALSE;
    // The member is cleared first, so the wrapper ends up empty even when the deletion returns
    // FALSE.
    return ::DeleteObject(Detach());
}

BOOL CGdiObject::CreateStockObject(int index) {
    return AttachNew(::GetStockObject(index));
}

CGdiObject* CGdiObject::FromHandle(HGDIOBJ object) {
    return TempWrapper<CGdiObject>(object);
}
// Pointers obtained from FromHandle become invalid here, but the graphics objects behind them are
// not deleted.
void CGdiObject::DeleteTempMap() {
    TempMap().clear();
}
CBrush* CBrush::FromHandle(HBRUSH brush) {
    return TempWrapper<CBrush>(brush);
}
CBitmap* CBitmap::FromHandle(HBITMAP bitmap) {
    return TempWrapper<CBitmap>(bitmap);
}
CRgn* CRgn::FromHandle(HRGN region) {
    return TempWrapper<CRgn>(region);
}
CPalette* CPalette::FromHandle(HPALETTE palette) {
    return TempWrapper<CPalette>(palette);
}
CFont* CFont::FromHandle(HFONT font) {
    return TempWrapper<CFont>(font);
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height) {
    return AttachNew(::CreateCompatibleBitmap(dc ? dc->m_hDC : nullptr, width, height));
}

BOOL CPalette::CreateHalftonePalette(CDC* dc) {
    return AttachNew(::CreateHalftonePalette(dc ? dc->m_hDC : nullptr));
}

int CPalette::GetEntryCount() const {
    WORD count = 0;
    return GetObject(sizeof count, &count) ? count : 0;
}

BOOL CFont::CreatePointFont(int pointSize, LPCSTR faceName, CDC*) {
    // Zero filling also terminates the face name, since the loop below copies at most LF_FACESIZE
    // - 1 characters. For the height, pointSize 120 (12 points) gives (11520 + 360) / 720 = 16,
    // stored as -16; a negative height asks for character height, not cell height.
    LOGFONTA lf{};
    // Tenths of a point to pixels at 96 per inch, rounded.
    lf.lfHeight = -((pointSize * 96 + 360) / 720);
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    if (faceName)
        for (int i = 0; i < LF_FACESIZE - 1 && faceName[i]; ++i)
            lf.lfFaceName[i] = faceName[i];
    return CreateFontIndirect(&lf);
}
