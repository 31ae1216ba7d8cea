// The demo player: an application whose two windows come from a skin file. CPlayerApp names
// the skin and keeps the player's state (a simulated track clock, no audio); CPlayerWnd, the
// player window, is built from design 100 and CListWnd, the resizable playlist the player
// owns, from design 200. Both handle what their controls send (WM_COMMAND, WM_SPRITE_HNOTIFY and
// WM_SPRITE_VNOTIFY) in their message maps, and the skin button switches every open window
// to the next skin while the player runs.
//
// Every message the application handles is written to its log, which the scripted run prints
// step by step and the tests read.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "veneer/sprite/spriteslider.h"
#include "veneer/sprite/spritetext.h"
#include "veneer/window/gmwerapp.h"
#include "veneer/window/gmwerframe.h"
#include "veneer/window/gmwresizeframe.h"

namespace player {

// The controls' IDs, which are also the commands they send; the skins give them these.
enum : WORD {
    ID_PREVIOUS = 1001,
    ID_PLAY = 1002,
    ID_STOP = 1004,
    ID_NEXT = 1005,
    ID_REPEAT = 1006,
    ID_SHUFFLE = 1007,
    ID_SKIN = 1008,
    ID_MINIMISE = 1009,
    ID_CLOSE = 1010,
    ID_ACTIVITY = 1020,
    ID_TITLE = 1030,
    ID_TIME = 1031,
    ID_INFO = 1032,
    ID_ARTIST = 1033,
    ID_POSITION = 1040,
    ID_VOLUME = 1041,
    // Commands only the keyboard gives.
    ID_VOLUME_UP = 1101,
    ID_VOLUME_DOWN = 1102,
    ID_TOGGLE_LIST = 1103,
    // The playlist's controls.
    ID_LIST_TITLE = 2001,
    ID_LIST_CLOSE = 2002,
    ID_LIST_SCROLL = 2003,
    ID_LIST_GRIP = 2004,
    ID_LIST_FOOTER = 2005,
    ID_LIST_HIGHLIGHT = 2099, // hidden: the skin's colour for the current track
    ID_ROW_TITLE = 2101,      // 2101 … 2112
    ID_ROW_LENGTH = 2201,     // 2201 … 2212
};

constexpr unsigned short kPlayerDesign = 100;
constexpr unsigned short kListDesign = 200;
// The player design's local bitmap holding the pause picture, laid out as the play button's.
constexpr WORD kPauseBitmap = 4;
constexpr WORD kPlayBitmap = 3;
// The accelerator table both windows load.
constexpr UINT kAccelerators = 1;
constexpr int kRows = 12;
constexpr int kRowHeight = 16;
// The clock's tick.
constexpr UINT kClockTimer = 1;
constexpr UINT kTickMs = 100;

struct Track {
    const char* title;
    const char* artist;
    int seconds;
};
const std::vector<Track>& Tracks();

// "m:ss".
std::string Clock(int seconds);
// The name of a slider's scroll code.
const char* ScrollCode(WPARAM code);
// Sets a text sprite's text and repaints it, when that changes it.
void SetTextOf(CSpriteText* text, const std::string& value);

// One message as the application handled it: its name, the window, and what it said. A
// message of a kind that merges (the clock's ticks, the moves and sizes of a drag) adds to
// the line before it when that line is of the same message and window.
struct Received {
    std::string message;
    std::string window;
    std::string detail;
    int count = 1;
    bool merges = false;
    std::string Text() const;
};

// The library's sliders, telling where their thumbs are and whether one is being dragged:
// the player leaves a dragged thumb alone, and the scripted run grabs thumbs where they are.
class CPlayerSliderH : public CSpriteSliderH {
public:
    CPlayerSliderH() = default;
    CRect ThumbRect() const { return m_rcThumbScreen; }
    bool Tracking() const { return m_bThumbDrag != FALSE; }
};

class CPlayerSliderV : public CSpriteSliderV {
public:
    CPlayerSliderV() = default;
    CRect ThumbRect() const { return m_rcThumbScreen; }
    bool Tracking() const { return m_bThumbDrag != FALSE; }
};

// The player window.
class CPlayerWnd : public CGMWERFrame {
public:
    unsigned short GetDesignID() override { return kPlayerDesign; }
    UINT GetDefaultAcceleratorID() override { return kAccelerators; }
    // A press on the background, a text or the animation moves the window.
    int LeftButtonDown(CSprite* hit) override;
    // Logs the command, then dispatches it.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // Runs the command's handler; the playlist hands the player's commands over this way.
    BOOL Dispatch(WPARAM wParam, LPARAM lParam);

    // Shows the player's state in the controls.
    void ShowState();
    // Advances the animation by one frame, or puts it back to its start.
    void Animate(bool reset);
    template <class T>
    T* Control(WORD id) {
        return dynamic_cast<T*>(FindSprite(id));
    }

protected:
    void CreateText(tagTEXTEDIT* record, unsigned short id) override;
    CSpriteSliderH* GetSpriteSliderH(unsigned short id) override;
    CSpriteSliderV* GetSpriteSliderV(unsigned short id) override;

    int OnCreate(LPCREATESTRUCT cs);
    void OnDestroy();
    void OnTimer(UINT_PTR id);
    void OnMove(int x, int y);
    void OnSize(UINT type, int cx, int cy);
    LRESULT OnHorzNotify(WPARAM code, LPARAM sprite);
    LRESULT OnVertNotify(WPARAM code, LPARAM sprite);
    void OnPrevious();
    void OnPlay();
    void OnStop();
    void OnNext();
    void OnRepeat();
    void OnShuffle();
    void OnSkin();
    void OnMinimise();
    void OnClose();
    void OnVolumeUp();
    void OnVolumeDown();
    void OnToggleList();

