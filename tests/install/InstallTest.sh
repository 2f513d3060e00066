#!/usr/bin/env bash
# Installs the build into a scratch prefix, moves the prefix elsewhere (an installed game is
# relocatable), and plays a few frames from an unrelated working folder; the desktop entry and
# the AppStream entry pass their validators where those are installed (tools/setup installs them).
# usage: InstallTest.sh BUILD_DIR
set -eu
build=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cmake --install "$build" --prefix "$scratch/first" >/dev/null
mv "$scratch/first" "$scratch/moved"
prefix=$scratch/moved

for f in bin/wheelie bin/wheelie-server \
         share/wheelie/fonts/DejaVuSans.ttf share/wheelie/fonts/DejaVuSans-Bold.ttf \
         share/wheelie/screenshots/wheelie.png \
         share/applications/org.wheelie.Wheelie.desktop \
         share/icons/hicolor/scalable/apps/org.wheelie.Wheelie.svg \
         share/metainfo/org.wheelie.Wheelie.metainfo.xml \
         share/man/man6/wheelie.6.gz share/man/man6/wheelie-server.6.gz; do
  [ -s "$prefix/$f" ] || { echo "not installed: $f" >&2; exit 1; }
done

# The fixed-size icons: a PNG each, as wide and high as its folder says (IHDR's width and
# height, big-endian at bytes 16 to 23).
for n in 16 32 48 64 128 256; do
  f="$prefix/share/icons/hicolor/${n}x${n}/apps/org.wheelie.Wheelie.png"
  [ -s "$f" ] || { echo "not installed: icon ${n}x${n}" >&2; exit 1; }
  [ "$(od -An -c -j1 -N3 "$f" | tr -d ' ')" = PNG ] || { echo "not a PNG: $f" >&2; exit 1; }
  read -r w1 w2 w3 w4 h1 h2 h3 h4 < <(od -An -tu1 -j16 -N8 "$f")
  w=$(( (w1 << 24) | (w2 << 16) | (w3 << 8) | w4 )); h=$(( (h1 << 24) | (h2 << 16) | (h3 << 8) | h4 ))
  [ "$w" = "$n" ] && [ "$h" = "$n" ] || { echo "icon ${n}x${n} is ${w}x${h}" >&2; exit 1; }
done

mkdir "$scratch/elsewhere"
cd "$scratch/elsewhere"
"$prefix/bin/wheelie" --headless --frames 5 --profile "$scratch/profile"
"$prefix/bin/wheelie-server" --help >/dev/null
# The man pages say what the programs' --help says.
zcat "$prefix/share/man/man6/wheelie.6.gz" | grep -q 'headless' || { echo "wheelie.6 lacks --headless" >&2; exit 1; }
zcat "$prefix/share/man/man6/wheelie-server.6.gz" | grep -q '^\.SH OPTIONS' || { echo "wheelie-server.6 lacks its options" >&2; exit 1; }

if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$prefix/share/applications/org.wheelie.Wheelie.desktop"
fi
if command -v appstreamcli >/dev/null; then
  # Offline: the test machine has no network to check the screenshot's address.
  appstreamcli validate --no-net "$prefix/share/metainfo/org.wheelie.Wheelie.metainfo.xml" >/dev/null
fi
echo "installed and ran from $prefix"
