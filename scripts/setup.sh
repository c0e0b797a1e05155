#!/usr/bin/env bash
# Installs what is missing (Debian 12), builds Tarquel, then runs it on the demo
# data (`run`) or runs every test (`test`).
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libqt6sql6-odbc
          libqt6opengl6-dev libgl-dev libsodium-dev libsqlite3-dev sqlite3 libbenchmark-dev unixodbc-dev tdsodbc libsqliteodbc
          poppler-utils xvfb xauth x11-utils openbox fonts-dejavu-core)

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
cmake --build build -j "$jobs"

case "${1:-run}" in
  run)
    data="${TARQUEL_DEMO_DIR:-$HOME/.local/share/tarquel/demo}"
    exec ./build/src/tarquel --data "$data" --demo
    ;;
  test)
    ctest --test-dir build --output-on-failure -j "$jobs"
    ;;
  *) echo "usage: $0 [run|test]" >&2; exit 2 ;;
esac
