/*
 * Hands a start request to the starter for the asked kind and holds helpers the rig shares. Start
 * turns down unusable options before any starter runs. UseInThisProcess reads a started
 * compositor's names through its virtual getters, so it has to run before the client code
 * connects. The remaining functions wait on a condition, scale sizes, decode a PPM image and
 * shorten a log, and keep no state between calls.
 */
#include "compositor.h"

#include <poll.h>

#include <cmath>
#include <cstdlib>
#include <string_view>

#include "process.h"
#include "starters.h"

namespace wlrig {

const char* KindName(Kind kind) {
    switch (kind) {
    case Kind::Weston:
        return "weston";
    case Kind::Sway:
        return "sway";
    case Kind::KWin:
        return "KWin";
    }
    return "?";
}

std::unique_ptr<Compositor> Compositor::Start(Kind kind, const Options& options,
                                              std::string* whyNot) {
    std::string ignored;
    // Callers may pass null for whyNot; the starters still get a string they can write to.
    std::string* why = whyNot ? whyNot : &ignored;
    if (options.width <= 0 || options.height <= 0 || options.scale < 1 || options.scale > 4) {
        *why = "unusable output size or scale";
        return nullptr;
    }
    switch (kind) {
    case Kind::Weston:
        return StartWeston(options, why);
    case Kind::Sway:
        return StartSway(options, why);
    case Kind::KWin:
        return StartKWin(options, why);
    }
    return nullptr;
}

void Compositor::UseInThisProcess() const {
    setenv("WAYLAND_DISPLAY", WaylandDisplay().c_str(), 1);
    setenv("XDG_RUNTIME_DIR", RuntimeDir().c_str(), 1);
    // libwayland prefers an inherited WAYLAND_SOCKET descriptor to WAYLAND_DISPLAY, so leaving it
    // set would override the name set above.
    unsetenv("WAYLAND_SOCKET");
    const std::string x = XDisplay();
    if (x.empty())
        unsetenv("DISPLAY");
    else
        setenv("DISPLAY", x.c_str(), 1);
}

bool WaitFor(const std::function<bool()>& done, const std::function<void()>& pump, int deadlineMs) {
    const long long end = NowMs() + deadlineMs;
    for (;;) {
        // Tested before the clock, so a deadline of 0 still checks once and a condition met during
        // the last pump counts.
        if (done())
            return true;
        if (NowMs() >= end)
            return false;
        if (pump)
            pump();
        // A pump that blocks on its own connection returns when something arrived; one that
        // does not must not make this spin.
        poll(nullptr, 0, 1);
    }
}

int DeviceSize(int logical, double scale) {
    // Rounds halves away from zero: 101 at scale 1.5 is 151.5 and gives 152.
    return static_cast<int>(std::lround(logical * scale));
}

bool ReadPpm(const std::string& bytes, Picture* out) {
    // Header: "P6" width height maxval, separated by whitespace (comments are not written by grim).
    std::size_t at = 0;
    auto field = [&](long* value) {
        while (at < bytes.size() && std::isspace(static_cast<unsigned char>(bytes[at])))
            ++at;
        const std::size_t start = at;
        while (at < bytes.size() && std::isdigit(static_cast<unsigned char>(bytes[at])))
            ++at;
        // Six digits at most keeps strtol in range and the pixel count below 10^12.
        if (at == start || at - start > 6)
            return false;
        *value = std::strtol(bytes.substr(start, at - start).c_str(), nullptr, 10);
        return true;
    };
    long width = 0, height = 0, maxval = 0;
    if (bytes.compare(0, 2, "P6") != 0)
        return false;
    at = 2;
    // Requiring a byte after maxval keeps at within the string after the increment, so the size
    // subtraction below cannot wrap.
    if (!field(&width) || !field(&height) || !field(&maxval) || maxval != 255 || width <= 0 ||
        height <= 0 || at >= bytes.size())
        return false;
    ++at; // the one whitespace byte before the pixels
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    if (bytes.size() - at < count * 3)
        return false;
    // Nothing in out changes until every check has passed.
    out->width = static_cast<int>(width);
    out->height = static_cast<int>(height);
    out->pixels.resize(count);
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at);
    for (std::size_t i = 0; i < count; ++i, p += 3)
        out->pixels[i] = (std::uint32_t(p[0]) << 16) | (std::uint32_t(p[1]) << 8) | p[2];
    return true;
}

std::string Tail(const std::string& log, std::size_t lines) {
    std::size_t at = log.size();
    if (at > 0 && log[at - 1] == '\n')
        --at;
    // Each round steps back over one line. For "a\nb\nc\n" and 2 lines, at goes 5, 3, 1 and the
    // result is "b\nc\n".
    for (std::size_t n = 0; n < lines && at > 0; ++n) {
        const std::size_t nl = log.rfind('\n', at - 1);
        at = nl == std::string::npos ? 0 : nl;
    }
    return log.substr(at == 0 ? 0 : at + 1);
}

} // namespace wlrig
