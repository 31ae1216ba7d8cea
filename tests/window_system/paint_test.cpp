// Paint synthesis, synchronous UpdateWindow and erasing.
#include "window_system_fixtures.h"

namespace wstest {
namespace {

using Paint = WindowSystemTest;

// Records each WM_PAINT's paint box and erase flag, painting through BeginPaint/EndPaint.
struct PaintLog {
    std::vector<RECT> boxes;
    std::vector<BOOL> erase;
};

// The handler keeps a reference to the log, so the log must live as long as w can still be
// painted. WM_PAINT is answered here alone; returning false leaves the other messages to their
// usual handling.
void RecordPaints(HWND w, PaintLog& log) {
    J().overrides[w] = [&log](HWND h, UINT m, WPARAM, LPARAM, LRESULT* r) {
        if (m != WM_PAINT)
            return false;
        PAINTSTRUCT ps;
        // BeginPaint validates the update area, which is why one invalidation gives one entry in
        // the log.
        BeginPaint(h, &ps);
        log.boxes.push_back(ps.rcPaint);
        log.erase.push_back(ps.fErase);
        EndPaint(h, &ps);
        *r = 0;
        return true;
    };
}

TEST_F(Paint, SynthesizedOnceForTheUnionWhenTheQueueIsEmpty) {
    HWND w = Popup(0, 0, 100, 100);
    PaintLog log;
    RecordPaints(w, log);
    veneer::headless::Pump();
    ASSERT_EQ(log.boxes.size(), 1u); // the new window's first paint
    const RECT a{10, 10, 20, 20}, b{30, 5, 40, 15};
    InvalidateRect(w, &a, FALSE);
    InvalidateRect(w, &b, FALSE);
    // Posted after both invalidations yet expected first: a paint is made up only once no posted
    // message is left.
    PostMessageA(w, WM_APP, 0, 0);
    J().Clear();
    veneer::headless::Pump();
    EXPECT_EQ(J().Messages(w, {WM_APP, WM_PAINT}), (std::vector<UINT>{WM_APP, WM_PAINT}));
    ASSERT_EQ(log.boxes.size(), 2u);
    // Smallest left and top, largest right and bottom: min(10, 30), min(10, 5), max(20, 40),
    // max(20, 15).
    const RECT expected{10, 5, 40, 20};
    EXPECT_TRUE(EqualRect(&log.boxes[1], &expected));
    // Validated: nothing more to paint; an area outside the client is ignored.
    const RECT outside{200, 200, 300, 300};
    InvalidateRect(w, &outside, TRUE);
    veneer::headless::Pump();
    EXPECT_EQ(log.boxes.size(), 2u);
    RECT none;
    EXPECT_FALSE(GetUpdateRect(w, &none, FALSE));
}

TEST_F(Paint, UpdateWindowPaintsBeforeReturningAndHiddenWindowsWait) {
    HWND w = Popup(0, 0, 50, 50);
    PaintLog log;
    RecordPaints(w, log);
    veneer::headless::Pump();
    // Drops the first paint. The handler refers to this same object, so the counts below start
    // from zero.
    log = {};
    const RECT r{0, 0, 5, 5};
    InvalidateRect(w, &r, FALSE);
    UpdateWindow(w);
    ASSERT_EQ(log.boxes.size(), 1u);
    UpdateWindow(w); // nothing pending: no paint
    EXPECT_EQ(log.boxes.size(), 1u);

    ShowWindow(w, SW_HIDE);
    InvalidateRect(w, &r, FALSE);
    // Neither the direct call nor the pump may paint while w is hidden; the count moves from 1 to
    // 2 only after it is shown.
    UpdateWindow(w);
    veneer::headless::Pump();
    EXPECT_EQ(log.boxes.size(), 1u);
    ShowWindow(w, SW_SHOWNA);
    veneer::headless::Pump();
    EXPECT_EQ(log.boxes.size(), 2u);
}

TEST_F(Paint, EraseOnlyWhenAnInvalidationAskedForIt) {
    HWND w = Popup(0, 0, 50, 50);
    // Gets the new window's own first paint and erase out of the way before counting.
    veneer::headless::Pump();
    const RECT r{0, 0, 5, 5};
    for (BOOL erase : {FALSE, TRUE}) {
        J().Clear();
        InvalidateRect(w, &r, erase);
        InvalidateRect(w, &r, FALSE); // a later request without erasing does not cancel it
        veneer::headless::Pump();
        EXPECT_EQ(J().Messages(w, {WM_ERASEBKGND}).size(), erase ? 1u : 0u) << erase;
    }
}

TEST_F(Paint, AHandlerThatNeverBeginsPaintingIsNotPaintedForever) {
    HWND w = Popup(0, 0, 50, 50);
    // Claims WM_PAINT without validating anything, so the update area is still pending when the
    // handler returns. Pump must nevertheless come back, after a single paint.
    J().overrides[w] = [](HWND, UINT m, WPARAM, LPARAM, LRESULT* r) {
        *r = 0;
        return m == WM_PAINT;
    };
    veneer::headless::Pump();
    EXPECT_EQ(J().Messages(w, {WM_PAINT}).size(), 1u);
}

} // namespace
} // namespace wstest
