// Resource modules: the strings, packed-DIB bitmaps, accelerator tables and other blobs an
// application keeps by ID. On this platform the application fills a module in code
// (AddStringResource, AddBitmapResource, ...) instead of linking a resource script.
//
// Every process has one module from the start, the application's own; AfxGetResourceHandle
// returns it until another is made current with AfxSetResourceHandle.
#pragma once

#include <cstddef>
#include <span>

#include "veneer/platform/types.h"
#include "veneer/platform/winstructs.h"

namespace veneer {

// A module of its own, for tests and for applications that keep several resource sets.
HINSTANCE CreateResourceModule();
// Frees a module made by CreateResourceModule (the application's module lives as long as
// the process). Handles of its resources become invalid; when it is the current module the
// application's module becomes current again.
void DestroyResourceModule(HINSTANCE module);

// Adds (or replaces) a resource; the bytes are copied. Returns nonzero on success, 0 for a
// null module or a null name.
BOOL AddResource(HINSTANCE module, LPCSTR type, UINT id, const void* data, std::size_t size);
BOOL AddStringResource(HINSTANCE module, UINT id, const char* text);
// A packed DIB: BITMAPINFOHEADER, colour entries, pixel rows, with no file header.
BOOL AddBitmapResource(HINSTANCE module, UINT id, const void* packedDib, std::size_t size);
BOOL RemoveResource(HINSTANCE module, LPCSTR type, UINT id);
// An accelerator table, stored as an RT_ACCELERATOR resource for LoadAccelerators. FALSE for
// no entries, a null module or an ID above 0xFFFF.
BOOL AddAcceleratorTable(HINSTANCE module, UINT id, std::span<const ACCEL> entries);

// The text of a string resource, not NUL-terminated; false when there is none.
bool FindStringResource(HINSTANCE module, UINT id, const char** text, std::size_t* length);

// RAII owner of a module made with CreateResourceModule.
class ResourceModule {
public:
    ResourceModule() : m_handle(CreateResourceModule()) {}
    ~ResourceModule() { DestroyResourceModule(m_handle); }
    ResourceModule(const ResourceModule&) = delete;
    ResourceModule& operator=(const ResourceModule&) = delete;

    HINSTANCE handle() const { return m_handle; }
    operator HINSTANCE() const { return m_handle; }

private:
    HINSTANCE m_handle;
};

} // namespace veneer

// The window system's resource calls. Names may be integer resources (MAKEINTRESOURCE) or
// strings; string names are compared without regard to case.
HRSRC FindResourceA(HMODULE module, LPCSTR name, LPCSTR type);
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
LPVOID LockResource(HGLOBAL data);
DWORD SizeofResource(HMODULE module, HRSRC resource);
BOOL FreeResource(HGLOBAL data);
int LoadStringA(HINSTANCE module, UINT id, LPSTR buffer, int bufferMax);

HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE module);
HINSTANCE AfxGetInstanceHandle();
