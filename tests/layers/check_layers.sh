#!/usr/bin/env bash
# The layer rule, checked: every #include "veneer/..." (or <veneer/...>) in veneer/, tools/ and examples/ must
# point along an edge of the tables below (docs/architecture.md draws the same layers).
#
#   check_layers.sh [ROOT]   ROOT is the tree to check, the repository by default.
#
# Two rules. A file includes only headers of its own part or of the parts its part sees; and a
# header in D/internal/ is included only from inside D (the folder D and its subfolders, so
# platform/internal/ serves every part of the platform and backend/internal/ every driver),
# never by a public header, and across folders only where EDGES names the include with its
# reason. Tests, benchmarks and fuzzers are not checked: they link the library's objects and
# may reach any worker.
set -euo pipefail
root="${1:-$(cd "$(dirname "$0")/../.." && pwd)}"

# Which part a path belongs to: the first pattern (an extended regex on the path from ROOT)
# that matches. "umbrella" headers gather other parts; "user" is the library's users.
PARTS='
^veneer/veneer\.h$                      umbrella
^veneer/version\.(h|cpp)$               version
^veneer/testing/                        testing
^veneer/platform/platform\.h$           platform
^veneer/platform/base/                  base
^veneer/platform/gdi/                   gdi
^veneer/platform/internal/gdi_          gdi
^veneer/platform/backend/internal/      seam
^veneer/platform/backend/[^/]*$         seam
^veneer/platform/backend/[^/]*/         driver
^veneer/platform/winsys/                winsys
^veneer/platform/internal/winsys_       winsys
^veneer/platform/framework/             framework
^veneer/bitmap/                         bitmap
^veneer/resfile/                        resfile
^veneer/sprite/                         sprite
^veneer/window/                         window
^tools/                                 user
^examples/                              user
'

# What each part sees besides itself, lowest first: platform <- bitmap <- resfile <- sprite <-
# window, and inside the platform base <- gdi <- the backend seam <- winsys <- framework. A
# driver sees the seam, base, gdi and the window system's public calls, and only its own
# folder of the drivers. An entry with a slash is one header, allowed by name.
SEES='
base:
gdi:       base
seam:      base gdi
driver:    base gdi seam winsys
winsys:    base gdi seam
framework: base gdi winsys
platform:  base gdi winsys framework
bitmap:    base gdi winsys framework platform
resfile:   base gdi winsys framework platform bitmap
sprite:    base gdi winsys framework platform bitmap resfile
sprite:    veneer/window/rtooltip.h
window:    base gdi winsys framework platform bitmap resfile sprite
version:   base
umbrella:  base gdi driver winsys framework platform bitmap resfile sprite window version
testing:   base gdi driver winsys framework platform bitmap resfile sprite window version umbrella
user:      base gdi driver winsys framework platform bitmap resfile sprite window version umbrella testing
'
# The one back edge: sprites call the tooltip window, which needs only platform and bitmap.
# The version header stands on base alone; the test robot is a user of the whole public API.

# The internal headers included across folders: the includer (a regex), the header, the reason.
EDGES='
^veneer/platform/winsys/       veneer/platform/backend/internal/entry.h       the window core implements the entry points a backend calls back through
^veneer/platform/winsys/seam\.cpp$  veneer/platform/backend/internal/backend.h  every call into the backend goes through seam.cpp
^veneer/platform/gdi/          veneer/platform/base/internal/simd_dispatch.h  one SIMD dispatch for the kernels of every layer
^veneer/bitmap/                veneer/platform/base/internal/simd_dispatch.h  one SIMD dispatch for the kernels of every layer
^veneer/bitmap/dib_region\.cpp$  veneer/platform/internal/gdi_regions.h      a key colour region is written in the banded form at once: through RegionBuilder the noise case takes 1.7 times as long
'

cd "$root"
files=()
for dir in veneer tools examples; do
  [ -d "$dir" ] && while IFS= read -r f; do files+=("$f"); done < <(find "$dir" -type f \( -name '*.h' -o -name '*.cpp' \) | sort)
done
[ ${#files[@]} -gt 0 ] || { echo "check_layers: no sources under $root" >&2; exit 2; }

{ grep -nHE '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]veneer/' "${files[@]}" || true; } |
PARTS="$PARTS" SEES="$SEES" EDGES="$EDGES" awk '
function trim(s) { sub(/#.*/, "", s); sub(/^[ \t]+/, "", s); sub(/[ \t]+$/, "", s); return s }
function part(path,   i) {
    for (i = 1; i <= nparts; i++)
        if (path ~ partPattern[i])
            return partName[i]
    return ""
}
# The folder of the driver a path is in: veneer/platform/backend/<name>.
function driver(path) { return substr(path, 1, index(substr(path, 25), "/") + 23) }
function fail(why) {
    printf "%s:%s: includes %s: %s\n", file, lineno, header, why > "/dev/stderr"
    ++failures
}
BEGIN {
    n = split(ENVIRON["PARTS"], lines, "\n")
    for (i = 1; i <= n; i++)
        if (split(trim(lines[i]), f, " ") == 2) {
            partPattern[++nparts] = f[1]
            partName[nparts] = f[2]
        }
    n = split(ENVIRON["SEES"], lines, "\n")
    for (i = 1; i <= n; i++) {
        k = split(trim(lines[i]), f, " ")
        if (k == 0)
            continue
        sub(/:$/, "", f[1])
        sees[f[1], f[1]] = 1
        for (j = 2; j <= k; j++)
            sees[f[1], f[j]] = 1
    }
    n = split(ENVIRON["EDGES"], lines, "\n")
    for (i = 1; i <= n; i++)
        if (split(trim(lines[i]), f, " ") >= 3) {
            edgeFrom[++nedges] = f[1]
            edgeTo[nedges] = f[2]
        }
}
{
    c = index($0, ":"); file = substr($0, 1, c - 1); rest = substr($0, c + 1)
    c = index(rest, ":"); lineno = substr(rest, 1, c - 1)
    match(rest, /["<]veneer\/[^">]*[">]/); header = substr(rest, RSTART + 1, RLENGTH - 2)
    ++checked
    from = part(file); to = part(header)
    if (from == "") { fail("the file is in no part of the layer table"); next }
    if (to == "") { fail("the header is in no part of the layer table"); next }
    if (!((from, to) in sees) && !((from, header) in sees)) {
        fail("a " from " file may not include a " to " header")
        next
    }
    if (from == "driver" && to == "driver" && driver(file) != driver(header)) {
        fail("a driver includes only its own headers")
        next
    }
    if (header !~ /\/internal\//)
        next
    if (file ~ /^veneer\// && file ~ /\.h$/ && file !~ /\/internal\//) {
        fail("a public header may not include an internal one (the install leaves it out)")
        next
    }
    owner = header; sub(/\/internal\/.*/, "", owner)
    inside = index(file, owner "/") == 1
    if (inside && from == "driver" && owner == "veneer/platform")
        inside = 0 # the drivers see the seam, not the joints between the platform parts
    for (i = 1; !inside && i <= nedges; i++)
        if (file ~ edgeFrom[i] && header == edgeTo[i])
            inside = 1
    if (!inside)
        fail("the internal headers of " owner "/ are for the files inside it")
}
END {
    if (failures) {
        printf "%d of %d includes break the layer rule\n", failures, checked > "/dev/stderr"
        exit 1
    }
    printf "%d includes follow the layer rule\n", checked
}'
