// The library as an extension module: when it loads, its own resource module joins the chain
// that resource look-ups search after the application's module.
#include <vector>

#include "veneer/platform/framework/cwinapp.h"

namespace veneer {
namespace {

std::vector<HINSTANCE>& ExtensionModules() {
    static std::vector<HINSTANCE> modules;
    return modules;
}

struct LibraryModule {
    HINSTANCE handle = CreateResourceModule();
    LibraryModule() { ExtensionModules().push_back(handle); }
};

LibraryModule& Library() {
    static LibraryModule library;
    return library;
}

// Registration happens at load time, as the framework's extension-module start-up does.
[[maybe_unused]] const bool registered = (Library(), true);

} // namespace

HINSTANCE GetLibraryModule() {
    return Library().handle;
}

} // namespace veneer

HINSTANCE AfxFindResourceHandle(LPCSTR name, LPCSTR type) {
    if (FindResourceA(AfxGetResourceHandle(), name, type))
        return AfxGetResourceHandle();
    veneer::GetLibraryModule();
    for (HINSTANCE module : veneer::ExtensionModules())
        if (FindResourceA(module, name, type))
            return module;
    return nullptr;
}
