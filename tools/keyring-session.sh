#!/usr/bin/env bash
# Runs a command (a test) inside a D-Bus session of its own with an unlocked secret service
# (gnome-keyring) in a fresh home folder, so that saved secrets can be tested on any machine. Where no
# such session can be made, the command runs with OVT_NO_KEYRING saying why (the tests then skip).
set -u
if ! command -v dbus-run-session >/dev/null 2>&1 || ! command -v gnome-keyring-daemon >/dev/null 2>&1; then
  OVT_NO_KEYRING="dbus-run-session or gnome-keyring-daemon is not installed" "$@"
  exit $?
fi
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/run" "$home/data"
chmod 700 "$home/run"
export HOME="$home" XDG_RUNTIME_DIR="$home/run" XDG_DATA_HOME="$home/data"
dbus-run-session -- bash -c '
  # The keyring password only unlocks this throw-away keyring.
  if ! printf "orvanta-test-keyring" | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1; then
    export OVT_NO_KEYRING="gnome-keyring-daemon did not start"
  fi
  "$@"
' keyring-session "$@" 2> >(grep -v "Failed to set fd limit" >&2)
