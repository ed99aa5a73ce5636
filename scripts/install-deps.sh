#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the programs need (only the missing ones).
set -euo pipefail
pkgs=(build-essential cmake ninja-build ccache pkg-config git
      libgtest-dev libgmock-dev googletest libbenchmark-dev
      freeglut3-dev libglu1-mesa-dev libgl1-mesa-dev libgl1-mesa-dri
      libfreetype-dev libfontconfig-dev fonts-dejavu-core fonts-wqy-zenhei
      libxml2-dev libjpeg-dev libsqlite3-dev libcurl4-openssl-dev python3
      qt6-base-dev libqt6opengl6-dev qt6-translations-l10n xvfb xauth)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo=""
  [ "$(id -u)" = 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
# A locale with a decimal comma, for the tests that start the programs under one.
if ! locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8'; then
  sudo=""
  [ "$(id -u)" = 0 ] || sudo="sudo"
  if ! command -v localedef >/dev/null || [ ! -e /usr/share/i18n/locales/de_DE ]; then
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends locales
  fi
  $sudo localedef -i de_DE -f UTF-8 de_DE.UTF-8
fi
