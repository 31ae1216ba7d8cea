/*
 * Checks how CVMKInfo stores itself as an info chunk and reads the chunk's body back. SaveInfo
 * writes tag, size and body, while GetInfo expects the stream behind tag and size, so the tests
 * seek 8 bytes in before reading. The body holds five 2-byte numbers, five texts with a 1-byte
 * length and a comment with a 2-byte length, and stored lengths include the closing zero. The
 * tests compare with chunks from BuildInfo, cut or overfill them, make writes fail, and check the
 * defaults, InitInfo and copying.
 */
#include <clocale>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <regex>
#include <unistd.h>

#include "resfile_fixtures.h"
#include "tests/support/skinbuilder.h"
#include "tests/support/tempdir.h"
#include "veneer/platform/base/ctime.h"
#include "veneer/resfile/vmkinfo.h"

using namespace veneer::test;

namespace {

InfoFields SampleFields() {
    InfoFields s;
    s.major = 3;
    s.minor = 14;
    s.build = 159;
    s.language = 1031;
    s.subLanguage = 1252;
    s.engine = "engine";
    s.app = "app";
    s.date = "Friday, March 05, 2010";
    s.copyright = "Copyright (C) 2010";
    s.designer = "Designer";
    s.comment = "a comment";
    return s;
}

// Reads the body of a chunk (bytes after tag and size) the way the container does.
CVMKInfo ReadBody(const std::vector<BYTE>& chunk, CVMKInfo info = {}) {
    CMemFile file(chunk.data(), chunk.size());
    file.Seek(8, CFile::begin);
    info.GetInfo(file);
    return info;
}

} // namespace

TEST(VMKInfo, DefaultsAndFreshChunk) {
    CVMKInfo info;
    EXPECT_EQ(info.GetMajorVersion(), 0);
    EXPECT_EQ(info.GetLanguageCode(), 1033);
    EXPECT_EQ(info.GetLanguageSubCode(), 1200);
    EXPECT_STREQ(info.GetCommentDesc(), "");

    CMemFile file;
    // The chunk has 31 bytes: 4 of tag, 4 of size and 23 of body. The result counts size field and
    // body but not the tag, hence 27, while the stored size is the 23 of the body.
    EXPECT_EQ(info.SaveInfo(file), 27u);
    const std::vector<BYTE> expected = {'I', 'N', 'F', 'O',  23,   0,    0,    0, 0, 0, 0,
                                        0,   0,   0,   0x09, 0x04, 0xB0, 0x04, 1, 0, 1, 0,
                                        1,   0,   1,   0,    1,    0,    1,    0, 0};
    EXPECT_EQ(file.Data(), expected);
    EXPECT_EQ(file.GetPosition(), expected.size());
    EXPECT_EQ(file.Data(), BuildInfo(InfoFields{}).Bytes());
}

TEST(VMKInfo, SavedChunkMatchesTheLayoutAndReadsBack) {
    const InfoFields layout = SampleFields();
    CVMKInfo info = InfoFrom(layout);
    CMemFile file;
    // With bytes in front of the chunk, a size written back to a fixed offset instead of one
    // relative to the chunk's start would show.
    const BYTE prefix[3] = {7, 7, 7};
    file.Write(prefix, sizeof prefix);
    const std::vector<BYTE> chunk = BuildInfo(layout).Bytes();
    EXPECT_EQ(info.SaveInfo(file), chunk.size() - 4);
    EXPECT_EQ(file.GetPosition(), 3 + chunk.size());
    EXPECT_EQ(std::vector<BYTE>(file.Data().begin() + 3, file.Data().end()), chunk);

    EXPECT_EQ(ReadBody(chunk), info);
}

TEST(VMKInfo, RoundTripThroughANamedFile) {
    const ScratchDir scratch;
    const auto path = scratch.Dir() / "info.bin";
    CVMKInfo info = InfoFrom(SampleFields());
    {
        CFile out(path.c_str(), CFile::modeCreate | CFile::modeWrite);
        ASSERT_NE(info.SaveInfo(out), 0u);
    }
    CFile in(path.c_str(), CFile::modeRead);
    in.Seek(8, CFile::begin);
    CVMKInfo back;
    back.GetInfo(in);
    EXPECT_EQ(back, info);
    // GetInfo has to consume the body exactly, as the container's next reader starts where it
    // stops.
    EXPECT_EQ(in.GetPosition(), in.GetLength());
}

