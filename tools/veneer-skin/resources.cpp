/*
 * Turns a TOML file of strings, bitmaps and accelerator tables into resources of a module and sets
 * of their IDs. ReadResources walks the sections and their entries, using IdOf for each key and
 * KeyOf for each accelerator, and adds an entry to the module only when one is given, so the same
 * pass serves to check a file. After the file has parsed, a mistake is recorded with its line and
 * the walk goes on, so one run reports them together. The result is true only if the errors list
 * is empty at the end.
 */
#include "resources.h"

#include <toml++/toml.h>

#include <filesystem>

#include "images.h"
#include "veneer/platform/base/resource.h"
#include "veneer/platform/winsys/messages.h"

namespace veneerskin {
namespace {

int LineOf(const toml::node& n) {
    return static_cast<int>(n.source().begin.line);
}

// A table key that must be a resource ID (1 to 65535).
bool IdOf(std::string_view key, UINT& id) {
    // Five digits at most keeps stoul from overflowing or throwing; the range test then refuses
    // "0" and "65536". Leading zeros are allowed, so "00042" is 42.
    if (key.empty() || key.size() > 5 || key.find_first_not_of("0123456789") != key.npos)
        return false;
    id = static_cast<UINT>(std::stoul(std::string(key)));
    return id >= 1 && id <= 0xFFFF;
}

// "Ctrl+Shift+F5", "Alt+X", "Space": the virtual-key and the modifier flags.
bool KeyOf(const std::string& text, ACCEL& a) {
    a.fVirt = FVIRTKEY;
    std::string rest = text;
    for (;;) {
        // Takes modifiers off the front until no '+' is left. "Ctrl+Shift+F5" sets FCONTROL, then
        // FSHIFT, and leaves "F5". A '+' at the very end is not a separator: "Ctrl+" stays whole
        // and matches no key below, so it is refused. Modifier names must match in case.
        const auto plus = rest.find('+');
        if (plus == std::string::npos || plus + 1 == rest.size())
            break;
        const std::string mod = rest.substr(0, plus);
        if (mod == "Ctrl")
            a.fVirt |= FCONTROL;
        else if (mod == "Shift")
            a.fVirt |= FSHIFT;
        else if (mod == "Alt")
            a.fVirt |= FALT;
        else
            return false;
        rest = rest.substr(plus + 1);
    }
    if (rest.size() == 1 && std::isalnum(static_cast<unsigned char>(rest[0]))) {
        // The virtual-key codes of letters and digits equal their upper-case ASCII codes, so "x"
        // and "X" both give 'X'.
        a.key = static_cast<WORD>(std::toupper(static_cast<unsigned char>(rest[0])));
        return true;
    }
    // A lone "F" was already taken as the letter, so this needs at least one digit after it. The
    // function keys have consecutive codes: F5 gives VK_F1 + 4. F25 falls through to the named
    // keys and is refused there.
    if (rest.size() >= 2 && rest[0] == 'F' &&
        rest.find_first_not_of("0123456789", 1) == rest.npos) {
        const int n = std::stoi(rest.substr(1));
        if (n >= 1 && n <= 24) {
            a.key = static_cast<WORD>(VK_F1 + n - 1);
            return true;
        }
    }
    static const struct {
        const char* name;
        WORD vk;
    } named[] = {{"Space", VK_SPACE}, {"Enter", VK_RETURN},  {"Escape", VK_ESCAPE},
                 {"Tab", VK_TAB},     {"Delete", VK_DELETE}, {"Left", VK_LEFT},
                 {"Right", VK_RIGHT}, {"Up", VK_UP},         {"Down", VK_DOWN}};
    for (const auto& n : named)
        if (rest == n.name) {
            a.key = n.vk;
            return true;
        }
    return false;
}

} // namespace

bool ReadResources(const std::string& path, HINSTANCE module, ResourceIDs& ids,
                   std::vector<std::string>& errors, std::vector<std::string>* pictures) {
    toml::table root;
    try {
        root = toml::parse_file(path);
    } catch (const toml::parse_error& e) {
        errors.push_back(path + ":" + std::to_string(e.source().begin.line) + ": " +
                         std::string(e.description()));
        return false;
    }
    const auto error = [&](const toml::node& at, const std::string& field,
                           const std::string& text) {
        errors.push_back(path + ":" + std::to_string(LineOf(at)) + ": field '" + field +
                         "': " + text);
    };
    // Picture names are taken relative to the resource file's own directory, not the current one.
    const std::filesystem::path dir = std::filesystem::path(path).parent_path();
    for (auto&& [key, value] : root) {
        const std::string section(key.str());
        const toml::table* t = value.as_table();
        // A plain value at the top level, such as x = 1, has no table and gets the same message as
        // an unknown section.
        if (!t || (section != "strings" && section != "bitmaps" && section != "accelerators")) {
            error(value, section,
                  "is not a section of a resource file: use [strings], [bitmaps] "
                  "or [accelerators]");
            continue;
        }
        for (auto&& [k, v] : *t) {
            const std::string field = section + "." + std::string(k.str());
            UINT id = 0;
            if (!IdOf(k.str(), id)) {
                error(v, field, "the key must be a resource ID from 1 to 65535");
                continue;
            }
            if (section == "strings") {
                if (!v.is_string()) {
                    error(v, field, "must be a string");
                    continue;
                }
                if (module && !veneer::AddStringResource(module, id, v.as_string()->get().c_str()))
                    error(v, field, "cannot be added");
                ids.strings.insert(id);
            } else if (section == "bitmaps") {
                if (!v.is_string()) {
                    error(v, field, "must be a file name");
                    continue;
                }
                CDibEdit dib;
                std::string why;
                const std::string file = v.as_string()->get();
                Depth depth;
                // Recorded before loading, so a picture that is missing or cannot be used is
                // listed too.
                if (pictures)
                    pictures->push_back((dir / file).string());
                if (!LoadPicture((dir / file).string(), depth, dib, why)) {
                    error(v, field, file + ": " + why);
                    continue;
                }
                // A bitmap resource is a packed DIB: the info block, then the bits.
                const BYTE* info = reinterpret_cast<const BYTE*>(dib.GetBmpInfoAddress());
                // The info block is the 40-byte BITMAPINFOHEADER and the colour table, if the
                // picture has one. The bits must follow directly, since a reader of a packed DIB
                // finds them by the sizes in the header.
                std::vector<BYTE> packed(info, info + 40 + dib.GetColorEntrySize());
                packed.insert(packed.end(), dib.GetBmpBitsAddress(),
                              dib.GetBmpBitsAddress() + dib.GetBitsSize());
                // With a null module the add is skipped, yet the ID is still listed, so a check
                // yields the same IDs as a load.
                if (module && !veneer::AddBitmapResource(module, id, packed.data(), packed.size()))
                    error(v, field, "cannot be added");
                ids.bitmaps.insert(id);
            } else {
                const toml::array* a = v.as_array();
                if (!a) {
                    error(v, field, "must be an array of { key = \"Ctrl+O\", command = ID }");
                    continue;
                }
                std::vector<ACCEL> entries;
                for (const toml::node& item : *a) {
                    const toml::table* e = item.as_table();
                    const toml::node* keyNode = e ? e->get("key") : nullptr;
                    const toml::node* cmd = e ? e->get("command") : nullptr;
                    ACCEL accel{};
                    // -1 stands for a missing or non-integer command and fails the range test
                    // below.
                    const std::int64_t command = cmd ? cmd->value<std::int64_t>().value_or(-1) : -1;
                    // The order matters: keyNode is null when the entry is not a table, so the
                    // tests before e->size() keep a null e from being used, and KeyOf runs only on
                    // a real string. The size test refuses extra keys. A bad entry is left out
                    // while the rest of its table is still read.
                    if (!keyNode || !keyNode->is_string() || command < 0 || command > 0xFFFF ||
                        e->size() != 2 || !KeyOf(keyNode->as_string()->get(), accel)) {
                        error(item, field,
                              "each entry is { key = \"Ctrl+O\", command = ID }; keys are a "
                              "letter, a digit, F1 to F24 or a named key, after Ctrl+, Shift+ "
                              "or Alt+");
                        continue;
                    }
                    accel.cmd = static_cast<WORD>(command);
                    entries.push_back(accel);
                }
                if (module && !veneer::AddAcceleratorTable(module, id, entries))
                    error(v, field, "cannot be added");
                ids.accelerators.insert(id);
            }
        }
    }
    return errors.empty();
}

} // namespace veneerskin
