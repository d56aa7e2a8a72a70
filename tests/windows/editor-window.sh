# The plug-in's editor in a real window of the Windows test host under wine, for a script that
# looks at it or drives it with real X events. Sourced; the script runs inside tools/with-xvfb.sh
# and tools/with-wine.sh. It makes `work` (a folder of this run) and `cap` (every wait's cap, far
# beyond what a slow machine needs); `open_editor_window WINDOWS_TESTHOST vst3|vst2 WINDOWS_PLUGIN`
# starts the host (host_pid) and returns once the editor is on the screen, its bounds in x y w h.
# At exit the host is asked to close and waited for. `screenshot` takes the editor's picture.
work=$(mktemp -d /tmp/qt2914-editor.XXXXXX)
host_pid=""
cap=${WAIT_CAP:-60}
close_editor_window() {
    touch "$work/close"
    [ -z "$host_pid" ] || wait "$host_pid" 2> /dev/null || true
    rm -rf "$work"
}
trap close_editor_window EXIT

open_editor_window() {
    "$QT2914_WINE" "$1" "$2" "$3" "editor-window=Z:$work" &
    host_pid=$!
    # the host writes the editor's screen bounds once its window is up
    local deadline=$((SECONDS + cap))
    while [ $SECONDS -le $deadline ]; do
        [ -s "$work/shown" ] && break
        kill -0 "$host_pid" 2> /dev/null || break
        sleep 0.1
    done
    [ -s "$work/shown" ] || { echo "FAILED: the editor's window did not appear" >&2; exit 1; }
    read -r x y w h < "$work/shown" || [ -n "${h:-}" ]
    echo "editor window: ${w}x${h} at $x,$y"
}

# screenshot OUTPUT [DIFFERENT_FROM]: the editor's picture once it has settled
screenshot() {
    rm -f "$work/previous.png"
    local deadline=$((SECONDS + cap))
    while [ $SECONDS -le $deadline ]; do
        import -window root -crop "${w}x${h}+${x}+${y}" +repage "$work/grab.png"
        if [ "$(identify -format %k "$work/grab.png")" -gt 16 ] && [ -f "$work/previous.png" ] \
            && compare -metric AE "$work/grab.png" "$work/previous.png" null: 2> /dev/null \
            && { [ -z "${2:-}" ] || ! compare -metric AE "$work/grab.png" "$2" null: 2> /dev/null; }; then
            cp "$work/grab.png" "$1"
            echo "screenshot: $1 ($(identify -format '%wx%h, %k colours' "$1"))"
            return 0
        fi
        mv "$work/grab.png" "$work/previous.png"
        sleep 0.2
    done
    echo "FAILED: the editor's picture never settled${2:+ into a new one} (or stayed one colour)" >&2
    return 1
}
