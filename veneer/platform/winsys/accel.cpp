// Accelerator tables: from RT_ACCELERATOR resources or built in code, and the translation
// of key messages into WM_COMMAND.
#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <span>
#include <vector>

#include "veneer/platform/base/resource.h"
#include "veneer/platform/winsys/window.h"

// Turns key messages into WM_COMMAND by looking them up in tables of key and command pairs. A
// handle is the address of its table, and one static registry owns every table, so each call
// checks a handle there before using it. Resource tables are packed by AddAcceleratorTable, parsed
// on the first LoadAcceleratorsA and then reused while the resource bytes stay the same.
// TranslateAcceleratorA tries the entries in order and sends the command of the first match, so it
// has to see key messages before they are dispatched.
struct HACCEL__ {
    std::vector<ACCEL> entries;
    std::vector<BYTE> source; // resource bytes it was built from; empty when built in code
};

namespace {

// Resource layout of one entry: flags, key, command, padding (16 bits each); bit 0x80 of the
// flags marks the last entry.
constexpr std::size_t kEntryBytes = 8;
constexpr WORD kLastEntry = 0x80;

// live owns the tables; loaded only remembers handles by module and resource, so an entry there
// may not outlive its table.
struct Tables {
    std::map<HACCEL, std::unique_ptr<HACCEL__>> live;
    // Loading the same resource again gives the same table, as the module owns it.
    std::map<std::pair<HINSTANCE, std::uintptr_t>, HACCEL> loaded;
};

Tables& T() {
    static Tables tables;
    return tables;
}

// Searches by address without dereferencing it, so a null or destroyed handle gives nullptr.
HACCEL__* Live(HACCEL h) {
    auto it = T().live.find(h);
    return it == T().live.end() ? nullptr : it->second.get();
}

// The handle is taken before the move, which leaves the pointer null.
HACCEL Register(std::unique_ptr<HACCEL__> table) {
    HACCEL h = table.get();
    T().live[h] = std::move(table);
    return h;
}

// Low byte first on any host: bytes 0x34 0x12 give 0x1234.
WORD Word(const BYTE* p) {
    return static_cast<WORD>(p[0] | (p[1] << 8));
}

// Stops at the marked entry or when fewer than eight bytes remain: 20 unmarked bytes give two
// entries and the last four are ignored.
std::vector<ACCEL> Parse(std::span<const BYTE> bytes) {
    std::vector<ACCEL> entries;
    for (std::size_t at = 0; at + kEntryBytes <= bytes.size(); at += kEntryBytes) {
        const BYTE* p = bytes.data() + at;
        const WORD flags = Word(p);
        entries.push_back(ACCEL{static_cast<BYTE>(flags & 0x7F), Word(p + 2), Word(p + 4)});
        if (flags & kLastEntry)
            break;
    }
    return entries;
}

// The high bit of the key state means down, which makes the SHORT negative.
bool Pressed(int vk) {
    return GetKeyState(vk) < 0;
}

// Modifiers must agree exactly, both held and not held: a Ctrl+S entry does not fire while Shift
// is down too.
bool Matches(const ACCEL& a, const MSG& msg) {
    const bool alt = Pressed(static_cast<int>(VK_MENU));
    if (a.fVirt & FVIRTKEY) {
        if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN)
            return false;
        if (a.key != msg.wParam)
            return false;
        return ((a.fVirt & FSHIFT) != 0) == Pressed(static_cast<int>(VK_SHIFT)) &&
               ((a.fVirt & FCONTROL) != 0) == Pressed(static_cast<int>(VK_CONTROL)) &&
               ((a.fVirt & FALT) != 0) == alt;
    }
    // A character entry matches the character message, case and all.
    if (msg.message != WM_CHAR && msg.message != WM_SYSCHAR)
        return false;
    // Shift and Control are not compared here, since they have already shaped the character; only
    // Alt is.
    return a.key == msg.wParam && ((a.fVirt & FALT) != 0) == alt;
}

} // namespace

