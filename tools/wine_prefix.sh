# Sourced by the scripts that run the shell under Wine. Finds Wine's loader and
# makes a fresh Wine prefix in a temporary folder:
#   vz_wine_prefix GRAPHICS   (GRAPHICS: "null" for tests, "x11" for a display)
# sets WINEPREFIX and VZ_WINE, and vz_wine_end ends its wineserver and removes it.

vz_find_wine() {
  for candidate in wine64-stable wine64 /usr/lib/wine/wine64 wine; do
    if command -v "$candidate" >/dev/null 2>&1; then
      VZ_WINE=$(command -v "$candidate")
      return 0
    fi
  done
  return 1
}

vz_wineserver() {
  for candidate in wineserver-stable wineserver /usr/lib/wine/wineserver64 /usr/lib/wine/wineserver; do
    if command -v "$candidate" >/dev/null 2>&1; then
      command -v "$candidate"
      return 0
    fi
  done
  return 1
}

vz_wine_prefix() {
  local graphics=$1
  vz_find_wine || { echo "wine: the Wine loader is not installed" >&2; return 1; }
  export WINEPREFIX
  WINEPREFIX=$(mktemp -d /tmp/vz-wine-XXXXXX)
  export WINEDEBUG=-all
  # No Mono or Gecko installers: nothing here needs them.
  export WINEDLLOVERRIDES="mscoree,mshtml="
  "$VZ_WINE" wineboot -i >/dev/null 2>&1 || true
  # The fonts Wine ships, and a CJK face for the font name the shell draws glyphs with.
  mkdir -p "$WINEPREFIX/drive_c/windows/Fonts"
  cp /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
  local cjk=/usr/share/fonts/truetype/wqy/wqy-microhei.ttc
  [ -f "$cjk" ] && cp "$cjk" "$WINEPREFIX/drive_c/windows/Fonts/"
  # A registry file in UTF-16, so that the face's name does not depend on the locale
  # (the name is U+5B8B U+4F53, written here as its UTF-8 bytes).
  local reg="$WINEPREFIX/vz-settings.reg"
  {
    printf '\377\376'
    printf 'Windows Registry Editor Version 5.00\r\n\r\n'\
'[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]\r\n'\
'"\345\256\213\344\275\223"="WenQuanYi Micro Hei"\r\n\r\n'\
'[HKEY_CURRENT_USER\\Software\\Wine\\Drivers]\r\n'\
'"Graphics"="%s"\r\n' "$graphics" | iconv -f UTF-8 -t UTF-16LE
  } >"$reg"
  "$VZ_WINE" regedit /S "$reg" >/dev/null 2>&1
  "$(vz_wineserver)" -w 2>/dev/null || true
}

vz_wine_end() {
  if [ -n "${WINEPREFIX:-}" ] && [ -d "$WINEPREFIX" ]; then
    "$(vz_wineserver)" -k 2>/dev/null || true
    "$(vz_wineserver)" -w 2>/dev/null || true
    rm -rf "$WINEPREFIX"
  fi
}
