#!/usr/bin/env bash
# Creates (once) the project's 32-bit Wine prefix at $1 and maps the skins'
# Chinese font faces to the installed CJK font. Reused when it already exists.
set -euo pipefail
prefix=${1:?usage: wine-prefix.sh <prefix-dir>}
source "$(dirname "$0")/wine-env.sh"
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# A prefix made for the other architecture cannot be reused.
if [ "$(cat "$prefix/.vornex-ready" 2>/dev/null)" = "$WINEARCH" ]; then exit 0; fi
rm -rf "$prefix"
mkdir -p "$(dirname "$prefix")"
wineboot -i >/dev/null 2>&1 </dev/null || true
font='WenQuanYi Micro Hei'
reg="$prefix/fonts.reg"
cat > "$reg" <<REG
Windows Registry Editor Version 5.00

[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]
"微软雅黑"="$font"
"Microsoft YaHei"="$font"
"宋体"="$font"
"SimSun"="$font"
"新宋体"="$font"

[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\FontLink\\SystemLink]
"Tahoma"="wqy-microhei.ttc,$font"
"Microsoft Sans Serif"="wqy-microhei.ttc,$font"
"MS Shell Dlg"="wqy-microhei.ttc,$font"
REG
# regedit reads UTF-16 with a byte-order mark whatever the prefix's code page.
{ printf '\xff\xfe'; iconv -f UTF-8 -t UTF-16LE "$reg"; } > "$reg.u16"
# regedit says nothing when an import fails, and on a loaded machine one has
# been seen to leave a fresh prefix without the mapping: every skin's text is
# then drawn in the fallback face. The import is checked (both keys) and
# tried again; a prefix without the mapping is never marked ready.
mapped() {
  wine reg query 'HKCU\Software\Wine\Fonts\Replacements' /v 'Microsoft YaHei' 2>/dev/null </dev/null |
    grep -q 'WenQuanYi' &&
    wine reg query 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink' /v Tahoma \
      2>/dev/null </dev/null | grep -q 'wqy-microhei'
}
# The check reads the keys back after the server has saved the registry and
# ended, so what it sees is what the prefix holds on disk.
for attempt in 1 2 3; do
  wine regedit /S "$(winepath -w "$reg.u16" 2>/dev/null)" >/dev/null 2>&1 </dev/null || true
  wineserver -w
  if mapped; then break; fi
  echo "wine-prefix: the font mapping did not reach $prefix (attempt $attempt)" >&2
  if [ "$attempt" = 3 ]; then
    wineserver -k >/dev/null 2>&1 </dev/null || true
    exit 1
  fi
  sleep 2
done
wineserver -w
echo "$WINEARCH" >"$prefix/.vornex-ready"
