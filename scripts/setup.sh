#!/usr/bin/env bash
# Installs what is missing (Debian 12), then builds Tarquel and runs it on the demo
# data (`run`: the program and what it needs only), or builds everything and runs
# every test (`test`).
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libqt6sql6-odbc
          libqt6opengl6-dev libgl-dev libsodium-dev libsqlite3-dev sqlite3 libbenchmark-dev unixodbc-dev tdsodbc libsqliteodbc
          poppler-utils xvfb xauth x11-utils openbox
          # the windows' fonts, every face: Liberation Sans (Arial's metrics), DejaVu Sans for the rest
          fonts-liberation2 fonts-dejavu-core fonts-dejavu-extra)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO=sudo
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi

jobs=$(nproc)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

case "${1:-run}" in
  run)
    cmake --build build -j "$jobs" --target tarquel
    # TARQUEL_SETUP_NO_START=1 stops after the build (to check what `run` builds)
    [ -z "${TARQUEL_SETUP_NO_START:-}" ] || exit 0
    data="${TARQUEL_DEMO_DIR:-$HOME/.local/share/tarquel/demo}"
    exec ./build/src/tarquel --data "$data" --demo
    ;;
  test)
    cmake --build build -j "$jobs"
    # A test program spends much of its time waiting (on its X server and window
    # manager, on timers and the windows' settling) and each has its own display
    # and data folder: twice as many at once as there are cores keep them busy.
    ctest --test-dir build --output-on-failure -j "$((2 * jobs))"
    ;;
  *) echo "usage: $0 [run|test]" >&2; exit 2 ;;
esac
