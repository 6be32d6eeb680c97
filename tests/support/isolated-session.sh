#!/usr/bin/env bash
# Runs a command (a test that starts servers) in a network namespace of its own, where only its own
# loopback interface exists, inside tools/keyring-session.sh (a D-Bus session with an unlocked keyring).
# Servers the test starts cannot be reached from outside, whatever interfaces they listen on, and ports
# never clash with tests side by side. Where no namespace can be made the command runs with
# OVT_NO_NETNS saying why (the tests that need one then skip) - except under CI, where that fails.
set -u
here=$(cd "$(dirname "$0")" && pwd)
keyring="$here/../../tools/keyring-session.sh"

# Inside the new namespace: its loopback interface is down until raised.
if [ "${1:-}" = "--inside" ]; then
  shift
  if ! ip link set lo up 2>/dev/null; then
    echo "isolated-session: the loopback interface of the namespace cannot be raised (is iproute2 installed?)" >&2
    exit 1
  fi
  # No proxy can be reached from here.
  unset http_proxy https_proxy HTTP_PROXY HTTPS_PROXY all_proxy ALL_PROXY no_proxy NO_PROXY
  exec bash "$keyring" "$@"
fi

reason=""
if ! command -v unshare >/dev/null 2>&1 || ! command -v ip >/dev/null 2>&1; then
  reason="unshare or ip is not installed"
elif [ "$(id -u)" -eq 0 ] && unshare --net true 2>/dev/null; then
  exec unshare --net bash "$0" --inside "$@"
elif unshare --user --map-root-user --net true 2>/dev/null; then
  exec unshare --user --map-root-user --net bash "$0" --inside "$@"
else
  reason="no network namespace can be made here"
fi
if [ "${CI:-}" = "true" ]; then
  echo "isolated-session: $reason; CI needs these tests to run" >&2
  exit 1
fi
OVT_NO_NETNS="$reason" exec bash "$keyring" "$@"
