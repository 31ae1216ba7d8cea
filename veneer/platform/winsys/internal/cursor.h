// The standard arrow cursor's picture: 32 x 32 with its hot spot at the tip (0, 0).
#pragma once

#include "veneer/platform/base/types.h"

namespace veneer::winsys {

constexpr int kCursorSize = 32;
constexpr int kArrowHeight = 21;
extern const char* const kArrowRows[kArrowHeight];

bool IsArrowCursor(HCURSOR cursor);

} // namespace veneer::winsys
