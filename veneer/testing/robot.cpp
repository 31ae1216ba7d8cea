// The test robot (veneer/testing/robot.h): a script read whole, then played one tick at a
// time from a thread timer on the headless desktop.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "veneer/testing/robot.h"

#include "veneer/platform/backend/headless/desktop.h"
#include "veneer/veneer.h"

namespace {

// Plays a text script of input and checks against the program it is linked into, on the headless
// desktop. Load turns the file into `steps`; a timer then calls Tick, which hands them in order to
// Take until one is a wait. A failed step, or a program that outlives the script by kGrace
// milliseconds, ends the process with code 3. The position and deadlines are file-wide, so one
// script can play per process.
constexpr UINT kTick = 10;
constexpr DWORD kGrace = 2000;

struct Step {
    int line = 0;
    std::string verb;
    std::vector<std::string> words;
    std::string text; // the rest of the line after the verb
};

// Must stay defined above veneer_robot_autostart: objects in one source file are initialised in
// order of definition, and that initialiser already fills this vector. `next` is the index of the
// first step not yet taken.
std::vector<Step> steps;
std::size_t next = 0;
DWORD resumeAt = 0;
DWORD deadline = 0;
// The caller's pointer, not a copy: the string must stay valid as long as the script plays, since
// failure messages print it.
const char* scriptPath = "";

// _Exit runs no destructors or exit handlers and need not flush streams, so everything buffered is
// flushed first.
[[noreturn]] void Fail(const Step& step, const std::string& why) {
    std::fprintf(stderr, "robot: %s:%d: %s %s: %s\n", scriptPath, step.line, step.verb.c_str(),
                 step.text.c_str(), why.c_str());
    std::fflush(nullptr);
    std::_Exit(3);
}

int Number(const Step& step, std::size_t i) {
    if (i >= step.words.size())
        Fail(step, "too few numbers");
    char* end = nullptr;
    const long v = std::strtol(step.words[i].c_str(), &end, 10);
    // The whole word must be digits: "12x" stops at the x and fails. A value too large for a long
    // comes back as the largest long, so the range test refuses it too.
    if (*end || v < 0 || v > 100000)
        Fail(step, "'" + step.words[i] + "' is not a number from 0 to 100000");
    return static_cast<int>(v);
}

UINT Button(const Step& step) {
    const std::string name = step.words.empty() ? "left" : step.words[0];
    if (name == "left")
        return VK_LBUTTON;
    if (name == "right")
        return VK_RBUTTON;
    Fail(step, "the button is left or right");
}

UINT KeyCode(const Step& step, const std::string& name) {
    static const struct {
        const char* name;
        UINT vk;
    } named[] = {{"Escape", VK_ESCAPE}, {"Enter", VK_RETURN}, {"Space", VK_SPACE},
                 {"Tab", VK_TAB},       {"Up", VK_UP},        {"Down", VK_DOWN},
                 {"Left", VK_LEFT},     {"Right", VK_RIGHT}};
    for (const auto& n : named)
        if (name == n.name)
            return n.vk;
    // For capital letters and digits the virtual-key code equals the ASCII code. "F" alone is
    // taken here as the letter; "F5" goes on below and gives VK_F1 + 4.
    if (name.size() == 1 &&
        ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= '0' && name[0] <= '9')))
        return static_cast<UINT>(name[0]);
    if (name.size() >= 2 && name[0] == 'F') {
        const int n = std::atoi(name.c_str() + 1);
        if (n >= 1 && n <= 12)
            return VK_F1 + static_cast<UINT>(n - 1);
    }
    Fail(step, "unknown key '" + name + "'");
}

void PressKey(const Step& step) {
    std::string rest = step.text;
    std::vector<UINT> held;
    // Prefixes are peeled off once each in this order, so "Ctrl+Shift+A" works, while
    // "Shift+Ctrl+A" leaves "Ctrl+A", which KeyCode refuses.
    for (const auto& [prefix, vk] : {std::pair{"Ctrl+", VK_CONTROL}, std::pair{"Shift+", VK_SHIFT},
                                     std::pair{"Alt+", VK_MENU}})
        if (rest.rfind(prefix, 0) == 0) {
            held.push_back(vk);
            rest.erase(0, std::strlen(prefix));
        }
    const UINT key = KeyCode(step, rest);
    for (UINT vk : held)
        veneer::headless::KeyDown(vk);
    veneer::headless::KeyDown(key);
    veneer::headless::KeyUp(key);
    // Modifiers come up in the reverse of the order they went down, after the key itself.
    for (auto it = held.rbegin(); it != held.rend(); ++it)
        veneer::headless::KeyUp(*it);
}

// The visible top-level window with this title, or null.
HWND FindShown(const std::string& title) {
    // Walks from the top of the z-order, so of several visible windows with the same title the
    // topmost is found. A title that does not fit the buffer is cut and cannot match.
    for (HWND h = GetTopWindow(nullptr); h; h = GetWindow(h, GW_HWNDNEXT)) {
        char text[256] = "";
        GetWindowTextA(h, text, sizeof text);
        if (IsWindowVisible(h) && title == text)
            return h;
    }
    return nullptr;
}

