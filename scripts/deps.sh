#!/usr/bin/env bash
# Installs what building p2latency needs on Debian 12, when it is missing; with "test", also
# what the tests need. Safe to run again: it installs nothing that is already there.
set -euo pipefail
need=(g++ cmake ninja-build qt6-base-dev qt6-serialport-dev libgl-dev)
if [ "${1:-}" = test ]; then
  need+=(libgtest-dev clang libclang-rt-14-dev fonts-dejavu-core)
fi
missing=()
for package in "${need[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
done
if [ "${#missing[@]}" -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo=sudo
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y "${missing[@]}"
fi
