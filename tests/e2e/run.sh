#!/usr/bin/env bash
# End-to-end tests of the real program: it runs under Wine in a virtual desktop on a private X display,
# is driven only by key presses, typing and mouse clicks, and is judged by what a user can observe:
# the files it writes, its windows' titles and positions, and screenshots (kept in build/e2e/screenshots).
# Prints one line per scenario and "N passed, M failed" last; exits 1 when a scenario failed.
set -uo pipefail
source "$(dirname "$0")/lib.sh"

GS_442_SYX="F0 41 10 42 12 40 00 00 00 04 04 0F 29 F7"
GS_442_SMF="4D 54 68 64 00 00 00 06 00 00 00 01 00 78 4D 54 72 6B 00 00 00 14 00 F0 0D $(
  echo "$GS_442_SYX" | cut -d' ' -f2-) 00 FF 2F 00"
GM2_1235_SYX="F0 7F 7F 04 03 73 47 F7"
# The .mid of Werckmeister III on D (A = 0) at 440 Hz in GS: the core's TuningSetSmfImage of that choice, as the
# core's tests check (tests/core/tuning_choice_test.cpp).
TEMPER_SMF=$(grep -v '^#' "$E2E_REPO/tests/e2e/expected/werckmeister3-d-gs.mid.hex" | tr -s ' \n' '  ' | sed 's/^ //; s/ $//')

# Puts the GM2 format at 12.35 cents in place: format list by keyboard, then the cents field.
enter_gm2_1235() {
  press "$MAIN_WINDOW" alt+r Down Down
  press "$MAIN_WINDOW" alt+c
  type_text "$MAIN_WINDOW" 12.35
  press "$MAIN_WINDOW" Return
}

scenario_first_start() {
  local folder x y w h dx dy dw dh
  folder=$(new_program_folder first)
  start_program "$folder"
  expect_eq "window title" "$MAIN_TITLE" "$(xdotool getwindowname "$MAIN_WINDOW")"
  read -r x y w h < <(window_geometry "$MAIN_WINDOW")
  read -r dx dy dw dh < <(desktop_geometry "$MAIN_WINDOW")
  expect_eq "desktop size" "$E2E_DESKTOP_SIZE" "${dw}x${dh}"
  local left=$((x - dx)) top=$((y - dy))
  [ $((2 * left + w - dw)) -ge -1 ] && [ $((2 * left + w - dw)) -le 1 ] &&
    [ $((2 * top + h - dh)) -ge -1 ] && [ $((2 * top + h - dh)) -le 1 ] ||
    fail "window ${w}x${h} at $left,$top is not centred in the ${dw}x${dh} desktop"
  activate "$MAIN_WINDOW"
  screenshot "$MAIN_WINDOW" main-window
  [ ! -e "$folder/Preset.ini" ] && [ ! -e "$folder/Sonorel.ini" ] || fail "settings files exist before the close"
  # The close box: the right-most caption button.
  click_at $((x + w - 14)) $((y + 12))
  wait_program_end
  [ -f "$folder/Preset.ini" ] || fail "no Preset.ini after the close"
  expect_eq "Preset.ini size" 0 "$(stat -c %s "$folder/Preset.ini")"
  expect_eq "Sonorel.ini" "[AppSetting]\r\nLeft=$left\r\nTop=$top\r\nMidiFormat=0\r\n" \
    "$(od -An -v -c "$folder/Sonorel.ini" | tr -d ' \n')"
}

