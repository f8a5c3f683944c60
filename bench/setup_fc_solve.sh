#!/usr/bin/env bash
# The side-by-side FreeCell run compares with Debian's fc-solve; only that benchmark needs it.
set -euo pipefail
if command -v fc-solve >/dev/null 2>&1; then
  exit 0
fi
sudo=()
if [ "$(id -u)" -ne 0 ]; then
  sudo=(sudo)
fi
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends freecell-solver-bin
