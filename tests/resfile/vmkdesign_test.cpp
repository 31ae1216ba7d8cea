// The design group's one reader and writer: the writer gives the layout built here field by
// field and the reader gives every field back; a group cut, broken or sized wrongly anywhere
// is reported where it stops, and a failed read leaves what it fills and the position as they
// were.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "resfile_fixtures.h"
#include "tests/support/designbuilder.h"
#include "veneer/resfile/chunktags.h"
#include "veneer/resfile/vmkdesign.h"

using namespace veneer::test;
using veneer::ChunkReadFailure;
using veneer::VmkControl;
using veneer::VmkDesign;
using veneer::VmkDesignReader;
using veneer::VmkDesignSizes;
using veneer::VmkSizeField;

namespace {

tagSLIDEREDIT Slider() {
    tagSLIDEREDIT s{};
    s.detail = Detail(1, 8, 3, 0, 8);
    s.rcThumb[2] = 2;
    s.rcThumb[3] = 3;
    s.nRangeMax = 100;
    s.nMovableFirst = s.nMovableSecond = VMK_DEFAULT_BOUND;
    return s;
}

// A design with every part: local bitmaps, frame, region, and a button with two bytes past
// its record, a movable sprite (a kind without a fixed record) and a slider.
DesignLayout Full() {
    tagBUTTONEDIT button{};
    button.detail = Detail(1, 4, 4, 1, 2, 3, true, POINT{0, 0});
    button.bUnused = 9;
    std::vector<BYTE> buttonBytes = RecordBytes(button);
    buttonBytes.insert(buttonBytes.end(), {0xAA, 0xBB});
    return DesignLayout{
        7,
        "main",
        std::vector<EntryLayout>{EntryLayout::FromDib(1, "face", SampleDib(24, 3, 16, 6))},
        FrameLayout{1, 1, 2},
        std::vector<tagRGNDETAIL>{Step("RECT", 0, 0, 16, 6), Step("ELLP", 8, 0, 24, 6),
                                  Step("COMB", 2)},
        std::vector<ControlLayout>{
            ControlLayout{VMK_KIND_BUTTON, 5, buttonBytes, "play", {}},
            ControlLayout{VMK_KIND_MOVABLE, 6, std::vector<BYTE>(13, 0xEE), "drag", {}},
            ControlLayout{VMK_KIND_SLIDERH, 8, RecordBytes(Slider()), "volume", {}}}};
}

// The same design as the reader gives it: a kind without a fixed record keeps its whole
// body, name included.
VmkDesign FullDesign() {
    VmkDesign d;
    const DesignLayout layout = Full();
    d.id = layout.id;
    d.name = layout.name;
    d.locals.AppendNode(NewNode(1, "face", SampleDib(24, 3, 16, 6)));
    d.frame = veneer::VmkFrameRecord{1, 1, 2};
    d.region = *layout.region;
    d.controls.emplace();
    for (const ControlLayout& c : *layout.controls) {
        VmkControl control{c.kind, c.id, c.name, c.record};
        if (!VmkControlRecordLength(c.kind)) {
            control.record.assign(1, static_cast<BYTE>(c.name.size()));
            control.record.insert(control.record.end(), c.name.begin(), c.name.end());
            control.record.insert(control.record.end(), c.record.begin(), c.record.end());
            control.name.clear();
        }
        d.controls->push_back(control);
    }
    return d;
}

void ExpectSame(const VmkDesign& got, const VmkDesign& want) {
    EXPECT_EQ(got.id, want.id);
    EXPECT_EQ(got.name, want.name);
    EXPECT_EQ(got.frame, want.frame);
    ASSERT_EQ(got.region.has_value(), want.region.has_value());
    if (got.region) {
        ASSERT_EQ(got.region->size(), want.region->size());
        for (size_t i = 0; i < got.region->size(); ++i)
            EXPECT_EQ(RecordBytes((*got.region)[i]), RecordBytes((*want.region)[i]));
    }
    EXPECT_EQ(got.controls, want.controls);
    ASSERT_EQ(Ids(got.locals), Ids(want.locals));
    for (CDibEditNode *a = got.locals.GetFirstNode(), *b = want.locals.GetFirstNode(); a && b;
         a = got.locals.GetNextNode(a), b = want.locals.GetNextNode(b)) {
        EXPECT_STREQ(a->GetIDString(), b->GetIDString());
        EXPECT_EQ(Snap(*a).info, Snap(*b).info);
        EXPECT_EQ(Snap(*a).bits, Snap(*b).bits);
    }
}

// Reads the record at the position part by part, as a frame does; each reader's result goes
// to step, which says whether to go on.
void ReadPartByPart(VmkDesignReader& reader, const std::function<bool(int)>& step) {
    WORD id = 0;
    VmkSizeField size;
    std::string name;
    CDibEditList locals;
    veneer::VmkFrameRecord frame;
    std::vector<tagRGNDETAIL> steps;
    DWORD count = 0;
    if (!step(reader.DesignHead(id, size)) || !step(reader.DesignName(name)) ||
        !step(reader.LocalBitmaps(locals)) || !step(reader.Frame(frame)) ||
        !step(reader.Region(steps)))
        return;
    VmkSizeField chunk;
    const int controls = reader.ControlsHead(count, &chunk);
    if (!step(controls) || !controls)
        return;
    VmkDesignReader records = reader.Inside(chunk);
    for (DWORD i = 0; i < count; ++i) {
        VmkControl c;
        if (!step(records.Control(c)))
            return;
    }
}

} // namespace

