// A plain window that paints a picture, on the headless desktop, saved as a screenshot.
#include <cstdio>

#include "veneer/platform/backend/headless/desktop.h"
#include "veneer/veneer.h"

namespace {

// Shows one DIB; every paint transfers just the area that needs it.
class CPictureWnd : public CWnd {
public:
    // Must be filled before Create, which takes the window's size from it.
    CDib m_picture;

    BOOL Create(int x, int y) {
        WNDCLASS wc{};
        // A change of width or height repaints the whole window.
        wc.style = CS_HREDRAW | CS_VREDRAW;
        wc.lpfnWndProc = AfxGetAfxWndProc();
        wc.hInstance = AfxGetInstanceHandle();
        wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        wc.lpszClassName = "PictureWnd";
        AfxRegisterClass(&wc);
        return CreateEx(0, "PictureWnd", "Picture", WS_POPUP | WS_VISIBLE, x, y,
                        m_picture.GetWidth(), m_picture.GetHeight(), nullptr, nullptr);
    }

protected:
    void OnPaint() {
        // Constructed even when there is nothing to draw: it begins and ends the paint, which
        // marks the area as done. Without it WM_PAINT would keep coming.
        CPaintDC dc(this);
        // The picture sits unscaled at the client area's origin, so one rectangle serves as both
        // source and target.
        const CRect clip(dc.m_ps.rcPaint);
        if (!clip.IsRectEmpty())
            m_picture.Draw(dc, &clip, &clip);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CPictureWnd, CWnd)
ON_WM_PAINT()
END_MESSAGE_MAP()

// Red across, green down, a blue disc in the middle.
bool DrawPicture(CDib& dib, int width, int height) {
    if (dib.Create(width, height, 24, RGB(0, 0, 0), 0) != DIBERR_NONE)
        return false;
    BYTE* bits = dib.GetBmpBitsAddress();
    const int stride = dib.GetStride();
    for (int y = 0; y < height; ++y) {
        // With a height of 200, the top line y = 0 goes to stored row 199. Stepping by the stride
        // allows for the padding of rows to four bytes.
        BYTE* row = bits + (height - 1 - y) * stride; // rows are stored bottom-up
        for (int x = 0; x < width; ++x) {
            const int dx = x - width / 2, dy = y - height / 2;
            // Bytes lie in the order blue, green, red. Comparing squares tests for a radius of 60
            // without a root.
            row[3 * x + 0] = dx * dx + dy * dy < 60 * 60 ? 255 : 40;
            row[3 * x + 1] = static_cast<BYTE>(y * 255 / (height - 1));
            row[3 * x + 2] = static_cast<BYTE>(x * 255 / (width - 1));
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    const char* path = argc > 1 ? argv[1] : "veneer-window.png";
    veneer::headless::Reset(400, 300);
    CPictureWnd wnd;
    // The picture comes first, because Create reads its size.
    if (!DrawPicture(wnd.m_picture, 320, 200) || !wnd.Create(40, 50)) {
        std::fprintf(stderr, "cannot create the window\n");
        return 1;
    }
    // Rounded corners: the desktop shows through them.
    wnd.SetWindowRgn(CreateRoundRectRgn(0, 0, 321, 201, 40, 40), TRUE);
    // Delivers the pending paint; the screenshot below depends on it.
    veneer::headless::Pump();

    const veneer::Surface screen = veneer::headless::Screenshot();
    // The window's corner plus half its 320 by 200 size, inside the disc, where the blue in the
    // lowest byte is 255. The corner pixel is cut off by the rounded region and must show the
    // desktop.
    const std::uint32_t centre = screen.At(40 + 160, 50 + 100);
    const std::uint32_t corner = screen.At(40, 50);
    if ((centre & 0xFF) != 0xFF || corner != veneer::headless::kDesktopColor) {
        std::fprintf(stderr, "the window did not reach the screen (centre %06X, corner %06X)\n",
                     centre, corner);
        return 1;
    }
    if (!veneer::headless::SaveScreenshot(path)) {
        std::fprintf(stderr, "cannot write %s\n", path);
        return 1;
    }
    std::printf("Veneer painted a %d x %d window and saved the screen to %s.\n",
                wnd.m_picture.GetWidth(), wnd.m_picture.GetHeight(), path);
    return 0;
}
