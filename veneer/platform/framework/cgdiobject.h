// CGdiObject: the base of the framework's graphics-object wrappers. Each holds one handle and
// deletes the object it holds when destroyed.
#pragma once

#include "veneer/platform/base/api.h"
#include "veneer/platform/gdi/gdiobj.h"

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
