// Values as a skin's source form writes them.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>

#include "veneer/platform/base/types.h"

namespace veneerskin {

inline std::string Quote(std::string_view s) {
    std::string out = "\"";
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c < 0x20 || c == 0x7F) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04X", c);
            out += buf;
        } else {
            out += char(c);
        }
    }
    return out + "\"";
}

// The fields come from packed records, so they are read bytewise.
inline std::string List(const void* v, int n) {
    std::string s = "[";
    for (int i = 0; i < n; ++i) {
        std::int32_t x;
        std::memcpy(&x, static_cast<const BYTE*>(v) + 4 * i, 4);
        s += (i ? ", " : "") + std::to_string(x);
    }
    return s + "]";
}

inline std::string Word(DWORD v, std::initializer_list<const char*> words) {
    if (v < words.size())
        return Quote(*(words.begin() + v));
    return std::to_string(v);
}

inline std::string Hex(const BYTE* p, std::size_t n) {
    std::string s;
    char buf[4];
    for (std::size_t i = 0; i < n; ++i) {
        std::snprintf(buf, sizeof buf, "%02x", p[i]);
        s += buf;
    }
    return Quote(s);
}

} // namespace veneerskin
