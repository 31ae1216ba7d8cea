// The rig's own connection to the compositor: how it knows the compositor answers (its output has
// the asked mode and scale), and the way in for the input protocols sway and KWin offer.
#pragma once

#include <wayland-client.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace wlrig {

// Reads and dispatches the connection's events for up to timeoutMs (returns sooner when some
// arrived); false when the connection failed.
bool DispatchFor(wl_display* display, int timeoutMs);
// A round trip with a deadline; false on a failed connection or when the compositor did not
// answer in time.
bool SyncWithin(wl_display* display, int deadlineMs);

class Control {
public:
    Control() = default;
    ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    // Connects to the socket at this absolute path and reads the globals.
    bool Connect(const std::string& socketPath, std::string* why);
    wl_display* display() const { return display_; }

    // The global of this interface, bound at min(version, offered); null when not offered.
    void* Bind(const wl_interface* interface, std::uint32_t version);
    bool Offers(const char* interface) const;

    // True once the first output reports this mode (device pixels) and buffer scale.
    bool OutputIs(int modeWidth, int modeHeight, int scale);
    wl_seat* seat() const { return seat_; }
    wl_output* output() const { return output_; }

    // A round trip, so the compositor has handled every request sent so far.
    bool Sync(int deadlineMs = 5000) { return display_ && SyncWithin(display_, deadlineMs); }

private:
    struct Global {
        std::uint32_t name = 0, version = 0;
        std::string interface;
    };
    static void OnGlobal(void* data, wl_registry*, std::uint32_t name, const char* interface,
                         std::uint32_t version);
    static void OnGlobalRemove(void*, wl_registry*, std::uint32_t) {}
    static void OnMode(void* data, wl_output*, std::uint32_t flags, std::int32_t width,
                       std::int32_t height, std::int32_t refresh);
    static void OnScale(void* data, wl_output*, std::int32_t scale);
    static void OnDone(void* data, wl_output*);

    wl_display* display_ = nullptr;
    wl_registry* registry_ = nullptr;
    wl_seat* seat_ = nullptr;
    wl_output* output_ = nullptr;
    std::vector<Global> globals_;
    int modeWidth_ = 0, modeHeight_ = 0, scale_ = 1;
    int pendingWidth_ = 0, pendingHeight_ = 0, pendingScale_ = 1;
    bool outputDone_ = false;
};

// The rig's connection once the compositor accepts on the socket (its socket file may be there
// before it listens), trying while running() holds until the deadline; null with *why otherwise.
std::unique_ptr<Control> ConnectWhenListening(const std::string& socketPath,
                                              const std::function<bool()>& running, int deadlineMs,
                                              std::string* why);

} // namespace wlrig
