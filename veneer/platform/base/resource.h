// Resource modules: the strings, packed-DIB bitmaps, accelerator tables and other blobs an
// application keeps by ID. On this platform the application fills a module in code
// (AddStringResource, AddBitmapResource, ...) instead of linking a resource script.
//
// Every process has one module from the start, the application's own; AfxGetResourceHandle
// returns it until another is made current with AfxSetResourceHandle.
#pragma once

#include <cstddef>
#include <span>

#include "veneer/platform/base/api.h"
#include "veneer/platform/base/types.h"

// An accelerator table's entries, as stored in an RT_ACCELERATOR resource.
// Accelerator flags.
constexpr BYTE FVIRTKEY = 0x01;
constexpr BYTE FNOINVERT = 0x02;
constexpr BYTE FSHIFT = 0x04;
constexpr BYTE FCONTROL = 0x08;
constexpr BYTE FALT = 0x10;

struct ACCEL {
    BYTE fVirt;
    WORD key;
    WORD cmd;
};
using LPACCEL = ACCEL*;

namespace veneer {

// A module of its own, for tests and for applications that keep several resource sets.
VENEER_API HINSTANCE CreateResourceModule();
// Frees a module made by CreateResourceModule (the application's module lives as long as
// the process). Handles of its resources become invalid; when it is the current module the
// application's module becomes current again.
VENEER_API void DestroyResourceModule(HINSTANCE module);

// Adds (or replaces) a resource; the bytes are copied. Returns nonzero on success, 0 for a
// null module or a null name.
VENEER_API BOOL AddResource(HINSTANCE module, LPCSTR type, UINT id, const void* data,
                            std::size_t size);
VENEER_API BOOL AddStringResource(HINSTANCE module, UINT id, const char* text);
// A packed DIB: BITMAPINFOHEADER, colour entries, pixel rows, with no file header.
VENEER_API BOOL AddBitmapResource(HINSTANCE module, UINT id, const void* packedDib,
                                  std::size_t size);
VENEER_API BOOL RemoveResource(HINSTANCE module, LPCSTR type, UINT id);
// An accelerator table, stored as an RT_ACCELERATOR resource for LoadAccelerators. FALSE for
// no entries, a null module or an ID above 0xFFFF.
VENEER_API BOOL AddAcceleratorTable(HINSTANCE module, UINT id, std::span<const ACCEL> entries);

// The text of a string resource, not NUL-terminated; false when there is none.
VENEER_API bool FindStringResource(HINSTANCE module, UINT id, const char** text,
                                   std::size_t* length);

// RAII owner of a module made with CreateResourceModule.
class VENEER_API ResourceModule {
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
VENEER_API HRSRC FindResourceA(HMODULE module, LPCSTR name, LPCSTR type);
VENEER_API HGLOBAL LoadResource(HMODULE module, HRSRC resource);
VENEER_API LPVOID LockResource(HGLOBAL data);
VENEER_API DWORD SizeofResource(HMODULE module, HRSRC resource);
VENEER_API BOOL FreeResource(HGLOBAL data);
VENEER_API int LoadStringA(HINSTANCE module, UINT id, LPSTR buffer, int bufferMax);

VENEER_API HINSTANCE AfxGetResourceHandle();
VENEER_API void AfxSetResourceHandle(HINSTANCE module);
VENEER_API HINSTANCE AfxGetInstanceHandle();
