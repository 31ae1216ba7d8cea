// Skin files with designs holding every control kind, written with the library's own
// writers: the seeds of the skin-file fuzz targets and the skin the soak run drives.
#pragma once

#include <cstring>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "veneer/resfile/chunktags.h"
#include "veneer/resfile/designrecords.h"
#include "veneer/veneer.h"

namespace veneer::fuzz {

// Appends the low `bytes` bytes of v, little-endian, as the file formats store them.
inline void PutLE(std::vector<BYTE>& b, unsigned v, int bytes) {
    // The shift picks byte i, so PutLE(b, 0x1234, 2) appends 34 then 12 in hex. Higher bytes of v
    // are dropped without notice. Keep the count within the size of unsigned, since a shift by its
    // full width is undefined.
    for (int i = 0; i < bytes; ++i)
        b.push_back(BYTE(v >> (8 * i)));
}

// ---- Skins with designs, for the window, application and diagnostic-reader targets

template <class Record>
inline void PutRecord(std::vector<BYTE>& b, const Record& r) {
    // Copies the record's memory image, so Record must be a plain struct laid out as the file
    // stores it. Unlike PutLE, this keeps the host's byte order.
    const BYTE* p = reinterpret_cast<const BYTE*>(&r);
    b.insert(b.end(), p, p + sizeof r);
}

inline void PutTag(std::vector<BYTE>& b, DWORD tag) {
    PutLE(b, tag, 4);
}

// A picture of w x h at the depth with every pixel different; a bright pink (the key colour
// of the records below) on its diagonal at 24 bits.
inline std::unique_ptr<CDibEditNode> Picture(WORD id, int w, int h, int bits, DWORD format = 0) {
    auto node = std::make_unique<CDibEditNode>();
    // A null result means the bitmap could not be created; DesignGlobals and DesignSkins both test
    // for it and give up.
    if (node->Create(w, h, bits, RGB(30, 60, 90), format) != DIBERR_NONE)
        return nullptr;
    // Since 7 is odd, the XOR mask takes all 256 byte values before it repeats.
    for (DWORD i = 0; i < node->GetBitsSize(); ++i)
        node->GetBmpBitsAddress()[i] ^= BYTE(i * 7 + id);
    // Runs after the XOR pass, which would otherwise scramble the pink. The loop stops at the
    // shorter side, so it stays inside the picture.
    if (bits == 24)
        for (int d = 0; d < w && d < h; ++d) {
            // Rows are padded to a multiple of four bytes: for w = 10, (240 + 31) >> 3 is 33, and
            // clearing the low two bits gives 32 for 30 bytes of pixels.
            BYTE* px = node->GetBmpBitsAddress() + d * (((w * 24 + 31) >> 3) & ~3) + 3 * d;
            px[0] = 255;
            px[1] = 0;
            px[2] = 255;
        }
    node->SetID(id);
    node->SetIDString(("bitmap" + std::to_string(id)).c_str());
    return node;
}

// The source rectangle starts at 0,0 because d is zeroed, so w and h serve as its right and bottom
// edges. The bitmap id is looked up among the design's own bitmaps when local is set, otherwise
// among the global ones.
inline tagSPRITEDETAIL Detail(WORD bitmap, int w, int h, int x, int y, bool local = false,
                              bool keyed = false) {
    tagSPRITEDETAIL d{};
    d.wBitmapID = bitmap;
    d.bLocalList = local ? 1 : 0;
    d.dwKeyX = keyed ? 0 : VMK_NO_KEY_PIXEL;
    d.dwKeyY = 0;
    d.rcBitmap[2] = w;
    d.rcBitmap[3] = h;
    d.ptPosition[0] = x;
    d.ptPosition[1] = y;
    d.dwZOrder = 1;
    d.wToolTipID = 0;
    d.dwStyle = 0x10000000;
    d.dwState = 1;
    d.dwAlignX = d.dwAlignY = 1;
    return d;
}

// One control before serialising. Its record is held as raw bytes so that controls with different
// record types fit in one vector.
struct Control {
    DWORD kind;
    WORD id;
    std::vector<BYTE> record;
};

// The caller must pair kind with the record type that belongs to it, as in VMK_KIND_SLIDERH with
// tagSLIDEREDIT; the type is lost once the bytes are stored.
template <class Record>
inline Control MakeControl(DWORD kind, WORD id, const Record& r) {
    Control c{kind, id, {}};
    PutRecord(c.record, r);
    return c;
}

struct Design {
    explicit Design(WORD designId) : id(designId) {}
    WORD id;
    // Borrowed, not owned: the list must live until DesignBytes has run.
    CDibEditList* locals = nullptr; // null: no local group
    bool frame = true;
    WORD background = 100;
    // 1 when background names a bitmap of the local list, 0 for a global one.
    BYTE localBackground = 0;
    DWORD toolTip = 0;
    std::vector<tagRGNDETAIL> region;
    std::vector<Control> controls;
};

// The body is built first because its length is written ahead of it. Inside go the name, then the
// optional local bitmaps, frame, region and controls, in that order.
inline std::vector<BYTE> DesignBytes(const Design& d) {
    std::vector<BYTE> body;
    const std::string name = "design" + std::to_string(d.id);
    body.push_back(BYTE(name.size()));
    body.insert(body.end(), name.begin(), name.end());
    if (d.locals) {
        CMemFile group;
        d.locals->SaveFile(group, veneer::kChunkBMPL, FALSE);
        body.insert(body.end(), group.Data().begin(), group.Data().end());
    }
    if (d.frame) {
        PutTag(body, veneer::kChunkFRMF);
        // Payload length: 2 bytes of background id, 1 of local flag and 4 of tooltip.
        PutLE(body, 7, 4);
        PutLE(body, d.background, 2);
        body.push_back(d.localBackground);
        PutLE(body, d.toolTip, 4);
    }
    if (!d.region.empty()) {
        PutTag(body, veneer::kChunkREGN);
        // The length covers the 4-byte step count as well as the steps.
        PutLE(body, unsigned(4 + sizeof(tagRGNDETAIL) * d.region.size()), 4);
        PutLE(body, unsigned(d.region.size()), 4);
        for (const tagRGNDETAIL& s : d.region)
            PutRecord(body, s);
    }
    if (!d.controls.empty()) {
        std::vector<BYTE> chunk;
        PutLE(chunk, unsigned(d.controls.size()), 4);
        for (const Control& c : d.controls) {
            const std::string label = "ctl" + std::to_string(c.id);
            PutLE(chunk, c.kind, 4);
            PutLE(chunk, c.id, 2);
            // Counts the label's length byte, the label and the record, but not kind, id or this
            // field. For control 12 the label "ctl12" makes it 1 + 5 + the record's size.
            PutLE(chunk, unsigned(1 + label.size() + c.record.size()), 4);
            chunk.push_back(BYTE(label.size()));
            chunk.insert(chunk.end(), label.begin(), label.end());
            chunk.insert(chunk.end(), c.record.begin(), c.record.end());
        }
        PutTag(body, veneer::kChunkCTRL);
        PutLE(body, unsigned(chunk.size()), 4);
        body.insert(body.end(), chunk.begin(), chunk.end());
    }
    std::vector<BYTE> out;
    PutLE(out, d.id, 2);
    // The length excludes the six bytes of id and length in front of the body.
    PutLE(out, unsigned(body.size()), 4);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

inline tagRGNDETAIL Step(DWORD op, std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d,
                         std::int32_t e = 0, std::int32_t f = 0) {
    tagRGNDETAIL s{};
    s.dwOperation = op;
    s.nOperand[0] = a;
    s.nOperand[1] = b;
    s.nOperand[2] = c;
    s.nOperand[3] = d;
    s.nOperand[4] = e;
    s.nOperand[5] = f;
    return s;
}

// Every control kind on a global background, with an outline script.
inline Design AllControls(WORD id) {
    Design d(id);
    d.toolTip = 1;
    d.region = {Step(veneer::kRegionRRCT, 0, 0, 80, 60, 8, 8),
                Step(veneer::kRegionELLP, 60, 40, 80, 60), Step(veneer::kRegionCOMB, 4, 0, 0, 0),
                Step(veneer::kRegionRECT, 0, 0, 10, 10), Step(veneer::kRegionCOMB, 2, 0, 0, 0)};
    tagBUTTONEDIT button{};
    button.detail = Detail(102, 10, 8, 0, 0);
    tagBUTTONEDIT disabled = button;
    disabled.detail.dwState = 0;
    disabled.detail.ptPosition[0] = 12;
    tagBUTTONEDIT check{};
    check.detail = Detail(103, 10, 8, 24, 0);
    check.detail.dwState = 3;
    tagSLIDEREDIT slider{};
    slider.detail = Detail(104, 50, 8, 0, 20);
    // The thumb is cut from the same bitmap as the track: 104 is 100 wide, the track uses columns
    // 0 to 50 and the thumb 80 to 85.
    slider.rcThumb[0] = 80;
    slider.rcThumb[2] = 85;
    slider.rcThumb[3] = 8;
    slider.nRangeMax = 10;
    slider.nPosition = 4;
    slider.nMovableFirst = VMK_DEFAULT_BOUND;
    slider.nMovableSecond = VMK_DEFAULT_BOUND;
    slider.nPageSize = 3;
    slider.nLineSize = 1;
    // Range, position and step sizes carry over from the horizontal slider. All four thumb edges
    // are replaced: bitmap 105 is 46 high, with the track in rows 0 to 40 and the thumb in 40 to
    // 46.
    tagSLIDEREDIT vertical = slider;
    vertical.detail = Detail(105, 8, 40, 70, 10);
    vertical.rcThumb[0] = 0;
    vertical.rcThumb[1] = 40;
    vertical.rcThumb[2] = 8;
    vertical.rcThumb[3] = 46;
    tagANIMATIONEDIT anim{};
    anim.detail = Detail(106, 10, 8, 50, 40);
    // Bitmap 106 is 40 wide and the detail 10, which gives four frames, 0 to 3.
    anim.nLastFrame = 3;
    anim.nStartFrame = 1;
    anim.dwEndMode = 1;
    tagTEXTEDIT text{};
    text.detail = Detail(0, 40, 12, 2, 44);
    text.nFontSize = 9;
    text.nFontWeight = 400;
    text.dwTextColor = 0x00FFFFFF;
    d.controls = {MakeControl(VMK_KIND_SPRITE, 11, Detail(101, 12, 10, 30, 30, false, true)),
                  MakeControl(VMK_KIND_BUTTON, 12, button),
                  MakeControl(VMK_KIND_BUTTON, 13, disabled),
                  MakeControl(VMK_KIND_CHECKBUTTON, 14, check),
                  MakeControl(VMK_KIND_SLIDERH, 15, slider),
                  MakeControl(VMK_KIND_SLIDERV, 16, vertical),
                  MakeControl(VMK_KIND_ANIMATION, 17, anim),
                  MakeControl(VMK_KIND_TEXT, 18, text)};
    return d;
}

// The global bitmaps the designs name: 100 the background, 101.. the controls' pictures.
inline bool DesignGlobals(CDibEditList& list, int backgroundBits) {
    // These sizes must cover the rectangles used in AllControls; change both together.
    const struct {
        WORD id;
        int w, h, bits;
    } pictures[] = {{100, 80, 60, backgroundBits},
                    {101, 12, 10, 24},
                    {102, 40, 8, 24},
                    {103, 60, 8, 24},
                    {104, 100, 8, 24},
                    {105, 8, 46, 24},
                    {106, 40, 8, 24}};
    for (const auto& p : pictures) {
        auto node = Picture(p.id, p.w, p.h, p.bits, p.bits == 16 ? DIBFMT_RGB565 : 0);
        if (!node)
            return false;
        // release() passes ownership to the list.
        list.AppendNode(node.release());
    }
    return true;
}

inline std::vector<BYTE> DesignSkin(CDibEditList& globals, const std::vector<Design>& designs) {
    CMemFile file;
    CVMKFormat skin(file);
    CVMKInfo info;
    info.InitInfo(1, 2);
    info.SetAppDesc("fuzz seeds");
    info.SetCommentDesc("designs");
    skin.InitSaveVMKFFile();
    // size accumulates what each step writes, and EndSaveVMKFFile needs the total, so every new
    // section must be added to it.
    DWORD size = skin.SaveInfoVMKFFile(info) + 4;
    size += skin.SaveGlobalBMPVMKFFile(globals);
    std::vector<BYTE> group;
    for (const Design& d : designs) {
        const std::vector<BYTE> one = DesignBytes(d);
        group.insert(group.end(), one.begin(), one.end());
    }
    std::vector<BYTE> head;
    PutTag(head, veneer::kChunkDSNG);
    // The length takes in the 4-byte design count plus all designs.
    PutLE(head, unsigned(4 + group.size()), 4);
    PutLE(head, unsigned(designs.size()), 4);
    head.insert(head.end(), group.begin(), group.end());
    file.Write(head.data(), static_cast<UINT>(head.size()));
    size += static_cast<DWORD>(head.size());
    skin.EndSaveVMKFFile(size);
    return file.Data();
}

// The skins with designs: every control kind, local bitmaps, a design without a frame chunk.
inline bool DesignSkins(std::vector<std::pair<std::string, std::vector<BYTE>>>& out) {
    // Only the background's depth varies. The soak run takes the first two entries, designs_24.vmk
    // and one_design.vmk, so the order matters there.
    for (int bits : {24, 16, 8}) {
        CDibEditList globals;
        if (!DesignGlobals(globals, bits))
            return false;
        // Declared before the design that points to it, and alive until DesignSkin has serialised
        // that design.
        CDibEditList locals;
        for (auto [id, w, h] : {std::tuple{7, 6, 6}, std::tuple{8, 40, 30}}) {
            auto node = Picture(WORD(id), w, h, 24);
            if (!node)
                return false;
            locals.AppendNode(node.release());
        }
        Design own(2);
        own.locals = &locals;
        own.background = 8;
        own.localBackground = 1;
        own.toolTip = 2;
        // Both controls pass local = true, since bitmap 7 exists only in locals; the globals run
        // from 100 to 106.
        own.controls = {
            MakeControl(VMK_KIND_SPRITE, 21, Detail(7, 6, 6, 20, 3, true)),
            MakeControl(VMK_KIND_BUTTON, 22, tagBUTTONEDIT{Detail(7, 3, 6, 2, 2, true), 0})};
        Design bare(3);
        bare.frame = false;
        bare.controls = {MakeControl(VMK_KIND_SPRITE, 31, Detail(101, 12, 10, 1, 1))};
        const std::string name = "designs_" + std::to_string(bits);
        out.emplace_back(name + ".vmk", DesignSkin(globals, {AllControls(1), own, bare}));
        if (bits == 24) {
            Design moved = AllControls(1);
            // Keeps the sprite and the two buttons, 11 to 13, so switching to this skin takes
            // controls away from design 1 and drops designs 2 and 3.
            moved.controls.resize(3);
            out.emplace_back("one_design.vmk", DesignSkin(globals, {moved}));
        }
    }
    return true;
}

} // namespace veneer::fuzz
