// Just enough JSON for what the compositors' tools print (sway's tree, the KWin scripts' lines):
// a value tree, read in one pass, with lookups that answer an empty value when a member is absent.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace wlrig {

struct Json {
    enum class Type { Null, Boolean, Number, String, Array, Object };
    Type type = Type::Null;
    bool boolean = false;
    double number = 0;
    std::string text;
    std::vector<Json> items;
    std::map<std::string, Json> members;

    // The member, or a null value.
    const Json& operator[](const std::string& name) const;
    int Int() const { return static_cast<int>(number < 0 ? number - 0.5 : number + 0.5); }

    // False when the text is not one JSON value.
    static bool Parse(std::string_view text, Json* out);
};

// The text as a JSON string literal, quotes included (for JavaScript source too).
std::string JsonQuote(std::string_view text);

} // namespace wlrig
