#!/bin/sh
# Installs what the side-by-side run needs: the two peers (public Debian packages), a virtual X
# screen, clicks, a session bus for the KDE peer, and builds the X damage watcher.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
if [ "$(id -u)" = 0 ]; then
    apt-get update
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends \
        aisleriot kpat xvfb xdotool dbus-daemon libx11-dev libxdamage-dev gcc python3
fi
mkdir -p "$here/.build"
cc -O2 -Wall -o "$here/.build/xwatch" "$here/../../tools/xwatch/xwatch.c" -lX11 -lXdamage
echo "ready: $here/.build/xwatch"
