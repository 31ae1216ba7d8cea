// The skin file's integer fields over CFile: little-endian, unaligned, in the widths the
// layout gives. The readers of this folder use them, and tools that show a file's own bytes
// beside what the readers make of it.
#pragma once

#include <cstddef>

#include "veneer/platform/base/file.h"

namespace veneer {

// False, with value unchanged, when fewer than sizeof(T) bytes arrive.
template <class T>
bool ReadLE(CFile& file, T& value) {
    BYTE b[sizeof(T)];
    if (file.Read(b, sizeof b) != sizeof b)
        return false;
    T v = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i)
        v = static_cast<T>(v | static_cast<T>(b[i]) << (8 * i));
    value = v;
    return true;
}

// Throws the stream's CFileException when the write fails.
template <class T>
void WriteLE(CFile& file, T value) {
    BYTE b[sizeof(T)];
    for (std::size_t i = 0; i < sizeof(T); ++i)
        b[i] = static_cast<BYTE>(value >> (8 * i));
    file.Write(b, sizeof b);
}

} // namespace veneer
