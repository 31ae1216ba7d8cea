// What every fuzz target does with a picture it managed to load: the operations the
// library's users apply next, so that a header that slips through the loader is caught
// where it would do harm.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "veneer/bitmap/dibedit.h"
#include "veneer/platform/base/file.h"

namespace veneer::fuzz {

// Pictures beyond this size are loaded but not exercised: a forged resource header can
// legitimately ask for a large zero-filled block, and copying it on every input would
// starve the fuzzer without reaching new code.
constexpr DWORD kMaxExercisedBytes = 4u << 20;

// The bytes of a picture (header, colour table, pixels), to compare runs of the same edits.
inline void AppendImage(std::vector<std::uint8_t>& out, const CDib& dib) {
    if (dib.IsEmpty()) {
        out.push_back(0);
        return;
    }
    const auto* info = reinterpret_cast<const std::uint8_t*>(dib.GetBmpInfoAddress());
    out.insert(out.end(), info, info + 40 + dib.GetColorEntrySize());
    out.insert(out.end(), dib.GetBmpBitsAddress(), dib.GetBmpBitsAddress() + dib.GetBitsSize());
}

inline void AppendCode(std::vector<std::uint8_t>& out, DWORD code) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(code >> (8 * i)));
}

// Lays the picture onto a fixed background of its own depth, partly off the left edge;
// every result goes into the transcript.
inline void ComposeOntoBackground(CDibEdit& picture, std::vector<std::uint8_t>& t) {
    const int bits = picture.GetBitCount() == 32 ? 24 : picture.GetBitCount();
    if (bits != 8 && bits != 16 && bits != 24)
        return;
    CDibEdit background;
    const DWORD format = picture.GetCompression() ? DIBFMT_RGB565 : DIBFMT_RGB555;
    if (background.Create(40, 30, bits, RGB(10, 200, 30), format) != DIBERR_NONE)
        return;
    CPoint at(-3, 7);
    CRect area(1, 0, picture.GetWidth(), picture.GetHeight());
    AppendCode(t, background.CombineDib(picture, RGB(255, 0, 255), &at, &area, TRUE));
    AppendImage(t, background);
    CDibEdit third;
    CPoint at2(5, -2);
    AppendCode(t, third.CombineDib(background, picture, RGB(0, 0, 0), &at2, nullptr, FALSE));
    AppendImage(t, third);
}

// The edits a loaded picture meets first, with the SIMD switch as given: their results.
inline std::vector<std::uint8_t> EditTranscript(const CDibEdit& dib, int simd) {
    const int saved = CDibEdit::m_bMMXEnabled;
    CDibEdit::m_bMMXEnabled = simd;
    std::vector<std::uint8_t> t;
    CDibEdit picture;
    picture.CopyDib(const_cast<CDibEdit&>(dib));
    CDibEdit copy;
    copy.CopyDib(picture);
    ComposeOntoBackground(picture, t);
    const DWORD converted = copy.ConvertTo24BitPerPixel();
    AppendCode(t, converted);
    AppendImage(t, copy);
    if (converted == DIBERR_NONE)
        ComposeOntoBackground(copy, t);
    CDibEdit::m_bMMXEnabled = saved;
    return t;
}

inline void Exercise(CDibEdit& dib) {
    if (dib.GetBitsSize() > kMaxExercisedBytes)
        return;
    DWORD colour = 0;
    dib.GetColorFromPoint(CPoint(0, 0), &colour);
    dib.GetColorFromPoint(CPoint(dib.GetWidth() - 1, dib.GetHeight() - 1), &colour);
    // The plain and the SIMD workers must give the same bytes.
    if (EditTranscript(dib, 0) != EditTranscript(dib, 1))
        std::abort();
    CMemFile out;
    dib.WriteBmp(out, FALSE);
    CDibEdit back;
    back.Load(out, FALSE);
}

} // namespace veneer::fuzz