scenario_about_box() {
  local folder about mx my mw mh ax ay aw ah
  folder=$(new_program_folder about)
  start_program "$folder"
  activate "$MAIN_WINDOW"
  press "$MAIN_WINDOW" alt+h v
  about=$(wait_window "$ABOUT_TITLE" "$MAIN_WINDOW")
  read -r mx my mw mh < <(window_geometry "$MAIN_WINDOW")
  read -r ax ay aw ah < <(window_geometry "$about")
  [ $((2 * ax + aw - 2 * mx - mw)) -ge -2 ] && [ $((2 * ax + aw - 2 * mx - mw)) -le 2 ] &&
    [ $((2 * ay + ah - 2 * my - mh)) -ge -2 ] && [ $((2 * ay + ah - 2 * my - mh)) -le 2 ] ||
    fail "About box at $ax,$ay ${aw}x${ah} is not centred over the window at $mx,$my ${mw}x${mh}"
  screenshot "$about" about
  press "$about" Escape
  wait_window_gone "$about"
  window_visible "$MAIN_WINDOW" || fail "the main window went away with the About box"
  close_program
}

scenario_gs_442_three_files() {
  local folder
  folder=$(new_program_folder gs442)
  start_program "$folder"
  activate "$MAIN_WINDOW"
  press "$MAIN_WINDOW" alt+z
  type_text "$MAIN_WINDOW" 442
  press "$MAIN_WINDOW" Tab
  # Back into the field and out again: the same commit, and the fields are painted afresh.
  press "$MAIN_WINDOW" alt+z Tab
  screenshot "$MAIN_WINDOW" gs-442
  # The first save of the run: the dialog opens in the program's folder, so the name alone will do.
  save_with ctrl+b "$TITLE_SYSEX" gs442.syx "$folder/gs442.syx" 14 save-dialog
  expect_eq "gs442.syx" "$GS_442_SYX" "$(hex_bytes "$folder/gs442.syx")"
  save_with ctrl+s "$TITLE_SMF" "$folder/gs442.mid" "$folder/gs442.mid" 42
  expect_eq "gs442.mid" "$GS_442_SMF" "$(hex_bytes "$folder/gs442.mid")"
  # Typed without an extension: the dialog adds the command's own.
  save_with ctrl+t "$TITLE_TEXT" "$folder/gs442" "$folder/gs442.txt" 41
  expect_eq "gs442.txt" "$GS_442_SYX" "$(cat "$folder/gs442.txt")"
  close_program
}

scenario_gm2_cents() {
  local folder
  folder=$(new_program_folder gm2)
  start_program "$folder"
  activate "$MAIN_WINDOW"
  enter_gm2_1235
  screenshot "$MAIN_WINDOW" gm2
  save_with ctrl+b "$TITLE_SYSEX" "$folder/gm2.syx" "$folder/gm2.syx" 8
  expect_eq "gm2.syx" "$GM2_1235_SYX" "$(hex_bytes "$folder/gm2.syx")"
  close_program
  grep -q $'^MidiFormat=2\r$' "$folder/Sonorel.ini" || fail "Sonorel.ini does not keep format 2"
}

scenario_preset_survives_restart() {
  local folder
  folder=$(new_program_folder preset)
  start_program "$folder"
  enter_gm2_1235
  press "$MAIN_WINDOW" alt+e
  type_text "$MAIN_WINDOW" StageA
  press "$MAIN_WINDOW" alt+v
  close_program
  expect_eq "Preset.ini" '[StageA]\r\nHz=443.150024\r\nMidiFormat=2\r\n' \
    "$(od -An -v -c "$folder/Preset.ini" | tr -d ' \n')"
  start_program "$folder"
  # Back to GS at 440 Hz, so that only the preset can bring GM2 and 12.35 cents back.
  press "$MAIN_WINDOW" alt+r Up Up alt+a
  save_with ctrl+b "$TITLE_SYSEX" "$folder/before.syx" "$folder/before.syx" 14
  expect_eq "before.syx" "F0 41 10 42 12 40 00 00 00 04 00 00 3C F7" "$(hex_bytes "$folder/before.syx")"
  press "$MAIN_WINDOW" alt+e Down
  save_with ctrl+b "$TITLE_SYSEX" "$folder/preset.syx" "$folder/preset.syx" 8
  expect_eq "preset.syx" "$GM2_1235_SYX" "$(hex_bytes "$folder/preset.syx")"
  close_program
}

