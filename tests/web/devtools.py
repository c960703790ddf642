"""A headless Chromium driven through its DevTools protocol over a pipe, and a
local web server for the page (or the project's own, scripts/serve-web.sh), all
started and stopped by the tests."""

import base64
import functools
import http.server
import json
import os
import select
import shutil
import signal
import socket
import subprocess
import tempfile
import threading
import time


class Site:
    """Serves a directory on 127.0.0.1, on a port the system picks free; `types`
    maps a file suffix to the Content-Type it is sent with instead of its own."""

    def __init__(self, directory, types=None):
        kind = type('Typed', (Quiet,), {'extensions_map': {**Quiet.extensions_map, **types}}) if types else Quiet
        handler = functools.partial(kind, directory=directory)
        self.server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), handler)
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()
        self.url = 'http://127.0.0.1:%d/' % self.server.server_port

    def close(self):
        self.server.shutdown()
        self.server.server_close()


class ServeWeb:
    """scripts/serve-web.sh of a repository on a free port, once it has printed the
    address it serves, which `announced` keeps."""

    def __init__(self, repository, timeout=30):
        with socket.socket() as probe:
            probe.bind(('127.0.0.1', 0))
            port = probe.getsockname()[1]
        self.process = subprocess.Popen([os.path.join(repository, 'scripts', 'serve-web.sh'), str(port)],
                                        start_new_session=True, stdout=subprocess.PIPE,
                                        stderr=subprocess.DEVNULL, text=True)
        self.url = 'http://127.0.0.1:%d/' % port
        ready, _, _ = select.select([self.process.stdout], [], [], timeout)
        self.announced = self.process.stdout.readline() if ready else ''
        if not self.announced:
            self.close()
            raise TimeoutError('serve-web.sh printed no address')

    def close(self):
        self.process.terminate()
        self.process.wait()
        self.process.stdout.close()


