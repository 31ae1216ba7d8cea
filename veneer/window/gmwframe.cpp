// CGMWFrame's life: creation, the creation hooks' defaults, tooltip, accelerators, palette
// and destruction.
#include "veneer/window/gmwframe.h"

#include <new>

#include "veneer/platform/framework/wnddc.h"
#include "veneer/sprite/lifewatch.h"
#include "veneer/window/gmwapp.h"

BEGIN_MESSAGE_MAP(CGMWFrame, CWnd)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_PAINT()
ON_WM_NCCALCSIZE()
ON_WM_NCACTIVATE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_LBUTTONDBLCLK()
ON_WM_MOUSEMOVE()
ON_WM_CAPTURECHANGED()
ON_WM_RBUTTONDOWN()
ON_WM_RBUTTONUP()
ON_WM_RBUTTONDBLCLK()
ON_WM_QUERYNEWPALETTE()
ON_WM_PALETTECHANGED()
ON_MESSAGE(WM_MOUSEOUTOFSCOPE, OnMouseOutOfScope)
END_MESSAGE_MAP()

namespace {

CGMWApp* TrackingApp() {
    return dynamic_cast<CGMWApp*>(AfxGetApp());
}

} // namespace

const AFX_MSGMAP* CGMWFrame::VmkGetBaseMsgMap() {
    return GetThisMessageMap();
}

CGMWFrame::~CGMWFrame() {
    // A handler of this frame's that sent a notification learns, when it returns, that the
    // frame is gone.
    veneer::LifeWatch::Ended(this);
    // A window still open goes now, while this object's handlers can still run.
    if (m_hWnd && FromHandlePermanent(m_hWnd) == this)
        DestroyWindow();
    delete m_pDibPal;
    m_pDibPal = nullptr;
    DestroyToolTip();
}

int CGMWFrame::PrepareBackGroundnRegion() {
    return 0;
}

int CGMWFrame::PrepareSprite() {
    return 0;
}

UINT CGMWFrame::GetDefaultAcceleratorID() {
    return 0;
}

int CGMWFrame::LeftButtonDown(CSprite*) {
    return 1;
}

int CGMWFrame::Create(const char* title, DWORD style, CRect& rect, CWnd* parent, UINT id) {
    WNDCLASS wc{};
    wc.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
    wc.lpfnWndProc = AfxGetAfxWndProc();
    wc.hInstance = AfxGetInstanceHandle();
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = kClassName;
    // Registered on every call; a class already there is fine.
    AfxRegisterClass(&wc);
    // CreateEx takes a width and height where rect holds corners: 100, 50, 500, 350 becomes a 400
    // x 300 window at 100, 50.
    return CreateEx(0, kClassName, title, style, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, parent ? parent->GetSafeHwnd() : nullptr,
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr);
}

// The order matters: the background comes first because the palette is built from it and the
// outline may be set with it, and the sprites come after the region. Returning -1 makes the
// creation fail, which also happens when the application is not a CGMWApp or cannot register the
// window for mouse tracking.
int CGMWFrame::OnCreate(LPCREATESTRUCT) {
    PrepareBackGroundnRegion();
    if (m_pDibEditBackOrg)
        m_DibEditBack.CopyDib(*m_pDibEditBackOrg);
    if (Default() == -1)
        return -1;
    delete m_pDibPal;
    m_pDibPal = new (std::nothrow) CDibPal;
    if (m_pDibPal && !m_pDibPal->Create(m_DibEditBack)) {
        delete m_pDibPal;
        m_pDibPal = nullptr;
    }
    CGMWApp* app = TrackingApp();
    if (!app || !app->RegisterWindowGlobalMouse(m_hWnd))
        return -1;
    if (m_hRgn && SetWindowRgn(m_hRgn, TRUE))
        m_bRegionApplied = TRUE;
    PrepareSprite();
    LoadDefaultAccelerator();
    return 0;
}

