/*
 * Plays a fixed list of user actions against the player on a simulated desktop and records, after
 * each one, the messages handled and a picture of the screen. Each entry of the script is a
 * function that receives a Driver, which turns points in skin pixels and key codes into input for
 * that desktop. RunScript starts the application, plays the entries in order and stops early once
 * the player's window is gone. The application lives through the whole run, so a step starts from
 * the skin, track and window places the earlier ones left, and moving or removing a step changes
 * what the later ones show.
 */
#include "script.h"

#include <functional>

#include "veneer/platform/backend/headless/desktop.h"
#include "veneer/platform/winsys/messages.h"
#include "veneer/platform/winsys/window.h"

namespace player {
namespace {

namespace headless = veneer::headless;

// Input as a user gives it, in skin pixels on the screen; the desktop takes device pixels.
class Driver {
public:
    Driver(CPlayerApp& app, int scale) : app_(app), scale_(scale) {}

    // Looked up anew at each call and dereferenced unchecked: the window must exist, which
    // RunScript tests for the player before each step.
    CPlayerWnd& Player() { return *app_.Player(); }
    CListWnd& List() { return *app_.List(); }

    // A point of a window, from its top-left corner.
    CPoint At(CWnd& w, int x, int y) const {
        // With the player at (20, 20), the point (262, 20) of its window is (282, 40) on the
        // screen.
        CRect r;
        w.GetWindowRect(&r);
        return CPoint(r.left + x, r.top + y);
    }
    // Somewhere in a control: fx and fy from its left and top (0.5: the middle).
    template <class Frame>
    CPoint On(Frame& w, WORD id, double fx = 0.5, double fy = 0.5) {
        CRect r;
        if (CSprite* s = w.FindSprite(id))
            s->GetSpritePos(r);
        // The sprite's rectangle is relative to the window, so At adds the window's corner. The
        // fractions are cut to whole pixels: 0.5 of a width of 25 is 12. Keep them below 1, since
        // a rectangle's right and bottom edges lie just outside it.
        return At(w, r.left + int(fx * r.Width()), r.top + int(fy * r.Height()));
    }
    // The middle of a slider's thumb.
    template <class Slider, class Frame>
    CPoint Thumb(Frame& w, WORD id) {
        CRect r;
        // The cast gives null for a sprite of another type, so Slider must match the class the
        // window uses for this id. The thumb moves with the slider's value, so ask for its point
        // just before a drag.
        if (auto* s = dynamic_cast<Slider*>(w.FindSprite(id)))
            r = s->ThumbRect();
        return At(w, r.left + r.Width() / 2, r.top + r.Height() / 2);
    }

