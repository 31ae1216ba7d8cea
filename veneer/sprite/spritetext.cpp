// CSpriteText's life: creation with its font, copies, the text and its colour, destruction.
#include "veneer/sprite/spritetext.h"

#include <cstdint>
#include <new>

namespace {

// Points to a character height in pixels at a fixed 96 pixels per inch, whatever the
// display; negative, which asks for the character height rather than the cell's.
LONG PixelHeight(int points) {
    // MulDiv rounds to the nearest pixel: 12 points give 16 and a height of -16, 11 points give
    // 14.67 and so -15.
    const std::int64_t pixels = MulDiv(points, 96, 72);
    // Held in 64 bits so the negation cannot overflow; INT32_MIN has no positive 32-bit
    // counterpart and becomes INT32_MAX.
    return static_cast<LONG>(pixels == INT32_MIN ? INT32_MAX : -pixels);
}

// Null means that either the allocation or the font creation failed; the unique_ptr frees a
// half-made font.
std::unique_ptr<CFont> MakeFont(const char* faceName, int weight, int points) {
    auto font = std::unique_ptr<CFont>(new (std::nothrow) CFont);
    if (!font || !font->CreateFont(PixelHeight(points), 0, 0, 0, weight, FALSE, FALSE, FALSE,
                                   DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                   DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, faceName))
        return nullptr;
    return font;
}

// A font the sprite owns made from another's description: same face, size and weight.
std::unique_ptr<CFont> SameFont(const CFont* other) {
    LOGFONTA description{};
    if (!other || !other->GetLogFont(&description))
        return nullptr;
    auto font = std::unique_ptr<CFont>(new (std::nothrow) CFont);
    if (!font || !font->CreateFontIndirect(&description))
        return nullptr;
    return font;
}

} // namespace

CSpriteText* CSpriteText::CreateSpriteObject() {
    return new (std::nothrow) CSpriteText;
}

void CSpriteText::SelfDestruct() {
    delete this;
}

// The font is rebuilt because m_pFont has a single owner. If that fails the copy still succeeds,
// with no font.
CSpriteText::CSpriteText(const CSpriteText& other)
    : CSprite(other), m_strText(other.m_strText), m_pFont(SameFont(other.m_pFont.get())),
      m_dwTextColor(other.m_dwTextColor), m_rcText(other.m_rcText),
      m_dwDrawFormat(other.m_dwDrawFormat) {}

CSpriteText& CSpriteText::operator=(const CSpriteText& other) {
    if (this == &other)
        return *this;
    CSprite::operator=(other);
    m_strText = other.m_strText;
    // The old font is released even when the new one could not be made.
    m_pFont = SameFont(other.m_pFont.get());
    m_dwTextColor = other.m_dwTextColor;
    m_rcText = other.m_rcText;
    m_dwDrawFormat = other.m_dwDrawFormat;
    return *this;
}

CSpriteText::~CSpriteText() {
    // Passing 1 hides the sprite before its members go.
    CSpriteText::Destroy(1);
}

int CSpriteText::Create(CDibEdit* dib, DWORD style, CWnd* parent, CRect& screen, WORD id,
                        CRect* bitmapRect, DWORD keyColor, DWORD zOrder, const char* text,
                        const char* faceName, int weight, int points, CRect* textRect) {
    // Refused before anything is touched, so a refused call leaves the sprite as it was.
    if (dib && m_pDibEdit)
        return 0;
    m_strText = text ? text : "";
    m_rcText = textRect ? *textRect : screen;
    // A null face name keeps the font already held. A failed MakeFont leaves none, and creation
    // goes on regardless.
    if (faceName)
        m_pFont = MakeFont(faceName, weight, points);
    // Without a bitmap CSprite::Create is bypassed and its placement fields are filled in here.
    // ShowSprite comes last, when parent, order and rectangle are already set.
    if (!dib) {
        m_pParent = parent;
        m_dwZOrder = zOrder;
        m_rcScreen = screen;
        m_wID = id;
        ShowSprite((style & SPRITE_STYLE_VISIBLE) ? 1 : 0);
        return 1;
    }
    CPoint at = screen.TopLeft();
    return CSprite::Create(dib, style, parent, at, id, bitmapRect, keyColor, zOrder);
}

int CSpriteText::Create(DWORD style, CWnd* parent, CRect& screen, WORD id, DWORD zOrder,
                        const char* text, const char* faceName, int weight, int points,
                        CRect* textRect) {
    // The null bitmap selects the branch above, which is not refused even when the sprite already
    // has a bitmap.
    return Create(nullptr, style, parent, screen, id, nullptr, 0, zOrder, text, faceName, weight,
                  points, textRect);
}

void CSpriteText::SetText(const char* text, int repaint) {
    m_strText = text ? text : "";
    // Just the text rectangle is repainted, which may differ from the sprite's own when Create was
    // given one.
    if (repaint && IsVisible())
        RepaintNow(m_rcText);
}

void CSpriteText::SetTextColor(DWORD color, int repaint) {
    m_dwTextColor = color;
    if (repaint && IsVisible())
        RepaintNow(m_rcText);
}

void CSpriteText::Destroy(int repaint) {
    m_pFont.reset();
    // Hiding comes before the style and rectangles are cleared, while the sprite still knows the
    // area it covered.
    if (repaint)
        ShowSprite(0);
    // The bitmap is let go, not deleted; a null pointer here also lets Create accept a bitmap
    // again. The text, its colour and its rectangle are kept.
    m_pDibEdit = nullptr;
    m_dwStyle = 0;
    m_dwZOrder = 0;
    m_rcScreen.SetRectEmpty();
    m_rcBitmap.SetRectEmpty();
}
