#!/usr/bin/env bash
# Installs the build into a fresh prefix and checks what a user of the installed tree gets:
# no private header among the public ones, every public header compiling on its own, and a
# small program built once through the CMake package and once through pkg-config, both run.
#
# install_test.sh BUILD_DIR CONSUMER_SOURCE WORK_DIR CMAKE CXX GENERATOR [FLAG...]
# The flags go to every compile and link of the consumer: a library built with sanitizers
# needs its users built with them too, so that the sanitizer runtime is loaded first.
set -euo pipefail

build=$1 source=$2 work=$3 cmake=$4 cxx=$5 generator=$6
shift 6 # the flags stay in "$@"

rm -rf "$work"
mkdir -p "$work"
prefix=$work/prefix

"$cmake" --install "$build" --prefix "$prefix" > "$work/install.log"
headers=$prefix/include/veneer
[ -f "$headers/veneer.h" ] || { echo "no veneer/veneer.h under $prefix/include" >&2; exit 1; }

private=$(find "$headers" -type d -name internal)
if [ -n "$private" ]; then
  echo "installed private header folders:" >&2
  echo "$private" >&2
  exit 1
fi

pcdir=$(dirname "$(find "$prefix" -name veneer.pc -print -quit)")
[ -f "$pcdir/veneer.pc" ] || { echo "no veneer.pc under $prefix" >&2; exit 1; }
export PKG_CONFIG_PATH=$pcdir
read -r -a cflags <<< "$(pkg-config --cflags veneer)"
read -r -a libs <<< "$(pkg-config --libs veneer)"

# Each public header alone, seeing nothing but the installed tree: a header that needs a
# private one, or one it does not include itself, fails here.
failed=0
count=0
while IFS= read -r header; do
  name=${header#"$prefix/include/"}
  count=$((count + 1))
  if ! printf '#include <%s>\n' "$name" |
      "$cxx" "${cflags[@]}" "$@" -Wall -Wextra -Werror -fsyntax-only -x c++ - \
        2> "$work/header.err"; then
    echo "$name does not compile on its own:" >&2
    head -20 "$work/header.err" >&2
    failed=1
  fi
done < <(find "$headers" -name '*.h' | sort)
[ "$failed" = 0 ] || exit 1
echo "$count installed headers compile on their own"

libdir=$(pkg-config --variable=libdir veneer)
joined="$*"

# Through the CMake package.
"$cmake" -S "$source" -B "$work/cmake-build" -G "$generator" \
  -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_PREFIX_PATH="$prefix" \
  -DCMAKE_CXX_COMPILER="$cxx" \
  -DCMAKE_CXX_FLAGS="$joined" \
  -DCMAKE_EXE_LINKER_FLAGS="$joined" > "$work/configure.log"
"$cmake" --build "$work/cmake-build" > "$work/build.log"
mkdir -p "$work/run-cmake"
"$work/cmake-build/consumer" "$work/run-cmake"

# Through pkg-config, found by PKG_CONFIG_PATH alone.
"$cxx" "$@" "$source/main.cpp" "${cflags[@]}" "${libs[@]}" -o "$work/consumer-pc"
mkdir -p "$work/run-pc"
LD_LIBRARY_PATH=$libdir${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH} "$work/consumer-pc" "$work/run-pc"

echo "the installed tree serves both kinds of build"