    // The scale is applied here alone, so callers must pass skin pixels: at scale 2, (282, 40)
    // becomes (564, 80).
    void Move(CPoint p) { headless::MouseMove(p.x * scale_, p.y * scale_); }
    void Click(CPoint p) {
        // The press carries no position of its own and lands where the pointer is, so the move has
        // to come first.
        Move(p);
        headless::MouseDown(VK_LBUTTON);
        headless::MouseUp(VK_LBUTTON);
        headless::Pump();
    }
    // The whole drag is queued before it is delivered, as a fast hand gives it: a move or
    // size loop started by the press reads the rest itself.
    void Drag(CPoint from, CPoint to, int steps) {
        Move(from);
        headless::MouseDown(VK_LBUTTON);
        // Starts at 1 because the pointer is already at `from`. Multiplying before dividing makes
        // the last move land exactly on `to`: 254 pixels in 5 steps give offsets of 50, 101, 152,
        // 203 and 254.
        for (int i = 1; i <= steps; ++i)
            Move(
                CPoint(from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps));
        headless::MouseUp(VK_LBUTTON);
        headless::Pump();
    }
    // Takes a virtual-key code; for a letter that is its capital, hence 'S' and 'L' in the script.
    void Key(UINT vk) {
        headless::KeyDown(vk);
        headless::KeyUp(vk);
        headless::Pump();
    }
    void Wait(DWORD ms) {
        // Input still queued is handled before the virtual clock moves, so what it starts gets the
        // full wait.
        headless::Pump();
        headless::Advance(ms);
    }

private:
    CPlayerApp& app_;
    int scale_;
};

struct Scripted {
    // Also names the screenshot file, so it must be unique and fit for a file name.
    const char* name;
    const char* says;
    std::function<void(Driver&)> play;
};

const std::vector<Scripted>& Script() {
    static const std::vector<Scripted> script = {
        {"01-start", "the player opens in the first skin, the playlist beside it",
         [](Driver& d) { d.Wait(200); }},
        {"02-hover", "the pointer rests on play: the button lights up, its tooltip shows",
         [](Driver& d) {
             d.Move(d.On(d.Player(), ID_PLAY));
             d.Wait(700);
         }},
        {"03-play", "a click on play: the track clock runs for four seconds",
         [](Driver& d) {
             d.Click(d.On(d.Player(), ID_PLAY));
             d.Wait(4000);
         }},
        {"04-seek", "the position thumb dragged to the middle of the track",
         [](Driver& d) {
             // The thumb's place is read before the drag starts; the target is the middle of the
             // whole slider, not of the thumb.
             const CPoint thumb = d.Thumb<CPlayerSliderH>(d.Player(), ID_POSITION);
             d.Drag(thumb, d.On(d.Player(), ID_POSITION, 0.5), 3);
             d.Wait(300);
         }},
        {"05-volume", "the volume thumb dragged down",
         [](Driver& d) {
             const CPoint thumb = d.Thumb<CPlayerSliderV>(d.Player(), ID_VOLUME);
             d.Drag(thumb, CPoint(thumb.x, thumb.y + 24), 2);
             d.Wait(300);
         }},
        {"06-repeat", "a click on repeat turns it on",
         [](Driver& d) {
             d.Click(d.On(d.Player(), ID_REPEAT));
             d.Wait(300);
         }},
        {"07-skin", "the skin button: both windows change to the next skin",
         [](Driver& d) {
             d.Click(d.On(d.Player(), ID_SKIN));
             d.Wait(300);
         }},
        {"08-scroll", "a click on the playlist's scroll track below the thumb pages down",
         [](Driver& d) {
             // Nine tenths of the way down has to fall below the thumb, so the list must not be
             // scrolled to its end yet.
             d.Click(d.On(d.List(), ID_LIST_SCROLL, 0.5, 0.9));
             d.Wait(200);
         }},
        {"09-resize", "the playlist's grip dragged: the window grows and shows every track",
         [](Driver& d) {
             const CPoint grip = d.On(d.List(), ID_LIST_GRIP);
             d.Drag(grip, CPoint(grip.x + 60, grip.y + 60), 4);
             d.Wait(200);
         }},
        {"10-pick", "a click on the sixth row plays that track",
         [](Driver& d) {
             // Row ids follow one another from ID_ROW_TITLE, so adding 5 gives the sixth row.
             d.Click(d.On(d.List(), ID_ROW_TITLE + 5, 0.3));
             d.Wait(1000);
         }},
        {"11-move", "the player dragged by its background to below the playlist",
         [](Driver& d) {
             // A fixed point that must be bare background in the skin chosen by step 07; on a
             // control the press would go to that control. From (20, 20), this drag asks for the
             // window at (60, 274).
             const CPoint from = d.At(d.Player(), 262, 20);
             d.Drag(from, CPoint(from.x + 40, from.y + 254), 5);
             d.Wait(200);
         }},
        {"12-keys",
         "the keyboard: Space pauses, Right goes to the next track, Space plays, S changes skin",
         [](Driver& d) {
             // The first Space pauses because step 10 left a track playing; each key is handled
             // before the next is sent.
             d.Key(VK_SPACE);
             d.Key(VK_RIGHT);
             d.Key(VK_SPACE);
             d.Key('S');
             d.Wait(2000);
         }},
        {"13-controls", "shuffle on, stop, previous, the volume up a step, the playlist hidden (L)",
         [](Driver& d) {
             d.Click(d.On(d.Player(), ID_SHUFFLE));
             d.Click(d.On(d.Player(), ID_STOP));
             d.Click(d.On(d.Player(), ID_PREVIOUS));
             d.Key(VK_UP);
             d.Key('L');
             d.Wait(300);
         }},
        {"14-close", "the close button: both windows close, the message loop would end",
         [](Driver& d) {
             // This step has to stay last: once the player is closed RunScript plays no more
             // steps, and a shorter count makes it return false.
             d.Move(d.On(d.Player(), ID_CLOSE));
             d.Wait(100);
             d.Click(d.On(d.Player(), ID_CLOSE));
         }},
    };
    return script;
}

} // namespace

Placement ScriptPlacement() {
    // Steps aim relative to the windows, but drags cover fixed distances, so these places must
    // leave room on the desktop for them.
    return Placement{CPoint(20, 20), CPoint(416, 20), CSize(260, 200)};
}

bool RunScript(const RunOptions& options, std::vector<Step>* steps) {
    headless::Reset(kDesktopWidth, kDesktopHeight);
    if (!headless::SetScale(options.scale)) {
        std::fprintf(stderr, "veneer-demo: scale %d: the headless desktop shows 1, 2 or 3\n",
                     options.scale);
        return false;
    }
    std::FILE* out = options.out;
    bool ok = true;
    std::size_t played = 0;
    {
        // The inner block destroys the application before the desktop is reset at the end.
        CPlayerApp app(options.skins, ScriptPlacement());
        if (!app.InitInstance()) {
            app.ExitInstance();
            return false;
        }
        Driver driver(app, options.scale);
        if (out) {
            std::fprintf(out,
                         "Veneer demo player: the scripted run on the headless desktop (%d x %d "
                         "skin pixels, virtual clock).\nSkins:",
                         kDesktopWidth, kDesktopHeight);
            // Prints the part after the last slash. Without a slash, npos + 1 wraps to 0 and the
            // whole name is printed.
            for (const std::string& skin : options.skins)
                std::fprintf(out, " %s", skin.substr(skin.find_last_of('/') + 1).c_str());
            if (!options.skins.empty()) {
                const std::string& first = options.skins.front();
                std::fprintf(out, " (in %s)", first.substr(0, first.find_last_of('/') + 1).c_str());
            }
            std::fprintf(out, "\nAfter each step, the messages the application handled.\n");
        }
        // Index of the first log entry not yet given to a step. It starts at 0, so the first step
        // also gets what arrived during InitInstance.
        std::size_t seen = 0;
        for (const Scripted& s : Script()) {
            // A step that closes the player leaves nothing for the next one to touch.
            if (!app.Player() || !::IsWindow(app.Player()->GetSafeHwnd()))
                break;
            s.play(driver);
            headless::Pump();
            Step step{s.name, s.says, {}, headless::Screenshot()};
            std::vector<Received>& log = app.Log();
            // The log grows over the whole run: if it held 12 entries after one step and 20 after
            // the next, the latter gets entries 12 to 19. This works only if new messages make new
            // entries, which is why merging into the last one is switched off below.
            step.received.assign(log.begin() + static_cast<std::ptrdiff_t>(seen), log.end());
            // Nothing the next step receives adds to this step's lines.
            if (!log.empty())
                log.back().merges = false;
            seen = log.size();
            if (out) {
                std::fprintf(out, "\n%s: %s\n", step.name.c_str(), step.says.c_str());
                for (const Received& r : step.received)
                    std::fprintf(out, "  %s\n", r.Text().c_str());
            }
            if (!options.shots.empty()) {
                const std::string path = options.shots + "/" + step.name + ".png";
                if (!headless::SaveScreenshot(path.c_str())) {
                    std::fprintf(stderr, "veneer-demo: %s: cannot be written\n", path.c_str());
                    // A failed screenshot makes the result false, but the remaining steps are
                    // still played.
                    ok = false;
                } else if (out) {
                    std::fprintf(out, "  -> %s\n", path.c_str());
                }
            }
            // Moved from only here, after the last use of step.name.
            if (steps)
                steps->push_back(std::move(step));
            ++played;
        }
        app.ExitInstance();
        if (out && played == Script().size())
            std::fprintf(out, "\n%zu steps played%s%s.\n", played,
                         options.shots.empty() ? "" : ", screenshots in ", options.shots.c_str());
    }
    headless::Reset(kDesktopWidth, kDesktopHeight);
    return ok && played == Script().size();
}

} // namespace player
