// sway on wlroots' headless backend with the pixman renderer: no GPU, no input devices. sway will
// not run as root, so a root test starts it as nobody, with a runtime dir of its own that the
// test (root) still reaches. Headless sway has no pointer or keyboard, so the rig brings its own:
// a wlroots virtual pointer and a virtual keyboard with the default evdev keymap, both on the
// rig's connection so their events keep their order. The tree and the close request go through
// swaymsg, pictures through grim.
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <xkbcommon/xkbcommon.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "control.h"
#include "files.h"
#include "json.h"
#include "process.h"
#include "starters.h"
#include "virtual-keyboard-unstable-v1-client-protocol.h"
#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

namespace wlrig {

namespace {

constexpr uid_t kNobody = 65534;

std::uint32_t Timestamp() {
    return static_cast<std::uint32_t>(NowMs());
}

// The default keymap, as a keyboard the client knows: evdev codes mean what they mean on a
// US keyboard, and the rig tracks the modifiers from it (wlroots leaves that to the client of a
// virtual keyboard).
class Keymap {
public:
    ~Keymap() {
        if (state_)
            xkb_state_unref(state_);
        if (keymap_)
            xkb_keymap_unref(keymap_);
        if (context_)
            xkb_context_unref(context_);
    }
    bool Create(std::string* why) {
        context_ = xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES);
        const xkb_rule_names names{"evdev", "pc105", "us", "", ""};
        keymap_ = context_
                      ? xkb_keymap_new_from_names(context_, &names, XKB_KEYMAP_COMPILE_NO_FLAGS)
                      : nullptr;
        state_ = keymap_ ? xkb_state_new(keymap_) : nullptr;
        if (!state_) {
            *why = "xkbcommon cannot compile the default keymap (is xkb-data installed?)";
            return false;
        }
        return true;
    }
    std::string Text() const {
        char* text = xkb_keymap_get_as_string(keymap_, XKB_KEYMAP_FORMAT_TEXT_V1);
        std::string out = text ? text : "";
        std::free(text);
        return out;
    }
    // The key changes the modifiers; true when they changed, with the new ones.
    bool Update(int key, bool down, std::uint32_t mods[4]) {
        const auto changed = xkb_state_update_key(state_, static_cast<xkb_keycode_t>(key + 8),
                                                  down ? XKB_KEY_DOWN : XKB_KEY_UP);
        mods[0] = xkb_state_serialize_mods(state_, XKB_STATE_MODS_DEPRESSED);
        mods[1] = xkb_state_serialize_mods(state_, XKB_STATE_MODS_LATCHED);
        mods[2] = xkb_state_serialize_mods(state_, XKB_STATE_MODS_LOCKED);
        mods[3] = xkb_state_serialize_layout(state_, XKB_STATE_LAYOUT_EFFECTIVE);
        return changed != 0;
    }

private:
    xkb_context* context_ = nullptr;
    xkb_keymap* keymap_ = nullptr;
    xkb_state* state_ = nullptr;
};

class Sway final : public Compositor {
public:
    explicit Sway(const Options& options) : options_(options) {}
    ~Sway() override {
        if (keyboard_)
            zwp_virtual_keyboard_v1_destroy(keyboard_);
        if (pointer_)
            zwlr_virtual_pointer_v1_destroy(pointer_);
        if (pointerManager_)
            zwlr_virtual_pointer_manager_v1_destroy(pointerManager_);
        if (keyboardManager_)
            zwp_virtual_keyboard_manager_v1_destroy(keyboardManager_);
        control_.reset();
        sway_.Stop();
    }

    bool Start(std::string* why);

    Kind kind() const override { return Kind::Sway; }
    std::string WaylandDisplay() const override { return socket_; }
    std::string RuntimeDir() const override { return dir_.path(); }
    bool PointerMove(int x, int y) override;
    bool PointerButton(int button, bool down) override;
    bool Key(int key, bool down) override;
    bool Screenshot(Picture* out) override;
    std::vector<WindowInfo> Windows() override;
    bool Close(const std::string& title) override;
    void Kill() override { sway_.Kill(); }
    bool Running() const override { return sway_.Running(); }
    std::string Log() const override { return ReadFile(log_); }

private:
    bool Tree(Json* out);
    int Tool(std::vector<std::string> argv, const std::string& output, std::string* why);
    bool FindSockets();
    bool ConnectInput(std::string* why);

