/*
 * Parses JSON text into a tree of Json values and quotes strings for output. Parse runs a Reader
 * over the text: Value looks at the next character and hands over to the matching method, while
 * Array and Object call Value again for their contents. All of them share one cursor and report
 * failure by returning false, which ends the whole parse. JsonQuote works on its own and needs no
 * Reader.
 */
#include "json.h"

#include <cstdlib>

namespace wlrig {

namespace {

// Recursive descent over a view, so the text must outlive the Reader. On success each method
// leaves i_ just after what it consumed; after a failure the position and the partly filled output
// mean nothing.
class Reader {
public:
    explicit Reader(std::string_view text) : s_(text) {}

    bool Value(Json* out, int depth) {
        // Depth counts the enclosing arrays and objects. The limit bounds the recursion, so deeply
        // nested input fails instead of exhausting the stack.
        if (depth > 200)
            return false;
        Skip();
        if (i_ >= s_.size())
            return false;
        const char c = s_[i_];
        if (c == '{')
            return Object(out, depth);
        if (c == '[')
            return Array(out, depth);
        if (c == '"') {
            out->type = Json::Type::String;
            return String(&out->text);
        }
        if (Word("true")) {
            out->type = Json::Type::Boolean;
            out->boolean = true;
            return true;
        }
        if (Word("false")) {
            out->type = Json::Type::Boolean;
            return true;
        }
        if (Word("null"))
            return true;
        // Whatever matched nothing above is tried as a number; a stray character such as ']' fails
        // there because no numeric character is found.
        return Number(out);
    }

