#!/usr/bin/env bash
# Cross-builds the libraries the Windows build needs and Debian ships only for Linux:
# libpng and libjpeg-turbo (JUCE's image loaders; Debian's JUCE has no bundled copies)
# from Debian's own source packages, and GoogleTest from /usr/src/googletest. Static,
# into the prefix given (default build-windows/deps). Safe to run again: each library is
# built once per source version.
#   bash scripts/windows-deps.sh [prefix]
set -euo pipefail
shopt -s inherit_errexit
cd "$(dirname "$0")/.."
root="$PWD"

prefix="$(realpath -m "${1:-build-windows/deps}")"
work="$(dirname "$prefix")/deps-build"
toolchain="$root/cmake/toolchains/mingw-w64-x86_64.cmake"
jobs="${ZEMBLOR_JOBS:-$(nproc)}"
mkdir -p "$prefix" "$work/src"

sudo=()
if [ "$(id -u)" != 0 ]; then sudo=(sudo -E); fi

# apt-get source needs a deb-src entry: copy the one of the mirror apt already uses for
# this release (its URIs, suites, components and keyring).
ensure_source_entries() {
    if apt-cache showsrc libpng1.6 2>/dev/null | grep -q '^Package:'; then
        return
    fi
    local entry
    entry="$(python3 - <<'PY'
import glob, re
codename = dict(l.rstrip().split("=", 1) for l in open("/etc/os-release") if "=" in l)["VERSION_CODENAME"].strip('"')
out = []
for path in glob.glob("/etc/apt/sources.list.d/*.sources"):
    for stanza in re.split(r"\n\s*\n", open(path).read()):
        fields = {}
        for line in stanza.splitlines():
            m = re.match(r"^([A-Za-z-]+):\s*(.*)$", line)
            if m:
                fields[m.group(1).lower()] = m.group(2)
        if "deb" in fields.get("types", "").split() and codename in fields.get("suites", "").split():
            out.append("Types: deb-src\nURIs: %s\nSuites: %s\nComponents: %s" % (fields["uris"], fields["suites"], fields.get("components", "main")))
            if "signed-by" in fields:
                out[-1] += "\nSigned-By: %s" % fields["signed-by"]
for path in ["/etc/apt/sources.list"] + glob.glob("/etc/apt/sources.list.d/*.list"):
    try:
        lines = open(path).read().splitlines()
    except OSError:
        continue
    for line in lines:
        words = line.split()
        if len(words) >= 3 and words[0] == "deb":
            rest = words[1:]
            options = rest.pop(0) if rest[0].startswith("[") else ""
            if len(rest) >= 2 and rest[1] == codename:
                out.append("Types: deb-src\nURIs: %s\nSuites: %s\nComponents: %s%s" % (
                    rest[0], rest[1], " ".join(rest[2:]) or "main",
                    "\nSigned-By: " + re.search(r"signed-by=([^\] ]+)", options).group(1) if "signed-by=" in options else ""))
print("\n\n".join(out))
PY
)"
    if [ -z "$entry" ]; then
        echo "windows-deps: found no apt entry for this release to copy as deb-src" >&2
        exit 1
    fi
    printf '%s\n' "$entry" | "${sudo[@]}" tee /etc/apt/sources.list.d/zemblor-deb-src.sources >/dev/null
    "${sudo[@]}" apt-get update -qq
}

# Unpacks Debian's source package $1 (with Debian's patches) under $work; prints its folder.
unpack_source() {
    local package="$1" version folder
    version="$(apt-cache showsrc "$package" | sed -n 's/^Version: //p' | sort -V | tail -1)"
    folder="$work/src/$package-$version"
    if [ ! -f "$folder/.unpacked" ]; then
        rm -rf "$folder" "$work/dl/$package"
        mkdir -p "$work/dl/$package"
        (cd "$work/dl/$package" && apt-get source --download-only -qq "$package=$version" >&2)
        dpkg-source -x "$work/dl/$package"/*.dsc "$folder" >&2
        touch "$folder/.unpacked"
    fi
    echo "$folder"
}

# Configures, builds and installs the CMake project in $3 as $1, once per version $2.
build_library() {
    local name="$1" version="$2" source="$3"
    shift 3
    local stamp="$prefix/.built-$name"
    if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$version" ]; then
        return
    fi
    local tree="$work/build/$name" log="$work/build/$name.log"
    rm -rf "$tree"
    mkdir -p "$tree"
    echo "windows-deps: building $name"
    if ! {
        cmake -S "$source" -B "$tree" -G Ninja -Wno-dev -DCMAKE_BUILD_TYPE=Release \
            -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DZEMBLOR_WINDOWS_DEPS="$prefix" \
            -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_CROSSCOMPILING_EMULATOR= "$@" &&
            cmake --build "$tree" --parallel "$jobs" &&
            cmake --install "$tree"
    } >"$log" 2>&1; then
        tail -40 "$log" >&2
        exit 1
    fi
    echo "$version" >"$stamp"
}

ensure_source_entries

build_library googletest "$(dpkg-query -W -f='${Version}' googletest)" /usr/src/googletest \
    -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON

png_source="$(unpack_source libpng1.6)"
build_library libpng "$png_source" "$png_source" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
    -DPNG_EXECUTABLES=OFF -DPNG_BUILD_ZLIB=OFF -DSKIP_INSTALL_PROGRAMS=ON -DSKIP_INSTALL_FILES=ON

jpeg_source="$(unpack_source libjpeg-turbo)"
build_library libjpeg "$jpeg_source" "$jpeg_source" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF \
    -DWITH_TURBOJPEG=OFF -DWITH_JPEG8=OFF -DREQUIRE_SIMD=OFF

# JUCE's loader defines JPEG_INTERNALS, which makes jpeglib.h include jpegint.h.
cp "$jpeg_source/jpegint.h" "$prefix/include/jpegint.h"
# jconfig.h skips its boolean typedef when windows.h (rpcndr.h) came first, as it does in
# JUCE's loader, which then misses the type inside its namespace: make it unconditional.
sed -i '/^#ifndef __RPCNDR_H__/,/^#endif/{/^#ifndef __RPCNDR_H__/d;/^#endif/d}' "$prefix/include/jconfig.h"
