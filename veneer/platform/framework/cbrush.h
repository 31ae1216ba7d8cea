// The framework's brush wrapper.
#pragma once

#include "veneer/platform/base/api.h"
#include "veneer/platform/framework/cgdiobject.h"
#include "veneer/platform/gdi/brush.h"

class VENEER_API CBrush : public CGdiObject {
public:
    CBrush() = default;
    explicit CBrush(COLORREF color) { CreateSolidBrush(color); }
    operator HBRUSH() const { return static_cast<HBRUSH>(m_hObject); }
    BOOL CreateSolidBrush(COLORREF color) { return AttachNew(::CreateSolidBrush(color)); }
    BOOL CreateSysColorBrush(int index) { return AttachNew(::GetSysColorBrush(index)); }
    static CBrush* FromHandle(HBRUSH brush);
};
