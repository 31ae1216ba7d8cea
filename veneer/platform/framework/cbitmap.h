// The framework's bitmap wrapper.
#pragma once

#include "veneer/platform/base/api.h"
#include "veneer/platform/framework/cgdiobject.h"
#include "veneer/platform/gdi/ddb.h"

class CDC;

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
