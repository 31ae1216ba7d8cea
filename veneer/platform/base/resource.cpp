/*
 * Keeps resources in process-wide modules, each a map from a type and name key to a block of
 * bytes. Calls that take a module and use it go through Valid, which checks it against the
 * registry and turns null into the current module. A resource is found with FindResourceA, passed
 * through LoadResource and read through LockResource; these steps share one pointer and copy
 * nothing. The bytes belong to the module until the resource is removed or the module destroyed.
 */
#include "veneer/platform/base/resource.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

struct HRSRC__ {
    std::vector<BYTE> bytes;
};

struct HINSTANCE__ {
    // Keyed by (type, name); values are heap nodes so that handles stay valid while other
    // resources are added.
    std::map<std::pair<std::string, std::string>, std::unique_ptr<HRSRC__>> resources;
};

namespace {

// Integer names become "#" plus the decimal number, strings become upper case, so both kinds share
// one map.
std::string KeyOf(LPCSTR name) {
    if (IS_INTRESOURCE(name)) {
        std::string key(1, '#');
        key += std::to_string(reinterpret_cast<std::uintptr_t>(name));
        return key;
    }
    std::string key(name);
    for (char& c : key)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // "#123" names the same resource as MAKEINTRESOURCE(123).
    return key;
}

// Holds the application's module by value, so it must never be deleted, and the set of handles
// that Valid accepts.
struct Registry {
    HINSTANCE__ application;
    std::set<HINSTANCE> modules{&application};
    HINSTANCE current = &application;
};

Registry& registry() {
    static Registry r;
    return r;
}

// Looks the handle up without dereferencing it, so a destroyed or unknown one yields nullptr as
// long as its address is not in use by another module.
HINSTANCE__* Valid(HINSTANCE module) {
    Registry& r = registry();
    if (!module)
        module = r.current;
    return r.modules.count(module) ? module : nullptr;
}

} // namespace

namespace veneer {

HINSTANCE CreateResourceModule() {
    auto* module = new HINSTANCE__;
    registry().modules.insert(module);
    return module;
}

void DestroyResourceModule(HINSTANCE module) {
    Registry& r = registry();
    // The erase doubles as the check: a handle that is not registered, such as one destroyed
    // before, returns here and is not deleted twice.
    if (!module || module == &r.application || !r.modules.erase(module))
        return;
    // Must be reset before the delete, or a null module would resolve to freed memory.
    if (r.current == module)
        r.current = &r.application;
    delete module;
}

BOOL AddResource(HINSTANCE module, LPCSTR type, UINT id, const void* data, std::size_t size) {
    HINSTANCE__* m = Valid(module);
    // IDs are limited to 16 bits because the WORD cast would otherwise wrap, turning 0x10001 into
    // 1.
    if (!m || !type || id > 0xFFFF || (size && !data))
        return FALSE;
    auto& slot = m->resources[{KeyOf(type), KeyOf(MAKEINTRESOURCEA(static_cast<WORD>(id)))}];
    // Replacing keeps the existing node, so an HRSRC found earlier stays valid and shows the new
    // bytes; addresses obtained from LockResource may not survive.
    if (!slot)
        slot = std::make_unique<HRSRC__>();
    const BYTE* p = static_cast<const BYTE*>(data);
    slot->bytes.assign(p, p + size);
    return TRUE;
}

BOOL AddStringResource(HINSTANCE module, UINT id, const char* text) {
    if (!text)
        return FALSE;
    return AddResource(module, RT_STRING, id, text, std::strlen(text));
}

BOOL AddBitmapResource(HINSTANCE module, UINT id, const void* packedDib, std::size_t size) {
    return AddResource(module, RT_BITMAP, id, packedDib, size);
}

BOOL RemoveResource(HINSTANCE module, LPCSTR type, UINT id) {
    HINSTANCE__* m = Valid(module);
    if (!m || !type || id > 0xFFFF)
        return FALSE;
    return m->resources.erase({KeyOf(type), KeyOf(MAKEINTRESOURCEA(static_cast<WORD>(id)))}) != 0;
}

// The text points into the module's own storage, so it must be used before the resource is
// replaced or removed. An empty string is still found, with length 0.
bool FindStringResource(HINSTANCE module, UINT id, const char** text, std::size_t* length) {
    if (id > 0xFFFF)
        return false;
    HRSRC res = FindResourceA(module, MAKEINTRESOURCEA(static_cast<WORD>(id)), RT_STRING);
    if (!res)
        return false;
    *text = reinterpret_cast<const char*>(res->bytes.data());
    *length = res->bytes.size();
    return true;
}

} // namespace veneer

HRSRC FindResourceA(HMODULE module, LPCSTR name, LPCSTR type) {
    HINSTANCE__* m = Valid(module);
    if (!m || !name || !type)
        return nullptr;
    auto it = m->resources.find({KeyOf(type), KeyOf(name)});
    return it == m->resources.end() ? nullptr : it->second.get();
}

// The handle is the resource pointer under another type; null passes through and LockResource then
// returns null.
HGLOBAL LoadResource(HMODULE, HRSRC resource) {
    return reinterpret_cast<HGLOBAL>(resource);
}

LPVOID LockResource(HGLOBAL data) {
    if (!data)
        return nullptr;
    auto* res = reinterpret_cast<HRSRC__*>(data);
    // An empty resource still locks to a valid (if zero-length) address.
    static BYTE empty = 0;
    return res->bytes.empty() ? &empty : res->bytes.data();
}

DWORD SizeofResource(HMODULE, HRSRC resource) {
    return resource ? static_cast<DWORD>(resource->bytes.size()) : 0;
}

// Nothing is released, as the module owns the bytes.
BOOL FreeResource(HGLOBAL) {
    return FALSE;
}

int LoadStringA(HINSTANCE module, UINT id, LPSTR buffer, int bufferMax) {
    const char* text = nullptr;
    std::size_t length = 0;
    // When the string is missing the buffer is left untouched, though the result is 0 as for an
    // empty string.
    if (!buffer || bufferMax <= 0 || !veneer::FindStringResource(module, id, &text, &length))
        return 0;
    // One place is kept for the terminator: "Hello" with bufferMax 4 stores "Hel" and returns 3.
    const std::size_t n = std::min(length, static_cast<std::size_t>(bufferMax - 1));
    std::memcpy(buffer, text, n);
    buffer[n] = '\0';
    return static_cast<int>(n);
}

HINSTANCE AfxGetResourceHandle() {
    return registry().current;
}

void AfxSetResourceHandle(HINSTANCE module) {
    // Null resolves to the current module and an unknown handle to nullptr, so neither changes
    // anything.
    if (HINSTANCE__* m = Valid(module))
        registry().current = m;
}

// Unaffected by AfxSetResourceHandle.
HINSTANCE AfxGetInstanceHandle() {
    return &registry().application;
}