scenario_position_restored() {
  local folder x y w h dx dy dw dh nx ny reported
  folder=$(new_program_folder position)
  start_program "$folder"
  read -r x y w h < <(window_geometry "$MAIN_WINDOW")
  read -r dx dy dw dh < <(desktop_geometry "$MAIN_WINDOW")
  # Drag the caption 150 pixels left and 120 up, in small steps as a hand would.
  local grab_x=$((x + w / 2)) grab_y=$((y + 10)) step
  pointer_to "$grab_x" "$grab_y"
  xdotool mousedown 1
  # Wine begins its move loop once it has handled the press; a move before that is lost to the drag.
  sleep 0.3
  for step in 1 2 3 4 5 6 7 8 9 10; do
    pointer_to $((grab_x - 15 * step)) $((grab_y - 12 * step))
  done
  xdotool mouseup 1
  # On a busy machine Wine may start its move loop after the first step, and the window then stops a step
  # short: what counts is that it moved most of the way and that the place it stopped at is kept.
  local deadline=$((SECONDS + WINDOW_TIMEOUT)) last=""
  while :; do
    read -r nx ny _ _ < <(window_geometry "$MAIN_WINDOW")
    if [ $((x - nx)) -ge 120 ] && [ $((y - ny)) -ge 96 ] && [ "$nx,$ny" = "$last" ]; then break; fi
    [ $SECONDS -lt $deadline ] || fail "the window is at $nx,$ny after the drag, not near $((x - 150)),$((y - 120))"
    last="$nx,$ny"
    sleep 0.3
  done
  reported=$(xdotool_geometry "$MAIN_WINDOW")
  close_program
  grep -q $'^Left='$((nx - dx))$'\r$' "$folder/Sonorel.ini" && grep -q $'^Top='$((ny - dy))$'\r$' "$folder/Sonorel.ini" ||
    fail "Sonorel.ini does not hold the new position $((nx - dx)),$((ny - dy)): $(tr -d '\r' <"$folder/Sonorel.ini" | tr '\n' ' ')"
  start_program "$folder"
  expect_eq "position after the restart" "$nx $ny $w $h" "$(window_geometry "$MAIN_WINDOW")"
  expect_eq "xdotool geometry after the restart" "$reported" "$(xdotool_geometry "$MAIN_WINDOW")"
  close_program
}

scenario_overwrite_asks_first() {
  local folder file dialog question before
  folder=$(new_program_folder overwrite)
  file="$folder/keep.syx"
  printf 'these bytes stay\n' >"$file"
  before=$(md5sum <"$file")
  start_program "$folder"
  press "$MAIN_WINDOW" ctrl+b
  dialog=$(wait_window "$TITLE_SYSEX" "$MAIN_WINDOW")
  type_text "$dialog" "$(windows_path "$file")"
  press "$dialog" Return
  question=$(wait_window "$TITLE_SYSEX" "$MAIN_WINDOW" "$dialog")
  press "$question" alt+n
  wait_window_gone "$question"
  window_visible "$dialog" || fail "the save dialog closed after No"
  press "$dialog" Escape
  wait_window_gone "$dialog"
  expect_eq "keep.syx after No" "$before" "$(md5sum <"$file")"
  # The same question answered Yes replaces the file wholly.
  press "$MAIN_WINDOW" ctrl+b
  dialog=$(wait_window "$TITLE_SYSEX" "$MAIN_WINDOW")
  type_text "$dialog" "$(windows_path "$file")"
  press "$dialog" Return
  question=$(wait_window "$TITLE_SYSEX" "$MAIN_WINDOW" "$dialog")
  press "$question" alt+y
  wait_window_gone "$dialog"
  wait_file_size "$file" 14
  expect_eq "keep.syx after Yes" "F0 41 10 42 12 40 00 00 00 04 00 00 3C F7" "$(hex_bytes "$file")"
  close_program
}

