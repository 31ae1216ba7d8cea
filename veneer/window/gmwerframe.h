// CGMWERFrame: a skinned frame whose whole look comes from one design of the application's
// skin file: its own bitmaps, its background, tooltip, outline and every control.
//
// The frame reads from the application's open skin file (CGMWERApp), whose position every
// frame shares: reading starts at the design group where the application left the file, and
// the frame puts the position back there when it is done. Frames are therefore created and
// refreshed one after another.
//
// Derived classes change what is built through the creators (one per control kind) and the
// factories (which may return the application's own sprite classes).
#pragma once

#include "veneer/platform/base/api.h"
#include "veneer/platform/base/file.h"
#include "veneer/resfile/designrecords.h"
#include "veneer/window/gmwframe.h"

class CSpriteButton;
class CSpriteCheckButton;
class CSpriteText;
class CSpriteAnimation;
class CSpriteSliderH;
class CSpriteSliderV;
namespace veneer {
struct VmkControl;
}

class VENEER_API CGMWERFrame : public CGMWFrame {
public:
    CGMWERFrame() = default;
    ~CGMWERFrame() override;

    // The design record this window is built from; 0 for none.
    virtual unsigned short GetDesignID() = 0;

protected:
    // Creators: each builds the sprite of one control record.
    virtual void CreateButton(tagBUTTONEDIT* record, unsigned short id);
    virtual void CreateSprite(tagSPRITEDETAIL* record, unsigned short id);
    virtual void CreateText(tagTEXTEDIT* record, unsigned short id);
    virtual void CreateAnimation(tagANIMATIONEDIT* record, unsigned short id);
    virtual void CreateHorzSlider(tagSLIDEREDIT* record, unsigned short id);
    virtual void CreateVertSlider(tagSLIDEREDIT* record, unsigned short id);
    virtual void CreateCheckButton(tagBUTTONEDIT* record, unsigned short id);
    // Factories: a new sprite appended to the sprite list, not yet created; null when memory
    // ran out.
    virtual CSpriteButton* GetSpriteButton(unsigned short id);
    virtual CSprite* GetSprite(unsigned short id);
    virtual CSpriteText* GetSpriteText(unsigned short id);
    virtual CSpriteAnimation* GetSpriteAnimation(unsigned short id);
    virtual CSpriteSliderH* GetSpriteSliderH(unsigned short id);
    virtual CSpriteSliderV* GetSpriteSliderV(unsigned short id);
    virtual CSpriteCheckButton* GetSpriteCheckButton(unsigned short id);

public:
    // Rebuilds the window from its design in the application's current skin file; a nonzero
    // argument also resizes, reshapes and repaints it. 1 when the design was found.
    virtual int RefreshVmkFrame(int repaint);

protected:
    int PrepareBackGroundnRegion() override;
    int PrepareSprite() override;
    int OnCreate(LPCREATESTRUCT cs);

    // Readers of the design group, each on the application's skin file.
    int LoadVmkFrame(CFile& file, unsigned short designID);
    int ReadChunk(CFile& file, unsigned short designID);
    int RefreshChunk(CFile& file, unsigned short designID);
    int ReadFrameChunk(CFile& file);
    int ReadRegionChunk(CFile& file);
    int ReadControlChunk(CFile& file);
    // Builds the outline from the steps, each shape only where it reaches into the window
    // grown by a margin: a step may name any rectangle.
    void ExecuteRegionScript(tagRGNDETAIL* steps, unsigned long count);

    DWORD m_dwToolTipMode = 0;
    DWORD m_dwDesignPos = 0;

    DECLARE_MESSAGE_MAP()

private:
    // The bitmap a record names, from the local or the global list; null when there is none.
    CDibEdit* FindRecordBitmap(WORD id, BYTE local);
    // Hands a control record to the creator of its kind; other kinds make nothing.
    void BuildControl(const veneer::VmkControl& control);
    // The colour of the record's key pixel, or none.
    static DWORD KeyColorOf(CDibEdit* dib, const tagSPRITEDETAIL& r);
    // The design-group header at the current position: 1 with at least one record.
    int ReadDesignGroupHeader(CFile& file, DWORD* count);
    // Drops an outline that was never handed to the window.
    void ReleaseOwnRegion();
    // Without a background of its own the window keeps its size and shows its sprites on
    // black: a blank picture of the client area stands in for the background.
    void UseBlankBackground();

    CDibEdit m_DibEditBlank;
};
