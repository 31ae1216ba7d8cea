// The framework's font wrapper.
#pragma once

#include "veneer/platform/base/api.h"
#include "veneer/platform/framework/cgdiobject.h"
#include "veneer/platform/gdi/font.h"

class CDC;

// Creation goes through AttachNew, so an object that already holds a font keeps it and the new one
// is deleted; call DeleteObject first to reuse the object.
class VENEER_API CFont : public CGdiObject {
public:
    // The base stores an untyped handle, so the cast is right only while m_hObject is a font or
    // null.
    operator HFONT() const { return static_cast<HFONT>(m_hObject); }
    BOOL CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                    BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision,
                    BYTE clipPrecision, BYTE quality, BYTE pitchAndFamily, LPCSTR faceName) {
        return AttachNew(::CreateFontA(height, width, escapement, orientation, weight, italic,
                                       underline, strikeOut, charSet, outPrecision, clipPrecision,
                                       quality, pitchAndFamily, faceName));
    }
    BOOL CreateFontIndirect(const LOGFONTA* font) { return AttachNew(::CreateFontIndirectA(font)); }
    // A size in tenths of a point, at 96 pixels per inch.
    BOOL CreatePointFont(int pointSize, LPCSTR faceName, CDC* dc = nullptr);
    int GetLogFont(LOGFONTA* font) const { return GetObject(sizeof(LOGFONTA), font); }
    static CFont* FromHandle(HFONT font);
};
