/*
 * Paints three 24-bit pictures in memory and ties them by id into the layout of a one-design skin.
 * MakeInputSkin gives each picture an entry id, and the frame and control records repeat those
 * ids, so a change to one side needs the same change on the other. The tile sizes painted into the
 * strips must likewise agree with the sizes handed to Detail.
 */
#include "tests/support/serverskin.h"

#include <cstdint>

#include "tests/support/bmpbuilder.h"
#include "tests/support/picture.h"
#include "veneer/resfile/designrecords.h"

namespace veneer::test {
namespace {

// x / 16 picks the tile: columns 0 to 15 take the first colour, 16 to 31 the second, and column 63
// the fourth.
CDibEdit ButtonStrip() {
    const std::uint32_t colours[] = {0x2060C0, 0x40A0F0, 0x103060, 0x808080};
    Rows rows(12, std::vector<std::uint32_t>(4 * 16));
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 64; ++x)
            rows[y][x] = colours[x / 16];
    return DibFromRows(24, rows);
}

// Two track images of 60, then four thumb images of 8.
CDibEdit SliderStrip() {
    Rows rows(10, std::vector<std::uint32_t>(2 * 60 + 4 * 8));
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 152; ++x)
            rows[y][x] = x < 120 ? 0x405060 + (x % 60) : 0xC0C000 + 0x20 * ((x - 120) / 8);
    return DibFromRows(24, rows);
}

} // namespace

CDibEdit Gradient(int w, int h) {
    Rows rows(h, std::vector<std::uint32_t>(w));
    // Red climbs 2 per column and is back at 0x30 in column 96 (96 * 2 % 0xC0 is 0); green climbs
    // 3 per row and wraps at row 64.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            rows[y][x] = (0x30 + x * 2 % 0xC0) << 16 | (0x20 + y * 3 % 0xC0) << 8 | 0x90;
    return DibFromRows(24, rows);
}

InputSkin MakeInputSkin(WORD buttonId, WORD sliderId) {
    tagBUTTONEDIT button{};
    button.detail = Detail(101, 16, 12, 10, 10);
    tagSLIDEREDIT slider{};
    slider.detail = Detail(102, 60, 10, 10, 35);
    // The first thumb follows the two 60-wide tracks, so it spans x from 120 to 128; its top stays
    // 0 from the value initialisation.
    slider.rcThumb[0] = 120;
    slider.rcThumb[2] = 128;
    slider.rcThumb[3] = 10;
    slider.nRangeMin = 0;
    slider.nRangeMax = 20;
    slider.nPosition = 5;
    slider.nMovableFirst = VMK_DEFAULT_BOUND;
    slider.nPageSize = 4;
    slider.nLineSize = 1;
    return {{EntryLayout::FromDib(100, "back", Gradient(120, 60)),
             EntryLayout::FromDib(101, "button", ButtonStrip()),
             EntryLayout::FromDib(102, "slider", SliderStrip())},
            {DesignLayout{
                1,
                "main",
                {},
                FrameLayout{100, 0, 0},
                {},
                std::vector<ControlLayout>{
                    ControlLayout{VMK_KIND_BUTTON, buttonId, RecordBytes(button), "button", {}},
                    ControlLayout{VMK_KIND_SLIDERH, sliderId, RecordBytes(slider), "slider",
                                  {}}}}}};
}

} // namespace veneer::test