    Options options_;
    ScratchDir dir_;
    std::string log_, socket_, ipc_;
    Process sway_;
    std::unique_ptr<Control> control_;
    zwlr_virtual_pointer_manager_v1* pointerManager_ = nullptr;
    zwlr_virtual_pointer_v1* pointer_ = nullptr;
    zwp_virtual_keyboard_manager_v1* keyboardManager_ = nullptr;
    zwp_virtual_keyboard_v1* keyboard_ = nullptr;
    Keymap keymap_;
    std::uint32_t mods_[4] = {0, 0, 0, 0};
};

std::string ConfigText(const Options& o) {
    const int scale = static_cast<int>(o.scale);
    return "# The rig's own: one output of the asked size, nothing drawn but the windows.\n"
           "output HEADLESS-1 mode " +
           std::to_string(DeviceSize(o.width, o.scale)) + "x" +
           std::to_string(DeviceSize(o.height, o.scale)) + " scale " + std::to_string(scale) +
           " position 0 0\n"
           "xwayland disable\n"
           // Title bars and borders as a desktop has them, for windows that do not draw their own.
           "default_border normal\n"
           "default_floating_border normal\n"
           "focus_follows_mouse no\n"
           "mouse_warping none\n"
           "focus_on_window_activation focus\n"
           // Skinned windows keep their own size: nothing is tiled.
           "for_window [shell=\".*\"] floating enable\n";
}

bool Sway::Start(std::string* why) {
    if (options_.scale != static_cast<int>(options_.scale)) {
        *why = "sway offers no fractional scale to clients; KWin is the rig for that";
        return false;
    }
    if (!dir_.Create("veneer-wlrig-sway", why))
        return false;
    const bool root = geteuid() == 0;
    if (root && chown(dir_.path().c_str(), kNobody, kNobody) != 0) {
        *why = std::string("cannot hand the runtime dir to nobody: ") + std::strerror(errno);
        return false;
    }
    const std::string config = dir_.path() + "/sway.config";
    log_ = dir_.path() + "/sway.log";
    if (!WriteFile(config, ConfigText(options_), why) || chmod(config.c_str(), 0644) != 0)
        return false;

    Launch launch;
    launch.env = BaseEnvironment();
    launch.env.insert(launch.env.end(), {"XDG_RUNTIME_DIR=" + dir_.path(), "HOME=" + dir_.path(),
                                         "WLR_BACKENDS=headless", "WLR_LIBINPUT_NO_DEVICES=1",
                                         "WLR_RENDERER=pixman", "WLR_HEADLESS_OUTPUTS=1"});
    launch.log = log_;
    launch.workDir = dir_.path();
    if (root) {
        // setpriv execs sway in place, so the child's pid is sway's own; the parent-death signal
        // is reset by the change of user, so setpriv sets it again afterwards.
        launch.argv = {"setpriv",
                       "--reuid=65534",
                       "--regid=65534",
                       "--clear-groups",
                       "--pdeathsig",
                       "TERM",
                       "--",
                       "sway",
                       "-c",
                       config};
        if (access("/usr/bin/sway", X_OK) != 0 && access("/usr/local/bin/sway", X_OK) != 0) {
            *why = "sway is not installed";
            return false;
        }
    } else {
        launch.argv = {"sway", "-c", config};
    }
    if (!sway_.Start(launch, why))
        return false;

    const bool up =
        WaitFor([&] { return !sway_.Running() || FindSockets(); }, nullptr, kStartDeadlineMs);
    if (!up || !sway_.Running()) {
        *why = std::string("sway did not start") + (up ? "" : " in time") + ":\n" + Tail(Log());
        return false;
    }
    control_ = ConnectWhenListening(
        dir_.path() + "/" + socket_, [&] { return Running(); }, kStartDeadlineMs, why);
    if (!control_) {
        *why = "sway did not start (" + *why + "):\n" + Tail(Log());
        return false;
    }
    const int width = DeviceSize(options_.width, options_.scale);
    const int height = DeviceSize(options_.height, options_.scale);
    if (!WaitFor(
            [&] { return control_->OutputIs(width, height, static_cast<int>(options_.scale)); },
            nullptr, kStartDeadlineMs)) {
        *why = "sway's output never became " + std::to_string(width) + "x" +
               std::to_string(height) + ":\n" + Tail(Log());
        return false;
    }
    return ConnectInput(why);
}

// sway names its socket itself (wayland-N) and its IPC socket after its pid.
bool Sway::FindSockets() {
    std::error_code error;
    std::string wayland, ipc;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path(), error)) {
        const std::string name = entry.path().filename().string();
        if (!entry.is_socket(error))
            continue;
        if (name.rfind("wayland-", 0) == 0)
            wayland = name;
        else if (name.rfind("sway-ipc.", 0) == 0 &&
                 name.find("." + std::to_string(sway_.pid()) + ".sock") != std::string::npos)
            ipc = entry.path().string();
    }
    if (wayland.empty() || ipc.empty())
        return false;
    socket_ = wayland;
    ipc_ = ipc;
    return true;
}