TEST(VmkDesign, WritesTheLayoutAndReadsEveryFieldBack) {
    std::vector<VmkDesign> designs;
    designs.push_back(FullDesign());
    designs.emplace_back().id = 9; // a record of its head alone
    VmkDesign& empty = designs.emplace_back();
    empty.id = 10;
    empty.region.emplace();
    empty.controls.emplace();
    const std::vector<DesignLayout> layouts = {
        Full(), DesignLayout{9, "", {}, {}, {}, {}},
        DesignLayout{10, "", {}, {}, std::vector<tagRGNDETAIL>{}, std::vector<ControlLayout>{}}};
    const std::vector<BYTE> expected = BuildDesignGroup(layouts).Bytes();

    CMemFile out;
    CFileException error;
    EXPECT_EQ(veneer::WriteVmkDesignGroup(out, designs, &error), expected.size());
    EXPECT_EQ(out.Data(), expected);

    const std::vector<BYTE> inBytes = expected;
    CMemFile in(inBytes.data(), inBytes.size());
    ChunkReadFailure failure;
    VmkDesignReader group(in, &failure);
    DWORD count = 0;
    ASSERT_EQ(group.GroupHead(count), 1);
    ASSERT_EQ(count, 3u);
    for (const VmkDesign& want : designs) {
        VmkDesign got;
        VmkDesignSizes sizes;
        ASSERT_EQ(got.Read(group, &sizes), 1) << failure.field << ": " << failure.reason;
        ExpectSame(got, want);
        for (const VmkSizeField* s : {&sizes.record, &sizes.frame, &sizes.region, &sizes.controls})
            if (s->at) {
                EXPECT_EQ(s->stored, s->taken);
            }
    }
    EXPECT_FALSE(failure.failed);
    EXPECT_EQ(in.GetPosition(), expected.size());
}

// A group cut at every offset: the record's reader refuses the record whose size claims more
// than is left; the parts' readers, which read to the end of the file as a frame does, stop
// at the part the cut lies in. Either way the failure says where, and what was to be filled
// and the position are as they were.
TEST(VmkDesign, ACutAnywhereIsReportedWhereItStops) {
    const SkinBytes group = BuildDesignGroup({Full()});
    const std::vector<BYTE>& bytes = group.Bytes();
    const size_t record = group.Field("design: design id").offset;
    for (size_t cut = record; cut < bytes.size(); ++cut) {
        SCOPED_TRACE(cut);
        const std::vector<BYTE> fileBytes = std::vector<BYTE>(bytes.begin(), bytes.begin() + cut);
        CMemFile file(fileBytes.data(), fileBytes.size());
        file.Seek(static_cast<LONGLONG>(record), CFile::begin);
        ChunkReadFailure failure;
        VmkDesignReader reader(file, &failure);
        VmkDesign design;
        design.id = 99;
        EXPECT_EQ(design.Read(reader), 0);
        EXPECT_TRUE(failure.failed);
        EXPECT_LE(failure.offset, cut);
        EXPECT_NE(failure.field.find(", "), std::string::npos) << failure.field;
        EXPECT_EQ(design.id, 99);
        EXPECT_FALSE(design.controls);
        EXPECT_EQ(file.GetPosition(), record);

        // Part by part: a part cut inside its tag is absent, one cut after it fails where it
        // began, and no part reads past the cut.
        failure = {};
        ULONGLONG before = file.GetPosition();
        ReadPartByPart(reader, [&](int read) {
            if (read) {
                EXPECT_LE(file.GetPosition(), cut);
            } else {
                EXPECT_EQ(file.GetPosition(), before);
                EXPECT_LE(failure.offset, cut);
            }
            before = file.GetPosition();
            return read || !failure.failed;
        });
        if (cut > group.Field("design: control count").offset + 4) {
            EXPECT_TRUE(failure.failed);
        }
    }
}

