#!/usr/bin/env bash
# Serves the page built by scripts/build-web.sh on this machine only:
# scripts/serve-web.sh [PORT] (8000 unless given), then open http://127.0.0.1:PORT/
set -euo pipefail
cd "$(dirname "$0")/.."
if [ ! -f build/web/index.html ]; then
  echo "serve-web: no page in build/web; scripts/build-web.sh builds it" >&2
  exit 1
fi
exec python3 -m http.server --bind 127.0.0.1 --directory build/web "${1:-8000}"
