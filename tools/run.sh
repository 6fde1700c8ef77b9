#!/usr/bin/env bash
# Starts the ticker as a demo: a small local server serves sample feeds of our
# own, and the ticker runs from build/demo/ subscribed to them, with its own
# settings and caches there, so a trial run never touches a real installation.
# Without a display it runs on a virtual X display for a while, saves a
# screenshot and ends.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-build}" && pwd)
demo="$build/demo"
seconds=${DEMO_SECONDS:-12}

mkdir -p "$demo/runtime" "$demo/data" "$demo/config"
chmod 700 "$demo/runtime"
cp "$build/rssscroda" "$build/DuvovazOViv.ode" "$build/RssfontCMini.abf" "$demo/"
export XDG_RUNTIME_DIR="$demo/runtime" XDG_DATA_HOME="$demo/data" XDG_CONFIG_HOME="$demo/config"
# The demo feeds are on this machine: never send them through a proxy.
unset http_proxy HTTP_PROXY https_proxy HTTPS_PROXY all_proxy ALL_PROXY

pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; }
trap cleanup EXIT

"$build/demo_feed_server" 0 "$source_dir/resources/demo" > "$demo/server.log" 2>&1 &
pids+=($!)
port=""
for _ in $(seq 100); do
    port=$(sed -n '1s#^http://127\.0\.0\.1:\([0-9]*\)/.*#\1#p' "$demo/server.log")
    [[ -n "$port" ]] && break
    sleep 0.1
done
[[ -n "$port" ]] || { echo "The demo feed server did not start:"; cat "$demo/server.log"; exit 1; }
sed "s/@PORT@/$port/g" "$source_dir/resources/demo/subscription.rsssite" > "$demo/subscription.rsssite"
echo "Demo feeds served at http://127.0.0.1:$port/"

if [[ -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" ]]; then
    echo "Starting the ticker (quit from its menu on the strip's left end, or press Ctrl+C here)."
    "$demo/rssscroda"
    exit 0
fi

display=":$((90 + RANDOM % 100))"
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 50); do [[ -e "/tmp/.X11-unix/X${display#:}" ]] && break; sleep 0.1; done

echo "No display found: running the ticker for ${seconds}s on the virtual display $display."
DISPLAY=$display QT_QPA_PLATFORM=xcb "$demo/rssscroda" > "$demo/ticker.log" 2>&1 &
ticker=$!
pids+=($ticker)
sleep "$seconds"
shot="$build/screenshot.png"
DISPLAY=$display QT_QPA_PLATFORM=xcb "$build/grab_screen" "$shot"
# The bottom-right corner with the strip alone, as shown in the README.
DISPLAY=$display QT_QPA_PLATFORM=xcb "$build/grab_screen" "$build/screenshot-strip.png" 836 736 444 64
kill -TERM "$ticker"
wait "$ticker" || true
echo "Screenshot of the desktop with the ticker: $shot (the strip alone: $build/screenshot-strip.png)"