# A second window of the program over the same folder, started like the first; prints its window id and
# leaves its process id in SECOND_PID.
start_second_program() {  # folder first-window
  (cd "$1" && exec "$WINE" explorer "/desktop=sonorel,$E2E_DESKTOP_SIZE" Sonorel.exe >/dev/null 2>&1) &
  SECOND_PID=$!
  wait_window "$MAIN_TITLE" "$2"
}

scenario_two_windows() {
  local folder first second
  folder=$(new_program_folder two)
  # Side by side, so that a click on each caption reaches that window.
  printf '[AppSetting]\r\nLeft=10\r\nTop=10\r\n' >"$folder/Sonorel.ini"
  start_program "$folder"
  first=$MAIN_WINDOW
  printf '[AppSetting]\r\nLeft=500\r\nTop=400\r\n' >"$folder/Sonorel.ini"
  start_second_program "$folder" "$first" >"$E2E_WORK/second"
  second=$(cat "$E2E_WORK/second")
  activate "$first"
  press "$first" alt+e
  type_text "$first" StageA
  press "$first" alt+v
  activate "$second"
  press "$second" alt+z
  type_text "$second" 442
  press "$second" Tab alt+e
  type_text "$second" StageB
  press "$second" alt+v
  # The first window closes first; the second, closed last, must not take the first one's preset away.
  # (The desktop's process may outlive the first program while the second runs: the window is what goes.)
  activate "$first"
  press "$first" alt+F4
  wait_window_gone "$first"
  MAIN_WINDOW=$second
  activate "$second"
  close_program
  PROGRAM_PID=$SECOND_PID
  wait_program_end
  expect_eq "Preset.ini" '[StageA]\r\nHz=440.000000\r\nMidiFormat=0\r\n\r\n[StageB]\r\nHz=442.012404\r\nMidiFormat=0\r\n' \
    "$(od -An -v -c "$folder/Preset.ini" | tr -d ' \n')"
  [ ! -e "$folder/Preset.ini.lock" ] || fail "a lock file was left behind"
  # After a restart both are in the list: the second entry brings 442 Hz back.
  start_program "$folder"
  press "$MAIN_WINDOW" alt+e Down Down
  save_with ctrl+b "$TITLE_SYSEX" "$folder/b.syx" "$folder/b.syx" 14
  expect_eq "b.syx" "$GS_442_SYX" "$(hex_bytes "$folder/b.syx")"
  close_program
}

