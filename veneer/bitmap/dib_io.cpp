#include <algorithm>
#include <cstring>

#include "veneer/bitmap/dib.h"
#include "veneer/bitmap/dibsize.h"
#include "veneer/platform/base/resource.h"

using veneer::AllocBlock;
using veneer::HeapBlock;

namespace {

// What is left of the stream after its current position.
std::uint64_t Remaining(CFile& file) {
    const ULONGLONG length = file.GetLength();
    const ULONGLONG position = file.GetPosition();
    return position < length ? length - position : 0;
}

// Reads exactly count bytes in pieces a UINT can count.
bool ReadAll(CFile& file, BYTE* out, std::uint64_t count) {
    while (count > 0) {
        const UINT piece = static_cast<UINT>(std::min<std::uint64_t>(count, 1u << 30));
        if (file.Read(out, piece) != piece)
            return false;
        out += piece;
        count -= piece;
    }
    return true;
}

void WriteAll(CFile& file, const BYTE* data, std::uint64_t count) {
    while (count > 0) {
        const UINT piece = static_cast<UINT>(std::min<std::uint64_t>(count, 1u << 30));
        file.Write(data, piece);
        data += piece;
        count -= piece;
    }
}

} // namespace

DWORD CDib::Load(const char* fileName) {
    CFile file;
    if (!fileName || !file.Open(fileName, CFile::modeRead))
        return DIBERR_FILEOPEN;
    return Load(file, TRUE);
}

DWORD CDib::Load(CFile& file, int closeFile) {
    // A stream that fails (an I/O error, not a short read) is reported like a short read;
    // the image is only replaced once everything was read.
    try {
        return LoadFromStream(file, closeFile);
    } catch (const CFileException&) {
        return DIBERR_FILEREAD;
    }
}

DWORD CDib::LoadFromStream(CFile& file, int closeFile) {
    file.Seek(0, CFile::begin);
    BITMAPFILEHEADER fileHeader;
    if (file.Read(&fileHeader, sizeof fileHeader) != sizeof fileHeader)
        return DIBERR_FILEREAD;
    if (fileHeader.bfType != BMP_SIGNATURE)
        return DIBERR_NOTBMP;

    // A core-header file can be shorter than a Windows header; what was read is enough
    // when it names the core form, so only a Windows header must arrive whole.
    BITMAPINFOHEADER header{};
    const UINT got = file.Read(&header, sizeof header);
    if (got < sizeof header &&
        (got < sizeof header.biSize || header.biSize != sizeof(BITMAPCOREHEADER)))
        return DIBERR_FILEREAD;
    bool coreTable = false;
    if (header.biSize != sizeof(BITMAPINFOHEADER)) {
        file.Seek(sizeof(BITMAPFILEHEADER), CFile::begin);
        BITMAPCOREHEADER core;
        if (file.Read(&core, sizeof core) != sizeof core)
            return DIBERR_FILEREAD;
        if (core.bcSize != sizeof(BITMAPCOREHEADER))
            return DIBERR_NOTWINDIB;
        header = BITMAPINFOHEADER{};
        header.biSize = sizeof(BITMAPINFOHEADER);
        header.biWidth = core.bcWidth;
        header.biHeight = core.bcHeight;
        header.biPlanes = core.bcPlanes;
        header.biBitCount = core.bcBitCount;
        coreTable = true;
    }

    const std::uint64_t entries = veneer::DibColorEntries(header);
    const std::uint64_t entryBytes = veneer::DibColorEntryBytes(header);
    // A table the stream cannot hold is a short read; refusing it before allocating keeps a
    // forged count from reserving memory the file never justified.
    const std::uint64_t tableInStream = coreTable ? entries * sizeof(RGBTRIPLE) : entryBytes;
    if (tableInStream > Remaining(file))
        return DIBERR_FILEREAD;
    HeapBlock info = AllocBlock(sizeof(BITMAPINFOHEADER) + entryBytes);
    if (!info)
        return DIBERR_NOMEMORY;
    std::memcpy(info.get(), &header, sizeof header);
    BYTE* table = info.get() + sizeof(BITMAPINFOHEADER);
    if (coreTable) {
        for (std::uint64_t i = 0; i < entries; ++i) {
            RGBTRIPLE t;
            if (file.Read(&t, sizeof t) != sizeof t)
                return DIBERR_FILEREAD;
            const RGBQUAD q{t.rgbtBlue, t.rgbtGreen, t.rgbtRed, 0};
            std::memcpy(table + 4 * i, &q, sizeof q);
        }
    } else if (!ReadAll(file, table, entryBytes)) {
        return DIBERR_FILEREAD;
    }

    // A non-positive dimension (a top-down image included) or an oversized block cannot be
    // allocated. Compressed images are not decoded: their bits are read raw.
    const std::uint64_t bitsSize =
        veneer::DibBitsSize(header.biWidth, header.biHeight, header.biBitCount);
    if (bitsSize == 0)
        return DIBERR_NOMEMORY;
    const ULONGLONG length = file.GetLength();
    if (fileHeader.bfOffBits > length || length - fileHeader.bfOffBits < bitsSize)
        return DIBERR_FILEREAD;
    HeapBlock bits = AllocBlock(bitsSize);
    if (!bits)
        return DIBERR_NOMEMORY;
    file.Seek(fileHeader.bfOffBits, CFile::begin);
    if (!ReadAll(file, bits.get(), bitsSize))
        return DIBERR_FILEREAD;

    Attach(reinterpret_cast<BITMAPINFO*>(info.release()), bits.release());
    if (closeFile)
        file.Close();
    return DIBERR_NONE;
}

