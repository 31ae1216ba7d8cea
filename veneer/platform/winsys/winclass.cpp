#include <algorithm>
#include <cctype>
#include <map>
#include <string>

#include "veneer/platform/winsys/internal/wndcore.h"

namespace veneer::winsys {
namespace {

std::string Folded(LPCSTR name) {
    std::string s(name);
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

struct ClassTable {
    std::map<std::string, std::shared_ptr<WindowClass>> byName;
    ATOM nextAtom = 0xC000;
};

ClassTable& Classes() {
    static ClassTable table;
    return table;
}

} // namespace

std::shared_ptr<WindowClass> LookupClass(LPCSTR name) {
    if (!name)
        return nullptr;
    auto& table = Classes();
    // An atom travels in the pointer's own value, so this test must come before anything reads the
    // pointer as a string.
    if (IS_INTRESOURCE(name)) {
        const auto atom = static_cast<ATOM>(reinterpret_cast<std::uintptr_t>(name));
        for (auto& [key, cls] : table.byName)
            if (cls->atom == atom)
                return cls;
        return nullptr;
    }
    auto it = table.byName.find(Folded(name));
    return it == table.byName.end() ? nullptr : it->second;
}

void ResetClasses() {
    // The atom counter is left alone, so an atom kept from before the reset does not match a class
    // registered after it.
    Classes().byName.clear();
}

} // namespace veneer::winsys

using namespace veneer::winsys;

ATOM RegisterClassA(const WNDCLASSA* wc) {
    if (!wc || !wc->lpfnWndProc || !wc->lpszClassName || IS_INTRESOURCE(wc->lpszClassName) ||
        !*wc->lpszClassName || LookupClass(wc->lpszClassName))
        return 0;
    auto& table = Classes();
    // Atoms run from 0xC000 to 0xFFFE; refusing here keeps the 16-bit counter from wrapping to 0,
    // the failure result.
    if (table.nextAtom == 0xFFFF)
        return 0;
    auto cls = std::make_shared<WindowClass>();
    cls->desc = *wc;
    cls->name = wc->lpszClassName;
    // The caller's strings need not outlive the call.
    cls->desc.lpszClassName = cls->name.c_str();
    if (wc->lpszMenuName && !IS_INTRESOURCE(wc->lpszMenuName)) {
        cls->menuName = wc->lpszMenuName;
        cls->desc.lpszMenuName = cls->menuName.c_str();
    }
    cls->atom = table.nextAtom++;
    table.byName[Folded(wc->lpszClassName)] = cls;
    return cls->atom;
}

BOOL UnregisterClassA(LPCSTR className, HINSTANCE) {
    auto cls = LookupClass(className);
    if (!cls)
        return FALSE;
    // A class with live windows stays registered.
    for (auto& [h, w] : S().windows)
        if (w->cls == cls)
            return FALSE;
    auto& byName = Classes().byName;
    std::erase_if(byName, [&](const auto& entry) { return entry.second == cls; });
    return TRUE;
}

BOOL GetClassInfoA(HINSTANCE, LPCSTR className, WNDCLASSA* wndClass) {
    // The copied description points at strings inside the class record, so they last only as long
    // as that record.
    auto cls = LookupClass(className);
    if (!cls || !wndClass)
        return FALSE;
    *wndClass = cls->desc;
    return TRUE;
}
