#!/usr/bin/env bash
# Fails when the shared library exports a symbol of an internal namespace: every namespace
# below veneer:: other than veneer::headless is the library's own business, and so is
# anything in an anonymous namespace.
set -euo pipefail
lib="$1"
symbols=$(nm -D --defined-only "$lib" | awk '{print $3}' | c++filt)
leaks=$(printf '%s\n' "$symbols" |
  grep -E '(^|[^A-Za-z0-9_:])veneer::[A-Za-z_][A-Za-z0-9_]*::|\(anonymous namespace\)' |
  grep -vE '(^|[^A-Za-z0-9_:])veneer::headless::[A-Za-z_]' || true)
# A class member such as veneer::CAtomicFile::Open is public; only namespaces count.
internal=""
while IFS= read -r s; do
  [ -z "$s" ] && continue
  ns=$(printf '%s' "$s" | grep -oE 'veneer::[A-Za-z_][A-Za-z0-9_]*::' | head -1 | sed 's/::$//; s/^veneer:://')
  case "$ns" in
    [a-z]*) internal+="$s"$'\n' ;;   # namespaces are lower case; classes start with a capital
    *) printf '%s' "$s" | grep -q '(anonymous namespace)' && internal+="$s"$'\n' ;;
  esac
done <<< "$leaks"
count=$(printf '%s\n' "$symbols" | grep -c . || true)
if [ -n "$internal" ]; then
  echo "libveneer exports symbols of internal namespaces:" >&2
  printf '%s' "$internal" | sort -u | head -50 >&2
  exit 1
fi
echo "$count exported symbols, none internal"
