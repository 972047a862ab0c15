# What the scripts share: the build trees of CMakePresets.json, the check for 32-bit programs, a private
# virtual display, and Wine prefixes with their wineserver. Sourced by bash scripts; sets nothing on its own
# but SONOREL_ROOT (the repository).

SONOREL_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# Configures the tree of a preset (each preset's tree is build/PRESET) unless it is configured already with
# the values given.
sonorel_tree() {  # preset [-DNAME=VALUE...]
  local preset=$1 cache="$SONOREL_ROOT/build/$1/CMakeCache.txt" configured="" setting name
  shift
  [ ! -f "$cache" ] || configured=1
  for setting in "$@"; do
    setting=${setting#-D}
    name=${setting%%=*}
    name=${name%%:*}
    [ "$(sed -n "s/^$name:[A-Z]*=//p" "$cache" 2>/dev/null)" = "${setting#*=}" ] || configured=""
  done
  [ -n "$configured" ] || (cd "$SONOREL_ROOT" && cmake --preset "$preset" "$@" >/dev/null)
}

# 32-bit Windows programs need a kernel that runs 32-bit Linux programs (Wine's 32-bit loader is one).
sonorel_runs_32bit() {
  /lib/ld-linux.so.2 --version >/dev/null 2>&1
}

# A private X server on a display number it picks itself; exports DISPLAY. Fails when none came up in 30 s.
# Arguments are a command to start it with (nice -n -10, say).
sonorel_start_display() {  # [command...]
  local number="" fd
  exec {fd}< <(exec "$@" Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp 2>/dev/null)
  SONOREL_XVFB_PID=$!
  read -r -t 30 number <&"$fd" || true
  [ -n "$number" ] || return 1
  export DISPLAY=":$number"
}

sonorel_stop_display() {
  if [ -n "${SONOREL_XVFB_PID:-}" ]; then
    kill "$SONOREL_XVFB_PID" 2>/dev/null || true
    wait "$SONOREL_XVFB_PID" 2>/dev/null || true
    SONOREL_XVFB_PID=""
  fi
}

# Wine for the programs of one architecture: i686 runs under wine, x86_64 under wine64 (which Debian keeps
# out of PATH; /usr/bin/wine always picks the 32-bit loader).
sonorel_wine_arch() {  # i686|x86_64
  if [ "$1" = x86_64 ]; then
    export WINEARCH=win64 WINELOADER=/usr/lib/wine/wine64
  else
    export WINEARCH=win32 WINELOADER=wine
  fi
}

# The prefix and locale of the Wine runs that follow, without Wine's own messages and installers.
sonorel_wine_env() {  # prefix [locale, default ja_JP.UTF-8]
  export WINEPREFIX=$1 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  export LANG=${2:-ja_JP.UTF-8} LC_ALL=${2:-ja_JP.UTF-8}
}

# Makes WINEPREFIX for WINEARCH, or brings it up to date, unless the current version of scripts/wine-prefix.sh
# made it; prints what Wine prints while it does so.
sonorel_wine_prefix() {
  "$SONOREL_ROOT/scripts/wine-prefix.sh" --current "$WINEPREFIX" ||
    "$SONOREL_ROOT/scripts/wine-prefix.sh" "$WINEPREFIX" "$WINEARCH"
}

# A persistent wineserver for WINEPREFIX, so that every Wine start after the first is quick. Arguments are a
# command to start it with.
sonorel_wine_start() {  # [command...]
  "$@" wineserver -p
}

# Wine's own services started now, away from the output pipes of what runs next: they outlive each program,
# and ctest would wait for them to close the pipes they inherited.
sonorel_wine_services() {
  "$WINELOADER" cmd /c exit </dev/null >/dev/null 2>&1
}

# Ends every Wine process of the prefix (WINEPREFIX by default).
sonorel_wine_stop() {  # [prefix]
  local prefix=${1:-${WINEPREFIX:-}}
  [ -z "$prefix" ] || WINEPREFIX=$prefix wineserver -k 2>/dev/null || true
}
