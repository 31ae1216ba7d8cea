// The player's application object: the skins, the resources the skins name, the state both
// windows show, the track clock and the log of handled messages.
#include "player.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>

#include "veneer/platform/base/resource.h"
#include "veneer/platform/winsys/messages.h"
#include "veneer/platform/winsys/window.h"
#include "veneer/sprite/spritemsg.h"

namespace player {
namespace {

// The strings the skins name by ID: font faces and tooltips.
constexpr std::pair<UINT, const char*> kStrings[] = {
    {3001, "DejaVu Sans"},
    {3002, "DejaVu Sans Mono"},
    {4001, "Previous track (Left)"},
    {4002, "Play / pause (Space)"},
    {4003, "Stop"},
    {4004, "Next track (Right)"},
    {4005, "Repeat the track (R)"},
    {4006, "Shuffle (H)"},
    {4007, "Next skin (S)"},
    {4008, "Minimise"},
    {4009, "Close (Escape)"},
    {4010, "Position: drag to seek"},
    {4011, "Volume (Up, Down)"},
    {4012, "Drag to resize the playlist"},
    {4013, "Hide the playlist (L)"},
};

constexpr ACCEL kKeys[] = {
    {FVIRTKEY, VK_SPACE, ID_PLAY},       {FVIRTKEY, VK_LEFT, ID_PREVIOUS},
    {FVIRTKEY, VK_RIGHT, ID_NEXT},       {FVIRTKEY, 'S', ID_SKIN},
    {FVIRTKEY, 'R', ID_REPEAT},          {FVIRTKEY, 'H', ID_SHUFFLE},
    {FVIRTKEY, 'L', ID_TOGGLE_LIST},     {FVIRTKEY, VK_UP, ID_VOLUME_UP},
    {FVIRTKEY, VK_DOWN, ID_VOLUME_DOWN}, {FVIRTKEY, VK_ESCAPE, ID_CLOSE},
};

// How long the info text shows a new volume.
constexpr DWORD kVolumeShownMs = 1500;
// Previous within this much of a track's start goes to the track before; later it restarts.
constexpr int kRestartMs = 3000;

CPlayerApp* theApp = nullptr;

// The skin's name: its file name without folder or extension.
std::string NameOf(const std::string& path) {
    std::string name = path.substr(path.find_last_of('/') + 1);
    return name.substr(0, name.find_last_of('.'));
}

} // namespace

const std::vector<Track>& Tracks() {
    static const std::vector<Track> tracks = {
        {"Harbour Lights", "The Quiet Ferries", 222},
        {"Copper Sky", "Mira Vale", 245},
        {"Glass Rain", "Northwind", 198},
        {"Night Ferry", "Tidewater Trio", 302},
        {"Low Tide", "Sea Glass", 176},
        {"Signal Fires", "The Lamplighters", 267},
        {"Paper Moons", "June Arden", 214},
        {"Northern Line", "Metro Hum", 288},
        {"Slow Orbit", "Kepler Drive", 370},
        {"Amber Hours", "Mira Vale", 231},
        {"Tin Roof", "Rainmakers", 159},
        {"Last Light", "The Quiet Ferries", 256},
    };
    return tracks;
}

std::string Clock(int seconds) {
    char text[16];
    std::snprintf(text, sizeof text, "%d:%02d", seconds / 60, seconds % 60);
    return text;
}

std::string Received::Text() const {
    char head[48];
    std::snprintf(head, sizeof head, "%-18s %-7s", message.c_str(), window.c_str());
    std::string line = head + detail;
    if (count > 1)
        line += " (x" + std::to_string(count) + ")";
    return line;
}

CPlayerApp& App() {
    return *theApp;
}

CPlayerApp::CPlayerApp(std::vector<std::string> skins, Placement placement, std::FILE* echo)
    : skins_(std::move(skins)), placement_(placement), echo_(echo) {
    for (const std::string& s : skins_)
        names_.push_back(NameOf(s));
    theApp = this;
}

CPlayerApp::~CPlayerApp() {
    // The windows go while the application they belong to is still whole.
    list_.reset();
    player_.reset();
    if (theApp == this)
        theApp = nullptr;
}

void CPlayerApp::GetResourceFilePath(CString& path) {
    path = skins_.empty() ? "" : skins_[skin_].c_str();
}

int CPlayerApp::VerifyResourceInfo(CVMKInfo* info) {
    return std::strcmp(info->GetAppDesc(), "Veneer Player") == 0 && info->GetMajorVersion() == 1;
}

BOOL CPlayerApp::InitInstance() {
    if (!CGMWERApp::InitInstance())
        return FALSE;
    // This platform keeps resources in code: the application's own module gets the strings
    // the skins name and the accelerator table both windows load.
    HINSTANCE module = AfxGetResourceHandle();
    for (const auto& [id, text] : kStrings)
        veneer::AddStringResource(module, id, text);
    veneer::AddAcceleratorTable(module, kAccelerators, std::span<const ACCEL>(kKeys));

    if (LoadApp() != 1) {
        std::fprintf(stderr, "veneer-demo: %s: not a skin this player can load\n",
                     skins_.empty() ? "(no skin)" : skins_[skin_].c_str());
        return FALSE;
    }
    player_ = std::make_unique<CPlayerWnd>();
    CRect at(placement_.player, CSize(1, 1));
    if (!player_->Create("Veneer Player", WS_POPUP | WS_VISIBLE, at, nullptr, 0)) {
        std::fprintf(stderr, "veneer-demo: the player window cannot be made\n");
        return FALSE;
    }
    m_pMainWnd = player_.get();
    list_ = std::make_unique<CListWnd>();
    at = CRect(placement_.list, CSize(1, 1));
    // The playlist belongs to the player: it stays above it, minimises and comes back with it,
    // and the desktop lists the player alone.
    if (!list_->Create("Playlist", WS_POPUP | WS_VISIBLE, at, player_.get(), 0)) {
        std::fprintf(stderr, "veneer-demo: the playlist window cannot be made\n");
        return FALSE;
    }
    list_->SetWindowPos(nullptr, 0, 0, placement_.listSize.cx, placement_.listSize.cy,
                        SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    player_->SetActiveWindow();
    ShowState();
    // What the windows received while opening stays in the log; the echo starts now.
    if (echo_) {
        std::fputs(banner.c_str(), echo_);
        std::fflush(echo_);
        echoing_ = true;
    }
    return TRUE;
}

int CPlayerApp::ExitInstance() {
    for (CWnd* w : {static_cast<CWnd*>(list_.get()), static_cast<CWnd*>(player_.get())})
        if (w && ::IsWindow(w->GetSafeHwnd()))
            w->DestroyWindow();
    return CGMWERApp::ExitInstance();
}

void CPlayerApp::Log(const char* message, CWnd* window, std::string detail, bool merges) {
    const std::string name = window == player_.get() ? "player"
                             : window == list_.get() ? "list"
                                                     : "";
    // The clock's ticks would drown the rest.
    if (echoing_ && std::strcmp(message, "WM_TIMER") != 0) {
        std::fprintf(echo_, "  %s\n", Received{message, name, detail}.Text().c_str());
        std::fflush(echo_);
    }
    if (merges && !log_.empty() && log_.back().message == message && log_.back().window == name &&
        log_.back().merges) {
        log_.back().detail = std::move(detail);
        ++log_.back().count;
        return;
    }
    log_.push_back(Received{message, name, std::move(detail), 1, merges});
}

void CPlayerApp::LogCommand(CWnd* window, WPARAM wParam) {
    static constexpr std::pair<WORD, const char*> kNames[] = {
        {ID_PREVIOUS, "previous"},
        {ID_PLAY, "play"},
        {ID_STOP, "stop"},
        {ID_NEXT, "next"},
        {ID_REPEAT, "repeat"},
        {ID_SHUFFLE, "shuffle"},
        {ID_SKIN, "skin"},
        {ID_MINIMISE, "minimise"},
        {ID_CLOSE, "close"},
        {ID_VOLUME_UP, "volume up"},
        {ID_VOLUME_DOWN, "volume down"},
        {ID_TOGGLE_LIST, "playlist"},
        {ID_LIST_CLOSE, "close playlist"},
    };
    const WORD id = LOWORD(wParam);
    const char* name = "command";
    for (const auto& [known, text] : kNames)
        if (known == id)
            name = text;
    std::string detail = std::string(name) + " (id " + std::to_string(id) + ")";
    if (HIWORD(wParam) == CN_ACCELERATOR)
        detail += " from the keyboard";
    Log("WM_COMMAND", window, detail);
    command_ = log_.size() - 1;
}

void CPlayerApp::Said(const std::string& outcome) {
    // What a command did belongs to its own line, whatever the command made happen since.
    if (command_ < log_.size())
        log_[command_].detail += ": " + outcome;
    if (echoing_) {
        std::fprintf(echo_, "    -> %s\n", outcome.c_str());
        std::fflush(echo_);
    }
}

int CPlayerApp::NextTrack() {
    const int n = static_cast<int>(Tracks().size());
    if (!state_.shuffle)
        return (state_.track + 1) % n;
    // A fixed sequence, so that every run shuffles alike; never the same track twice.
    state_.random = state_.random * 1103515245u + 12345u;
    return (state_.track + 1 + static_cast<int>((state_.random >> 16) % unsigned(n - 1))) % n;
}

void CPlayerApp::TrackChanged() {
    state_.elapsedMs = 0;
    state_.seeking = false;
    ShowState();
}

void CPlayerApp::Previous() {
    // The track before in the list, even when shuffling: the player keeps no history.
    const int n = static_cast<int>(Tracks().size());
    if (state_.elapsedMs < kRestartMs)
        state_.track = (state_.track + n - 1) % n;
    Said(std::to_string(state_.track + 1) + ". " + Tracks()[state_.track].title);
    TrackChanged();
}

void CPlayerApp::PlayPause() {
    state_.playing = !state_.playing;
    Said(state_.playing ? "playing" : "paused");
    ShowState();
}

void CPlayerApp::Stop() {
    state_.playing = false;
    state_.elapsedMs = 0;
    if (player_)
        player_->Animate(true);
    Said("stopped");
    ShowState();
}

void CPlayerApp::Next() {
    state_.track = NextTrack();
    Said(std::to_string(state_.track + 1) + ". " + Tracks()[state_.track].title);
    TrackChanged();
}

void CPlayerApp::PlayTrack(int track) {
    state_.track = std::clamp(track, 0, static_cast<int>(Tracks().size()) - 1);
    state_.playing = true;
    TrackChanged();
}

void CPlayerApp::SetRepeat(bool on) {
    state_.repeat = on;
    Said(on ? "on" : "off");
    ShowState();
}

void CPlayerApp::SetShuffle(bool on) {
    state_.shuffle = on;
    Said(on ? "on" : "off");
    ShowState();
}

void CPlayerApp::SetVolume(int volume, bool show) {
    state_.volume = std::clamp(volume, 0, 100);
    if (show)
        state_.volumeShownUntil = state_.now + kVolumeShownMs;
    ShowState();
}

void CPlayerApp::Seeking(int seconds) {
    state_.seeking = true;
    state_.seekSeconds = seconds;
    ShowState();
}

void CPlayerApp::Seek(int seconds) {
    state_.seeking = false;
    state_.elapsedMs = std::clamp(seconds, 0, Tracks()[state_.track].seconds) * 1000;
    ShowState();
}

bool CPlayerApp::SwitchSkin() {
    const int before = skin_;
    skin_ = (skin_ + 1) % static_cast<int>(skins_.size());
    // The application switches first: the info and the global bitmaps. A skin it refuses
    // changes nothing.
    if (skin_ == before || RefreshApp() != 1) {
        skin_ = before;
        Said("cannot switch");
        return false;
    }
    // Then every open window rebuilds itself from its design in the new file. A drag in
    // progress ends with the controls it was on; the playlist comes back at its design size,
    // and the user's size is put back.
    state_.seeking = false;
    if (player_ && ::IsWindow(player_->GetSafeHwnd()))
        player_->RefreshVmkFrame(1);
    if (list_ && ::IsWindow(list_->GetSafeHwnd())) {
        CRect size;
        list_->GetWindowRect(&size);
        list_->RefreshVmkFrame(1);
        list_->SetWindowPos(nullptr, 0, 0, size.Width(), size.Height(),
                            SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    Said(SkinName());
    ShowState();
    return true;
}

void CPlayerApp::ToggleList() {
    if (!list_ || !::IsWindow(list_->GetSafeHwnd()))
        return;
    const bool show = !list_->IsWindowVisible();
    // Hiding the active window leaves none active on this platform: the keys go to the
    // player then, so the keyboard can bring the playlist back.
    const bool active = ::GetActiveWindow() == list_->GetSafeHwnd();
    list_->ShowWindow(show ? SW_SHOWNOACTIVATE : SW_HIDE);
    if (!show && active && player_ && player_->IsWindowVisible())
        player_->SetActiveWindow();
    Said(show ? "shown" : "hidden");
}

void CPlayerApp::CloseAll() {
    // The player window ends the message loop when it goes.
    if (list_ && ::IsWindow(list_->GetSafeHwnd()))
        list_->DestroyWindow();
    if (player_ && ::IsWindow(player_->GetSafeHwnd()))
        player_->DestroyWindow();
}

void CPlayerApp::Tick() {
    state_.now += kTickMs;
    if (state_.playing) {
        state_.elapsedMs += kTickMs;
        if (state_.elapsedMs >= Tracks()[state_.track].seconds * 1000) {
            if (!state_.repeat)
                state_.track = NextTrack();
            TrackChanged();
        }
        if (player_)
            player_->Animate(false);
    }
    ShowState();
}

void CPlayerApp::ShowState() {
    if (player_ && ::IsWindow(player_->GetSafeHwnd()))
        player_->ShowState();
    if (list_ && ::IsWindow(list_->GetSafeHwnd()))
        list_->ShowState();
}

} // namespace player
