// CGMWERFrame's readers: finding the design, its frame chunk, its outline and its controls in
// the application's skin file, and putting the shared position back.
//
// The parts are read by the design group's reader, up to the end of the file: a frame needs
// no size to read a part, but for the control chunk's, which its records must keep inside.
// Nothing is allocated or skipped beyond what the file still holds, and a part that cannot
// be read leaves the position where it began.
#include "veneer/window/gmwerframe.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "veneer/resfile/chunktags.h"
#include "veneer/resfile/vmkdesign.h"
#include "veneer/window/gmwerapp.h"

using veneer::VmkDesignReader;

BEGIN_MESSAGE_MAP(CGMWERFrame, CGMWFrame)
ON_WM_CREATE()
END_MESSAGE_MAP()

namespace {

CGMWERApp* App() {
    return dynamic_cast<CGMWERApp*>(AfxGetApp());
}

CFile* SkinFile() {
    CGMWERApp* app = App();
    return app ? app->m_VMKFormat.GetFilePtr() : nullptr;
}

// Moves back to a mark, as far as the stream allows.
void Back(CFile& file, ULONGLONG to) noexcept {
    try {
        file.Seek(static_cast<LONGLONG>(to), CFile::begin);
    } catch (const CFileException&) {
    }
}

} // namespace

CGMWERFrame::~CGMWERFrame() {
    if (m_hWnd && FromHandlePermanent(m_hWnd) == this)
        DestroyWindow();
    ReleaseOwnRegion();
}

void CGMWERFrame::UseBlankBackground() {
    CRect client;
    GetClientRect(&client);
    if (m_DibEditBlank.Create(std::max(1, client.Width()), std::max(1, client.Height()), 24, 0,
                              0) != DIBERR_NONE)
        return;
    m_pDibEditBackOrg = &m_DibEditBlank;
    m_DibEditBack.CopyDib(m_DibEditBlank);
}

void CGMWERFrame::ReleaseOwnRegion() {
    if (m_hRgn && !m_bRegionApplied)
        ::DeleteObject(m_hRgn);
    m_hRgn = nullptr;
    m_bRegionApplied = FALSE;
}

int CGMWERFrame::PrepareBackGroundnRegion() {
    CFile* file = SkinFile();
    if (file) {
        // Recorded even without a design, so PrepareSprite returns the file to where the next
        // frame finds the design group.
        try {
            m_dwDesignPos = static_cast<DWORD>(file->GetPosition());
        } catch (const CFileException&) {
        }
    }
    const unsigned short id = GetDesignID();
    if (!id || !file)
        return 0;
    if (!LoadVmkFrame(*file, id))
        return 0;
    ReadRegionChunk(*file);
    return 1;
}

int CGMWERFrame::PrepareSprite() {
    CFile* file = SkinFile();
    if (!file)
        return 0;
    // Without a design the position stands at the design group, and this finds no controls.
    const int result = ReadControlChunk(*file);
    Back(*file, m_dwDesignPos);
    m_SpriteList.SortZOrder();
    return result;
}