TEST(VMKInfo, LegacyLanguageCodes) {
    // A stored 1 stands for the default and becomes 1033 or 1200, depending on the field it is in.
    // Other values, 0 included, are taken as stored.
    const struct {
        WORD stored, code, subCode;
    } cases[] = {{1, 1033, 1200}, {0, 0, 0}, {2052, 2052, 2052}};
    for (const auto& c : cases) {
        InfoFields layout;
        layout.language = layout.subLanguage = c.stored;
        const CVMKInfo back = ReadBody(BuildInfo(layout).Bytes());
        EXPECT_EQ(back.GetLanguageCode(), c.code) << c.stored;
        EXPECT_EQ(back.GetLanguageSubCode(), c.subCode) << c.stored;
    }
}

TEST(VMKInfo, TextCutAtItsFirstZeroByteAndTheRestSkipped) {
    InfoFields layout = SampleFields();
    // The explicit length keeps the bytes behind the zero, where a plain literal would end at
    // "ab". The later texts come out right only if the reader moves on by the stored length and
    // not by the shortened text.
    layout.app = std::string("ab\0cd", 5);
    const CVMKInfo back = ReadBody(BuildInfo(layout).Bytes());
    EXPECT_STREQ(back.GetAppDesc(), "ab");
    EXPECT_STREQ(back.GetDateDesc(), layout.date.c_str());
    EXPECT_STREQ(back.GetCommentDesc(), layout.comment.c_str());
}