    bool AtEnd() {
        // Trailing whitespace is fine, but a second value is not: "1 2" stops at the 2 and is
        // rejected.
        Skip();
        return i_ == s_.size();
    }

private:
    void Skip() {
        while (i_ < s_.size() &&
               (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\n' || s_[i_] == '\r'))
            ++i_;
    }

    bool Word(std::string_view word) {
        // substr shortens at the end of the text, so a cut-off "tru" simply does not match. The
        // cursor moves only on a match.
        if (s_.substr(i_, word.size()) != word)
            return false;
        i_ += word.size();
        return true;
    }

    bool Number(Json* out) {
        const std::size_t start = i_;
        while (i_ < s_.size() &&
               std::string_view("+-0123456789.eE").find(s_[i_]) != std::string_view::npos)
            ++i_;
        if (i_ == start)
            return false;
        // strtod needs a terminated string, which a view does not promise, hence the copy.
        const std::string digits(s_.substr(start, i_ - start));
        char* end = nullptr;
        out->number = std::strtod(digits.c_str(), &end);
        out->type = Json::Type::Number;
        // The run of characters was gathered without regard to order, so strtod must use all of
        // it: "1-2" stops after the 1 and fails.
        return end == digits.c_str() + digits.size();
    }

    // Appends the code point in one to four bytes, six bits in each trailing byte. U+20AC takes
    // the three-byte branch and becomes E2 82 AC.
    static void Utf8(unsigned code, std::string* out) {
        if (code < 0x80) {
            *out += static_cast<char>(code);
        } else if (code < 0x800) {
            *out += static_cast<char>(0xC0 | (code >> 6));
            *out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            *out += static_cast<char>(0xE0 | (code >> 12));
            *out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            *out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            *out += static_cast<char>(0xF0 | (code >> 18));
            *out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            *out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            *out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }

    bool Hex4(unsigned* code) {
        if (i_ + 4 > s_.size())
            return false;
        const std::string digits(s_.substr(i_, 4));
        char* end = nullptr;
        *code = static_cast<unsigned>(std::strtoul(digits.c_str(), &end, 16));
        i_ += 4;
        return end == digits.c_str() + 4;
    }

    // Expects i_ on the opening quote and skips it unchecked, so callers test for the quote first.
    // Decoded characters are appended to out.
    bool String(std::string* out) {
        ++i_; // the opening quote
        while (i_ < s_.size()) {
            const char c = s_[i_++];
            if (c == '"')
                return true;
            // Bytes other than a quote or backslash are copied as they are, so UTF-8 in the text
            // passes through unchanged.
            if (c != '\\') {
                *out += c;
                continue;
            }
            if (i_ >= s_.size())
                return false;
            const char e = s_[i_++];
            switch (e) {
            case 'n':
                *out += '\n';
                break;
            case 't':
                *out += '\t';
                break;
            case 'r':
                *out += '\r';
                break;
            case 'b':
                *out += '\b';
                break;
            case 'f':
                *out += '\f';
                break;
            case 'u': {
                unsigned code = 0;
                if (!Hex4(&code))
                    return false;
                if (code >= 0xD800 && code < 0xDC00 && s_.substr(i_, 2) == "\\u") {
                    i_ += 2;
                    unsigned low = 0;
                    if (!Hex4(&low) || low < 0xDC00 || low >= 0xE000)
                        return false;
                    code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                }
                Utf8(code, out);
                break;
            }
            default:
                *out += e;
                break; // \" \\ \/
            }
        }
        // The text ended before the closing quote.
        return false;
    }

    bool Array(Json* out, int depth) {
        out->type = Json::Type::Array;
        ++i_;
        Skip();
        // The empty array is handled apart because the loop below demands a value first; that is
        // also why "[1,]" fails.
        if (i_ < s_.size() && s_[i_] == ']') {
            ++i_;
            return true;
        }
        for (;;) {
            // The element is added first and parsed in place. The reference stays valid, since the
            // nested call grows only the element's own lists.
            out->items.emplace_back();
            if (!Value(&out->items.back(), depth + 1))
                return false;
            Skip();
            if (i_ >= s_.size())
                return false;
            // The separator is consumed here whichever it is, so the comma test below looks one
            // back.
            if (s_[i_++] == ']')
                return true;
            if (s_[i_ - 1] != ',')
                return false;
        }
    }

    bool Object(Json* out, int depth) {
        out->type = Json::Type::Object;
        ++i_;
        Skip();
        if (i_ < s_.size() && s_[i_] == '}') {
            ++i_;
            return true;
        }
        for (;;) {
            Skip();
            std::string name;
            // A name is required after each comma, so a trailing comma as in {"a":1,} fails here.
            if (i_ >= s_.size() || s_[i_] != '"' || !String(&name))
                return false;
            Skip();
            if (i_ >= s_.size() || s_[i_++] != ':')
                return false;
            if (!Value(&out->members[name], depth + 1))
                return false;
            Skip();
            if (i_ >= s_.size())
                return false;
            if (s_[i_++] == '}')
                return true;
            if (s_[i_ - 1] != ',')
                return false;
        }
    }

    std::string_view s_;
    std::size_t i_ = 0;
};

} // namespace

const Json& Json::operator[](const std::string& name) const {
    // One shared empty value stands for each missing name. It has no members itself, so chained
    // lookups such as v["a"]["b"] work without a check at every step.
    static const Json none;
    const auto found = members.find(name);
    return found == members.end() ? none : found->second;
}

bool Json::Parse(std::string_view text, Json* out) {
    Reader reader(text);
    *out = Json();
    // Value must run first, as AtEnd judges the position it leaves. On false, out may hold the
    // part read so far.
    return reader.Value(out, 0) && reader.AtEnd();
}

std::string JsonQuote(std::string_view text) {
    static const char hex[] = "0123456789abcdef";
    std::string out = "\"";
    for (const char c : text) {
        // As a signed char, a UTF-8 byte of 0x80 or more would be negative and pass for a control
        // character below.
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            out += "\\u00";
            out += hex[u >> 4];
            out += hex[u & 15];
        } else {
            out += c;
        }
    }
    // U+2028 and U+2029 end a line in older JavaScript; written as escapes they stay inside it.
    for (std::size_t at; (at = out.find("\xE2\x80\xA8")) != std::string::npos;)
        out.replace(at, 3, "\\u2028");
    // The search restarts from the front each time and still ends, because the escape put in
    // contains none of the bytes searched for.
    for (std::size_t at; (at = out.find("\xE2\x80\xA9")) != std::string::npos;)
        out.replace(at, 3, "\\u2029");
    return out + "\"";
}

} // namespace wlrig