// Leaves the pointer null, so repeated calls from CreateToolTip, OnDestroy and the destructor do
// nothing more.
void CGMWFrame::DestroyToolTip() {
    if (!m_pToolTip)
        return;
    m_pToolTip->DestroyWindow();
    delete m_pToolTip;
    m_pToolTip = nullptr;
}

void CGMWFrame::CreateToolTip(int keepShown) {
    DestroyToolTip();
    m_pToolTip = new (std::nothrow) CRToolTip;
    if (m_pToolTip && !m_pToolTip->Create(0, this)) {
        delete m_pToolTip;
        m_pToolTip = nullptr;
    }
    if (keepShown && m_pToolTip)
        m_pToolTip->SetTimerHide(0);
}

void CGMWFrame::LoadDefaultAccelerator() {
    const UINT id = GetDefaultAcceleratorID();
    if (!id) {
        m_hAccel = nullptr;
        return;
    }
    // MAKEINTRESOURCE takes a 16-bit ID, hence the mask. Accelerator tables loaded from a resource
    // are freed by the system at exit, so replacing the handle needs no cleanup.
    m_hAccel = LoadAccelerators(AfxGetResourceHandle(), MAKEINTRESOURCE(id & 0xFFFF));
}

BOOL CGMWFrame::PreTranslateMessage(MSG* msg) {
    if (CWnd::PreTranslateMessage(msg))
        return TRUE;
    // Keyboard messages only, and only when the base class has not already taken them;
    // TranslateAccelerator sends the command to this window.
    if (msg->message >= 0x100 && msg->message <= 0x108 && m_hAccel)
        return TranslateAccelerator(m_hWnd, m_hAccel, msg) ? TRUE : FALSE;
    return FALSE;
}

// Leaving the proposed rectangle untouched makes the client area fill the whole window, so no
// caption or border is set aside.
void CGMWFrame::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS*) {}

// Default is not called, which keeps the system from drawing a caption; TRUE lets the activation
// change go ahead.
BOOL CGMWFrame::OnNcActivate(BOOL) {
    return TRUE;
}

int CGMWFrame::RealizeDibPalette(int background) {
    if (!m_pDibPal)
        return 0;
    CWindowDC dc(this);
    CPalette* previous = dc.SelectPalette(m_pDibPal, background ? TRUE : FALSE);
    const UINT changed = dc.RealizePalette();
    // The old palette is put back before the DC is released; the count returned comes from the
    // first realisation, not this one.
    dc.SelectPalette(previous, TRUE);
    dc.RealizePalette();
    if (changed || background)
        InvalidateRect(nullptr, TRUE);
    return static_cast<int>(changed);
}

BOOL CGMWFrame::OnQueryNewPalette() {
    return RealizeDibPalette(0);
}

void CGMWFrame::OnPaletteChanged(CWnd* changer) {
    // Realising a palette can itself send WM_PALETTECHANGED, so answering the frame's own change
    // would loop.
    if (changer != this)
        RealizeDibPalette(1);
}

void CGMWFrame::OnDestroy() {
    DestroyToolTip();
    if (CGMWApp* app = TrackingApp())
        app->UnRegisterWindowGlobalMouse(m_hWnd);
    m_SpriteList.DeleteAllNode(1);
    // A background from the design's own bitmaps goes with them: nothing may draw or tile
    // from it afterwards (a refresh of the dead window reads it otherwise).
    for (CDibEditNode* n = m_DibEditList.GetFirstNode(); n; n = m_DibEditList.GetNextNode(n))
        if (m_pDibEditBackOrg == n)
            m_pDibEditBackOrg = nullptr;
    m_DibEditList.DeleteAllNode();
    CWnd::OnDestroy();
    // Applied in OnCreate, the region belongs to the window system now; one never applied
    // is still ours.
    if (m_hRgn && !m_bRegionApplied)
        ::DeleteObject(m_hRgn);
    m_hRgn = nullptr;
    m_bRegionApplied = FALSE;
    delete m_pDibPal;
    m_pDibPal = nullptr;
}
