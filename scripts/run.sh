#!/usr/bin/env bash
# Sets up everything, builds the program Lumbra and starts it; the arguments go to the program
# (for example --seconds 10, which quits after ten seconds through the program's ordinary end).
#
# The program: the optimised build of the preset "release" (build-release/), configured and built
# here (the program alone); LUMBRA_PRESET names another preset (default: the sanitizer build in
# build/, which the test command uses). LUMBRA_BUILD_DIR names a build folder whose program runs
# as it is, with neither set-up nor build: the tests run the program of their own build that way.
#
# Audio: when no JACK server is up, a server on JACK's dummy driver is started for the run
# (`jackd --no-realtime -d dummy`, 48 kHz, 256-frame periods) and ended afterwards; when none can
# start, the program runs on its device-less driver "None". A first audio/MIDI set-up file naming
# that device is written when the user has none, so that no first-run question waits for an
# answer on a machine without display. With DISPLAY set the window opens on X11; without it the
# program runs its windows offscreen and prints the engine's state once a second.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
if [ -n "${LUMBRA_BUILD_DIR:-}" ]; then
  program="$LUMBRA_BUILD_DIR/apps/Lumbra"
  if [ ! -x "$program" ]; then
    echo "run: $LUMBRA_BUILD_DIR holds no program apps/Lumbra" >&2
    exit 1
  fi
else
  preset=${LUMBRA_PRESET:-release}
  LUMBRA_PRESET="$preset" LUMBRA_BUILD_TARGET=Lumbra bash "$here/scripts/setup.sh"
  # Each preset builds into build-<preset>/, the default one into build/.
  program="$here/build-$preset/apps/Lumbra"
  [ "$preset" = default ] && program="$here/build/apps/Lumbra"
fi

# A server started by this script never starts another by itself, nor may the program's clients.
export JACK_NO_START_SERVER=1
export JACK_DEFAULT_SERVER=${JACK_DEFAULT_SERVER:-default}
server=$JACK_DEFAULT_SERVER
jack_pid=
stop_jack() {
  if [ -n "$jack_pid" ]; then
    kill "$jack_pid" 2>/dev/null || true
    wait "$jack_pid" 2>/dev/null || true
  fi
}
trap stop_jack EXIT

# jack_wait answers "running" or "not running" (and 0 either way).
jack_running() { [ "$(jack_wait --check 2>/dev/null)" = running ]; }

driver=JACK
if ! command -v jack_wait >/dev/null 2>&1 || ! jack_running; then
  driver=None
  if command -v jackd >/dev/null 2>&1; then
    echo "run: no JACK server is up; starting jackd on the dummy driver (server \"$server\") for this run"
    jackd --no-realtime -n "$server" -d dummy -r 48000 -p 256 >/dev/null 2>&1 &
    jack_pid=$!
    for _ in $(seq 100); do
      if jack_running; then driver=JACK; break; fi
      kill -0 "$jack_pid" 2>/dev/null || break
      sleep 0.2
    done
    if [ "$driver" != JACK ]; then
      echo "run: jackd did not come up; the program runs on the driver \"None\"" >&2
      stop_jack
      jack_pid=
    fi
  fi
  # The program says so at start, with what to do.
  [ "$driver" = JACK ] || export LUMBRA_JACK_FAILED=1
fi

# The set-up file lives where the program looks: the XDG config folder, the vendor, the program.
config=${XDG_CONFIG_HOME:-${HOME:-}/.config}
setup="$config/Tarnwick Audio/Lumbra/audio-midi-setup.xml"
if [ ! -e "$setup" ]; then
  mkdir -p "$(dirname "$setup")"
  if [ "$driver" = JACK ]; then devices='subSystemName="JACK" inputDeviceName="system" outputDeviceName="system"'
  else devices='subSystemName="None" inputDeviceName="Input" outputDeviceName="Output"'; fi
  map='itemCount="2" item0="0" item1="1"'
  cat > "$setup" <<SETUP
<?xml version="1.0" encoding="UTF-8"?><Config configIndex="0" $devices bufferSize="256" sampleRate="48000" tempo="120" timeSigTop="4" timeSigBottom="4" mtcSync="0" midiClockSync="0" mtcSend="0" midiClockSend="0" midiInputs="All" midiOutputs="None"><audioInputsMap $map/><audioOutputsMap $map/></Config>
SETUP
  chmod 0644 "$setup"
  echo "run: wrote a first audio/MIDI set-up ($driver) to $setup"
fi

status=0
"$program" "$@" || status=$?
exit "$status"
