// veneer-skin render: the design's window as the library builds it, on the headless desktop,
// after an optional script of mouse events, saved as PNG cropped to the window.
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>

#include "commands.h"
#include "resources.h"
#include "tools/common/files.h"
#include "veneer/platform/backend/headless/desktop.h"
#include "veneer/platform/base/file.h"
#include "veneer/platform/base/resource.h"
#include "veneer/platform/winsys/messages.h"
#include "veneer/window/gmwerapp.h"
#include "veneer/window/gmwerframe.h"
#include "veneer/window/gmwresizeframe.h"
#include "writefailure.h"

namespace veneerskin {
namespace {

// Hands the library the skin file through an override instead of an argument, so Render must set
// path before it calls LoadApp. VerifyResourceInfo returns 1 whatever the info holds, so its
// answer does not depend on the version or the texts in the file.
class RenderApp : public CGMWERApp {
public:
    std::string path;
    void GetResourceFilePath(CString& out) override { out = path.c_str(); }
    int VerifyResourceInfo(CVMKInfo*) override { return 1; }
};

// The frame Render makes when no width is given. It adds nothing but the design number, so the
// window's size is left to the base class.
class RenderFrame : public CGMWERFrame {
public:
    explicit RenderFrame(unsigned short design) : design_(design) {}
    unsigned short GetDesignID() override { return design_; }

private:
    unsigned short design_;
};

// The resizable frame, its background cut into nine tiles by corner sizes: left and right
// corners `tiles[0]` and `tiles[2]` wide, top and bottom ones `tiles[1]` and `tiles[3]` high;
// zero takes a third of the background.
class RenderSizeFrame : public CGMWReSizeFrame {
public:
    // The parameter is a pointer, so the length copied comes from the member array: tiles must
    // point to at least four ints. They are copied, and the caller's array need not outlive the
    // constructor.
    RenderSizeFrame(unsigned short design, const int* tiles) : design_(design) {
        std::memcpy(tiles_, tiles, sizeof tiles_);
    }
    unsigned short GetDesignID() override { return design_; }
    // Gives the part of the background that tile number tile covers. It returns 0 and leaves rect
    // untouched while there is no background. The number indexes a table of nine without a check,
    // so it must be 0 to 8.
    int GetTileInfo(int tile, UINT* spriteID, CRect* rect) override {
        *spriteID = 0;
        const CDibEdit* back = GetBackGroundDibOrgPtr();
        if (!back)
            return 0;
        const int w = back->GetWidth(), h = back->GetHeight();
        // l and t are where the left and top corners end, r and b where the right and bottom ones
        // begin. With a background 100 wide, tiles[0] = 0 and tiles[2] = 20, l is 33 and r is 80.
        // With both zero they are 33 and 67, and the middle takes the pixel left over by the
        // division.
        const int l = tiles_[0] ? tiles_[0] : w / 3, t = tiles_[1] ? tiles_[1] : h / 3;
        const int r = w - (tiles_[2] ? tiles_[2] : w / 3), b = h - (tiles_[3] ? tiles_[3] : h / 3);
        // The order is part of the numbering: the corners clockwise from the top left are 0 to 3,
        // the top, right, bottom and left edges 4 to 7, and the centre 8. Neighbours share l, t, r
        // and b, so the tiles meet without gaps.
        const CRect rects[9] = {CRect(0, 0, l, t), CRect(r, 0, w, t), CRect(r, b, w, h),
                                CRect(0, b, l, h), CRect(l, 0, r, t), CRect(r, t, w, b),
                                CRect(l, b, r, h), CRect(0, t, l, b), CRect(l, t, r, b)};
        *rect = rects[tile];
        return 1;
    }

private:
    unsigned short design_;
    int tiles_[4];
};

// One step of an event script, in window coordinates (skin pixels).
struct Event {
    // Only kMove uses x and y, only kDown and kUp use button, and only kWait uses ms. A button
    // step acts wherever the last move left the pointer.
    enum Kind { kMove, kDown, kUp, kWait } kind;
    int x = 0, y = 0;
    UINT button = VK_LBUTTON;
    DWORD ms = 0;
};

// Turns the script into steps, one line at a time, and stops at the first bad line with a message.
// On false, events may already hold the steps before that line, so the caller must not play them.
bool ReadEvents(const std::string& path, std::vector<Event>& events) {
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "veneer-skin: %s: cannot open: %s\n", path.c_str(),
                     std::strerror(errno));
        return false;
    }
    std::string line;
    // Blank and comment lines count too, so the number in a message is the line's number in the
    // script.
    for (int number = 1; std::getline(in, line); ++number) {
        // A # starts a comment anywhere in a line. What is left may be empty, and then no verb is
        // read and the line is skipped.
        if (const auto hash = line.find('#'); hash != std::string::npos)
            line.resize(hash);
        std::istringstream words(line);
        std::string verb;
        if (!(words >> verb))
            continue;
        Event e{Event::kMove};
        bool ok = true;
        // A click is read as a move; its press and release are added once the whole line has
        // proved valid.
        if (verb == "move" || verb == "click") {
            ok = static_cast<bool>(words >> e.x >> e.y);
        } else if (verb == "down" || verb == "up") {
            e.kind = verb == "down" ? Event::kDown : Event::kUp;
            // When no word follows, the extraction fails before it touches the string, so a bare
            // "down" or "up" means the left button.
            std::string button = "left";
            words >> button;
            e.button = button == "left"     ? VK_LBUTTON
                       : button == "right"  ? VK_RBUTTON
                       : button == "middle" ? VK_MBUTTON
                                            : 0;
            ok = e.button != 0;
        } else if (verb == "wait") {
            e.kind = Event::kWait;
            // Read as a signed number so that a negative wait is seen and refused. The upper
            // limit, 3600000 ms, is one hour.
            long ms = -1;
            ok = static_cast<bool>(words >> ms) && ms >= 0 && ms <= 3600000;
            e.ms = static_cast<DWORD>(ms);
        } else {
            ok = false;
        }
        // A word left over makes the step invalid, so "move 10 20 30" is refused and not cut to
        // its first two numbers.
        std::string extra;
        if (!ok || (words >> extra)) {
            std::fprintf(stderr,
                         "veneer-skin: %s:%d: '%s': a step is one of: move X Y, click X Y, "
                         "down [left|right|middle], up [left|right|middle], wait MS\n",
                         path.c_str(), number, line.c_str());
            return false;
        }
        events.push_back(e);
        // "click 10 20" becomes three steps: a move to 10, 20, a left press and a left release.
        // Render pumps messages after each, so the window handles the press before the release
        // comes.
        if (verb == "click") {
            events.push_back({Event::kDown, 0, 0, VK_LBUTTON, 0});
            events.push_back({Event::kUp, 0, 0, VK_LBUTTON, 0});
        }
    }
    return true;
}

