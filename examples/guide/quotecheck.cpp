// guide-quotecheck DOC.md ROOT: every fenced block of the document that says which file it
// quotes is that file, byte for byte, or the marked region of it.
//
// In the document, the line before the opening fence names the file, relative to ROOT:
//
//   <!-- example: examples/guide/hello.cpp -->          the whole file
//   <!-- example: examples/guide/app.cpp#frame -->      the lines between "guide:begin frame"
//                                                       and "guide:end frame" in it
//
// A C++ block (```cpp) without such a line is an error too: every C++ example in the document
// must be a file the build compiles. Prints each mismatch with its line; exit status 0 when
// every quote matches, 1 otherwise, 2 for bad usage.
#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Problems {
    std::string doc;
    int count = 0;
    void Add(std::size_t line, const std::string& what) {
        std::fprintf(stderr, "%s:%zu: %s\n", doc.c_str(), line, what.c_str());
        ++count;
    }
};

bool ReadLines(const std::string& path, std::vector<std::string>& lines) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream text;
    text << in.rdbuf();
    const std::string all = text.str();
    lines.clear();
    std::size_t start = 0;
    while (start < all.size()) {
        const std::size_t end = all.find('\n', start);
        if (end == std::string::npos) {
            lines.push_back(all.substr(start)); // a last line without its newline
            break;
        }
        lines.push_back(all.substr(start, end - start));
        start = end + 1;
    }
    return true;
}

std::string Trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string::npos)
        return "";
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

// Whether the line is a region marker: "guide:begin NAME" at its end, after a comment leader.
bool IsMarker(const std::string& line, const char* kind, const std::string& name) {
    const std::string tail = std::string("guide:") + kind + " " + name;
    const std::string t = Trimmed(line);
    return t.size() >= tail.size() && t.compare(t.size() - tail.size(), tail.size(), tail) == 0 &&
           (t.size() == tail.size() || t[t.size() - tail.size() - 1] == ' ');
}

// The quoted text: the whole file, or the lines strictly between the region's markers.
bool Quoted(const std::vector<std::string>& file, const std::string& region,
            std::vector<std::string>& out, std::string& why) {
    if (region.empty()) {
        out = file;
        return true;
    }
    std::size_t begin = file.size(), end = file.size(), begins = 0;
    for (std::size_t i = 0; i < file.size(); ++i) {
        if (IsMarker(file[i], "begin", region)) {
            ++begins;
            begin = i;
        } else if (IsMarker(file[i], "end", region) && begin < i && end == file.size()) {
            end = i;
        }
    }
    if (begins != 1 || end == file.size()) {
        why = begins > 1 ? "more than one region '" + region + "'"
                         : "no region '" + region + "' (guide:begin and guide:end)";
        return false;
    }
    out.assign(file.begin() + static_cast<long>(begin) + 1, file.begin() + static_cast<long>(end));
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: guide-quotecheck DOC.md ROOT\n");
        return 2;
    }
    Problems problems{argv[1]};
    const std::string root = argv[2];
    std::vector<std::string> doc;
    if (!ReadLines(argv[1], doc)) {
        std::fprintf(stderr, "%s: cannot read\n", argv[1]);
        return 1;
    }
    const std::regex marker(R"(<!-- example: ([^ #]+)(#([A-Za-z0-9_-]+))? -->)");
    int quotes = 0;
    for (std::size_t i = 0; i < doc.size(); ++i) {
        std::smatch m;
        const bool marked = std::regex_match(doc[i], m, marker);
        if (!marked && doc[i].find("<!--") != std::string::npos &&
            (doc[i].find("example:") != std::string::npos ||
             doc[i].find("<!--example") != std::string::npos)) {
            problems.Add(i + 1, "malformed example marker (<!-- example: PATH[#REGION] -->)");
            continue;
        }
        const std::size_t fence = marked ? i + 1 : i;
        if (fence >= doc.size() || doc[fence].rfind("```", 0) != 0) {
            if (marked)
                problems.Add(i + 1, "the example marker is not followed by a fenced block");
            continue;
        }
        // The block: from the line after the opening fence to the closing one.
        const std::string info = Trimmed(doc[fence].substr(3));
        std::size_t close = fence + 1;
        while (close < doc.size() && Trimmed(doc[close]) != "```")
            ++close;
        if (close == doc.size()) {
            problems.Add(fence + 1, "the fenced block never ends");
            break;
        }
        const std::vector<std::string> block(doc.begin() + static_cast<long>(fence) + 1,
                                             doc.begin() + static_cast<long>(close));
        i = close;
        if (!marked) {
            if (info == "cpp" || info == "c++" || info == "C++")
                problems.Add(fence + 1, "a C++ block without an example marker");
            continue;
        }
        ++quotes;
        const std::string path = m[1], region = m[3];
        const std::string name = path + (region.empty() ? "" : "#" + region);
        std::vector<std::string> file, quoted;
        std::string why;
        if (!ReadLines(root + "/" + path, file)) {
            problems.Add(fence, "cannot read " + path);
            continue;
        }
        if (!Quoted(file, region, quoted, why)) {
            problems.Add(fence, path + ": " + why);
            continue;
        }
        if (block == quoted)
            continue;
        std::size_t k = 0;
        while (k < block.size() && k < quoted.size() && block[k] == quoted[k])
            ++k;
        problems.Add(fence + 2 + k,
                     "the block differs from " + name + " at its line " + std::to_string(k + 1) +
                         "\n  here: " + (k < block.size() ? block[k] : "(the block ends)") +
                         "\n  file: " + (k < quoted.size() ? quoted[k] : "(the quote ends)"));
    }
    if (problems.count)
        return 1;
    std::printf("%s: %d quoted blocks match their files\n", argv[1], quotes);
    return 0;
}
