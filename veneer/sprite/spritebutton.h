// CSpriteButton, CSpriteCheckButton: push and two-state buttons drawn from a strip of equally
// sized images laid side by side in one bitmap. The image follows the mouse as it enters,
// presses, leaves and releases, and a completed click is posted to the parent frame as
// WM_COMMAND with the button's ID. The frame holds the capture during a press; a button never
// captures.
//
// Push button strip: 0 normal, 1 mouse over, 2 pressed, 3 disabled.
// Check button strip: 0 unchecked, 1 unchecked and mouse over, 2 checked (and an unchecked
// button pressed with the cursor on it), 3 checked and mouse over (and a checked button
// pressed), 4 unchecked and disabled, 5 checked and disabled.
#pragma once

#include "veneer/platform/base/api.h"
#include "veneer/sprite/sprite.h"

class VENEER_API CSpriteButton : public CSprite {
public:
    static CSpriteButton* CreateSpriteObject();

    CSpriteButton(const CSpriteButton& other) = default;
    CSpriteButton& operator=(const CSpriteButton& other) = default;

    // As CSprite::Create, with `firstImage` the bitmap area of image 0; null takes the left
    // quarter of the bitmap. The sprite starts showing image 0, the size of one image.
    int Create(CDibEdit* dib, DWORD style, CWnd* parent, CPoint& position, WORD id,
               CRect* firstImage, DWORD keyColor, DWORD zOrder);

    DWORD GetSpriteType() override { return SPRITE_TYPE_BUTTON; }
    // Shows the enabled or the disabled image as well.
    void EnableSprite(int enable, int repaint) override;
    void SelfDestruct() override;
    void OnLButtonDown(CPoint point, CRToolTip* toolTip) override;
    void OnLButtonUp(CPoint point) override;
    void OnMouseMove(CPoint point, CRToolTip* toolTip) override;
    void OnLButtonUpNotMine(CPoint point) override;
    void OnCaptureChanged() override;
    void OnMouseNotOver(CRToolTip* toolTip) override;

protected:
    CSpriteButton() = default;

    // Shows image `image` of the strip; repaints at once, when asked, only if that changed
    // the image.
    void DoButtonStateChange(int image, int repaint);
    // Posts the click to the parent: WM_COMMAND, the ID, 0.
    void PostClick();

    CRect m_rcFirstImage;
    BOOL m_bPressed = FALSE;
};

class VENEER_API CSpriteCheckButton : public CSpriteButton {
public:
    static CSpriteCheckButton* CreateSpriteObject();

    CSpriteCheckButton(const CSpriteCheckButton& other) = default;
    CSpriteCheckButton& operator=(const CSpriteCheckButton& other) = default;

    // Stores the value as given (any nonzero value is checked) and shows its image; nothing
    // happens when it is the value already stored. No notification is posted.
    void SetCheck(int check, int repaint);
    int GetCheck() const { return m_nCheck; }

    DWORD GetSpriteType() override { return SPRITE_TYPE_CHECKBUTTON; }
    void EnableSprite(int enable, int repaint) override;
    void SelfDestruct() override;
    void OnLButtonDown(CPoint point, CRToolTip* toolTip) override;
    void OnLButtonUp(CPoint point) override;
    void OnMouseMove(CPoint point, CRToolTip* toolTip) override;
    void OnLButtonUpNotMine(CPoint point) override;
    void OnCaptureChanged() override;
    void OnMouseNotOver(CRToolTip* toolTip) override;

protected:
    CSpriteCheckButton() = default;

    // The image of the resting state: checked or not, enabled or not.
    int RestingImage() const;

    // The check button keeps its own pressed flag; the push button's stays unused.
    BOOL m_bCheckPressed = FALSE;
    int m_nCheck = 0;
};
