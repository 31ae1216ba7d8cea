// Whether an object outlived a call that may have freed it. A sprite's notification is sent:
// the application's handler runs before the call returns, and it may rebuild the window
// (freeing every sprite, the sender included), destroy it or delete the frame. Code that
// goes on after such a call watches what it will touch next and touches it only while the
// watch answers alive. Sprites (CSprite) and skinned frames (CGMWFrame) report their end
// from their destructors; an application's own code may watch them the same way. A watch
// lives on the stack of the thread that runs the windows.
#pragma once

#include "veneer/platform/base/api.h"

namespace veneer {

class VENEER_API LifeWatch {
public:
    // Null is watched as already gone.
    explicit LifeWatch(const void* object) noexcept;
    ~LifeWatch();
    LifeWatch(const LifeWatch&) = delete;
    LifeWatch& operator=(const LifeWatch&) = delete;

    bool Alive() const noexcept { return object_ != nullptr; }
    // Every watch of the object answers gone from now on.
    static void Ended(const void* object) noexcept;

private:
    const void* object_;
    LifeWatch* below_;
};

} // namespace veneer