class Quiet(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


class Browser:
    """Chromium with one page; `errors` collects every console error and uncaught
    exception the page reports, `exceptions` the uncaught exceptions and the
    console's errors alone (without the network's)."""

    def __init__(self, *flags):
        self.profile = tempfile.mkdtemp(prefix='volmira-chromium-')
        to_browser, self.commands = os.pipe()
        self.replies, from_browser = os.pipe()
        args = ['chromium', '--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
                '--disable-background-networking', '--disable-component-update',
                '--disable-sync', '--user-data-dir=' + self.profile,
                '--remote-debugging-pipe', '--window-size=800,600', *flags, 'about:blank']
        if os.geteuid() == 0:
            args.insert(1, '--no-sandbox')

        def on_pipe_descriptors():
            os.dup2(to_browser, 3)
            os.dup2(from_browser, 4)
            # A pipe that was 3 or 4 already stays closed on exec after dup2.
            os.set_inheritable(3, True)
            os.set_inheritable(4, True)

        # What Chromium keeps beside the profile (its crash reports in the home folder,
        # its shared memory files in the temporary one) stays in the profile's folder.
        home, scratch = os.path.join(self.profile, 'home'), os.path.join(self.profile, 'tmp')
        os.mkdir(home)
        os.mkdir(scratch)
        environment = {name: value for name, value in os.environ.items()
                       if name not in ('XDG_CONFIG_HOME', 'XDG_CACHE_HOME', 'XDG_DATA_HOME')}
        environment.update(HOME=home, TMPDIR=scratch)
        # Its own process group, so that its helpers end with it.
        self.process = subprocess.Popen(args, close_fds=False, preexec_fn=on_pipe_descriptors,
                                        start_new_session=True, env=environment,
                                        stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        os.close(to_browser)
        os.close(from_browser)
        self.buffer = b''
        self.last_id = 0
        self.errors = []
        self.exceptions = []
        target = self.call('Target.createTarget', url='about:blank')['targetId']
        self.session = self.call('Target.attachToTarget', targetId=target, flatten=True)['sessionId']
        for domain in ('Runtime', 'Log', 'Page'):
            self.call(domain + '.enable', session=True)
        self.renderer_pid = None
        self.parsed = False

    def close(self):
        self.process.terminate()
        self.process.wait()
        try:
            os.killpg(self.process.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        os.close(self.commands)
        os.close(self.replies)
        shutil.rmtree(self.profile, ignore_errors=True)

    # Longest wait for one answer: a page's promise that never settles, or a browser
    # that stopped answering, fails the call instead of hanging the test.
    ANSWER_SECONDS = 120

    def call(self, method, session=False, **params):
        self.last_id += 1
        message = {'id': self.last_id, 'method': method, 'params': params}
        if session:
            message['sessionId'] = self.session
        os.write(self.commands, json.dumps(message).encode() + b'\0')
        deadline = time.monotonic() + self.ANSWER_SECONDS
        while True:
            reply = self.read(method, deadline)
            if reply.get('id') == self.last_id:
                if 'error' in reply:
                    raise RuntimeError('%s: %s' % (method, reply['error']))
                return reply['result']
            self.note(reply)

    def read(self, method, deadline):
        while b'\0' not in self.buffer:
            if not select.select([self.replies], [], [], max(0, deadline - time.monotonic()))[0]:
                raise TimeoutError('no answer to %s within %d s' % (method, self.ANSWER_SECONDS))
            chunk = os.read(self.replies, 1 << 20)
            if not chunk:
                raise EOFError('chromium closed its pipe')
            self.buffer += chunk
        message, self.buffer = self.buffer.split(b'\0', 1)
        return json.loads(message)

    def note(self, event):
        method, params = event.get('method'), event.get('params', {})
        if method == 'Runtime.exceptionThrown':
            self.exceptions.append(params['exceptionDetails'].get('exception', {}).get(
                'description', params['exceptionDetails'].get('text')))
            self.errors.append(self.exceptions[-1])
        elif method == 'Runtime.consoleAPICalled' and params['type'] in ('error', 'assert'):
            self.exceptions.append(' '.join(str(a.get('value', a.get('description'))) for a in params['args']))
            self.errors.append(self.exceptions[-1])
        elif method == 'Page.domContentEventFired':
            self.parsed = True
        elif method == 'Log.entryAdded' and params['entry']['level'] == 'error':
            self.errors.append(params['entry']['text'] + ' ' + params['entry'].get('url', ''))

    def open(self, url):
        """Loads the page and returns once its document is parsed: before, a script
        run in the page could still meet the last one, or a document half read."""
        self.parsed = False
        self.call('Page.navigate', session=True, url=url)
        deadline = time.monotonic() + self.ANSWER_SECONDS
        while not self.parsed:
            self.note(self.read('Page.navigate', deadline))

    def run_before_page(self, source):
        """Runs the script in every page loaded from now on, before its own."""
        self.call('Page.addScriptToEvaluateOnNewDocument', session=True, source=source)

    def emulate_screen(self, width, height, ratio, touch=False):
        self.call('Emulation.setDeviceMetricsOverride', session=True, width=width, height=height,
                  deviceScaleFactor=ratio, mobile=touch)
        self.call('Emulation.setTouchEmulationEnabled', session=True, enabled=touch)

    def throttle(self, bits_per_second):
        """Downloads no faster than this, from the next request on."""
        self.call('Network.enable', session=True)
        self.call('Network.emulateNetworkConditions', session=True, offline=False, latency=0,
                  downloadThroughput=bits_per_second / 8, uploadThroughput=bits_per_second / 8)

    def evaluate(self, expression):
        result = self.call('Runtime.evaluate', session=True, expression=expression,
                           returnByValue=True, awaitPromise=True)
        if 'exceptionDetails' in result:
            raise RuntimeError(result['exceptionDetails'])
        return result['result'].get('value')

    def wait_for(self, expression, timeout=60):
        """Polls until the expression is truthy and returns its value."""
        deadline = time.monotonic() + timeout
        while True:
            value = self.evaluate(expression)
            if value:
                return value
            if time.monotonic() > deadline:
                raise TimeoutError('still false after %d s: %s' % (timeout, expression))
            time.sleep(0.02)

    def click(self, x, y):
        """A real left click at the page's CSS pixel (x, y)."""
        for kind in ('mousePressed', 'mouseReleased'):
            self.call('Input.dispatchMouseEvent', session=True, type=kind, x=x, y=y,
                      button='left', clickCount=1)

    def tap(self, x, y):
        """A real touch of one finger at the page's CSS pixel (x, y), and its lift."""
        self.call('Input.dispatchTouchEvent', session=True, type='touchStart', touchPoints=[{'x': x, 'y': y}])
        self.call('Input.dispatchTouchEvent', session=True, type='touchEnd', touchPoints=[])

    def drag_finger(self, points):
        """A real touch that goes down at the first point, moves through the others
        and lifts at the last, in CSS pixels."""
        for i, (x, y) in enumerate(points):
            self.call('Input.dispatchTouchEvent', session=True, type='touchStart' if i == 0 else 'touchMove',
                      touchPoints=[{'x': x, 'y': y}])
        self.call('Input.dispatchTouchEvent', session=True, type='touchEnd', touchPoints=[])

    def press_key(self, key, code, windows_code, modifiers=0):
        """A real key press and release on the focused element; modifiers as the
        protocol counts them (Alt 1, Ctrl 2, Meta 4, Shift 8)."""
        for kind in ('keyDown', 'keyUp'):
            self.call('Input.dispatchKeyEvent', session=True, type=kind, key=key, code=code,
                      windowsVirtualKeyCode=windows_code, modifiers=modifiers)

    def screenshot(self, path):
        data = self.call('Page.captureScreenshot', session=True, format='png')['data']
        with open(path, 'wb') as out:
            out.write(base64.b64decode(data))