// Crops screen to r and writes it as an RGB PNG. r is in skin pixels while screen is in device
// pixels, so r is multiplied by scale: a window 100 wide gives an image 200 wide at scale 2. On
// false, why holds the reason.
bool WritePng(const std::string& path, const veneer::Surface& screen, const RECT& r, int scale,
              std::string& why) {
    const int w = (r.right - r.left) * scale, h = (r.bottom - r.top) * scale;
    std::vector<BYTE> rgb(std::size_t(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The window may reach past the desktop's edge; pixels out there come out black, and
            // the image keeps the window's full size.
            const int sx = r.left * scale + x, sy = r.top * scale + y;
            const std::uint32_t p = sx >= 0 && sy >= 0 && sx < screen.width && sy < screen.height
                                        ? screen.At(sx, sy)
                                        : 0;
            BYTE* q = &rgb[(std::size_t(y) * w + x) * 3];
            // A screen pixel holds red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7. The
            // top byte is dropped, as the PNG has no alpha.
            q[0] = BYTE(p >> 16);
            q[1] = BYTE(p >> 8);
            q[2] = BYTE(p);
        }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(w);
    image.height = static_cast<png_uint_32>(h);
    image.format = PNG_FORMAT_RGB;
    png_alloc_size_t size = 0;
    // With no buffer, libpng only reports the size the PNG needs; the second call fills a buffer
    // of that size. The row stride of 0 means rows packed without padding, as rgb is laid out.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgb.data(), 0, nullptr)) {
        why = image.message;
        return false;
    }
    std::vector<BYTE> bytes(size);
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, rgb.data(), 0, nullptr)) {
        why = image.message;
        return false;
    }
    // Open reports failure by its return value, the later steps by an exception; both end up as
    // text in why.
    try {
        veneer::CAtomicFile file;
        CFileException error;
        if (!file.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite, &error)) {
            why = WriteFailure(error);
            return false;
        }
        file.Write(bytes.data(), static_cast<UINT>(size));
        file.Commit();
    } catch (const CFileException& e) {
        why = WriteFailure(e);
        return false;
    }
    return true;
}

} // namespace

