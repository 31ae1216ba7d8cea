/*
 * Keeps a client connection to the compositor whose waits are bounded by timeouts.
 * ConnectWhenListening retries Connect, which registers OnGlobal and runs round trips through
 * SyncWithin and DispatchFor. OnGlobal records what is offered and binds the first seat and
 * output; the output's events then fill the pending fields, and OnDone publishes them for
 * OutputIs. The callbacks run only while events are being dispatched, so state changes only inside
 * those calls.
 */
#include "control.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "process.h"

namespace wlrig {

bool DispatchFor(wl_display* display, int timeoutMs) {
    // prepare_read refuses while events are still queued, so these are dispatched first. Once it
    // succeeds, each path below must either read or cancel, or a later reader would wait on this
    // one.
    while (wl_display_prepare_read(display) != 0) {
        if (wl_display_dispatch_pending(display) < 0)
            return false;
    }
    // EAGAIN means the socket is full for now; the unsent requests stay buffered, so it is no
    // failure.
    if (wl_display_flush(display) < 0 && errno != EAGAIN) {
        wl_display_cancel_read(display);
        return false;
    }
    pollfd p{wl_display_get_fd(display), POLLIN, 0};
    // A negative timeout would make poll wait forever, hence the clamp to 0.
    const int ready = poll(&p, 1, std::max(timeoutMs, 0));
    if (ready > 0) {
        if (wl_display_read_events(display) < 0)
            return false;
    } else {
        wl_display_cancel_read(display);
    }
    // Runs the listeners for what was just read; read_events only queues.
    return wl_display_dispatch_pending(display) >= 0;
}

bool SyncWithin(wl_display* display, int deadlineMs) {
    bool done = false;
    static const wl_callback_listener listener = {
        [](void* data, wl_callback*, std::uint32_t) { *static_cast<bool*>(data) = true; }};
    wl_callback* callback = wl_display_sync(display);
    wl_callback_add_listener(callback, &listener, &done);
    const long long end = NowMs() + deadlineMs;
    bool ok = true;
    while (!done && ok) {
        // Recomputed each round, because unrelated events can end DispatchFor early without the
        // callback having fired.
        const long long left = end - NowMs();
        if (left <= 0)
            break;
        ok = DispatchFor(display, static_cast<int>(left));
    }
    // The listener writes to the local done, so the callback must be gone before this returns; a
    // late answer then finds no listener.
    wl_callback_destroy(callback);
    return done;
}

Control::~Control() {
    // Proxies go before the connection they belong to. Any of them may be null when Connect failed
    // part way.
    if (seat_)
        wl_seat_destroy(seat_);
    if (output_)
        wl_output_destroy(output_);
    if (registry_)
        wl_registry_destroy(registry_);
    if (display_)
        wl_display_disconnect(display_);
}

void Control::OnGlobal(void* data, wl_registry*, std::uint32_t name, const char* interface,
                       std::uint32_t version) {
    auto* self = static_cast<Control*>(data);
    // Recorded before the binds below, since Bind looks the interface up in globals_.
    self->globals_.push_back({name, version, interface});
    // Bound as they appear: a compositor may announce its output only after its socket is up.
    if (!self->seat_ && std::strcmp(interface, wl_seat_interface.name) == 0)
        self->seat_ = static_cast<wl_seat*>(self->Bind(&wl_seat_interface, 5));
    if (!self->output_ && std::strcmp(interface, wl_output_interface.name) == 0) {
        static const wl_output_listener outputListener = {
            [](void*, wl_output*, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
               std::int32_t, const char*, const char*, std::int32_t) {},
            &Control::OnMode,
            &Control::OnDone,
            &Control::OnScale,
            [](void*, wl_output*, const char*) {},
            [](void*, wl_output*, const char*) {}};
        // Version 2 brings the scale and done events. The listener is attached before any further
        // dispatch, so the output's first events are not lost.
        self->output_ = static_cast<wl_output*>(self->Bind(&wl_output_interface, 2));
        wl_output_add_listener(self->output_, &outputListener, self);
    }
}

void Control::OnMode(void* data, wl_output*, std::uint32_t flags, std::int32_t width,
                     std::int32_t height, std::int32_t) {
    auto* self = static_cast<Control*>(data);
    // An output may list several modes; only the current one counts.
    if (flags & WL_OUTPUT_MODE_CURRENT) {
        self->pendingWidth_ = width;
        self->pendingHeight_ = height;
    }
}

void Control::OnScale(void* data, wl_output*, std::int32_t scale) {
    static_cast<Control*>(data)->pendingScale_ = scale;
}

void Control::OnDone(void* data, wl_output*) {
    auto* self = static_cast<Control*>(data);
    // Mode and scale arrive as separate events. Copying them together here keeps OutputIs from
    // seeing a new mode with an old scale.
    self->modeWidth_ = self->pendingWidth_;
    self->modeHeight_ = self->pendingHeight_;
    self->scale_ = self->pendingScale_;
    self->outputDone_ = true;
}

bool Control::Connect(const std::string& socketPath, std::string* why) {
    display_ = wl_display_connect(socketPath.c_str());
    if (!display_) {
        *why = "cannot connect to " + socketPath + ": " + std::strerror(errno);
        return false;
    }
    static const wl_registry_listener listener = {&Control::OnGlobal, &Control::OnGlobalRemove};
    registry_ = wl_display_get_registry(display_);
    wl_registry_add_listener(registry_, &listener, this);
    if (!Sync()) {
        *why = "the compositor did not answer on " + socketPath;
        return false;
    }
    // The first round trip delivered the globals and issued the binds; this one waits for the
    // events those binds cause.
    return Sync();
}

void* Control::Bind(const wl_interface* interface, std::uint32_t version) {
    // With several globals of one interface, the first announced is bound.
    for (const Global& g : globals_) {
        if (g.interface == interface->name)
            return wl_registry_bind(registry_, g.name, interface, std::min(version, g.version));
    }
    return nullptr;
}

bool Control::Offers(const char* interface) const {
    return std::any_of(globals_.begin(), globals_.end(),
                       [&](const Global& g) { return g.interface == interface; });
}

bool Control::OutputIs(int modeWidth, int modeHeight, int scale) {
    if (!display_ || !output_)
        return false;
    // Takes in whatever has arrived without waiting, so a caller can poll this until the output
    // changes.
    DispatchFor(display_, 0);
    return outputDone_ && modeWidth_ == modeWidth && modeHeight_ == modeHeight && scale_ == scale;
}

std::unique_ptr<Control> ConnectWhenListening(const std::string& socketPath,
                                              const std::function<bool()>& running, int deadlineMs,
                                              std::string* why) {
    const long long end = NowMs() + deadlineMs;
    for (;;) {
        if (!running()) {
            *why = "the compositor exited";
            return nullptr;
        }
        // Each try gets a new Control; a failed one is destroyed together with its half-made
        // connection.
        auto control = std::make_unique<Control>();
        if (control->Connect(socketPath, why))
            return control;
        if (NowMs() >= end)
            return nullptr;
        poll(nullptr, 0, 5);
    }
}

} // namespace wlrig
