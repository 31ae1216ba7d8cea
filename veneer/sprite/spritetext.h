// CSpriteText: a sprite that draws a text with a font, colour and layout of its own, over a
// bitmap area or none. The text is drawn straight onto the window after the frame's picture
// has been transferred: PaintControl asks the frame for that pass, PaintControlText draws.
#pragma once

#include <memory>

#include "veneer/platform/base/api.h"
#include "veneer/platform/framework/cfont.h"
#include "veneer/platform/gdi/text.h"
#include "veneer/sprite/sprite.h"

// The text colour that leaves the device's own colour in place.
constexpr DWORD SPRITE_TEXT_DEVICE_COLOR = 0xFFFFFFFF;

class VENEER_API CSpriteText : public CSprite {
public:
    static CSpriteText* CreateSpriteObject();

    // A copy has a font of its own, made like the original's, so that each frees only its
    // own. As for every sprite, a copy takes no place in a list, the text list included.
    CSpriteText(const CSpriteText& other);
    CSpriteText& operator=(const CSpriteText& other);
    ~CSpriteText() override;

    // Without a bitmap the sprite takes `screen` whole and may be created again; with one it
    // is created as CSprite::Create does at screen's top-left (0, changing nothing, when it
    // already has a bitmap). A face name makes a font of `points` at 96 pixels per inch (a
    // font the window system cannot make leaves the default GUI font). A null text rectangle
    // lays the text out in `screen`.
    int Create(CDibEdit* dib, DWORD style, CWnd* parent, CRect& screen, WORD id, CRect* bitmapRect,
               DWORD keyColor, DWORD zOrder, const char* text, const char* faceName, int weight,
               int points, CRect* textRect);
    // The same without a bitmap.
    int Create(DWORD style, CWnd* parent, CRect& screen, WORD id, DWORD zOrder, const char* text,
               const char* faceName, int weight, int points, CRect* textRect);

    // Each repaints the text rectangle when asked and the sprite is visible.
    void SetText(const char* text, int repaint);
    void SetTextColor(DWORD color, int repaint);
    void SetDrawFormat(DWORD format) { m_dwDrawFormat = format; }
    DWORD GetDrawFormat() const { return m_dwDrawFormat; }
    void GetText(CString& text) const { text = m_strText; }
    int IsEmpty() const { return m_strText.IsEmpty() ? 1 : 0; }
    CFont* GetFont() const { return m_pFont.get(); }
    DWORD GetTextColor() const { return m_dwTextColor; }

    // Frees the font and undoes Create (hiding and repainting first when `repaint` is
    // nonzero), with or without a bitmap; the text and its layout stay.
    void Destroy(int repaint) override;
    // Without a bitmap or a key colour the whole screen rectangle is hit.
    int IsHit(CPoint point) override;
    DWORD GetSpriteType() override { return SPRITE_TYPE_TEXT; }
    // Composes the bitmap area, if any; nonzero while there is text to draw.
    int PaintControl(CDibEdit& dest, CRect& paintRect) override;
    // Draws the text in the text rectangle with the sprite's font (or the default GUI font)
    // and colour, and puts back the device's own.
    void PaintControlText(CDC& dc, CRect rect) override;
    void SelfDestruct() override;
    // The text rectangle keeps its margins to the screen rectangle. A zero size is zero (there
    // is no natural size), and the size counts from x and y even with SWP_NOMOVE.
    void SetSpritePosition(DWORD zOrder, int x, int y, int cx, int cy, DWORD flags) override;

    // Links of the frame's per-paint CSpriteTextList.
    CSpriteText* GetBeforeTextNode() const { return m_pBeforeText; }
    CSpriteText* GetAfterTextNode() const { return m_pAfterText; }
    void SetBeforeTextNode(CSpriteText* node) { m_pBeforeText = node; }
    void SetAfterTextNode(CSpriteText* node) { m_pAfterText = node; }

protected:
    CSpriteText() = default;

    CString m_strText;
    std::unique_ptr<CFont> m_pFont;
    DWORD m_dwTextColor = SPRITE_TEXT_DEVICE_COLOR;
    CRect m_rcText;
    CSpriteText* m_pBeforeText = nullptr;
    CSpriteText* m_pAfterText = nullptr;
    DWORD m_dwDrawFormat = DT_WORDBREAK;
};
