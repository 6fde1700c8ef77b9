#!/usr/bin/env bash
# Builds the Debian package from the finished build (cpack only installs and
# packs, nothing is compiled), unpacks it into a temporary root and starts the
# program from there as a user who cannot write that tree. Its file system
# calls are traced (strace) to see where it takes its fonts from and that it
# never touches the installed tree; its settings must land in
# $XDG_CONFIG_HOME/RssScroda/. A second start from a writable copy of the tree
# with the fonts beside the program must use those and save beside itself.
#   package_install.sh CPACK CPackConfig.cmake
set -euo pipefail
cpack="$1"
config="$2"
work=$(mktemp -d)
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill -9 "$p" 2>/dev/null || true; done
    chmod -R u+w "$work" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "package install: $*"; exit 1; }

wait_for() {  # wait_for SECONDS COMMAND...: true once COMMAND succeeds
    local deadline=$((SECONDS + $1)); shift
    until "$@"; do
        ((SECONDS < deadline)) || return 1
        sleep 0.1
    done
}

"$cpack" -G DEB -B "$work/package" --config "$config" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log"; fail "cpack failed"; }
debs=("$work"/package/rssscroda_*.deb)
[[ ${#debs[@]} -eq 1 && -f "${debs[0]}" ]] || fail "cpack wrote no rssscroda_*.deb"
deb=${debs[0]}

# dpkg-shlibdeps found the libraries; the Japanese font is named by hand.
depends=$(dpkg-deb -f "$deb" Depends)
for needed in fonts-ipafont-gothic libsndfile1 libqt6multimedia6 libqt6widgets6 libcurl4 libxml2; do
    grep -Eq "(^|, )$needed( |,|$)" <<<"$depends" || fail "Depends lacks $needed: $depends"
done

root="$work/root"
dpkg-deb -x "$deb" "$root"
app_id=io.github.rssscroda.RssScroda
share="$root/usr/share"
for file in bin/rssscroda share/rssscroda/DuvovazOViv.ode share/rssscroda/RssfontCMini.abf \
    share/rssscroda/sounds/news-chime.wav share/applications/$app_id.desktop \
    share/metainfo/$app_id.metainfo.xml share/icons/hicolor/48x48/apps/$app_id.png \
    share/icons/hicolor/scalable/apps/$app_id.svg; do
    [[ -s "$root/usr/$file" ]] || fail "the package lacks /usr/$file"
done
[[ ! -e "$root/usr/bin/DuvovazOViv.ode" ]] || fail "the fonts are beside the installed program"
chime="$share/rssscroda/sounds/news-chime.wav"
[[ $(head -c 4 "$chime") == RIFF && $(tail -c +9 "$chime" | head -c 4) == WAVE ]] ||
    fail "the news sound is no WAV file"
grep -qx "Icon=$app_id" "$share/applications/$app_id.desktop" || fail "the desktop file names another icon"
grep -qx "Exec=rssscroda" "$share/applications/$app_id.desktop" || fail "the desktop file starts another program"

if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$share/applications/$app_id.desktop" || fail "desktop-file-validate"
else
    echo "package install: desktop-file-validate missing, desktop file not validated"
fi
if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net "$share/metainfo/$app_id.metainfo.xml" || fail "appstreamcli validate"
else
    echo "package install: appstreamcli missing, metainfo not validated"
fi

# An installed /usr cannot be written by its user. root can write anything,
# so as root the program runs as nobody.
run_as=()
if [[ $(id -u) -eq 0 ]]; then
    chmod 755 "$work"
    run_as=(setpriv --reuid=65534 --regid=65534 --clear-groups --)
else
    chmod -R a-w "$root"
fi
tree_state() { find "$root" -printf '%P %s %T@ %m\n' | sort; }
before=$(tree_state)

# start NAME PROGRAM: runs PROGRAM under strace with its own home in
# $work/home-NAME; sets $trace (the trace file), $tracer and $program.
start() {
    local home="$work/home-$1"
    trace="$home/trace"
    mkdir -p "$home/runtime"
    chmod 700 "$home/runtime"
    ((${#run_as[@]} == 0)) || chown -R 65534:65534 "$home"
    # The shell writes its pid and becomes the program: the pid to signal.
    HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" \
        XDG_RUNTIME_DIR="$home/runtime" QT_QPA_PLATFORM=offscreen \
        "${run_as[@]}" strace -f -qq -e trace=%file -o "$trace" \
        bash -c 'echo $$ > "$HOME/pid"; exec "$0"' "$2" &
    tracer=$!
    pids+=("$tracer")
    wait_for 20 test -s "$home/pid" || fail "$1: the program did not start"
    program=$(cat "$home/pid")
    pids+=("$program")
}

# opened TRACE PATH: the program opened PATH successfully.
opened() { grep -F "openat(AT_FDCWD, \"$2\", O_RDONLY" "$1" | grep -Eq '= [0-9]+$'; }

# The installed copy.
start installed "$root/usr/bin/rssscroda"
for font in DuvovazOViv.ode RssfontCMini.abf; do
    wait_for 20 opened "$trace" "$share/rssscroda/$font" ||
        fail "the installed program did not read /usr/share/rssscroda/$font"
done
kill -TERM "$program"
wait "$tracer" || fail "the installed program failed on SIGTERM"
for file in ticker.option subscription.rsssite regist.rsssite; do
    [[ -f "$work/home-installed/config/RssScroda/$file" ]] ||
        fail "no $file in \$XDG_CONFIG_HOME/RssScroda/"
done
[[ "$(tree_state)" == "$before" ]] || fail "the installed tree changed"
if grep -F "\"$root/" "$trace" |
    grep -E 'O_WRONLY|O_RDWR|O_CREAT|^[0-9]+ +(mkdir|rename|unlink|link|symlink|chmod|truncate)'; then
    fail "the installed program tried to change its tree"
fi
if grep -E "\"$share/[^\"]*(\\.option|\\.rsssite)" "$trace"; then
    fail "the installed program looked for settings in /usr/share"
fi

# A portable copy: a writable tree with the fonts beside the program as well.
portable="$work/portable"
cp -a "$root/usr" "$portable"
chmod -R u+w "$portable"
cp "$portable/share/rssscroda/DuvovazOViv.ode" "$portable/share/rssscroda/RssfontCMini.abf" \
    "$portable/bin/"
((${#run_as[@]} == 0)) || chown -R 65534:65534 "$portable"
start portable "$portable/bin/rssscroda"
for font in DuvovazOViv.ode RssfontCMini.abf; do
    wait_for 20 opened "$trace" "$portable/bin/$font" ||
        fail "the portable copy did not read $font beside itself"
    ! grep -qF "\"$portable/share/rssscroda/$font\", O_RDONLY" "$trace" ||
        fail "the portable copy read the shared $font"
done
kill -TERM "$program"
wait "$tracer" || fail "the portable copy failed on SIGTERM"
[[ -s "$portable/bin/ticker.option" ]] || fail "the portable copy did not save beside itself"
[[ ! -e "$work/home-portable/config/RssScroda" ]] || fail "the portable copy saved in the user's folder"
echo "package install: ok ($(basename "$deb"): Depends: $depends)"
