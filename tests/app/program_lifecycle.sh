#!/usr/bin/env bash
# Starts a copy of the built program in an empty folder, starts a second copy
# meanwhile, ends both with SIGTERM and checks what the first one saved.
set -euo pipefail
program="$1"
work=$(mktemp -d)
trap 'kill -9 $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT

mkdir -p "$work/app" "$work/home/runtime"
chmod 700 "$work/home/runtime"
cp "$program" "$work/app/"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/config" XDG_DATA_HOME="$work/home/data"
export XDG_RUNTIME_DIR="$work/home/runtime"

wait_for() {  # wait_for SECONDS COMMAND...: true once COMMAND succeeds
    local deadline=$((SECONDS + $1)); shift
    until "$@"; do
        ((SECONDS < deadline)) || return 1
        sleep 0.1
    done
}

"$work/app/rssscroda" & first=$!
wait_for 20 test -e "$XDG_RUNTIME_DIR/_RssFlinder_.lock" || { echo "first copy did not start"; exit 1; }

# The second copy sits in its message box: it must not end by itself, take the
# lock or write any file.
"$work/app/rssscroda" & second=$!
sleep 2
kill -0 "$second" || { echo "second copy ended without waiting for its message"; exit 1; }
kill -TERM "$second"
wait "$second" || true
[[ ! -e "$work/app/ticker.option" ]] || { echo "second copy wrote ticker.option"; exit 1; }

kill -TERM "$first"
wait "$first" || { echo "first copy failed on SIGTERM"; exit 1; }

expected=$(printf '%s\r\n' '<interval>="15"' '<sound>=""' '<usesound>="0"' '<font>=""' \
    '<textcolor>="0"' '<scrollspeed>="30"' '<scrollstep>="3"' '<topmost>="1"' '<startup>="0"' \
    '<firstrun>="1"' '<addupcheck>="1"' '<nobanner>="0"' '<nozenkocom>="0"' '<oneline>="1"' \
    '<antialiaslevel>="3"' '<dropdown-width>="-1"' '<dropdown-height>="-1"' '<font-size>="100"' \
    '<back-color>="15723503"' '<efx-style>="1"' '<transparent>="100"' '<time-backcolor>="0"' \
    '<sitename-disp>="0"' '<lcd-size>="1"' '<weather-area>="全地域"' '<disp-fortune>="4095"' | od -c)
actual=$(od -c < "$work/app/ticker.option")
if [[ "$expected" != "$actual" ]]; then
    echo "ticker.option differs from the 26 default lines:"; cat -A "$work/app/ticker.option"; exit 1
fi
ls "$work/app" | grep -q 'ticker.option.' && { echo "a temporary file was left behind"; exit 1; }

# A program folder that cannot be written keeps its settings in ~/.config/RssScroda/.
if [[ $(id -u) -ne 0 ]]; then
    chmod 555 "$work/app"
    "$work/app/rssscroda" & third=$!
    sleep 2
    kill -TERM "$third"; wait "$third"
    [[ -f "$XDG_CONFIG_HOME/RssScroda/ticker.option" ]] || { echo "no fallback save"; exit 1; }
fi
echo "program lifecycle: ok"
