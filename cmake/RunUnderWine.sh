#!/bin/sh
# Runs a Windows program under Wine, quietly: ctest's emulator for the
# MinGW-w64 build. The prefix is WINEPREFIX, which scripts/CrossTests.sh
# makes in a temporary folder; without it, Wine uses ~/.wine.
export WINEDEBUG=${WINEDEBUG:--all}
exec wine "$@"
