#!/usr/bin/env bash
# Installs what building and testing Lexora needs on a Debian machine.
# Quiet when everything is already there; safe to run again.
set -euo pipefail

need=()
have_cmd() { command -v "$1" >/dev/null 2>&1; }
have_pkg() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }

have_cmd i686-w64-mingw32-g++ || need+=(g++-mingw-w64-i686)
have_cmd cmake || need+=(cmake)
have_cmd ninja || need+=(ninja-build)
have_cmd g++ || need+=(g++)
have_cmd clang++ || need+=(clang)
have_pkg libclang-rt-14-dev || have_pkg libclang-rt-dev || need+=(libclang-rt-dev)
[ -f /usr/include/gtest/gtest.h ] || need+=(libgtest-dev)
have_cmd Xvfb || need+=(xvfb)
have_cmd xdotool || need+=(xdotool)
# A window manager for the virtual display, as a user's desktop has (the end-to-end runs with
# one and the prose benchmark's wm), and xprop to see it is up.
have_cmd openbox || need+=(openbox)
have_cmd xprop || need+=(x11-utils)
have_cmd wine || need+=(wine)
have_pkg wine32:i386 || need+=(wine32:i386)
have_cmd import || need+=(imagemagick)
# The installer of the release, and a look into its zip.
have_cmd makensis || need+=(nsis)
have_cmd unzip || need+=(unzip)
have_cmd python3 || need+=(python3)
have_cmd npm || need+=(npm)
[ -f /usr/share/games/fortunes/fortunes ] || need+=(fortunes)
# The keystroke-savings tool's second text (tools/ksr/README.md).
[ -f /usr/share/doc/debian/FAQ/debian-faq.en.txt.gz ] || need+=(debian-faq)

# The texts of every kind that the keystroke-savings figures are measured on, made in build/
# (fiction and e-mail fetched by apt and npm; tools/ksr/README.md). Only the figures need
# them, so a failure here is reported and setup goes on.
ksr_texts() {
  bash "$(dirname "${BASH_SOURCE[0]}")/ksr/texts.sh" ||
    echo "setup: the keystroke-savings texts could not be made (tools/ksr/texts.sh); only the figures need them" >&2
}

if [ ${#need[@]} -eq 0 ]; then
  ksr_texts
  exit 0
fi

echo "setup: installing ${need[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
if [[ " ${need[*]} " == *":i386 "* ]] && ! dpkg --print-foreign-architectures | grep -qx i386; then
  dpkg --add-architecture i386
fi
# Another install may hold the package lock; wait for it rather than fail.
apt-get -o DPkg::Lock::Timeout=600 update -qq >/dev/null
apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${need[@]}" >/dev/null
ksr_texts