    DECLARE_MESSAGE_MAP()
};

// The playlist: as many rows as fit, a scroll slider, a grip that sizes the window.
class CListWnd : public CGMWReSizeFrame {
public:
    unsigned short GetDesignID() override { return kListDesign; }
    UINT GetDefaultAcceleratorID() override { return kAccelerators; }
    // Corner tiles 12 (left), 28 (right), 32 (top) and 24 (bottom) pixels.
    int GetTileInfo(int tile, UINT* spriteID, CRect* rect) override;
    // A press on the grip sizes the window, on a row plays that track, elsewhere moves it.
    int LeftButtonDown(CSprite* hit) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    void ShowState();
    // The first track shown.
    int FirstRow() const { return first_; }
    int VisibleRows() const { return visible_; }
    template <class T>
    T* Control(WORD id) {
        return dynamic_cast<T*>(FindSprite(id));
    }

protected:
    void CreateText(tagTEXTEDIT* record, unsigned short id) override;
    CSpriteSliderV* GetSpriteSliderV(unsigned short id) override;
    // Rows as wide as the window and as many as its height holds, the scroll range to match.
    void LayRows(int cx, int cy);

    void OnSize(UINT type, int cx, int cy);
    LRESULT OnMinMax(WPARAM wParam, LPARAM lParam);
    void OnDestroy();
    LRESULT OnVertNotify(WPARAM code, LPARAM sprite);
    void OnHide();

    DECLARE_MESSAGE_MAP()

private:
    DWORD rowColor_ = SPRITE_TEXT_DEVICE_COLOR;
    DWORD lengthColor_ = SPRITE_TEXT_DEVICE_COLOR;
    DWORD highlight_ = SPRITE_TEXT_DEVICE_COLOR;
    int first_ = 0;
    int visible_ = 0;
};

// Where the windows open, in screen coordinates (skin pixels).
struct Placement {
    CPoint player{40, 40};
    CPoint list{420, 40};
    CSize listSize{260, 200};
};

class CPlayerApp : public CGMWERApp {
public:
    // skins: the skin files, the first one opened first. Every handled message goes to the log;
    // echo, when given, also gets each one as it comes.
    CPlayerApp(std::vector<std::string> skins, Placement placement, std::FILE* echo = nullptr);
    ~CPlayerApp() override;

    // Loads the first skin, fills the resources and opens both windows; FALSE when the skin
    // cannot be loaded or a window cannot be made (with the reason on stderr).
    BOOL InitInstance() override;
    int ExitInstance() override;
    void GetResourceFilePath(CString& path) override;
    // Only a skin made for this player: application "Veneer Player", version 1.
    int VerifyResourceInfo(CVMKInfo* info) override;

    // The player's state, shown by both windows.
    struct State {
        int track = 0;
        int elapsedMs = 0;
        bool playing = false;
        bool repeat = false;
        bool shuffle = false;
        int volume = 70;
        // While the position thumb is dragged, the time shows where it is.
        bool seeking = false;
        int seekSeconds = 0;
        // The info text shows the volume until then.
        DWORD volumeShownUntil = 0;
        DWORD now = 0; // the clock, in ms since the start
        unsigned random = 12345;
    };
    const State& GetState() const { return state_; }
    const std::string& SkinName() const { return names_[skin_]; }

    // What the controls and the keyboard ask for.
    void Previous();
    void PlayPause();
    void Stop();
    void Next();
    void SetRepeat(bool on);
    void SetShuffle(bool on);
    void SetVolume(int volume, bool show);
    void Seeking(int seconds);
    void Seek(int seconds);
    void PlayTrack(int track);
    // Switches every open window to the next skin; false (nothing changed) when the skin
    // cannot be loaded.
    bool SwitchSkin();
    void ToggleList();
    void CloseAll();
    // One tick of the clock.
    void Tick();

    CPlayerWnd* Player() { return player_.get(); }
    CListWnd* List() { return list_.get(); }
    void Log(const char* message, CWnd* window, std::string detail, bool merges = false);
    // A WM_COMMAND as it arrives: its name, ID and whether it came from the keyboard.
    void LogCommand(CWnd* window, WPARAM wParam);
    // Adds what a command did to the line logged for it, until EndCommand.
    void Said(const std::string& outcome);
    void EndCommand() { command_ = SIZE_MAX; }
    std::vector<Received>& Log() { return log_; }
    // The command code of the WM_COMMAND being handled: CN_ACCELERATOR from the keyboard.
    UINT commandCode = 0;
    // Printed to the echo once both windows are open; the echo starts after it.
    std::string banner;

private:
    void TrackChanged();
    void ShowState();
    // The track after this one, or with shuffle any other.
    int NextTrack();

    std::vector<std::string> skins_, names_;
    int skin_ = 0;
    Placement placement_;
    std::FILE* echo_;
    bool echoing_ = false;
    State state_;
    std::unique_ptr<CPlayerWnd> player_;
    std::unique_ptr<CListWnd> list_;
    std::vector<Received> log_;
    // The line of the command being handled.
    std::size_t command_ = SIZE_MAX;
};

// The application object; the windows reach it this way.
CPlayerApp& App();

} // namespace player
