/*
 * Forges design groups for the resource format out of plain layout structures. BuildDesignGroup
 * writes the group header and appends the bytes of each BuildDesign, which in turn writes only the
 * chunks its layout contains. Each size opened with BeginSize is closed with EndSize after its
 * contents, the inner ones first. Detail and Step fill single records, which RecordBytes turns
 * into bytes.
 */
#include "tests/support/designbuilder.h"

#include "veneer/resfile/chunktags.h"

namespace veneer::test {

tagSPRITEDETAIL Detail(WORD bitmap, int w, int h, int x, int y, DWORD z, bool local,
                       std::optional<POINT> keyAt) {
    tagSPRITEDETAIL d{};
    d.wBitmapID = bitmap;
    d.bLocalList = local ? 1 : 0;
    d.dwKeyX = keyAt ? static_cast<DWORD>(keyAt->x) : VMK_NO_KEY_PIXEL;
    d.dwKeyY = keyAt ? static_cast<DWORD>(keyAt->y) : 0;
    // The first two elements stay zero from the initialisation, so the rectangle starts at the
    // bitmap's corner and these are its right and bottom edges.
    d.rcBitmap[2] = w;
    d.rcBitmap[3] = h;
    d.ptPosition[0] = x;
    d.ptPosition[1] = y;
    d.dwZOrder = z;
    d.dwStyle = 0x10000000;
    d.dwState = 1;
    d.dwAlignX = d.dwAlignY = 1;
    return d;
}

tagRGNDETAIL Step(const char* op, std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d,
                  std::int32_t e, std::int32_t f) {
    tagRGNDETAIL s{};
    // Copies the four letters in their written order without a terminator, so `op` must have at
    // least four characters.
    std::memcpy(&s.dwOperation, op, 4);
    s.nOperand[0] = a;
    s.nOperand[1] = b;
    s.nOperand[2] = c;
    s.nOperand[3] = d;
    s.nOperand[4] = e;
    s.nOperand[5] = f;
    return s;
}

SkinBytes BuildDesign(const DesignLayout& design) {
    SkinBytes out;
    out.U16("design id", design.id);
    const size_t size = out.BeginSize("design size");
    // The length has one byte, so a name must not exceed 255 characters.
    out.U8("name length", static_cast<BYTE>(design.name.size()));
    out.Raw("name", std::vector<BYTE>(design.name.begin(), design.name.end()));
    if (design.locals)
        out.Append(BuildGroup("BMPL", *design.locals), "locals: ");
    if (design.frame) {
        out.Tag("frame tag", "FRMF");
        // Two bytes of background id, one for the list and four for the tooltip mode.
        out.U32("frame size", 7);
        out.U16("background", design.frame->background);
        out.U8("background list", design.frame->local);
        out.U32("tooltip mode", design.frame->toolTip);
    }
    if (design.region) {
        out.Tag("region tag", "REGN");
        // Four bytes for the count and 28 per step, an operation and six operands of four bytes
        // each: two steps make 60. A region that is present but empty still writes the chunk, with
        // count 0.
        out.U32("region size", static_cast<DWORD>(4 + 28 * design.region->size()));
        out.U32("region count", static_cast<DWORD>(design.region->size()));
        for (const tagRGNDETAIL& s : *design.region)
            out.Raw("region step", RecordBytes(s));
    }
    if (design.controls) {
        out.Tag("control tag", "CTRL");
        const size_t chunk = out.BeginSize("control size");
        out.U32("control count", static_cast<DWORD>(design.controls->size()));
        for (const ControlLayout& c : *design.controls) {
            out.U32("kind", c.kind);
            out.U16("control id", c.id);
            // The name's length byte counts too: "control" with a 10-byte record gives 18. An
            // override changes this number but not the bytes that follow.
            out.U32("record size",
                    c.size ? *c.size : static_cast<DWORD>(1 + c.name.size() + c.record.size()));
            out.U8("control name length", static_cast<BYTE>(c.name.size()));
            out.Raw("control name", std::vector<BYTE>(c.name.begin(), c.name.end()));
            out.Raw("record", c.record);
        }
        out.EndSize(chunk);
    }
    out.EndSize(size);
    return out;
}

SkinBytes BuildDesignGroup(const std::vector<DesignLayout>& designs, std::optional<DWORD> count) {
    SkinBytes out;
    out.Tag("design group", "DSNG");
    const size_t size = out.BeginSize("design group size");
    // An overriding count is only written down; the designs appended remain those in the vector.
    out.U32("design count", count ? *count : static_cast<DWORD>(designs.size()));
    for (const DesignLayout& d : designs)
        out.Append(BuildDesign(d), "design: ");
    out.EndSize(size);
    return out;
}

} // namespace veneer::test
