// The fields of one table of a skin's source form, read one by one with their types and
// ranges checked; every mistake is kept with its line.
#pragma once

#include <toml++/toml.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "skinsource.h"

namespace veneerskin {

inline int LineOf(const toml::node& n) {
    return static_cast<int>(n.source().begin.line);
}

inline constexpr std::int64_t kI32Min = INT32_MIN, kI32Max = INT32_MAX;

// The fields of one table, read one by one; what is left unread at the end is unknown.
class Fields {
public:
    Fields(const toml::table& t, std::string where, const std::string& file,
           std::vector<SourceError>& errors)
        : t_(t), where_(std::move(where)), file_(file), errors_(errors) {}

    const toml::node* Get(const char* key) {
        seen_.insert(key);
        return t_.get(key);
    }
    bool Has(const char* key) const { return t_.contains(key); }

    void Error(const char* field, const std::string& text, const toml::node* at = nullptr) {
        errors_.push_back({file_, at ? LineOf(*at) : LineOf(t_), where_, field ? field : "", text});
    }
    void SetWhere(std::string w) { where_ = std::move(w); }
    const std::string& Where() const { return where_; }

    // An integer in [lo, hi]; def when absent, unless required.
    template <class T>
    T Int(const char* key, std::int64_t lo, std::int64_t hi, T def, bool required = false) {
        const toml::node* n = Get(key);
        if (!n) {
            if (required)
                Error(key, "is required");
            return def;
        }
        return IntOf<T>(*n, key, lo, hi, def);
    }
    template <class T>
    T IntOf(const toml::node& n, const char* key, std::int64_t lo, std::int64_t hi, T def) {
        const auto v = n.value<std::int64_t>();
        if (!n.is_integer() || !v) {
            Error(key, "must be an integer", &n);
            return def;
        }
        if (*v < lo || *v > hi) {
            Error(key,
                  std::to_string(*v) + " is out of range (" + std::to_string(lo) + " to " +
                      std::to_string(hi) + ")",
                  &n);
            return def;
        }
        return static_cast<T>(*v);
    }
    std::string Text(const char* key, std::size_t limit, bool required = false) {
        const toml::node* n = Get(key);
        if (!n) {
            if (required)
                Error(key, "is required");
            return {};
        }
        if (!n->is_string()) {
            Error(key, "must be a string", n);
            return {};
        }
        std::string s = n->as_string()->get();
        if (s.size() > limit) {
            Error(key,
                  "is " + std::to_string(s.size()) + " bytes long; at most " +
                      std::to_string(limit) + " fit",
                  n);
            s.resize(limit);
        }
        return s;
    }
    bool Bool(const char* key, bool def) {
        const toml::node* n = Get(key);
        if (!n)
            return def;
        if (!n->is_boolean()) {
            Error(key, "must be true or false", n);
            return def;
        }
        return n->as_boolean()->get();
    }
    // An array of count integers in [lo, hi].
    bool Ints(const char* key, std::size_t count, std::int64_t lo, std::int64_t hi,
              std::int64_t* out, bool required = false) {
        const toml::node* n = Get(key);
        if (!n) {
            if (required)
                Error(key, "is required");
            return false;
        }
        return IntsOf(*n, key, count, lo, hi, out);
    }
    bool IntsOf(const toml::node& n, const char* key, std::size_t count, std::int64_t lo,
                std::int64_t hi, std::int64_t* out) {
        const toml::array* a = n.as_array();
        if (!a || a->size() != count) {
            Error(key, "must be an array of " + std::to_string(count) + " integers", &n);
            return false;
        }
        for (std::size_t i = 0; i < count; ++i) {
            const auto v = (*a)[i].value<std::int64_t>();
            if (!(*a)[i].is_integer() || !v) {
                Error(key, "must be an array of " + std::to_string(count) + " integers", &n);
                return false;
            }
            if (*v < lo || *v > hi) {
                Error(key,
                      "value " + std::to_string(*v) + " is out of range (" + std::to_string(lo) +
                          " to " + std::to_string(hi) + ")",
                      &n);
                return false;
            }
            out[i] = *v;
        }
        return true;
    }
    // A word from the list (its index), or an integer in [0, hi] for values beyond it.
    template <class T>
    T Word(const char* key, std::initializer_list<const char*> words, std::int64_t hi, T def) {
        const toml::node* n = Get(key);
        if (!n)
            return def;
        return WordOf<T>(*n, key, words, hi, def);
    }
    template <class T>
    T WordOf(const toml::node& n, const char* key, std::initializer_list<const char*> words,
             std::int64_t hi, T def) {
        if (n.is_integer())
            return IntOf<T>(n, key, 0, hi, def);
        if (n.is_string()) {
            const std::string s = n.as_string()->get();
            T i = 0;
            for (const char* w : words) {
                if (s == w)
                    return i;
                ++i;
            }
        }
        std::string list;
        for (const char* w : words)
            list += std::string(list.empty() ? "" : ", ") + "\"" + w + "\"";
        Error(key, "must be one of " + list + (hi >= 0 ? " or an integer" : ""), &n);
        return def;
    }
    void Unknown() {
        for (auto&& [k, v] : t_)
            if (!seen_.count(std::string(k.str())))
                Error(std::string(k.str()).c_str(), "is not a field of this table", &v);
    }

private:
    const toml::table& t_;
    std::string where_;
    const std::string& file_;
    std::vector<SourceError>& errors_;
    std::set<std::string, std::less<>> seen_;
};

} // namespace veneerskin
