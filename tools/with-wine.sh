#!/usr/bin/env bash
# Runs a command with a wine prefix of its own:  tools/with-wine.sh COMMAND [ARGS...]
#
# Every run gets a fresh temporary WINEPREFIX and HOME, so tests never share Windows folders or
# registry and never touch the real home. The prefix is prepared first (wineboot), and afterwards
# its own wineserver is stopped and the folder removed, whatever the command does. A COMMAND that is
# a Windows program (*.exe) runs through wine64; any other command runs as it is, with QT2914_WINE
# naming the wine64 binary and WINEPREFIX set. The command's exit status is returned.
# Wine's drive Z: is the Linux root, so a Linux path /a/b is Z:/a/b to a Windows program.
set -uo pipefail

if [ $# -eq 0 ]; then
    echo "usage: $0 COMMAND [ARGS...]" >&2
    exit 2
fi

wine=$(command -v wine64 || true)
[ -n "$wine" ] || [ ! -x /usr/lib/wine/wine64 ] || wine=/usr/lib/wine/wine64 # Debian's place
[ -n "$wine" ] || { echo "with-wine: wine64 is not installed" >&2; exit 2; }

workdir=$(mktemp -d /tmp/qt2914-wine.XXXXXX)
export WINEPREFIX="$workdir/prefix" HOME="$workdir/home" QT2914_WINE="$wine"
export WINEDEBUG="${WINEDEBUG:--all}"
# nothing here uses .NET or HTML: no Mono or Gecko installer
export WINEDLLOVERRIDES="mscoree,mshtml="
mkdir -p "$HOME"

stop_prefix() {
    wineserver -k 2> /dev/null
    wineserver -w 2> /dev/null
    rm -rf "$workdir"
}
trap stop_prefix EXIT
trap 'exit 130' INT TERM

if ! "$wine" wineboot --init > "$workdir/wineboot.log" 2>&1; then
    echo "with-wine: cannot prepare a wine prefix" >&2
    cat "$workdir/wineboot.log" >&2
    exit 2
fi

case "$1" in
    *.exe) "$wine" "$@" ;;
    *) "$@" ;;
esac
