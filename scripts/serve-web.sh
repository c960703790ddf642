#!/usr/bin/env bash
# Serves the page built by scripts/build-web.sh on this machine only:
# scripts/serve-web.sh [PORT] (8000 unless given), then open http://127.0.0.1:PORT/
# A file's brotli or gzip copy beside it goes to a browser that accepts that
# encoding (the one it rates higher, brotli when both rate alike; q=0 refuses
# one), with the plain file's type.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --only python3 >&2
if [ ! -f build/web/index.html ]; then
  echo "serve-web: no page in build/web; scripts/build-web.sh builds it" >&2
  exit 1
fi
exec python3 - "${1:-8000}" <<'PYTHON'
import functools, http.server, os, sys


class Precompressed(http.server.SimpleHTTPRequestHandler):
    encodings = (('br', '.br'), ('gzip', '.gz'))

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, 'index.html')
        accepted = self.accepted_encodings()
        offered = [(accepted[encoding], -rank, encoding, suffix) for rank, (encoding, suffix) in enumerate(self.encodings)
                   if accepted.get(encoding, 0) > 0 and os.path.isfile(path + suffix) and os.path.isfile(path)]
        if offered:
            _, _, encoding, suffix = max(offered)
            return self.send_encoded(path, encoding, suffix)
        return super().send_head()

    def accepted_encodings(self):
        """Each encoding the client names, by its quality: q=0 refuses it, and * stands
        for those it does not name."""
        qualities = {}
        for part in self.headers.get('Accept-Encoding', '').split(','):
            name, *parameters = [piece.strip() for piece in part.split(';')]
            quality = 1.0
            for parameter in parameters:
                key, _, value = parameter.partition('=')
                if key.strip().lower() == 'q':
                    try:
                        quality = float(value)
                    except ValueError:
                        quality = 0.0
            if name:
                qualities[name.lower()] = quality
        star = qualities.get('*', 0)
        return {encoding: qualities.get(encoding, star) for encoding, _ in self.encodings}

    def send_encoded(self, path, encoding, suffix):
        body = open(path + suffix, 'rb')
        self.send_response(200)
        self.send_header('Content-Type', self.guess_type(path))
        self.send_header('Content-Encoding', encoding)
        self.send_header('Content-Length', str(os.fstat(body.fileno()).st_size))
        self.send_header('Vary', 'Accept-Encoding')
        self.end_headers()
        return body


handler = functools.partial(Precompressed, directory='build/web')
server = http.server.ThreadingHTTPServer(('127.0.0.1', int(sys.argv[1])), handler)
# Once it listens, so that the address printed answers.
print(f'serve-web: http://127.0.0.1:{server.server_port}/ serves build/web (Ctrl+C ends)', flush=True)
try:
    server.serve_forever()
except KeyboardInterrupt:
    pass
PYTHON
