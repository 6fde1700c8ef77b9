#!/usr/bin/env bash
# Starts the ticker from a demo folder inside the build folder, so a trial run
# never touches a real installation's settings. Without a display it runs on a
# virtual X display for a while, saves a screenshot and ends.
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
demo="$build/demo"
seconds=${DEMO_SECONDS:-8}

mkdir -p "$demo"
cp "$build/rssscroda" "$demo/"

if [[ -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" ]]; then
    echo "Starting the ticker (quit from its menu, or press Ctrl+C here)."
    exec "$demo/rssscroda"
fi

display=":$((90 + RANDOM % 100))"
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 & xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true' EXIT
for _ in $(seq 50); do [[ -e "/tmp/.X11-unix/X${display#:}" ]] && break; sleep 0.1; done

if [[ -z "${XDG_RUNTIME_DIR:-}" ]]; then
    export XDG_RUNTIME_DIR="$demo/runtime"
    mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
fi
echo "No display found: running the ticker for ${seconds}s on the virtual display $display."
DISPLAY=$display QT_QPA_PLATFORM=xcb "$demo/rssscroda" & ticker=$!
sleep "$seconds"
shot="$build/screenshot.png"
DISPLAY=$display QT_QPA_PLATFORM=xcb "$build/grab_screen" "$shot"
kill -TERM "$ticker"
wait "$ticker" || true
echo "Screenshot of the desktop with the ticker: $shot"
