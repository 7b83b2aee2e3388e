# Sourced by the scripts that run the Windows command line under Wine, after they set $windows:
# Wine for the console only (no display, no Mono or Gecko to offer, no menu entries, nothing in
# the user's home folder), its prefix in WINEPREFIX, by default a folder "wine" beside $windows.
# Sets $wine and $wineserver.
export WINEPREFIX=${WINEPREFIX:-$(dirname "$windows")/wine}
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe=" LC_ALL=C.UTF-8
unset DISPLAY WAYLAND_DISPLAY
wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
mkdir -p "$WINEPREFIX/home"
