// The tooltip's look and place: its text in the stock GUI font, measured for placement and
// drawn on the class's tooltip background.
#include "veneer/platform/framework/wnddc.h"
#include "veneer/platform/gdi/brush.h"
#include "veneer/platform/gdi/stockobj.h"
#include "veneer/platform/gdi/text.h"
#include "veneer/window/rtooltip.h"

void CRToolTip::PlaceAndShow() {
    CString text;
    GetWindowText(text);
    CRect extent(0, 0, 0, 0);
    {
        CWindowDC dc(this);
        CGdiObject* previous = dc.SelectStockObject(DEFAULT_GUI_FONT);
        dc.DrawText(text, &extent, DT_CALCRECT);
        dc.SelectObject(previous);
    }

    POINT cursor;
    GetCursorPos(&cursor);
    const int offset = static_cast<int>(m_dwHotSpotOffset);
    // Room for the border and a little margin around the text.
    CRect place(cursor.x, cursor.y + offset, cursor.x + extent.Width() + 7,
                cursor.y + offset + extent.Height() + 4);
    const int screenWidth = GetSystemMetrics(SM_CXFULLSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYFULLSCREEN);
    if (place.right > screenWidth)
        place.OffsetRect(screenWidth - place.right, 0);
    // Below the cursor there is no room, so the tooltip stands just above the hot spot.
    if (place.bottom > screenHeight)
        place.OffsetRect(0, cursor.y - place.bottom);
    SetWindowPos(&wndTop, place.left, place.top, place.Width(), place.Height(), SWP_SHOWWINDOW);
}

void CRToolTip::OnPaint() {
    CPaintDC dc(this);
    CGdiObject* previous = dc.SelectStockObject(DEFAULT_GUI_FONT);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(GetSysColor(COLOR_INFOTEXT));
    CRect client;
    GetClientRect(&client);
    client.left += 2;
    CString text;
    GetWindowText(text);
    dc.DrawText(text, &client, 0);
    dc.SelectObject(previous);
}
