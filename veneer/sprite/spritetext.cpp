#include "veneer/sprite/spritetext.h"

#include <new>

CSpriteText* CSpriteText::CreateSpriteObject() {
    return new (std::nothrow) CSpriteText;
}

void CSpriteText::SelfDestruct() {
    delete this;
}
