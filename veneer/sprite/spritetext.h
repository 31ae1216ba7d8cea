// CSpriteText: a sprite that draws text on the window after the frame's picture has been
// transferred, asking the frame for that pass from PaintControl.
#pragma once

#include "veneer/platform/base/api.h"
#include "veneer/sprite/sprite.h"

class VENEER_API CSpriteText : public CSprite {
public:
    static CSpriteText* CreateSpriteObject();

    // As for every sprite, a copy takes no place in a list, the text list included.
    CSpriteText(const CSpriteText& other) : CSprite(other) {}
    CSpriteText& operator=(const CSpriteText& other) {
        CSprite::operator=(other);
        return *this;
    }

    DWORD GetSpriteType() override { return SPRITE_TYPE_TEXT; }
    void SelfDestruct() override;

    // Links of the frame's per-paint CSpriteTextList.
    CSpriteText* GetBeforeTextNode() const { return m_pBeforeText; }
    CSpriteText* GetAfterTextNode() const { return m_pAfterText; }
    void SetBeforeTextNode(CSpriteText* node) { m_pBeforeText = node; }
    void SetAfterTextNode(CSpriteText* node) { m_pAfterText = node; }

protected:
    CSpriteText() = default;

    CSpriteText* m_pBeforeText = nullptr;
    CSpriteText* m_pAfterText = nullptr;
};
