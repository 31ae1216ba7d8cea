#!/usr/bin/env bash
# Installs the build into a fresh prefix and checks what a user of the installed tree gets:
# no private header among the public ones, every public header compiling on its own, the
# tools running from the prefix as they are, the documentation and example skins, and a
# small project built once through the CMake package (a skin compiled by veneer_add_skin, a
# skinned window driven by the test robot) and once through pkg-config, all of it run.
#
# install_test.sh BUILD_DIR CONSUMER_SOURCE WORK_DIR CMAKE CXX GENERATOR [FLAG...]
# The flags go to every compile and link of the consumer: a library built with sanitizers
# needs its users built with them too, so that the sanitizer runtime is loaded first.
set -euo pipefail

build=$1 source=$2 work=$3 cmake=$4 cxx=$5 generator=$6
shift 6 # the flags stay in "$@"

fail() {
  echo "$*" >&2
  exit 1
}

rm -rf "$work"
mkdir -p "$work"
prefix=$work/prefix

"$cmake" --install "$build" --prefix "$prefix" > "$work/install.log"
headers=$prefix/include/veneer
[ -f "$headers/veneer.h" ] || fail "no veneer/veneer.h under $prefix/include"
[ -f "$headers/version.h" ] || fail "no veneer/version.h under $prefix/include"

private=$(find "$headers" -type d -name internal)
[ -z "$private" ] || fail "installed private header folders:"$'\n'"$private"

pcdir=$(dirname "$(find "$prefix" -name veneer.pc -print -quit)")
[ -f "$pcdir/veneer.pc" ] || fail "no veneer.pc under $prefix"
export PKG_CONFIG_PATH=$pcdir
read -r -a cflags <<< "$(pkg-config --cflags veneer)"
read -r -a libs <<< "$(pkg-config --libs veneer)"
version=$(pkg-config --modversion veneer)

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

# The package names the include directory once.
targets=$(find "$prefix" -name veneerTargets.cmake -print -quit)
while IFS= read -r line; do
  [ "$(grep -o '/include' <<< "$line" | wc -l)" = 1 ] ||
    fail "the include directory is not listed once: $line"
done < <(grep 'INTERFACE_INCLUDE_DIRECTORIES' "$targets")

# The tools run from the prefix as installed, with nothing telling the loader where the
# library is.
unset LD_LIBRARY_PATH
for tool in veneer-skin veneer-bmp; do
  out=$("$prefix/bin/$tool" --version) || fail "$prefix/bin/$tool does not start"
  [ "$out" = "$tool $version" ] || fail "$tool --version says '$out', not '$tool $version'"
done
echo "the installed tools run"

# What a user reads and starts from.
for doc in guide.md skin-source.md tools.md; do
  [ -f "$prefix/share/doc/veneer/$doc" ] || fail "no share/doc/veneer/$doc"
done
examples=$prefix/share/veneer/examples
"$prefix/bin/veneer-skin" compile "$examples/compact/skin.toml" -o "$work/compact.vmk"
"$prefix/bin/veneer-skin" check "$work/compact.vmk" > "$work/check.log"

# Through the CMake package: the consumer's own copy, with the installed example skin as its
# skin source.
project=$work/consumer
cp -r "$source" "$project"
cp -r "$examples/compact" "$project/skin"
joined="$*"
"$cmake" -S "$project" -B "$work/cmake-build" -G "$generator" \
  -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_PREFIX_PATH="$prefix" \
  -DCMAKE_CXX_COMPILER="$cxx" \
  -DCMAKE_CXX_FLAGS="$joined" \
  -DCMAKE_EXE_LINKER_FLAGS="$joined" > "$work/configure.log"
"$cmake" --build "$work/cmake-build" > "$work/build.log"
mkdir -p "$work/run-cmake"
"$work/cmake-build/consumer" "$work/run-cmake"

# The skin is compiled again when a picture it names changes, and only then.
grep -q 'Compiling the skin hello-skin' "$work/build.log" || fail "the skin was not compiled"
"$cmake" --build "$work/cmake-build" > "$work/rebuild.log"
! grep -q 'Compiling the skin' "$work/rebuild.log" || fail "the skin was compiled again for nothing"
touch "$project/skin/close.png"
"$cmake" --build "$work/cmake-build" > "$work/rebuild.log"
grep -q 'Compiling the skin hello-skin' "$work/rebuild.log" ||
  fail "a changed picture did not compile the skin again"

# The skinned window, headless: the robot clicks its close button and the program ends; a
# skin it cannot load ends it with a failure.
(cd "$work/cmake-build" &&
  VENEER_ROBOT_SCRIPT="$source/hello.script" ./hello-robot > "$work/hello.log" 2>&1) ||
  fail "hello-robot failed: $(cat "$work/hello.log")"
[ -f "$work/cmake-build/hello.png" ] || fail "hello-robot took no screenshot"
if (cd "$work/cmake-build" && ./hello missing.vmk 2> "$work/missing.log"); then
  fail "hello with a missing skin exited 0"
fi
echo "the skinned window runs headless"

# Through pkg-config, found by PKG_CONFIG_PATH alone.
"$cxx" "$@" "$source/main.cpp" "${cflags[@]}" "${libs[@]}" -o "$work/consumer-pc"
mkdir -p "$work/run-pc"
LD_LIBRARY_PATH=$(pkg-config --variable=libdir veneer) "$work/consumer-pc" "$work/run-pc"

echo "the installed tree serves both kinds of build"
