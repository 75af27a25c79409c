#!/bin/sh
# Installs the build into a fresh prefix and checks what the desktop and the
# program find there.
#   tst_install.sh BUILD_DIR SOURCE_DIR LUPDATE
# Runs through run-isolated.sh (fresh HOME, LUMORA_TEST_TMP).
build=$1
source=$2
lupdate=$3
prefix=$LUMORA_TEST_TMP/prefix
share=$prefix/share
failures=0

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

if ! cmake --install "$build" --prefix "$prefix" >"$LUMORA_TEST_TMP/install.log" 2>&1; then
  cat "$LUMORA_TEST_TMP/install.log"
  echo "FAIL: cmake --install"
  exit 1
fi

desktop=$share/applications/org.lumora.Lumora.desktop
metainfo=$share/metainfo/org.lumora.Lumora.metainfo.xml
for f in "$prefix/bin/lumora" "$desktop" "$metainfo" \
         "$share/icons/hicolor/scalable/apps/lumora.svg" \
         "$share/icons/hicolor/16x16/apps/lumora.png" \
         "$share/icons/hicolor/48x48/apps/lumora.png" \
         "$share/icons/hicolor/256x256/apps/lumora.png" \
         "$share/lumora/display-templates/Blue.tmpl" \
         "$share/lumora/javascript/lmhtml.js" \
         "$share/lumora/icons/lumora.svg"; do
  [ -f "$f" ] || fail "not installed: ${f#$prefix/}"
done
[ -d "$share/lumora/locale" ] || fail "no locale folder"

# The validators of the desktop and of software centres.
desktop-file-validate "$desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$metainfo" >"$LUMORA_TEST_TMP/appstream.log" 2>&1 \
  || { cat "$LUMORA_TEST_TMP/appstream.log"; fail "appstreamcli validate"; }

# The entry starts the installed program by name and shows the installed icon;
# the AppStream description launches that entry.
[ "$(sed -n 's/^Exec=//p' "$desktop")" = lumora ] || fail "Exec is not lumora"
icon=$(sed -n 's/^Icon=//p' "$desktop")
[ -f "$share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "icon $icon is not in hicolor"
grep -q '<launchable type="desktop-id">org.lumora.Lumora.desktop</launchable>' "$metainfo" \
  || fail "metainfo does not launch org.lumora.Lumora.desktop"

# Catalogues: compiled ones only, and none of the tests' own.
for f in "$share"/lumora/locale/*; do
  case "$f" in
    *.ts) fail "translation source installed: ${f##*/}" ;;
  esac
done
[ -e "$share/lumora/locale/lumora_ui_gv.qm" ] && fail "the tests' catalogue is installed"
for ts in "$source"/share/lumora/locale/lumora_ui_*.ts; do
  [ -e "$ts" ] || continue
  name=$(basename "$ts" .ts)
  [ -f "$share/lumora/locale/$name.qm" ] || fail "catalogue $name.qm not installed"
done

# The installed program loads its own libraries from the prefix, not from
# the build tree.
libs=$(ldd "$prefix/bin/lumora" | grep liblumora)
[ "$(printf '%s\n' "$libs" | grep -c "=> $prefix/")" = 2 ] \
  || fail "the installed program does not load its libraries from the prefix: $libs"

# The installed program finds its data beside it: it answers --help and runs
# its self-test from the prefix, and stops when a data folder is missing there.
out=$("$prefix/bin/lumora" --help 2>"$LUMORA_TEST_TMP/help.err")
rc=$?
[ $rc = 0 ] || { cat "$LUMORA_TEST_TMP/help.err"; fail "lumora --help exited with $rc"; }
[ "$(printf '%s\n' "$out" | head -n 1)" = Lumora ] || fail "lumora --help printed: $out"
"$prefix/bin/lumora" --run-tests >"$LUMORA_TEST_TMP/selftest.log" 2>&1 \
  || { cat "$LUMORA_TEST_TMP/selftest.log"; fail "lumora --run-tests"; }
mv "$share/lumora/display-templates" "$share/lumora/display-templates.away"
# --help answers before the data folders are looked up: start the program.
LUMORA_REPORT_STARTED=1 timeout 60 "$prefix/bin/lumora" --ignore-session >/dev/null 2>"$LUMORA_TEST_TMP/missing.err"
grep -q "Cannot find display template directory relative to" "$LUMORA_TEST_TMP/missing.err" \
  || { cat "$LUMORA_TEST_TMP/missing.err"; fail "a missing installed data folder went unnoticed"; }
mv "$share/lumora/display-templates.away" "$share/lumora/display-templates"

# The translation template holds the program's texts of every kind: a
# widget's, a text of a free function, a dialog button's.
template=$LUMORA_TEST_TMP/template/lumora_ui.ts
if cmake -DLUPDATE="$lupdate" -DSOURCES="$source/src" -DOUTPUT="$template" \
         -P "$source/share/lumora-ui-template.cmake"; then
  for pattern in '<name>Lumora</name>' '<source>&amp;Help</source>' \
                 '<name>QObject</name>' '<source>Latin</source>' \
                 '<comment>Dialog Button</comment>'; do
    grep -qF "$pattern" "$template" || fail "template lacks $pattern"
  done
else
  fail "the template could not be written"
fi

[ $failures = 0 ] && echo "PASS: the installed files"
exit $failures