DWORD CDib::Load(UINT resourceId) {
    return Load(AfxGetResourceHandle(), resourceId);
}

DWORD CDib::Load(HINSTANCE module, UINT resourceId) {
    HRSRC resource = FindResourceA(module, MAKEINTRESOURCEA(LOWORD(resourceId)), RT_BITMAP);
    if (!resource)
        return DIBERR_NORESOURCE;
    HGLOBAL handle = LoadResource(module, resource);
    if (!handle)
        return DIBERR_LOADRESOURCE;
    const BYTE* data = static_cast<const BYTE*>(LockResource(handle));
    if (!data)
        return DIBERR_LOCKRESOURCE;
    const std::uint64_t size = SizeofResource(module, resource);

    // A resource too short for its own header or colour table cannot be used.
    BITMAPINFOHEADER header{};
    if (size < sizeof header.biSize)
        return DIBERR_LOADRESOURCE;
    std::memcpy(&header.biSize, data, sizeof header.biSize);
    if (header.biSize != sizeof(BITMAPINFOHEADER))
        return DIBERR_NOTWINDIB;
    if (size < sizeof header)
        return DIBERR_LOADRESOURCE;
    std::memcpy(&header, data, sizeof header);
    const std::uint64_t infoSize = sizeof(BITMAPINFOHEADER) + veneer::DibColorEntryBytes(header);
    if (infoSize > size)
        return DIBERR_LOADRESOURCE;

    const std::uint64_t bitsSize =
        veneer::DibBitsSize(header.biWidth, header.biHeight, header.biBitCount);
    if (bitsSize == 0)
        return DIBERR_NOMEMORY;
    // Width, height and depth announce stride x height pixel bytes. A resource that holds
    // fewer is refused before anything is allocated, as a short stream is: a few bytes must
    // not buy a block of hundreds of megabytes. biSizeImage cannot lower that bar.
    if (size - infoSize < bitsSize)
        return DIBERR_LOADRESOURCE;
    HeapBlock info = AllocBlock(infoSize);
    HeapBlock bits = veneer::AllocZeroedBlock(bitsSize);
    if (!info || !bits)
        return DIBERR_NOMEMORY;
    std::memcpy(info.get(), data, infoSize);
    // The block is always a full stride x height; what lies past a small biSizeImage reads
    // as zero.
    const std::uint64_t declared = header.biSizeImage ? header.biSizeImage : bitsSize;
    const std::uint64_t copied = std::min(declared, bitsSize);
    std::memcpy(bits.get(), data + infoSize, copied);

    Attach(reinterpret_cast<BITMAPINFO*>(info.release()), bits.release());
    return DIBERR_NONE;
}

DWORD CDib::WriteBmp(CFile& file, int closeFile) {
    if (IsEmpty())
        return DIBERR_EMPTY;
    const std::uint64_t imageSize = GetBitsSize();
    const std::uint64_t entrySize = veneer::DibColorEntryBytes(m_pInfo->bmiHeader);
    constexpr DWORD headers = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
    BITMAPFILEHEADER fileHeader{};
    fileHeader.bfType = BMP_SIGNATURE;
    fileHeader.bfSize = static_cast<DWORD>(headers + entrySize + imageSize);
    fileHeader.bfOffBits = static_cast<DWORD>(headers + entrySize);
    try {
        file.Write(&fileHeader, sizeof fileHeader);
        WriteAll(file, reinterpret_cast<const BYTE*>(m_pInfo),
                 sizeof(BITMAPINFOHEADER) + entrySize);
        WriteAll(file, m_pBits, imageSize);
        if (closeFile)
            file.Close();
    } catch (const CFileException&) {
        return DIBERR_FILEWRITE;
    }
    return DIBERR_NONE;
}

int CDib::WriteBmp(const char* fileName) {
    if (IsEmpty())
        return static_cast<int>(DIBERR_EMPTY);
    // Written beside the target and renamed over it only when complete; on failure the
    // temporary file is removed and an existing file stays as it was.
    veneer::CAtomicFile file;
    if (!fileName || !file.Open(fileName))
        return static_cast<int>(DIBERR_FILEOPEN);
    return static_cast<int>(WriteBmp(file, TRUE));
}
