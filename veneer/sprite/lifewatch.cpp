// The watches in force, innermost first. They live on the stack of the one thread that runs
// the windows, and few are ever open at once, so an object's end walks them all.
#include "veneer/sprite/lifewatch.h"

namespace veneer {
namespace {

thread_local LifeWatch* top = nullptr;

} // namespace

LifeWatch::LifeWatch(const void* object) noexcept : object_(object), below_(top) {
    top = this;
}

LifeWatch::~LifeWatch() {
    // Scoped watches end innermost first; the walk keeps the chain whole all the same.
    for (LifeWatch** at = &top; *at; at = &(*at)->below_)
        if (*at == this) {
            *at = below_;
            break;
        }
}

void LifeWatch::Ended(const void* object) noexcept {
    if (!object)
        return;
    for (LifeWatch* w = top; w; w = w->below_)
        if (w->object_ == object)
            w->object_ = nullptr;
}

} // namespace veneer