// The reader takes each size as it is stored and says what its part took beside it. A
// record too short for its chunks is refused inside its size, while the parts' readers,
// reading to the end of the file as a frame does, take the chunks whole; a control chunk too
// short for its records ends where its size says.
TEST(VmkDesign, SizesAreReportedBesideWhatTheirPartsTake) {
    SkinBytes group = BuildDesignGroup({Full()});
    const size_t frameSize = group.Field("design: frame size").offset;
    const size_t regionSize = group.Field("design: region size").offset;
    const size_t controlSize = group.Field("design: control size").offset;
    const size_t designSize = group.Field("design: design size").offset;
    const DWORD designBytes = static_cast<DWORD>(group.Size() - designSize - 4);
    const DWORD controlBytes = static_cast<DWORD>(group.Size() - controlSize - 4);
    const struct {
        const char* what;
        size_t at;
        DWORD value;
        bool whole;
        const char* field; // of the failure when not whole
        const char* reason;
    } cases[] = {
        {"frame", frameSize, 9, true, "", ""},
        {"region", regionSize, 5, true, "", ""},
        {"controls", controlSize, controlBytes + 5, true, "", ""},
        {"design too short", designSize, designBytes - 1, false, "control record, fixed record",
         "needs 101 bytes, but its record holds only 100"},
        {"controls too short", controlSize, controlBytes - 10, false,
         "control record, fixed record", "needs 101 bytes, but its record holds only 91"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SkinBytes patched = group;
        patched.PutU32At(c.at, c.value);
        const std::vector<BYTE> fileBytes = patched.Bytes();
        CMemFile file(fileBytes.data(), fileBytes.size());
        ChunkReadFailure failure;
        VmkDesignReader reader(file, &failure);
        DWORD count = 0;
        ASSERT_EQ(reader.GroupHead(count), 1);
        VmkDesign design;
        VmkDesignSizes sizes;
        EXPECT_EQ(design.Read(reader, &sizes), c.whole ? 1 : 0);
        if (!c.whole) {
            EXPECT_EQ(failure.field, c.field);
            EXPECT_EQ(failure.reason, c.reason);
            continue;
        }
        EXPECT_FALSE(failure.failed);
        EXPECT_EQ(sizes.frame.stored, c.at == frameSize ? 9u : 7u);
        EXPECT_EQ(sizes.frame.taken, 7u);
        EXPECT_EQ(sizes.region.stored, c.at == regionSize ? 5u : 88u);
        EXPECT_EQ(sizes.region.taken, 88u);
        EXPECT_EQ(sizes.controls.stored, controlBytes + (c.at == controlSize ? 5 : 0));
        EXPECT_EQ(sizes.controls.taken, controlBytes);
        EXPECT_EQ(sizes.record.taken, sizes.record.stored);
    }
    // The frame's way: the same short record read part by part to the end of the file.
    SkinBytes patched = group;
    patched.PutU32At(designSize, designBytes - 1);
    const std::vector<BYTE> fileBytes = patched.Bytes();
    CMemFile file(fileBytes.data(), fileBytes.size());
    file.Seek(static_cast<LONGLONG>(designSize - 2), CFile::begin);
    VmkDesignReader reader(file);
    ReadPartByPart(reader, [](int read) {
        EXPECT_EQ(read, 1);
        return true;
    });
    EXPECT_EQ(file.GetPosition(), file.GetLength());
}

// A known kind's name and fixed record are read whatever its size says, as long as they lie
// inside the chunk; the next record starts where the size says when that is further, after
// the fixed record otherwise. Only a record running past the chunk's end is refused, with the
// part and field and why.
TEST(VmkDesign, ControlRecordsAreReadInsideTheirChunk) {
    const tagSLIDEREDIT slider = Slider();
    std::vector<BYTE> extra = RecordBytes(slider);
    extra.insert(extra.end(), {1, 2, 3});
    const struct {
        const char* what;
        ControlLayout control;
        size_t recordBytes; // read, or 0 when refused
        DWORD taken;        // by the record after its size field
        const char* field;  // refused: the failure's
        const char* reason;
    } cases[] = {
        {"size below the kind's record",
         {VMK_KIND_SLIDERH, 1, RecordBytes(slider), "s", 20},
         101,
         103,
         "",
         ""},
        {"size below name and record",
         {VMK_KIND_SLIDERH, 1, RecordBytes(slider), "slider", 103},
         101,
         108,
         "",
         ""},
        {"bytes after the record", {VMK_KIND_SLIDERH, 1, extra, "s", {}}, 104, 106, "", ""},
        {"size past the chunk",
         {VMK_KIND_SLIDERH, 1, RecordBytes(slider), "s", 200},
         0,
         0,
         "control record, rest",
         "the file ends after 69 of its 97 bytes"},
        {"body past the chunk",
         {0x9999, 1, std::vector<BYTE>(4), "", 300},
         0,
         0,
         "control record, body",
         "the file ends after 74 of its 300 bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const tagSPRITEDETAIL next = Detail(3, 4, 4, 0, 0);
        const SkinBytes group = BuildDesignGroup(
            {DesignLayout{1,
                          "",
                          {},
                          {},
                          {},
                          std::vector<ControlLayout>{
                              c.control, {VMK_KIND_SPRITE, 2, RecordBytes(next), "n", {}}}}});
        const std::vector<BYTE> fileBytes = group.Bytes();
        CMemFile file(fileBytes.data(), fileBytes.size());
        file.Seek(static_cast<LONGLONG>(group.Field("design: control tag").offset), CFile::begin);
        ChunkReadFailure failure;
        VmkDesignReader reader(file, &failure);
        DWORD count = 0;
        VmkSizeField chunk;
        ASSERT_EQ(reader.ControlsHead(count, &chunk), 1);
        VmkDesignReader records = reader.Inside(chunk);
        const ULONGLONG record = file.GetPosition();
        VmkControl control;
        control.id = 77;
        VmkSizeField size;
        if (!c.recordBytes) {
            EXPECT_EQ(records.Control(control, &size), 0);
            EXPECT_EQ(control.id, 77);
            EXPECT_EQ(file.GetPosition(), record);
            EXPECT_EQ(failure.field, c.field);
            EXPECT_EQ(failure.reason, c.reason);
            continue;
        }
        ASSERT_EQ(records.Control(control, &size), 1);
        EXPECT_EQ(control.record.size(), c.recordBytes);
        const std::int32_t rangeMax = control.Fixed<tagSLIDEREDIT>().nRangeMax;
        EXPECT_EQ(rangeMax, 100);
        EXPECT_EQ(size.stored, c.control.size ? *c.control.size : size.taken);
        EXPECT_EQ(size.taken, c.taken);
        // The next record is found where the sizes and fields say.
        VmkControl after;
        ASSERT_EQ(records.Control(after), 1);
        EXPECT_EQ(after.id, 2);
        EXPECT_EQ(after.name, "n");
    }
}

TEST(VmkDesign, StreamErrorsAndFailedWritesLeaveNothingHalfDone) {
    const std::vector<BYTE> bytes = BuildDesignGroup({Full()}).Bytes();
    for (size_t failAt = 12; failAt < bytes.size(); failAt += 7) {
        SCOPED_TRACE(failAt);
        const std::vector<BYTE> fileBytes = bytes;
        CMemFile file(fileBytes.data(), fileBytes.size());
        file.Seek(12, CFile::begin);
        file.SetReadThrowAt(failAt);
        ChunkReadFailure failure;
        VmkDesignReader reader(file, &failure);
        VmkDesign design;
        EXPECT_EQ(design.Read(reader), 0);
        EXPECT_TRUE(failure.readError);
        EXPECT_EQ(file.GetPosition(), 12u);
        EXPECT_EQ(design.locals.GetCount(), 0u);
    }
    std::vector<VmkDesign> designs;
    designs.push_back(FullDesign());
    for (ULONGLONG limit = 0; limit < bytes.size(); limit += 5) {
        CMemFile out;
        out.SetWriteLimit(limit);
        CFileException error;
        EXPECT_EQ(veneer::WriteVmkDesignGroup(out, designs, &error), 0u) << limit;
        EXPECT_NE(error.m_cause, CFileException::none);
    }
}