// Takes one step; false when it is a wait, which ends this tick.
bool Take(const Step& step) {
    namespace hd = veneer::headless;
    if (step.verb == "move" || step.verb == "click") {
        hd::MouseMove(Number(step, 0), Number(step, 1));
        if (step.verb == "click") {
            hd::MouseDown(VK_LBUTTON);
            hd::MouseUp(VK_LBUTTON);
        }
    } else if (step.verb == "down") {
        hd::MouseDown(Button(step));
    } else if (step.verb == "up") {
        hd::MouseUp(Button(step));
    } else if (step.verb == "key") {
        PressKey(step);
    } else if (step.verb == "wait") {
        resumeAt = hd::Now() + static_cast<DWORD>(Number(step, 0));
        return false;
    } else if (step.verb == "shot") {
        if (!hd::SaveScreenshot(step.text.c_str()))
            Fail(step, "cannot write the screenshot");
    } else if (step.verb == "window") {
        if (!FindShown(step.text))
            Fail(step, "no such window is shown");
    } else if (step.verb == "no-window") {
        if (FindShown(step.text))
            Fail(step, "the window is shown");
    } else if (step.verb == "rect") {
        const std::size_t n = step.words.size();
        if (n < 5)
            Fail(step, "a title and four numbers");
        std::string title;
        // The last four words are the numbers and all before them the title: "rect My Tool 10 20
        // 110 220" has n = 6, so words 0 and 1 make "My Tool" and words 2 to 5 are left, top,
        // right and bottom.
        for (std::size_t i = 0; i + 4 < n; ++i)
            title += (i ? " " : "") + step.words[i];
        const HWND h = FindShown(title);
        if (!h)
            Fail(step, "no such window is shown");
        RECT r;
        GetWindowRect(h, &r);
        const RECT want{Number(step, n - 4), Number(step, n - 3), Number(step, n - 2),
                        Number(step, n - 1)};
        if (!EqualRect(&r, &want))
            Fail(step, "the window is at " + std::to_string(r.left) + " " + std::to_string(r.top) +
                           " " + std::to_string(r.right) + " " + std::to_string(r.bottom));
    } else {
        Fail(step, "unknown step");
    }
    return true;
}

void Tick(HWND, UINT, UINT_PTR, DWORD) {
    const DWORD now = veneer::headless::Now();
    if (next == steps.size()) {
        // The signed difference keeps the order right when the clock wraps: with now = 5 and
        // deadline = 0xFFFFFFF0 it is 21, so the deadline has passed. It holds for times less than
        // 2^31 ms apart.
        if (static_cast<std::int32_t>(now - deadline) >= 0) {
            std::fprintf(stderr, "robot: %s: the program is still running %u ms after the script\n",
                         scriptPath, static_cast<unsigned>(kGrace));
            std::fflush(nullptr);
            std::_Exit(3);
        }
        return;
    }
    if (static_cast<std::int32_t>(now - resumeAt) < 0)
        return;
    // `next` moves on before the step runs, so a Tick entered from inside Take would continue with
    // the following step instead of repeating this one. Steps not separated by a wait all run in
    // the same tick.
    while (next < steps.size())
        if (!Take(steps[next++]))
            break;
    if (next == steps.size())
        deadline = now + kGrace;
}

bool Load(const char* path) {
    std::ifstream in(path);
    if (!in)
        return false;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        // A # starts a comment anywhere, even inside a title. Blank lines add no step but still
        // count, so reported line numbers match the file.
        if (const auto hash = line.find('#'); hash != std::string::npos)
            line.resize(hash);
        std::istringstream words(line);
        Step step;
        step.line = number;
        if (!(words >> step.verb))
            continue;
        for (std::string w; words >> w;)
            step.words.push_back(w);
        // Words are rejoined with single spaces, so a title or path with several spaces in a row
        // cannot be matched exactly.
        for (std::size_t i = 0; i < step.words.size(); ++i)
            step.text += (i ? " " : "") + step.words[i];
        steps.push_back(std::move(step));
    }
    return true;
}

bool playing = false;

bool Start(const char* path) {
    if (playing) {
        std::fprintf(stderr, "robot: %s: a script is already playing\n", path);
        return false;
    }
    scriptPath = path;
    // Loaded before the desktop is reset, so an unreadable script leaves the desktop and `playing`
    // as they were.
    if (!Load(path)) {
        std::fprintf(stderr, "robot: %s: cannot read the script\n", path);
        return false;
    }
    veneer::headless::Reset(640, 480);
    SetTimer(nullptr, 0, kTick, Tick);
    playing = true;
    return true;
}

} // namespace

namespace veneer::testing {

bool StartRobot(const char* scriptPath) {
    return scriptPath && Start(scriptPath);
}

} // namespace veneer::testing

// Runs before main, so that the program's first window already lands on the headless desktop.
// Its users link with this symbol undefined, which keeps the object in the link.
extern "C" {
// A const at namespace scope has internal linkage by default; this extern declaration gives the
// symbol the external linkage that users' references need.
extern const bool veneer_robot_autostart;
const bool veneer_robot_autostart = [] {
    const char* path = std::getenv("VENEER_ROBOT_SCRIPT");
    if (!path)
        return false;
    // A script that was asked for but cannot start ends the process, so that a run without its
    // steps does not pass for a good one. With the variable unset the program runs normally.
    if (!Start(path))
        std::_Exit(3);
    return true;
}();
}
