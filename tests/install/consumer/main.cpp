// Uses the installed library the way an application does: builds an image, saves it as a BMP,
// reads it back, and shows it in a window on the headless desktop. Exits 0 when every step
// gives what it should.
#include <cstdio>
#include <cstring>
#include <string>

#include <veneer/platform/backend/headless/desktop.h>
#include <veneer/veneer.h>

namespace {

int failures = 0;

void Check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "consumer: %s\n", what);
        ++failures;
    }
}

CDib* shown = nullptr;

LRESULT ShowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(hwnd, &paint);
        shown->Draw(dc, nullptr, nullptr);
        EndPaint(hwnd, &paint);
        return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: consumer DIRECTORY\n");
        return 2;
    }
    const std::string path = std::string(argv[1]) + "/consumer.bmp";

    // An image drawn with the editing toolkit: a red field with every other pixel blue.
    CDibEdit picture;
    Check(picture.Create(8, 6, 24, RGB(0xFF, 0, 0), 0) == DIBERR_NONE, "Create");
    Check(picture.MaskImage50(RGB(0, 0, 0xFF), 0) == DIBERR_NONE, "MaskImage50");
    Check(picture.WriteBmp(path.c_str()) == static_cast<int>(DIBERR_NONE), "WriteBmp");

    CDib back;
    Check(back.Load(path.c_str()) == DIBERR_NONE, "Load");
    Check(back.GetWidth() == 8 && back.GetHeight() == 6 && back.GetBitCount() == 24,
          "the loaded image has the saved size and depth");
    Check(back.GetBitsSize() == picture.GetBitsSize() &&
              std::memcmp(back.GetBmpBitsAddress(), picture.GetBmpBitsAddress(),
                          picture.GetBitsSize()) == 0,
          "the loaded pixels are the saved ones");
    std::remove(path.c_str());

    // The image in a window: the screen shows its pixels where the window is.
    veneer::headless::Reset(64, 48);
    WNDCLASSA wc{};
    wc.lpfnWndProc = ShowProc;
    wc.lpszClassName = "ConsumerShow";
    Check(RegisterClassA(&wc) != 0, "RegisterClassA");
    shown = &back;
    HWND hwnd = CreateWindowExA(0, "ConsumerShow", "consumer", WS_POPUP | WS_VISIBLE, 10, 20, 8, 6,
                                nullptr, nullptr, nullptr, nullptr);
    Check(hwnd != nullptr && IsWindowVisible(hwnd), "CreateWindowExA");
    veneer::headless::Pump();
    const veneer::Surface screen = veneer::headless::Screenshot();
    // (0, 0) of the picture is painted blue by the mask (x + y even), (1, 0) stays red.
    Check(screen.At(10, 20) == 0x0000FFu, "the window shows the mask's pixel");
    Check(screen.At(11, 20) == 0xFF0000u, "the window shows the field's pixel");
    Check(screen.At(9, 20) == veneer::headless::kDesktopColor, "the desktop around the window");
    Check(DestroyWindow(hwnd) != 0, "DestroyWindow");
    veneer::headless::Reset(64, 48);

    if (failures == 0)
        std::printf("consumer: ok\n");
    return failures == 0 ? 0 : 1;
}