// Cut at every byte of the body: the values that arrived whole are taken, a text whose
// length arrived but not its bytes becomes empty, everything after keeps its old value, and
// the stream stands where the data ended.
TEST(VMKInfo, TruncatedChunkUpdatesWhatArrived) {
    const SkinBytes chunk = BuildInfo(SampleFields());
    const CVMKInfo old = [] {
        InfoFields s;
        s.major = s.minor = s.build = 9;
        s.language = s.subLanguage = 77;
        s.engine = s.app = s.date = s.copyright = s.designer = s.comment = "old";
        return InfoFrom(s);
    }();
    const CVMKInfo full = InfoFrom(SampleFields());
    // One value of the chunk, with the way to copy it from a complete info and, for texts, to
    // empty it. Numbers have no clear function because a number that is cut keeps its old value.
    struct Value {
        const char* field; // last field of the value
        bool text;
        void (*take)(CVMKInfo& to, const CVMKInfo& from);
        void (*clear)(CVMKInfo& to);
    };
    // Must stay in stream order: the loop below stops at the first value that did not arrive whole
    // and leaves all later ones old.
    const Value values[] = {
        {"major version", false,
         [](CVMKInfo& t, const CVMKInfo& f) { t.SetMajorVersion(f.GetMajorVersion()); }, nullptr},
        {"minor version", false,
         [](CVMKInfo& t, const CVMKInfo& f) { t.SetMinorVersion(f.GetMinorVersion()); }, nullptr},
        {"build version", false,
         [](CVMKInfo& t, const CVMKInfo& f) { t.SetBuildVersion(f.GetBuildVersion()); }, nullptr},
        {"language code", false,
         [](CVMKInfo& t, const CVMKInfo& f) { t.SetLanguageCode(f.GetLanguageCode()); }, nullptr},
        {"language sub-code", false,
         [](CVMKInfo& t, const CVMKInfo& f) { t.SetLanguageSubCode(f.GetLanguageSubCode()); },
         nullptr},
        {"engine description", true,
         [](CVMKInfo& t, const CVMKInfo& f) { t.SetEngineDesc(f.GetEngineDesc()); },
         [](CVMKInfo& t) { t.SetEngineDesc(""); }},
        {"application description", true,
         [](CVMKInfo& t, const CVMKInfo& f) { t.SetAppDesc(f.GetAppDesc()); },
         [](CVMKInfo& t) { t.SetAppDesc(""); }},
        {"date description", true,
         [](CVMKInfo& t, const CVMKInfo& f) { t.SetDateDesc(f.GetDateDesc()); },
         [](CVMKInfo& t) { t.SetDateDesc(""); }},
        {"copyright description", true,
         [](CVMKInfo& t, const CVMKInfo& f) { t.SetCopyrightDesc(f.GetCopyrightDesc()); },
         [](CVMKInfo& t) { t.SetCopyrightDesc(""); }},
        {"designer description", true,
         [](CVMKInfo& t, const CVMKInfo& f) { t.SetDesignerDesc(f.GetDesignerDesc()); },
         [](CVMKInfo& t) { t.SetDesignerDesc(""); }},
        {"comment", true,
         [](CVMKInfo& t, const CVMKInfo& f) { t.SetCommentDesc(f.GetCommentDesc()); },
         [](CVMKInfo& t) { t.SetCommentDesc(""); }},
    };
    // Starts with an empty body and ends with the complete chunk, the one case in which no failure
    // may be reported.
    for (size_t cut = 8; cut <= chunk.Size(); ++cut) {
        SCOPED_TRACE(cut);
        CVMKInfo expected = old;
        for (const Value& v : values) {
            const SkinField& f = chunk.Field(v.field);
            if (v.text) {
                // The engine text has its length at offset 18 and its 7 bytes at 19 to 25. A cut
                // at 18 keeps the old text, cuts from 19 to 25 empty it, and a cut at 26 yields
                // "engine".
                const SkinField& length = chunk.Field(std::string(v.field) + " length");
                if (length.offset + length.size > cut)
                    break;
                if (f.offset + f.size > cut) {
                    v.clear(expected);
                    break;
                }
            } else if (f.offset + f.size > cut) {
                break;
            }
            v.take(expected, full);
        }

        CMemFile file(chunk.Bytes().data(), cut);
        file.Seek(8, CFile::begin);
        CVMKInfo info = old;
        veneer::ChunkReadFailure failure;
        info.GetInfo(file, &failure);
        EXPECT_EQ(info, expected);
        EXPECT_EQ(file.GetPosition(), cut);
        EXPECT_EQ(failure.failed, cut < chunk.Size());
        if (cut < chunk.Size()) {
            // The first field that ends beyond the cut is the one reported, with the offset where
            // it starts and not where the data stopped. A cut at 9 falls inside the major version
            // and is reported at offset 8.
            const SkinField* at = nullptr;
            for (const SkinField& f : chunk.Fields())
                if (!at && f.offset + f.size > cut)
                    at = &f;
            EXPECT_EQ(failure.field, at->name);
            EXPECT_EQ(failure.offset, at->offset);
        }
    }
}

TEST(VMKInfo, OverlongTextsAreStoredCutToTheirLimits) {
    CVMKInfo info;
    const std::string longText(300, 'x'), longComment(70000, 'c');
    info.SetEngineDesc(longText.c_str());
    // 255 characters are already one too many, because the closing zero has to fit into the 255
    // bytes as well.
    info.SetDesignerDesc(std::string(255, 'd').c_str());
    info.SetCommentDesc(longComment.c_str());
    CMemFile file;
    // In the sum below, 10 is the five 2-byte numbers and the final 4 the size field. Each text
    // adds its length field too: 1 + 255 for a cut one, 1 + 1 for an empty one.
    const DWORD result = info.SaveInfo(file);
    // Two cut texts store 255 bytes each, the comment 65535; the other three 1 byte each.
    EXPECT_EQ(result, 10u + 2 * 256 + 3 * 2 + 2 + 65535 + 4);
    // Offset 18 is the engine text's length byte, behind 8 bytes of tag and size and 10 of
    // numbers.
    EXPECT_EQ(file.Data()[18], 255);

    const CVMKInfo back = ReadBody(file.Data());
    EXPECT_EQ(std::string(back.GetEngineDesc()), longText.substr(0, 254));
    EXPECT_EQ(std::string(back.GetDesignerDesc()), std::string(254, 'd'));
    EXPECT_EQ(std::string(back.GetCommentDesc()), longComment.substr(0, 65534));
}

