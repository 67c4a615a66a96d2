#!/usr/bin/env bash
# Installs the Debian packages the suite needs to build and test.
# Safe to run again: apt-get skips what is already installed.
set -euo pipefail
# clang and its compiler run time (libFuzzer, the sanitizers) build the fuzz targets.
pkgs=(g++ cmake make libgtest-dev libgmock-dev libf2c2-dev libbenchmark-dev locales time clang libclang-rt-14-dev)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ "${#missing[@]}" -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq "${missing[@]}" </dev/null
fi
# A locale with a decimal comma, for the test that numbers stay in the C locale.
if ! locale -a 2>/dev/null | grep -qix 'de_DE.utf-\?8'; then
  $([ "$(id -u)" -ne 0 ] && echo sudo) localedef -i de_DE -f UTF-8 de_DE.UTF-8 || true
fi
