/*
 * Keeps each GDI object in one map that owns it, keyed by its address. Handles are looked up there
 * before use, so an unknown one is never dereferenced. Deletion and deselection cooperate through
 * selections and deletePending: whichever comes last erases the entry, which destroys the object.
 */
#include "veneer/platform/gdi/gdiobj.h"

#include <unordered_map>

namespace veneer {
namespace {

std::unordered_map<const void*, std::unique_ptr<GdiObject>>& Registry() {
    static std::unordered_map<const void*, std::unique_ptr<GdiObject>> registry;
    return registry;
}

} // namespace

void* RegisterGdiObject(std::unique_ptr<GdiObject> object) {
    GdiObject* raw = object.get();
    if (raw)
        Registry()[raw] = std::move(object);
    return raw;
}

GdiObject* LookupGdiObject(const void* handle) {
    if (!handle)
        return nullptr;
    auto& registry = Registry();
    auto it = registry.find(handle);
    return it == registry.end() || it->second->deletePending ? nullptr : it->second.get();
}

void HoldGdiObject(GdiObject* object) {
    if (object)
        ++object->selections;
}

void ReleaseGdiObject(GdiObject* object) {
    // The count drops here on every release. With two holds and a pending deletion, the first
    // release leaves 1 and returns; the second reaches 0 and erases.
    if (!object || --object->selections > 0 || !object->deletePending)
        return;
    Registry().erase(object);
}

std::size_t LiveGdiObjectCount() {
    std::size_t n = 0;
    for (const auto& [handle, object] : Registry())
        n += !object->stock;
    return n;
}

} // namespace veneer

BOOL DeleteObject(HGDIOBJ object) {
    veneer::GdiObject* o = veneer::LookupGdiObject(object);
    if (!o || o->stock)
        return FALSE;
    if (o->selections > 0) {
        // From now on lookups refuse the handle, so a second DeleteObject returns FALSE.
        o->deletePending = true;
        return TRUE;
    }
    veneer::Registry().erase(object);
    return TRUE;
}

int GetObjectA(HGDIOBJ object, int size, LPVOID out) {
    const veneer::GdiObject* o = veneer::LookupGdiObject(object);
    return o ? o->Describe(size, out) : 0;
}
