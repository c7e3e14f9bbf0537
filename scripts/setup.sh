#!/usr/bin/env bash
# Installs every Debian package Lumbra needs, generates the locales the tests use,
# then configures and builds the tree. Safe to run again: it only installs what is missing.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

packages=(
  # toolchain and test tools
  build-essential cmake ninja-build pkg-config
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  # the formatter the tree is laid out with (scripts/format.sh); pinned, since layouts differ by version
  clang-format-14
  # the second compiler of the test command: clang 14 with its sanitizer runtimes
  clang-14 libclang-rt-14-dev
  locales
  # framework core
  libtinyxml2-dev libutfcpp-dev
  # DSP core
  libwavpack-dev libfftw3-dev
  # resampler
  libsamplerate0-dev
  # UPnP port mapping of the mixer's receivers
  libminiupnpc-dev
  # audio files: reads WAV, FLAC, AIFF and MPEG audio, and writes them for the test fixtures
  libsndfile1-dev
  # the audio player's display name: the title tag of the file it plays
  libtag1-dev
  # formula language
  antlr3 libantlr3c-dev default-jre-headless
  # MIDI devices
  libportmidi-dev
  # audio devices of the standalone program (ALSA and JACK back ends, whose libraries it also
  # talks to: quieting their probe messages), the JACK server its device tests start themselves
  # and the JACK client library of the tests' own peer client
  portaudio19-dev libasound2-dev libjack-jackd2-dev jackd2
  # graphics: cairo, Pango text layout, fonts, PNG, SVG (glib: its UTF-8 check and normaliser), and
  # fonts for the tests (DejaVu, and a small CJK font so that Japanese and Chinese text has glyphs)
  libcairo2-dev libpango1.0-dev libpixman-1-dev libpng-dev zlib1g-dev librsvg2-dev libglib2.0-dev libfontconfig-dev libfreetype-dev
  fonts-dejavu-core fonts-wqy-microhei
  # GUI: the X11 back end (Xlib, XTest for synthetic input, cairo-xlib comes with cairo) and the
  # X server the X11 tests start themselves
  libx11-dev x11proto-dev libxtst-dev xvfb xauth
  # a real window manager for the X11 tests of menus, dialogs and pop-ups (reparenting, moves)
  openbox
  # GUI strings: the canonical precomposed form of file names (ICU's normaliser)
  libicu-dev
  # OpenGL views: Mesa's libGL, libOpenGL and EGL (surfaceless contexts, llvmpipe offscreen) and GLU
  libgl-dev libopengl-dev libegl-dev libegl-mesa0 libgl1-mesa-dri libglu1-mesa-dev
  # scripting: AngelScript 2.35 and its standard add-ons
  angelscript-dev libangelscript-addon2.35.1
  # VST3 hosting: real plug-ins to host in the tests and the bench (modules under /usr/lib/vst3)
  zam-plugins
  # VST 2 hosting: real plug-ins to host in the tests and the bench (modules under /usr/lib/vst and
  # /usr/lib/lxvst; zam-plugins above brings its VST 2 modules too)
  lsp-plugins-vst dpf-plugins-vst dragonfly-reverb-vst
  # VST 2 plug-ins in a folder Debian links into /usr/lib/vst (iem.at), for the document gate
  iem-plugin-suite-vst
  # real peer hosts, headless: Ardour's VST3 and VST 2 scanners and its Lua session interpreter
  ardour
  # real peer hosts, headless: Qtractor's plug-in scanner
  qtractor
  # skins: Xerces-C's SAX2 reader
  libxerces-c-dev
  # application actions: the principal component analysis of skin documents (Eigen 3)
  libeigen3-dev
  # application actions: the load-URL action's HTTP client (cpp-httplib 0.11) over OpenSSL 3
  libcpp-httplib-dev libssl-dev
  # benchmarks
  libzita-convolver-dev
  # benchmarks: JackTrip, the reference peer of the link's CPU (run only, over a private JACK server)
  jacktrip
)

# One query for every package (a start of the program runs this each time): what it lists as
# installed is there, the rest is missing. dpkg-query exits 1 when it knows nothing of some package
# (a fresh machine), which is an answer here, not a failure.
installed=" $( { dpkg-query -W -f='${Package}:${Status}\n' "${packages[@]}" 2>/dev/null || true; } |
  sed -n 's/^\([^:]*\):install ok installed$/\1/p' | tr '\n' ' ')"
missing=()
for p in "${packages[@]}"; do
  [[ "$installed" == *" $p "* ]] || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "setup: these packages are missing and installing them needs root: ${missing[*]}" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  # jackd2 asks whether to allow real-time priority; the tests run the server without it.
  echo 'jackd2 jackd/tweak_rt_limits boolean false' | debconf-set-selections
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The comma-decimal locale: number parsing must stay in the "C" locale under it.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  if [ "$(id -u)" -eq 0 ]; then
    sed -i 's/^# *\(de_DE.UTF-8 UTF-8\)/\1/' /etc/locale.gen
    grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' >> /etc/locale.gen
    locale-gen >/dev/null
  else
    echo "setup: de_DE.UTF-8 is not generated (needs root); the locale tests will skip" >&2
  fi
fi

preset=${LUMBRA_PRESET:-default}
# Configured once: the build re-runs CMake itself when a CMakeLists.txt changes; the presets file
# (which holds the cache variables) is compared with the one the folder was configured from.
build_dir="$here/build-$preset"
[ "$preset" = default ] && build_dir="$here/build"
stamp="$build_dir/.lumbra-presets"
if [ ! -f "$build_dir/build.ninja" ] || ! cmp -s "$here/CMakePresets.json" "$stamp"; then
  cmake --preset "$preset" -S "$here" >/dev/null
  [ ! -f "$build_dir/build.ninja" ] || cp "$here/CMakePresets.json" "$stamp"
fi
# LUMBRA_BUILD_TARGET builds one target (scripts/run.sh: the program) instead of the whole tree.
# Build presets are read from the working folder: the build runs from the repository root.
if [ -n "${LUMBRA_BUILD_TARGET:-}" ]; then
  (cd "$here" && cmake --build --preset "$preset" --target "$LUMBRA_BUILD_TARGET")
else
  (cd "$here" && cmake --build --preset "$preset")
fi
