#!/usr/bin/env bash
# The layer checker itself, on a small tree: the tree as it should be passes, and each fault
# planted in it fails, naming the file, the line and the header.
#
#   checker_test.sh CHECKER
set -euo pipefail
checker="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Includes the tables allow: file, then the header it includes.
allowed='
veneer/platform/gdi/dc.cpp                veneer/platform/base/types.h
veneer/platform/gdi/dc.cpp                veneer/platform/gdi/internal/gdiimpl.h
veneer/platform/gdi/dc.cpp                veneer/platform/internal/gdi_hooks.h
veneer/platform/gdi/stretchdib.cpp        veneer/platform/base/internal/simd_dispatch.h
veneer/platform/winsys/paintdc.cpp        veneer/platform/internal/gdi_hooks.h
veneer/platform/winsys/input.cpp          veneer/platform/backend/internal/entry.h
veneer/platform/winsys/seam.cpp           veneer/platform/backend/internal/backend.h
veneer/platform/backend/registry.cpp      veneer/platform/backend/internal/backend.h
veneer/platform/backend/x11/x11_input.cpp veneer/platform/backend/internal/entry.h
veneer/platform/backend/x11/x11_input.cpp veneer/platform/backend/x11/internal/x11.h
veneer/platform/backend/x11/x11_input.cpp veneer/platform/winsys/window.h
veneer/platform/framework/cwnd.cpp        veneer/platform/internal/winsys_hooks.h
veneer/bitmap/dib_draw.cpp                veneer/platform/framework/cdc.h
veneer/sprite/sprite.cpp                  veneer/window/rtooltip.h
veneer/window/gmwframe.h                  veneer/sprite/spritelist.h
veneer/veneer.h                           veneer/window/gmwframe.h
tools/veneer-skin/main.cpp                veneer/veneer.h
examples/player/player.cpp                veneer/platform/backend/headless/desktop.h
'

# Faults, each planted alone: file, header, and what the checker must say.
faults='
veneer/platform/gdi/text.cpp              veneer/window/gmwframe.h                  a gdi file may not include a window header
veneer/platform/base/file.cpp             veneer/platform/gdi/dc.h                  a base file may not include a gdi header
veneer/platform/winsys/queue.cpp          veneer/platform/framework/cwnd.h          a winsys file may not include a framework header
veneer/bitmap/dib.cpp                     veneer/sprite/sprite.h                    a bitmap file may not include a sprite header
veneer/sprite/spritelist.cpp              veneer/window/gmwframe.h                  a sprite file may not include a window header
veneer/platform/framework/cdc.cpp         veneer/platform/gdi/internal/gdiimpl.h    the internal headers of veneer/platform/gdi/ are for the files inside it
veneer/bitmap/dib.cpp                     veneer/platform/internal/gdi_regions.h    the internal headers of veneer/platform/ are for the files inside it
veneer/platform/framework/cwnd.cpp        veneer/platform/backend/internal/entry.h  a framework file may not include a seam header
veneer/platform/backend/x11/x11_input.cpp veneer/platform/internal/winsys_hooks.h   the internal headers of veneer/platform/ are for the files inside it
veneer/platform/backend/x11/x11_input.cpp veneer/platform/winsys/internal/wndcore.h the internal headers of veneer/platform/winsys/ are for the files inside it
veneer/platform/backend/x11/x11_input.cpp veneer/platform/backend/headless/desktop.h a driver includes only its own headers
veneer/platform/gdi/dc.h                  veneer/platform/gdi/internal/gdiimpl.h    a public header may not include an internal one
tools/veneer-skin/main.cpp                veneer/bitmap/internal/pixels.h           the internal headers of veneer/bitmap/ are for the files inside it
veneer/newpart/thing.cpp                  veneer/platform/base/types.h              the file is in no part of the layer table
veneer/window/gmwframe.cpp                veneer/newpart/thing.h                    the header is in no part of the layer table
'

plant() { # file header
  mkdir -p "$work/tree/$(dirname "$1")"
  printf '// a planted include\n#include "%s"\n' "$2" >> "$work/tree/$1"
}

tree() {
  local f h
  rm -rf "$work/tree"
  while read -r f h; do
    if [ -n "$f" ]; then plant "$f" "$h"; fi
  done <<< "$allowed"
}

failed=0
tree
if ! out=$("$checker" "$work/tree" 2>&1); then
  echo "the allowed tree fails:" >&2
  printf '%s\n' "$out" >&2
  failed=1
fi

while read -r file header why; do
  [ -n "$file" ] || continue
  tree
  plant "$file" "$header"
  line=$(grep -c '' "$work/tree/$file")
  if out=$("$checker" "$work/tree" 2>&1); then
    echo "not caught: $file including $header" >&2
    failed=1
  elif ! printf '%s\n' "$out" | grep -qF "$file:$line: includes $header: $why"; then
    echo "$file including $header: expected \"$why\", got:" >&2
    printf '%s\n' "$out" >&2
    failed=1
  elif [ "$(printf '%s\n' "$out" | grep -c ': includes ')" -ne 1 ]; then
    echo "$file including $header: more than the planted include reported:" >&2
    printf '%s\n' "$out" >&2
    failed=1
  fi
done <<< "$faults"

[ "$failed" -eq 0 ] && echo "the checker passes the allowed tree and catches every planted fault"
exit "$failed"
