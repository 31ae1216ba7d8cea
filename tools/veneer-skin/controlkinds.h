// The control kinds the tools build, in one table: for each, the source form's name, the
// kind's code and fixed record, and what each command does with the fields of that record
// beyond the tagSPRITEDETAIL every record begins with: read them from a source, write them
// back to one, list them, check them. Kinds outside the table are kept as their raw bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "veneer/bitmap/dib.h"
#include "veneer/resfile/designrecords.h"

namespace veneerskin {

class Fields; // a source table's fields (sourcefields.h)
class ControlCheck;

// Where check wants a string resource: the field naming it and its ID.
using StringNeed = std::function<void(const char* field, DWORD id)>;

struct ControlKind {
    DWORD code;
    const char* keyword; // the source form's name: "button"
    std::size_t length;  // of its fixed record
    // A text control may draw without a bitmap: its bitmap ID 0 names none.
    bool bitmapOptional;
    // The fixed record, its own fields read from the source, its first fields zero.
    std::vector<BYTE> (*read)(Fields& fields);
    // Its own fields in the source form.
    void (*emit)(std::ostream& out, const BYTE* record);
    // Its own fields as veneer-skin info lists them.
    void (*list)(const BYTE* record);
    // What its own fields must hold against the control's bitmap.
    void (*check)(const ControlCheck& control, const BYTE* record);
    // The string resources its own fields name.
    void (*strings)(const BYTE* record, const StringNeed& need);
};

// In the source form's order.
std::span<const ControlKind> ControlKinds();
// Null for a kind outside the table.
const ControlKind* FindControlKind(DWORD code);
const ControlKind* FindControlKind(std::string_view keyword);

// "(left, top, right, bottom)"
std::string RectText(const std::int32_t* r);

// A control being checked against its bitmap; where its findings go is the checker's.
class ControlCheck {
public:
    ControlCheck(const ControlKind& kind, const CDib& bitmap, WORD bitmapID)
        : m_kind(kind), m_bitmap(bitmap), m_bitmapID(bitmapID) {}
    virtual ~ControlCheck() = default;

    virtual void Error(const char* field, const std::string& text) const = 0;
    virtual void Warning(const char* field, const std::string& text) const = 0;

    const ControlKind& Kind() const { return m_kind; }
    const CDib& Bitmap() const { return m_bitmap; }
    // "bitmap 2 (8 x 4)"
    std::string BitmapText() const;
    // A strip of images side by side (stacked when vertical), the first at r, that the
    // bitmap must hold.
    void Strip(const char* field, const std::int32_t* r, int images, const std::string& what,
               bool vertical) const;

private:
    const ControlKind& m_kind;
    const CDib& m_bitmap;
    WORD m_bitmapID;
};

} // namespace veneerskin