int CGMWERFrame::OnCreate(LPCREATESTRUCT cs) {
    if (CGMWFrame::OnCreate(cs) == -1)
        return -1;
    if (m_pDibEditBackOrg)
        SetWindowPos(nullptr, 0, 0, m_DibEditBack.GetWidth(), m_DibEditBack.GetHeight(),
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    else
        UseBlankBackground();
    if (m_dwToolTipMode)
        CreateToolTip(m_dwToolTipMode == VMK_TOOLTIP_STAYS ? 1 : 0);
    return 0;
}

int CGMWERFrame::ReadDesignGroupHeader(CFile& file, DWORD* count) {
    return VmkDesignReader(file).GroupHead(*count) && *count >= 1 ? 1 : 0;
}

int CGMWERFrame::LoadVmkFrame(CFile& file, unsigned short designID) {
    try {
        m_dwDesignPos = static_cast<DWORD>(file.GetPosition());
        DWORD count = 0;
        if (ReadDesignGroupHeader(file, &count)) {
            for (DWORD i = 0; i < count; ++i) {
                if (ReadChunk(file, designID))
                    return 1;
                // A record cut short ends the group: nothing after it can be trusted.
                if (VmkDesignReader(file).Left() == 0)
                    break;
            }
        }
    } catch (const CFileException&) {
    }
    Back(file, m_dwDesignPos);
    return 0;
}

namespace {

// The head of a design record: 1 when it is the design wanted, positioned after its name;
// 0 past the record, or at the end of the file when the record is cut short or claims more
// than is left.
int EnterDesign(CFile& file, unsigned short designID) {
    VmkDesignReader in(file);
    WORD id = 0;
    veneer::VmkSizeField size;
    if (!in.DesignHead(id, size)) {
        file.SeekToEnd();
        return 0;
    }
    if (id != designID) {
        if (size.stored > in.Left())
            file.SeekToEnd();
        else
            file.Seek(static_cast<LONGLONG>(size.stored), CFile::current);
        return 0;
    }
    std::string name;
    if (!in.DesignName(name)) {
        file.SeekToEnd();
        return 0;
    }
    return 1;
}

} // namespace

int CGMWERFrame::ReadChunk(CFile& file, unsigned short designID) {
    if (!EnterDesign(file, designID))
        return 0;
    m_DibEditList.CreateNewNodeFromFile(file, veneer::kChunkBMPL, 0);
    ReadFrameChunk(file);
    return 1;
}

int CGMWERFrame::RefreshChunk(CFile& file, unsigned short designID) {
    if (!EnterDesign(file, designID))
        return 0;
    // Bitmaps with new pixels keep their nodes, so the sprites drawing from them stay valid.
    m_DibEditList.RefreshNodeFromFile(file, veneer::kChunkBMPL, 0);
    return 1;
}

int CGMWERFrame::ReadFrameChunk(CFile& file) {
    veneer::VmkFrameRecord frame;
    bool background = false;
    const int whole = VmkDesignReader(file).Frame(frame, nullptr, &background);
    // A chunk cut inside its tooltip mode still gives the window its background.
    if (background)
        m_pDibEditBackOrg = FindRecordBitmap(frame.background, frame.local);
    if (whole)
        m_dwToolTipMode = frame.toolTip;
    return whole;
}

int CGMWERFrame::ReadRegionChunk(CFile& file) {
    std::vector<tagRGNDETAIL> steps;
    // Only a script that cannot be read is refused; its shapes may lie anywhere.
    if (!VmkDesignReader(file).Region(steps))
        return 0;
    ExecuteRegionScript(steps.data(), static_cast<unsigned long>(steps.size()));
    return 1;
}

namespace {

// One control record's fixed part, as long as the longest kind.
union ControlRecord {
    tagSPRITEDETAIL sprite;
    tagBUTTONEDIT button;
    tagANIMATIONEDIT animation;
    tagTEXTEDIT text;
    tagSLIDEREDIT slider;
};

} // namespace

void CGMWERFrame::BuildControl(const veneer::VmkControl& control) {
    const std::size_t length = VmkControlRecordLength(control.kind);
    if (!length)
        return;
    ControlRecord record;
    std::memcpy(&record, control.record.data(), length);
    const unsigned short id = control.id;
    switch (control.kind) {
    case VMK_KIND_SPRITE:
        CreateSprite(&record.sprite, id);
        break;
    case VMK_KIND_BUTTON:
        CreateButton(&record.button, id);
        break;
    case VMK_KIND_CHECKBUTTON:
        CreateCheckButton(&record.button, id);
        break;
    case VMK_KIND_ANIMATION:
        CreateAnimation(&record.animation, id);
        break;
    case VMK_KIND_TEXT:
        CreateText(&record.text, id);
        break;
    case VMK_KIND_SLIDERH:
        CreateHorzSlider(&record.slider, id);
        break;
    case VMK_KIND_SLIDERV:
        CreateVertSlider(&record.slider, id);
        break;
    }
}

int CGMWERFrame::ReadControlChunk(CFile& file) {
    ULONGLONG start = 0;
    try {
        start = file.GetPosition();
    } catch (const CFileException&) {
        return 0;
    }
    VmkDesignReader in(file);
    DWORD count = 0;
    veneer::VmkSizeField size;
    if (in.ControlsHead(count, &size)) {
        // Each control is made as soon as its record is read; a record that runs past the
        // chunk's end ends it.
        VmkDesignReader records = in.Inside(size);
        DWORD made = 0;
        for (veneer::VmkControl control; made < count && records.Control(control); ++made)
            BuildControl(control);
        if (made == count)
            return 1;
    }
    // The controls already made stay.
    Back(file, start);
    return 0;
}