// Checks the arguments and the script first, then sets up the desktop, the resources, the
// application and the window in that order, plays the script and saves the picture. A failure on
// the way prints its reason and returns without writing the output.
int Render(const RenderOptions& o) {
    std::vector<std::string> inputs{o.file};
    if (!o.events.empty())
        inputs.push_back(o.events);
    if (!o.resources.empty())
        inputs.push_back(o.resources);
    // Tested before anything is written, so the output cannot replace the skin, the script or the
    // resource file.
    if (veneertools::OutputIsAnInput("veneer-skin", o.output, inputs))
        return 2;
    std::vector<Event> events;
    if (!o.events.empty() && !ReadEvents(o.events, events))
        return 1;
    veneer::headless::Reset(2048, 2048);
    if (!veneer::headless::SetScale(o.scale)) {
        std::fprintf(stderr, "veneer-skin: --scale %d: the headless desktop shows 1, 2 or 3\n",
                     o.scale);
        return 2;
    }
    if (!o.resources.empty()) {
        HINSTANCE module = veneer::CreateResourceModule();
        ResourceIDs ids;
        std::vector<std::string> errors, pictures;
        const bool read = ReadResources(o.resources, module, ids, errors, &pictures);
        for (const std::string& e : errors)
            std::fprintf(stderr, "veneer-skin: %s\n", e.c_str());
        // The pictures are known only after the resource file was read, hence a second test of the
        // output. Errors are printed first, so they show whichever way this ends.
        const bool overInput = veneertools::OutputIsAnInput("veneer-skin", o.output, pictures);
        if (!read || overInput) {
            veneer::DestroyResourceModule(module);
            return overInput ? 2 : 1;
        }
        AfxSetResourceHandle(module);
    }
    RenderApp app;
    app.path = o.file;
    if (app.LoadApp() != 1) {
        std::fprintf(stderr, "veneer-skin: %s: the library cannot load this skin file\n",
                     o.file.c_str());
        return 1;
    }
    // Declared after app, so the window is destroyed before the application object.
    std::unique_ptr<CGMWERFrame> window;
    if (o.width)
        window = std::make_unique<RenderSizeFrame>(static_cast<unsigned short>(o.design), o.tiles);
    else
        window = std::make_unique<RenderFrame>(static_cast<unsigned short>(o.design));
    CGMWERFrame& frame = *window;
    // A size of 1 x 1 is a marker: if the window still has it after the messages are pumped, no
    // design background gave it a size, which the test below reports.
    CRect rect(0, 0, 1, 1);
    if (!frame.Create("veneer-skin render", WS_POPUP | WS_VISIBLE, rect, nullptr, 0)) {
        std::fprintf(stderr, "veneer-skin: %s: the window of design %u cannot be made\n",
                     o.file.c_str(), o.design);
        return 1;
    }
    veneer::headless::Pump();
    RECT r;
    ::GetWindowRect(frame.GetSafeHwnd(), &r);
    if (r.right - r.left <= 1 && r.bottom - r.top <= 1) {
        std::fprintf(stderr, "veneer-skin: %s: no design %u with a background in this file\n",
                     o.file.c_str(), o.design);
        frame.DestroyWindow();
        return 1;
    }
    if (o.width) {
        // SetWindowPos takes any size as given; the least size is what sizing by the grip
        // keeps to, and what the window is shown at here, as a user could size it.
        const CSize least = static_cast<RenderSizeFrame&>(frame).GetMinimumSize();
        // Each side is raised on its own: asking for 50 x 200 with a least size of 80 x 60 gives
        // 80 x 200, and the note below tells the user.
        const int width = std::max<int>(o.width, least.cx);
        const int height = std::max<int>(o.height, least.cy);
        frame.SetWindowPos(nullptr, 0, 0, width, height,
                           SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        veneer::headless::Pump();
        ::GetWindowRect(frame.GetSafeHwnd(), &r);
        if (r.right - r.left != o.width || r.bottom - r.top != o.height)
            std::fprintf(stderr,
                         "veneer-skin: note: the window takes %ld x %ld, not %d x %d (its least "
                         "size is %ld x %ld, the corner tiles side by side)\n",
                         static_cast<long>(r.right - r.left), static_cast<long>(r.bottom - r.top),
                         o.width, o.height, static_cast<long>(least.cx),
                         static_cast<long>(least.cy));
    }
    for (const Event& e : events) {
        switch (e.kind) {
        case Event::kMove:
            // r is not read again during the loop, so script coordinates count from where the
            // window stood before the first step. With r.left = 10, x = 5 and scale 2, the pointer
            // goes to device column 30.
            veneer::headless::MouseMove((r.left + e.x) * o.scale, (r.top + e.y) * o.scale);
            break;
        case Event::kDown:
            veneer::headless::MouseDown(e.button);
            break;
        case Event::kUp:
            veneer::headless::MouseUp(e.button);
            break;
        case Event::kWait:
            veneer::headless::Advance(e.ms);
            break;
        }
        veneer::headless::Pump();
    }
    // Needed for an empty script too, where the loop pumped nothing.
    veneer::headless::Pump();
    // The window may have moved or closed itself during the script.
    if (::IsWindow(frame.GetSafeHwnd()))
        ::GetWindowRect(frame.GetSafeHwnd(), &r);
    // Taken before the window is destroyed, so that it is still in the picture. If the script
    // closed it, r keeps the last rectangle read, and that part of the desktop is saved.
    const veneer::Surface screen = veneer::headless::Screenshot();
    if (::IsWindow(frame.GetSafeHwnd()))
        frame.DestroyWindow();
    std::string why;
    if (!WritePng(o.output, screen, r, o.scale, why)) {
        std::fprintf(stderr, "veneer-skin: %s: cannot be written: %s\n", o.output.c_str(),
                     why.c_str());
        return 1;
    }
    return 0;
}

} // namespace veneerskin
