#!/usr/bin/env bash
# Fails when the shared library exports a symbol of an internal namespace. Each layer keeps
# its internals in a namespace named after it (its parts nest inside: veneer::gdi::text,
# veneer::bitmap::combine, veneer::backend::x11); the public API is veneer:: itself and
# veneer::headless, the headless desktop's test controls. Anything in an anonymous namespace
# is internal too.
set -euo pipefail
lib="$1"

# The layers' namespaces, lowest first.
internal="base gdi backend winsys framework bitmap resfile sprite window"
public="headless"

symbols=$(nm -D --defined-only "$lib" | awk '{print $3}' | c++filt)
leaks=""
while IFS= read -r s; do
  [ -z "$s" ] && continue
  if printf '%s' "$s" | grep -q '(anonymous namespace)'; then
    leaks+="$s"$'\n'
    continue
  fi
  # A class member such as veneer::CAtomicFile::Open is public: namespaces are lower case,
  # classes start with a capital.
  for ns in $(printf '%s' "$s" | grep -oE '(^|[^A-Za-z0-9_:])veneer::[a-z_][A-Za-z0-9_]*::' |
              sed -E 's/^[^v]*veneer:://; s/::$//' | sort -u); do
    case " $public " in *" $ns "*) continue ;; esac
    case " $internal " in
      *" $ns "*) leaks+="$s"$'\n' ;;
      # A namespace named after no layer is a leak as well, and a name to fix.
      *) leaks+="$s   (veneer::$ns is no layer's namespace)"$'\n' ;;
    esac
  done
done < <(printf '%s\n' "$symbols" | grep -E 'veneer::[a-z_]|\(anonymous namespace\)' || true)

count=$(printf '%s\n' "$symbols" | grep -c . || true)
if [ -n "$leaks" ]; then
  echo "libveneer exports symbols of internal namespaces:" >&2
  printf '%s' "$leaks" | sort -u | head -50 >&2
  exit 1
fi
echo "$count exported symbols, none internal"
