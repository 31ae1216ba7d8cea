// What the shared library exports. It is built with hidden visibility, so a declaration is
// part of its interface only when a public header marks it VENEER_API.
#pragma once

#define VENEER_API __attribute__((visibility("default")))