bool Sway::ConnectInput(std::string* why) {
    if (!control_->seat()) {
        *why = "sway offers no seat";
        return false;
    }
    pointerManager_ = static_cast<zwlr_virtual_pointer_manager_v1*>(
        control_->Bind(&zwlr_virtual_pointer_manager_v1_interface, 1));
    keyboardManager_ = static_cast<zwp_virtual_keyboard_manager_v1*>(
        control_->Bind(&zwp_virtual_keyboard_manager_v1_interface, 1));
    if (!pointerManager_ || !keyboardManager_) {
        *why = "sway offers no virtual pointer or keyboard";
        return false;
    }
    pointer_ =
        zwlr_virtual_pointer_manager_v1_create_virtual_pointer(pointerManager_, control_->seat());
    keyboard_ =
        zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(keyboardManager_, control_->seat());
    if (!keymap_.Create(why))
        return false;
    const std::string text = keymap_.Text();
    const int fd = memfd_create("veneer-rig-keymap", MFD_CLOEXEC);
    if (fd < 0 ||
        write(fd, text.c_str(), text.size() + 1) != static_cast<ssize_t>(text.size() + 1)) {
        if (fd >= 0)
            close(fd);
        *why = "cannot pass the keymap to sway";
        return false;
    }
    zwp_virtual_keyboard_v1_keymap(keyboard_, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd,
                                   static_cast<std::uint32_t>(text.size() + 1));
    close(fd);
    if (!control_->Sync()) {
        *why = "sway refused the virtual input devices:\n" + Tail(Log());
        return false;
    }
    return true;
}

bool Sway::PointerMove(int x, int y) {
    if (!pointer_ || !Running() || x < 0 || y < 0 || x >= options_.width || y >= options_.height)
        return false;
    // Absolute in the output's logical extent, so the pointer lands on that logical pixel.
    zwlr_virtual_pointer_v1_motion_absolute(
        pointer_, Timestamp(), static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y),
        static_cast<std::uint32_t>(options_.width), static_cast<std::uint32_t>(options_.height));
    zwlr_virtual_pointer_v1_frame(pointer_);
    return control_->Sync();
}

bool Sway::PointerButton(int button, bool down) {
    if (!pointer_ || !Running())
        return false;
    zwlr_virtual_pointer_v1_button(pointer_, Timestamp(), static_cast<std::uint32_t>(button),
                                   down ? WL_POINTER_BUTTON_STATE_PRESSED
                                        : WL_POINTER_BUTTON_STATE_RELEASED);
    zwlr_virtual_pointer_v1_frame(pointer_);
    return control_->Sync();
}