HACCEL LoadAcceleratorsA(HINSTANCE instance, LPCSTR name) {
    if (!name)
        return nullptr;
    HRSRC res = FindResourceA(instance, name, RT_ACCELERATOR);
    if (!res)
        return nullptr;
    const auto* data = static_cast<const BYTE*>(LockResource(LoadResource(instance, res)));
    const std::span<const BYTE> bytes(data, SizeofResource(instance, res));
    // A null instance is resolved to the current module, so both ways of naming that module share
    // one cached table.
    const auto key = std::make_pair(instance ? instance : AfxGetResourceHandle(),
                                    reinterpret_cast<std::uintptr_t>(res));
    if (auto it = T().loaded.find(key); it != T().loaded.end()) {
        HACCEL__* table = Live(it->second);
        // A replaced resource may come back under the same key, so the bytes are compared, length
        // included. On a difference a new table takes over the cache entry, while the old handle
        // stays valid until it is destroyed.
        if (table &&
            std::equal(table->source.begin(), table->source.end(), bytes.begin(), bytes.end()))
            return it->second;
    }
    std::vector<ACCEL> entries = Parse(bytes);
    if (entries.empty())
        return nullptr;
    auto table = std::make_unique<HACCEL__>();
    table->entries = std::move(entries);
    table->source.assign(bytes.begin(), bytes.end());
    HACCEL h = Register(std::move(table));
    T().loaded[key] = h;
    return h;
}

// Copies the entries, so the caller keeps its array. The table is not cached: equal input gives a
// new handle each time.
HACCEL CreateAcceleratorTableA(LPACCEL entries, int count) {
    if (!entries || count <= 0)
        return nullptr;
    auto table = std::make_unique<HACCEL__>();
    table->entries.assign(entries, entries + count);
    return Register(std::move(table));
}

BOOL DestroyAcceleratorTable(HACCEL table) {
    if (!Live(table))
        return FALSE;
    // Cached references go too, because a later table could be allocated at the same address and
    // be taken for this one.
    std::erase_if(T().loaded, [&](const auto& entry) { return entry.second == table; });
    T().live.erase(table);
    return TRUE;
}

int CopyAcceleratorTableA(HACCEL table, LPACCEL entries, int count) {
    HACCEL__* t = Live(table);
    if (!t)
        return 0;
    const int total = static_cast<int>(t->entries.size());
    // A null buffer asks for the number of entries, so a caller can size its array first.
    if (!entries)
        return total;
    // A negative count copies nothing, and a large one stops at the table's end.
    const int n = std::clamp(count, 0, total);
    std::copy_n(t->entries.begin(), n, entries);
    return n;
}

int TranslateAcceleratorA(HWND hwnd, HACCEL table, LPMSG msg) {
    HACCEL__* t = Live(table);
    if (!t || !msg || !IsWindow(hwnd))
        return 0;
    for (const ACCEL& a : t->entries) {
        if (Matches(a, *msg)) {
            // The high word 1 marks the command as coming from an accelerator. The handler runs
            // inside this call and may destroy the table, so nothing of the table is touched
            // afterwards.
            SendMessageA(hwnd, WM_COMMAND, MAKEWPARAM(a.cmd, 1), 0);
            return 1;
        }
    }
    return 0;
}

namespace veneer {

BOOL AddAcceleratorTable(HINSTANCE module, UINT id, std::span<const ACCEL> entries) {
    if (entries.empty())
        return FALSE;
    // Zero-filled, eight bytes per entry. A single entry with FVIRTKEY and FCONTROL, key 0x53 and
    // command 100 becomes 89 00 53 00 64 00 00 00, where 0x89 is 0x09 plus the end mark.
    std::vector<BYTE> bytes(entries.size() * kEntryBytes, 0);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const ACCEL& a = entries[i];
        const WORD flags =
            static_cast<WORD>((a.fVirt & 0x7F) | (i + 1 == entries.size() ? kLastEntry : 0));
        const WORD words[4] = {flags, a.key, a.cmd, 0};
        for (int k = 0; k < 4; ++k) {
            bytes[i * kEntryBytes + 2 * k] = static_cast<BYTE>(words[k] & 0xFF);
            bytes[i * kEntryBytes + 2 * k + 1] = static_cast<BYTE>(words[k] >> 8);
        }
    }
    return AddResource(module, RT_ACCELERATOR, id, bytes.data(), bytes.size());
}

} // namespace veneer
