#!/bin/sh
# Runs one test program with a fresh HOME, an empty working folder and a
# SWORD configuration that points at the fixture library.
#   run-isolated.sh [--xvfb] [--dbus] program [args...]
xvfb=0
dbus=0
while [ $# -gt 0 ]; do
  case "$1" in
    --xvfb) xvfb=1; shift ;;
    --dbus) dbus=1; shift ;;
    *) break ;;
  esac
done

tmp=$(mktemp -d "${TMPDIR:-/tmp}/lumora-test.XXXXXX") || exit 1
trap 'chmod -R u+rwX "$tmp" 2>/dev/null; rm -rf "$tmp"' EXIT INT TERM
mkdir -p "$tmp/home/.sword" "$tmp/work" "$tmp/runtime"
chmod 700 "$tmp/runtime"
if [ -n "$LUMORA_FIXTURES" ]; then
  printf '[Install]\nDataPath=%s\n' "$LUMORA_FIXTURES" > "$tmp/home/.sword/sword.conf"
fi
HOME="$tmp/home"
XDG_RUNTIME_DIR="$tmp/runtime"
XDG_CONFIG_HOME="$tmp/home/.config"
XDG_DATA_HOME="$tmp/home/.local/share"
XDG_CACHE_HOME="$tmp/home/.cache"
LUMORA_TEST_TMP="$tmp"
export HOME XDG_RUNTIME_DIR XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME LUMORA_TEST_TMP
unset SWORD_PATH DISPLAY DBUS_SESSION_BUS_ADDRESS
: "${QT_QPA_PLATFORM:=offscreen}"
export QT_QPA_PLATFORM
cd "$tmp/work" || exit 1

if [ $xvfb = 1 ]; then
  QT_QPA_PLATFORM=xcb
  # Tests run side by side: start the search for a free display at a number
  # of this process's own, so that two servers never race for the same one.
  set -- xvfb-run -a -n $((100 + $$ % 20000)) -s "-screen 0 1280x800x24" "$@"
fi
if [ $dbus = 1 ]; then
  set -- dbus-run-session -- "$@"
fi
"$@"
rc=$?
exit $rc