TEST(VMKInfo, FailingWriteAtEveryByteReturnsZero) {
    CVMKInfo info = InfoFrom(SampleFields());
    CMemFile whole;
    const DWORD length = info.SaveInfo(whole);
    // SaveInfo leaves the 4 tag bytes out of its result, so length + 4 is the whole chunk and
    // every limit below it has to fail.
    for (ULONGLONG limit = 0; limit < length + 4; ++limit) {
        CMemFile file;
        file.SetWriteLimit(limit);
        EXPECT_EQ(info.SaveInfo(file), 0u) << limit;
    }
}

TEST(VMKInfo, InitInfoFillsANewFileInEnglish) {
    // Day and month names must not follow the process locale.
    for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "C.UTF-8"})
        if (std::setlocale(LC_ALL, name))
            break;
    // These three are set to tell apart what InitInfo keeps from what it resets: the comment
    // survives, build version and language code do not.
    CVMKInfo info;
    info.SetCommentDesc("kept");
    info.SetBuildVersion(5);
    info.SetLanguageCode(7);
    // The date may change while InitInfo runs, so the text may match the day before or after the
    // call.
    const CTime before = CTime::GetCurrentTime();
    info.InitInfo(2, 6);
    const CTime after = CTime::GetCurrentTime();
    // Restored before the first check, so that neither the expected dates nor later tests run
    // under the other locale.
    std::setlocale(LC_ALL, "C");

    EXPECT_EQ(info.GetMajorVersion(), 2);
    EXPECT_EQ(info.GetMinorVersion(), 6);
    EXPECT_EQ(info.GetBuildVersion(), 0);
    EXPECT_EQ(info.GetLanguageCode(), 1033);
    EXPECT_EQ(info.GetLanguageSubCode(), 1200);
    EXPECT_STREQ(info.GetEngineDesc(), "Nalvo Engine II (Orsk)");
    EXPECT_STREQ(info.GetAppDesc(), "GUI for ???");
    EXPECT_STREQ(info.GetDesignerDesc(), "Unknown");
    EXPECT_STREQ(info.GetCommentDesc(), "kept");

    const std::string date = info.GetDateDesc();
    EXPECT_TRUE(date == before.Format("%A, %B %d, %Y").str() ||
                date == after.Format("%A, %B %d, %Y").str())
        << date;
    // Matching the English names directly matters because the comparison above would also pass if
    // both sides used the same foreign names.
    EXPECT_TRUE(std::regex_match(
        date, std::regex("(Sun|Mon|Tues|Wednes|Thurs|Fri|Satur)day, (January|February|March|"
                         "April|May|June|July|August|September|October|November|December) "
                         "[0-3][0-9], [0-9]{4}")))
        << date;
    // The year of the copyright is the year of the date.
    EXPECT_EQ(std::string(info.GetCopyrightDesc()),
              "Copyright (C) " + date.substr(date.size() - 4));
}

TEST(VMKInfo, CopiesAreDeepInBothDirections) {
    CVMKInfo longer = InfoFrom(SampleFields());
    longer.SetCommentDesc(std::string(500, 'z').c_str());
    CVMKInfo shorter;
    shorter.SetEngineDesc("e");

    // Copying goes once from short to long and once from long to short, so a buffer that does not
    // grow, or a tail left over from the longer text, would show.
    CVMKInfo a = shorter;
    a.Copy(longer);
    EXPECT_EQ(a, longer);
    CVMKInfo b = longer;
    b.Copy(shorter);
    EXPECT_EQ(b, shorter);

    const char* before = longer.GetCommentDesc();
    CVMKInfo c(longer);
    c.SetCommentDesc("changed");
    // Compares addresses, not characters: changing the copy must not even move the original's
    // text. The next check covers the characters.
    EXPECT_EQ(longer.GetCommentDesc(), before);
    EXPECT_EQ(std::string(longer.GetCommentDesc()), std::string(500, 'z'));
}