bool Sway::Key(int key, bool down) {
    if (!keyboard_ || !Running())
        return false;
    zwp_virtual_keyboard_v1_key(keyboard_, Timestamp(), static_cast<std::uint32_t>(key),
                                down ? WL_KEYBOARD_KEY_STATE_PRESSED
                                     : WL_KEYBOARD_KEY_STATE_RELEASED);
    std::uint32_t mods[4];
    if (keymap_.Update(key, down, mods) || std::memcmp(mods, mods_, sizeof mods) != 0) {
        std::memcpy(mods_, mods, sizeof mods);
        zwp_virtual_keyboard_v1_modifiers(keyboard_, mods[0], mods[1], mods[2], mods[3]);
    }
    return control_->Sync();
}

int Sway::Tool(std::vector<std::string> argv, const std::string& output, std::string* why) {
    Launch launch;
    launch.argv = std::move(argv);
    launch.env = BaseEnvironment();
    launch.env.insert(launch.env.end(), {"XDG_RUNTIME_DIR=" + dir_.path(),
                                         "WAYLAND_DISPLAY=" + socket_, "SWAYSOCK=" + ipc_});
    launch.log = output;
    return RunToEnd(launch, kToolDeadlineMs, why);
}

bool Sway::Screenshot(Picture* out) {
    if (!Running())
        return false;
    const std::string path = dir_.path() + "/shot.ppm";
    std::string why;
    std::filesystem::remove(path);
    // grim's picture is in device pixels at the output's scale.
    if (Tool({"grim", "-t", "ppm", path}, dir_.path() + "/grim.log", &why) != 0)
        return false;
    return ReadPpm(ReadFile(path), out);
}

bool Sway::Tree(Json* out) {
    if (!Running())
        return false;
    const std::string path = dir_.path() + "/tree.json";
    std::filesystem::remove(path);
    std::string why;
    return Tool({"swaymsg", "-r", "-t", "get_tree"}, path, &why) == 0 &&
           Json::Parse(ReadFile(path), out);
}

// Every view in the tree, tiled or floating, with the node that holds it.
void CollectViews(const Json& node, std::vector<const Json*>* out) {
    if (node["pid"].type == Json::Type::Number && node["type"].text != "workspace")
        out->push_back(&node);
    for (const char* list : {"nodes", "floating_nodes"})
        for (const Json& child : node[list].items)
            CollectViews(child, out);
}

std::vector<WindowInfo> Sway::Windows() {
    std::vector<WindowInfo> windows;
    Json tree;
    if (!Tree(&tree))
        return windows;
    std::vector<const Json*> views;
    CollectViews(tree, &views);
    for (const Json* view : views) {
        const Json& rect = (*view)["rect"];
        const Json& content = (*view)["window_rect"];
        WindowInfo w;
        w.title = (*view)["name"].text;
        w.appId = (*view)["app_id"].text;
        // window_rect is the view's content relative to its container's rect.
        w.x = rect["x"].Int() + content["x"].Int();
        w.y = rect["y"].Int() + content["y"].Int();
        w.width = content["width"].Int();
        w.height = content["height"].Int();
        // "normal" is a title bar and border, "pixel" a border; "csd" is the client's own.
        const std::string& border = (*view)["border"].text;
        w.decorated = border == "normal" || border == "pixel";
        windows.push_back(std::move(w));
    }
    return windows;
}

bool Sway::Close(const std::string& title) {
    Json tree;
    if (!Tree(&tree))
        return false;
    std::vector<const Json*> views;
    CollectViews(tree, &views);
    for (const Json* view : views) {
        if ((*view)["name"].text != title)
            continue;
        // By container id: a title is the client's text and never becomes part of a command.
        std::string why;
        const std::string command = "[con_id=" + std::to_string((*view)["id"].Int()) + "] kill";
        return Tool({"swaymsg", command}, dir_.path() + "/swaymsg.log", &why) == 0;
    }
    return false;
}

} // namespace

std::unique_ptr<Compositor> StartSway(const Options& options, std::string* whyNot) {
    auto sway = std::make_unique<Sway>(options);
    if (!sway->Start(whyNot))
        return nullptr;
    return sway;
}

} // namespace wlrig