# The program started from another current folder by its full name: the settings files and the manual are
# the ones beside it, and the current folder stays empty. A stored position is taken, a preset saved and a
# format chosen; after a restart the window is at the position and the preset is in the list. F1 asks the
# shell for the manual beside the program: a recorder stands in for the browser (the .html association of
# this run's prefix) and keeps the name it is given.
program_kept_in() {  # folder
  local folder=$1 current="$E2E_WORK/${LANG%%.*}/current" dx dy x y recorded="$E2E_WORK/opened.txt"
  mkdir -p "$folder" "$current"
  cp "$E2E_EXE_DIR/Sonorel.exe" "$E2E_EXE_DIR/Sonorel.html" "$folder/"
  printf '[AppSetting]\r\nLeft=40\r\nTop=30\r\n' >"$folder/Sonorel.ini"
  printf 'printf %%s "$1" > %s\n' "$recorded" >"$E2E_WORK/record.sh"
  rm -f "$recorded"
  # Wine starts a host program by its Z: name and passes the arguments on as they are.
  # (.htm too: a path past MAX_PATH goes to the shell by its short name, SONO~XYZ.HTM.)
  "$WINE" reg add 'HKCR\.html' /ve /f /d htmlfile >/dev/null 2>&1 &&
    "$WINE" reg add 'HKCR\.htm' /ve /f /d htmlfile >/dev/null 2>&1 &&
    "$WINE" reg add 'HKCR\htmlfile\shell\open\command' /ve /f \
      /d "Z:\\bin\\sh $E2E_WORK/record.sh \"%1\"" >/dev/null 2>&1 ||
    fail "the .html association could not be set"
  start_program_from "$current" "$folder"
  read -r dx dy _ _ < <(desktop_geometry "$MAIN_WINDOW")
  read -r x y _ _ < <(window_geometry "$MAIN_WINDOW")
  expect_eq "position from Sonorel.ini" "40 30" "$((x - dx)) $((y - dy))"
  enter_gm2_1235
  press "$MAIN_WINDOW" alt+e
  type_text "$MAIN_WINDOW" StageL
  press "$MAIN_WINDOW" alt+v F1
  local deadline=$((SECONDS + FILE_TIMEOUT))
  until [ -s "$recorded" ] || [ $SECONDS -ge $deadline ]; do sleep 0.2; done
  [ -s "$recorded" ] || fail "F1 opened nothing"
  # A path past MAX_PATH reaches the shell by its short name: the same file either way.
  expect_eq "the file F1 opens" "$(realpath "$folder/Sonorel.html")" \
    "$(realpath "$("$WINE" winepath -u "$(cat "$recorded")" 2>/dev/null)")"
  close_program
  expect_eq "Preset.ini" '[StageL]\r\nHz=443.150024\r\nMidiFormat=2\r\n' "$(od -An -v -c "$folder/Preset.ini" | tr -d ' \n')"
  expect_eq "Sonorel.ini" '[AppSetting]\r\nLeft=40\r\nTop=30\r\nMidiFormat=2\r\n' \
    "$(od -An -v -c "$folder/Sonorel.ini" | tr -d ' \n')"
  start_program_from "$current" "$folder"
  read -r x y _ _ < <(window_geometry "$MAIN_WINDOW")
  expect_eq "position after the restart" "40 30" "$((x - dx)) $((y - dy))"
  press "$MAIN_WINDOW" alt+e Down
  save_with ctrl+b "$TITLE_SYSEX" "$(windows_path "$current/l.syx")" "$current/l.syx" 8
  expect_eq "l.syx" "$GM2_1235_SYX" "$(hex_bytes "$current/l.syx")"
  close_program
  rm "$current/l.syx"
  expect_eq "files in the current folder" "" "$(ls -A "$current")"
}

