# Waiting in the end-to-end scripts, sourced by them (they set $work). Each wait is for
# something seen (a window, its focus, a pixel, a file, a job) and has a
# deadline far beyond what an idle machine needs: a loaded machine or a
# sanitizer build is slow, not wrong, and a wait that succeeds ends at once.

# Seconds a wait may take before the step counts as failed.
wait_seconds=${PLAKATO_WAIT_SECONDS:-90}

# Runs `command` until it succeeds; false once the deadline has passed.
wait_for() {
  local deadline=$((SECONDS + wait_seconds))
  while :; do
    if "$@" >/dev/null 2>&1; then return 0; fi
    ((SECONDS < deadline)) || return 1
    sleep 0.1
  done
}

# True when a window whose name matches the regular expression is shown.
window_shown() { xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; }
window_gone() { ! window_shown "$1"; }

# The first shown window whose name matches; empty when there is none.
shown_window() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1; }

# True when GTK's print dialog `window` is ready to print: its Print button,
# bottom right, has a dark label. GTK keeps the button insensitive (a grey
# label) until the dialog has chosen the default queue and read its details,
# and Enter before that prints nothing. Leaves the picture in $work/print.png.
print_ready() {
  local WINDOW X Y WIDTH HEIGHT SCREEN
  eval "$(xdotool getwindowgeometry --shell "$1")" &&
    import -window root "$work/print.png" &&
    [ "$(convert "$work/print.png" -crop "90x40+$((X + WIDTH - 90))+$((Y + HEIGHT - 50))" +repage \
      -colorspace gray -format '%[fx:int(minima.r*255)]' info:)" -lt 100 ]
}

# Chooses `path` in GTK's file chooser whose name matches `title`, shown by
# the last click: the location field (Ctrl+L) takes the path, Enter chooses
# it. The chooser is modal, so GTK hands it the keys in order; but a chooser
# just shown may still be setting itself up and let an Enter pass without
# choosing. It is typed again when the chooser is still there after a while
# far longer than choosing takes.
choose_file() {  # title path
  wait_for window_shown "$1" || return 1
  local deadline=$((SECONDS + wait_seconds)) again
  while :; do
    xdotool key ctrl+l ctrl+a
    xdotool type --delay 15 "$2"
    xdotool key Return
    again=$((SECONDS + 10))
    while ((SECONDS < again)); do
      window_gone "$1" && return 0
      sleep 0.1
    done
    ((SECONDS < deadline)) || return 1
  done
}

# True when process `pid` has ended.
process_ended() { ! kill -0 "$1" 2>/dev/null; }
