#!/usr/bin/env bash
# Installs what is missing, builds (Release) and plays. Extra arguments go to the game.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/bootstrap.sh"
"$root/scripts/build.sh" Release
exec "${ZEMLO_BUILD_DIR:-$root/build}/zemlo" "$@"
