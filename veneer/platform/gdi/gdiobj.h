// Graphics objects (regions, bitmaps, palettes, fonts, brushes) behind typed handles.
//
// Every object lives in one registry keyed by its handle, so a stale, foreign or
// twice-deleted handle is recognised and refused instead of being dereferenced.
// Each kind defines its handle's struct (struct HRGN__ : veneer::GdiObject ...) in its own
// source file and registers instances with RegisterGdiObject.
#pragma once

#include <memory>

#include "veneer/platform/base/api.h"
#include "veneer/platform/base/types.h"

namespace veneer {

enum class GdiKind { Region, Bitmap, Palette, Font, Brush, Pen };

struct VENEER_API GdiObject {
    virtual ~GdiObject() = default;
    virtual GdiKind Kind() const = 0;
    // GetObjectA: writes the object's description (at most size bytes) and returns the
    // bytes written, or 0 when the kind has none or the buffer is too small. With a null
    // buffer it returns the size needed.
    virtual int Describe(int size, void* out) const {
        (void)size;
        (void)out;
        return 0;
    }
    // Stock objects are never deleted.
    bool stock = false;
    // Device contexts holding the object selected. DeleteObject on a selected object only
    // marks it, and the last DC to let go frees it, so no DC ever draws with freed memory.
    int selections = 0;
    bool deletePending = false;
};

// Takes ownership; the returned handle is the object's address.
VENEER_API void* RegisterGdiObject(std::unique_ptr<GdiObject> object);
// The live object behind a handle, or null (also for an object already deleted but still
// selected somewhere).
VENEER_API GdiObject* LookupGdiObject(const void* handle);

// A DC takes and drops its hold on a selected object; dropping the last hold of an object
// whose deletion was asked for frees it.
VENEER_API void HoldGdiObject(GdiObject* object);
VENEER_API void ReleaseGdiObject(GdiObject* object);

// The live object of kind T (T::kKind) behind a handle, or null.
template <typename T>
T* LookupGdi(const void* handle) {
    GdiObject* o = LookupGdiObject(handle);
    return o && o->Kind() == T::kKind ? static_cast<T*>(o) : nullptr;
}

// Registers and returns the typed handle.
template <typename Handle, typename T>
Handle MakeGdiHandle(std::unique_ptr<T> object) {
    T* raw = object.get();
    RegisterGdiObject(std::move(object));
    return static_cast<Handle>(raw);
}

// Number of live objects that are not stock objects, for leak checks in tests.
VENEER_API std::size_t LiveGdiObjectCount();

} // namespace veneer

// Deletes a non-stock object; FALSE for a null, unknown or stock handle.
VENEER_API BOOL DeleteObject(HGDIOBJ object);
VENEER_API int GetObjectA(HGDIOBJ object, int size, LPVOID out);
#define GetObject GetObjectA
