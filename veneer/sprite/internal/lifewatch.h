// Whether an object outlived a call that may have freed it. A sprite's notification is sent:
// the application's handler runs before the call returns, and it may rebuild the window
// (freeing every sprite, the sender included), destroy it or delete the frame. Code that
// goes on after such a call watches what it will touch next and touches it only while the
// watch answers alive. Sprites and skinned frames report their end from their destructors.
#pragma once

namespace veneer::sprites {

class LifeWatch {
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

} // namespace veneer::sprites
