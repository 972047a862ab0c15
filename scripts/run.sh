#!/usr/bin/env bash
# Starts the program under Wine in the Japanese locale (or the one SONOREL_LOCALE names, e.g. en_US.UTF-8 for
# the English texts): installs what is missing, builds it, copies it
# into build/run/ (where its INI files are kept from run to run) and runs it in Wine's virtual desktop.
# Without a display it runs on a private virtual one, writes a screenshot and closes the program again.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib.sh
bash scripts/setup.sh

if sonorel_runs_32bit; then
  tree=i686
else
  tree=x86_64
  echo "note: this kernel cannot run 32-bit programs; running the 64-bit build"
fi
sonorel_tree "$tree"
mkdir -p build
cmake --build --preset "$tree" --target Sonorel -j "$(nproc)" >build/run.log 2>&1 || { cat build/run.log; exit 1; }

folder=build/run
mkdir -p "$folder"
cp "build/$tree/dist/Sonorel.exe" "build/$tree/dist/Sonorel.html" "$folder/"

sonorel_wine_arch "$tree"
sonorel_wine_env "$PWD/build/run-wineprefix" "${SONOREL_LOCALE:-ja_JP.UTF-8}"
sonorel_wine_prefix >/dev/null 2>&1

program_pid=""
cleanup() {
  if [ -n "$program_pid" ] && kill -0 "$program_pid" 2>/dev/null; then sonorel_wine_stop; fi
  sonorel_stop_display
}
trap cleanup EXIT

headless=""
if [ -z "${DISPLAY:-}" ]; then
  headless=1
  echo "no display (\$DISPLAY is empty): running on a private virtual display and taking a screenshot"
  sonorel_start_display
fi

# Wine's virtual desktop draws the window's caption itself, with or without a window manager.
(cd "$folder" && exec "$WINELOADER" explorer /desktop=Sonorel,1024x768 Sonorel.exe) &
program_pid=$!

if [ -z "$headless" ]; then
  echo "MIDIソノレル is running; close its window to end"
  wait "$program_pid" || true
  program_pid=""
  exit 0
fi

window=""
deadline=$((SECONDS + 60))
while [ -z "$window" ]; do
  [ $SECONDS -lt $deadline ] || { echo "the window did not appear within 60 s" >&2; exit 1; }
  sleep 0.2
  window=$(xdotool search --onlyvisible --name '^MIDIソノレル$' 2>/dev/null | head -n 1 || true)
done
# The picture is taken once two in a row agree, when the window has finished painting.
read -r x y w h < <(xwininfo -id "$window" | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4}
  /^ *Width:/ {w = $2} /^ *Height:/ {h = $2} END {print x, y, w, h}')
previous=""
while current=$(import -window root -crop "${w}x${h}+${x}+${y}" +repage rgb:- | md5sum); [ "$current" != "$previous" ]; do
  [ $SECONDS -lt $deadline ] || break
  previous=$current
  sleep 0.2
done
import -window root -crop "${w}x${h}+${x}+${y}" +repage "$folder/screenshot.png"
echo "screenshot of the window: $folder/screenshot.png"

xdotool windowfocus --sync "$window" key alt+F4
deadline=$((SECONDS + 20))
while kill -0 "$program_pid" 2>/dev/null && [ $SECONDS -lt $deadline ]; do sleep 0.2; done
kill -0 "$program_pid" 2>/dev/null && { echo "the program did not close; ending it" >&2; exit 1; }
program_pid=""
wineserver -w