scenario_long_folder() {
  local folder
  folder="$E2E_WORK/${LANG%%.*}/long$(printf '/a-folder-of-a-long-path%.0s' 1 2 3 4 5 6 7 8 9 10 11)"
  [ ${#folder} -gt 260 ] || fail "the folder is only ${#folder} bytes long"
  program_kept_in "$folder"
}

# Folder names the ANSI code page cannot spell: Korean under code page 932, Japanese under 1252.
scenario_hangul_folder() {
  program_kept_in "$E2E_WORK/${LANG%%.*}/음악"
}

scenario_japanese_folder() {
  program_kept_in "$E2E_WORK/${LANG%%.*}/音楽"
}

# Saves the set from the temperament dialog with its Save button; the type is the save dialog's first (.mid).
save_set_with() {  # dialog typed-path file size
  press "$1" alt+v
  SAVE_DIALOG=$(wait_window "$TITLE_SAVE_SET" "$MAIN_WINDOW" "$1")
  type_text "$SAVE_DIALOG" "$(windows_path "$2")"
  press "$SAVE_DIALOG" Return
  wait_window_gone "$SAVE_DIALOG"
  wait_file_size "$3" "$4"
}

# MIDI > Temperament by its mnemonic, a temperament and a key by the keyboard alone, the set saved from the
# dialog; after a restart the dialog still holds the choice.
scenario_temperament_dialog() {
  local folder dialog size
  folder=$(new_program_folder temperament)
  size=$(wc -w <<<"$TEMPER_SMF")
  start_program "$folder"
  activate "$MAIN_WINDOW"
  press "$MAIN_WINDOW" alt+m t
  dialog=$(wait_window "$TEMPER_TITLE" "$MAIN_WINDOW")
  # Werckmeister III is the fifth temperament of the list, D the third key.
  press "$dialog" alt+t Down Down Down Down alt+k Down Down
  screenshot "$dialog" temperament
  save_set_with "$dialog" "$folder/set.mid" "$folder/set.mid" "$size"
  expect_eq "set.mid" "$TEMPER_SMF" "$(hex_bytes "$folder/set.mid")"
  # The command line of the same build writes the same file for the same choice.
  "$WINE" "$E2E_EXE_DIR/sonorel-cli.exe" --hz 440 --format gs --temperament werckmeister3 --key D \
    --mid "$(windows_path "$folder/cli.mid")" >"$folder/cli.log" 2>&1 ||
    fail "sonorel-cli did not write the set: $(tr -d '\r' <"$folder/cli.log")"
  cmp -s "$folder/cli.mid" "$folder/set.mid" ||
    fail "set.mid differs from sonorel-cli's: $(hex_bytes "$folder/cli.mid")"
  press "$dialog" Escape
  wait_window_gone "$dialog"
  close_program
  grep -q $'^Temperament=werckmeister3\r$' "$folder/Sonorel.ini" && grep -q $'^TemperamentKey=D\r$' "$folder/Sonorel.ini" ||
    fail "Sonorel.ini does not keep the temperament: $(tr -d '\r' <"$folder/Sonorel.ini" | tr '\n' ' ')"
  start_program "$folder"
  activate "$MAIN_WINDOW"
  press "$MAIN_WINDOW" alt+m t
  dialog=$(wait_window "$TEMPER_TITLE" "$MAIN_WINDOW")
  save_set_with "$dialog" "$folder/again.mid" "$folder/again.mid" "$size"
  expect_eq "again.mid after the restart" "$TEMPER_SMF" "$(hex_bytes "$folder/again.mid")"
  press "$dialog" Escape
  wait_window_gone "$dialog"
  close_program
}

scenarios=(
  first_start
  about_box
  gs_442_three_files
  gm2_cents
  preset_survives_restart
  position_restored
  overwrite_asks_first
  two_windows
  long_folder
  hangul_folder
  temperament_dialog
)

main() {
  # Passes of a locale and its scenarios. English runs every scenario again; German (code page 1252, like
  # English) shows that a third code page gets the English texts too. Scenarios given by name, while
  # working on them, run in the locales of E2E_LOCALES (Japanese alone by default).
  local passes=() locale
  if [ $# -gt 0 ]; then
    for locale in ${E2E_LOCALES:-ja_JP.UTF-8}; do passes+=("$locale $*"); done
  else
    rm -rf "$E2E_SHOTS_ROOT"  # a full run starts with no old screenshots
    passes=("ja_JP.UTF-8 ${scenarios[*]}" "en_US.UTF-8 ${scenarios[*]}"
      "de_DE.UTF-8 first_start about_box japanese_folder")
  fi
  local pass total=0 names
  for pass in "${passes[@]}"; do
    read -r locale names <<<"$pass"
    total=$((total + $(wc -w <<<"$names")))
  done
  e2e_select_program || { echo "0 passed, $total failed"; return 1; }
  trap e2e_teardown EXIT
  trap 'exit 130' INT TERM
  e2e_start_display || { echo "0 passed, $total failed"; return 1; }
  e2e_make_prefix || { echo "0 passed, $total failed"; return 1; }
  local passed=0 failed=0 name started output
  for pass in "${passes[@]}"; do
    read -r locale names <<<"$pass"
    e2e_use_locale "$locale"
    e2e_forget_save_folders
    for name in $names; do
      started=$SECONDS
      output="$E2E_WORK/$name-$locale.log"
      (
        set -eo pipefail
        trap stop_program EXIT
        "scenario_$name"
      ) 2>"$output"
      if [ $? -eq 0 ]; then
        passed=$((passed + 1))
        echo "ok   $name, $locale ($((SECONDS - started)) s)"
      else
        failed=$((failed + 1))
        echo "FAIL $name, $locale ($((SECONDS - started)) s)"
        sed 's/^/    /' "$output"
      fi
    done
  done
  echo "$passed passed, $failed failed"
  [ "$failed" -eq 0 ]
}

main "$@"
