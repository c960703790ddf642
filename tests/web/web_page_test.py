"""The page in headless Chromium: it loads cleanly and shows the skin, its test mode
gives volmira-headless's pictures and sound, real clicks on the canvas work the
buttons, and the sound handed to Web Audio is the player's.

    web_page_test.py SITE_DIR BUILD_DIR"""

import base64
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest
import zlib

sys.path.insert(0, os.path.dirname(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(__file__), '..', 'e2e'))
from devtools import Browser, Site  # noqa: E402
from levels_ym import write_levels_ym  # noqa: E402

SITE, BUILD = sys.argv[1], sys.argv[2]
if not os.path.exists(os.path.join(SITE, 'volmira.wasm')):
    sys.exit('no page in %s: scripts/build-web.sh writes it' % SITE)
WIDTH, HEIGHT = 286, 236
FRAME_BYTES = 3528  # one tune frame: 882 stereo samples of 16 bits
# Hit areas' centres, as volmira-headless clicks them.
BUTTONS = {'prev': (274, 171), 'play': (274, 189), 'stop': (274, 207), 'next': (274, 224),
           'mode': (274, 152)}
NEXT_IMAGE_ROW, PLAY_IMAGE_ROW = 217, 181
# What the show draws into: the information line and the effect canvas.
ANIMATED = [(15, 23, 256, 7), (5, 39, 256, 192)]

CANVAS_PIXELS = """(() => {
  const canvas = document.getElementById('volmira-canvas');
  const rgba = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
  let text = '';
  for (let i = 0; i < rgba.length; i += 0x8000) text += String.fromCharCode.apply(null, rgba.subarray(i, i + 0x8000));
  return btoa(text);
})()"""
# The 16 × 16 image of a button, by its top row.
BUTTON_PIXELS = """(() => {
  const canvas = document.getElementById('volmira-canvas');
  return btoa(String.fromCharCode.apply(null, canvas.getContext('2d').getImageData(266, %d, 16, 16).data));
})()"""
PLAYED_FRAMES = 'Module.volmiraTest && Module.volmiraTest.played.length'
PLAYED_BYTES = """(() => {
  const played = Module.volmiraTest.played.slice(0, %d);
  let text = '';
  for (const frame of played) text += String.fromCharCode.apply(null, new Uint8Array(frame.buffer));
  return btoa(text);
})()"""


def read_png(path):
    """The pixels of an 8-bit RGB or RGBA PNG as RGB bytes, rows top to bottom."""
    with open(path, 'rb') as f:
        data = f.read()
    assert data[:8] == b'\x89PNG\r\n\x1a\n'
    pos, idat, width, height, channels = 8, b'', 0, 0, 0
    while pos < len(data):
        length, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b'IHDR':
            width, height, depth, colour = struct.unpack('>IIBB', body[:10])
            assert depth == 8 and colour in (2, 6)
            channels = 3 if colour == 2 else 4
        elif kind == b'IDAT':
            idat += body
        pos += 12 + length
    raw, stride, rows, previous = zlib.decompress(idat), width * channels, [], bytearray(width * channels)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up, corner = previous[i], previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append(bytes(line))
        previous = line
    pixels = b''.join(rows)
    if channels == 4:
        pixels = b''.join(pixels[i:i + 3] for i in range(0, len(pixels), 4))
    return pixels


def rgb(rgba_base64):
    rgba = base64.b64decode(rgba_base64)
    assert all(rgba[i] == 255 for i in range(3, len(rgba), 4)), 'the canvas is opaque'
    return b''.join(rgba[i:i + 3] for i in range(0, len(rgba), 4))


def animated(x, y):
    return any(left <= x < left + w and top <= y < top + h for left, top, w, h in ANIMATED)


def run(tool, *arguments):
    subprocess.run([os.path.join(BUILD, tool), *arguments], check=True)


def wav_sound(path):
    """The samples of a RIFF WAVE file: its data chunk."""
    with open(path, 'rb') as f:
        data = f.read()
    assert data[:4] == b'RIFF' and data[8:12] == b'WAVE'
    pos = 12
    while pos + 8 <= len(data):
        kind, length = struct.unpack('<4sI', data[pos:pos + 8])
        if kind == b'data':
            return data[pos + 8:pos + 8 + length]
        pos += 8 + length + (length & 1)
    raise AssertionError('no data chunk in ' + path)


class Page(unittest.TestCase):
    flags = ()
    query = ''

    @classmethod
    def setUpClass(cls):
        cls.site = Site(SITE)
        cls.scratch = tempfile.mkdtemp(prefix='volmira-web-')

    @classmethod
    def tearDownClass(cls):
        cls.site.close()
        shutil.rmtree(cls.scratch, ignore_errors=True)

    def setUp(self):
        self.browser = Browser(*self.flags)
        self.addCleanup(self.browser.close)

    def open(self, query=''):
        self.browser.open(self.site.url + 'index.html' + query)
        self.browser.wait_for("document.readyState === 'complete' && typeof Module === 'object' && "
                              "Module.volmiraTest !== undefined")

    def canvas_origin(self):
        box = self.browser.evaluate("(() => { const c = document.getElementById('volmira-canvas');"
                                    " const b = c.getBoundingClientRect();"
                                    " return [b.left, b.top, c.clientWidth / c.width]; })()")
        return box

    def click_button(self, name):
        left, top, scale = self.canvas_origin()
        x, y = BUTTONS[name]
        self.browser.click(left + (x + 0.5) * scale, top + (y + 0.5) * scale)

    def wait_silent(self):
        """Waits until no frame has played for half a second, which only a stop
        brings (at most five frames are ever queued), and returns the count."""
        return self.browser.evaluate("""new Promise((done, fail) => {
          const count = () => %s;
          let last = count(), since = performance.now();
          const give_up = setTimeout(() => fail('frames went on playing'), 20000);
          const check = () => {
            if (count() !== last) { last = count(); since = performance.now(); }
            if (performance.now() - since < 500) return setTimeout(check, 20);
            clearTimeout(give_up);
            done(last);
          };
          check();
        })""" % PLAYED_FRAMES)

    def played_frames(self):
        return self.browser.evaluate(PLAYED_FRAMES) or 0

    def wait_played(self, count):
        self.browser.wait_for('%s >= %d' % (PLAYED_FRAMES, count), timeout=60)

    def played_sound(self, frames):
        return base64.b64decode(self.browser.evaluate(PLAYED_BYTES % frames))

    def skin(self):
        run('volmira-headless', '--frames', '1', '--snapshot', '1', '--out-dir', self.scratch)
        return read_png(os.path.join(self.scratch, 'frame-1.png'))


class PageLoads(Page):
    def test_shows_the_skin_and_the_sound_line_without_console_errors(self):
        self.open()
        self.browser.wait_for("(() => { const c = document.getElementById('volmira-canvas');"
                              " return c.getContext('2d').getImageData(0, 0, 1, 1).data[3] === 255; })()")
        shown, skin = rgb(self.browser.evaluate(CANVAS_PIXELS)), self.skin()
        differing = [(x, y) for y in range(HEIGHT) for x in range(WIDTH) if not animated(x, y)
                     and shown[3 * (y * WIDTH + x):3 * (y * WIDTH + x) + 3] != skin[3 * (y * WIDTH + x):3 * (y * WIDTH + x) + 3]]
        self.assertEqual(differing, [])
        self.assertEqual(self.browser.evaluate("getComputedStyle(document.getElementById('volmira-canvas')).imageRendering"),
                         'pixelated')
        line = self.browser.evaluate("(() => { const c = document.getElementById('sound-cover');"
                                     " return c.hidden ? '' : c.textContent.trim(); })()")
        self.assertEqual(line, 'click to start the sound')
        self.browser.screenshot(os.path.join(BUILD, 'web-page-loaded.png'))
        self.assertEqual(self.browser.errors, [])


class TestMode(Page):
    def test_pictures_and_sound_equal_volmira_headless(self):
        script = ('--frames 120 --tick-ms 7 --click next@5 --click stop@40 --click play@60 '
                  '--click mode@80 --snapshot 1 --snapshot 6 --snapshot 20 --snapshot 41 '
                  '--snapshot 81 --snapshot 120 --audio --out-dir ' + self.scratch)
        run('volmira-headless', *script.split())
        self.open('?headless=' + script.replace(' ', '+'))
        self.browser.wait_for('Module.volmiraTest.done', timeout=120)
        snapshots = self.browser.evaluate('Module.volmiraTest.snapshots')
        self.assertEqual(sorted(snapshots, key=int), ['1', '6', '20', '41', '81', '120'])
        for frame, pixels in snapshots.items():
            with self.subTest(frame=frame):
                self.assertTrue(rgb(pixels) == read_png(os.path.join(self.scratch, 'frame-%s.png' % frame)),
                                'snapshot of frame %s differs' % frame)
        sound = base64.b64decode(self.browser.evaluate(
            "btoa(Module.volmiraTest.sound.map(f => String.fromCharCode.apply(null, f)).join(''))"))
        expected = wav_sound(os.path.join(self.scratch, 'audio.wav'))
        self.assertGreater(len(expected), 10 * FRAME_BYTES)
        self.assertEqual(len(sound), len(expected))
        self.assertTrue(sound == expected, 'the submitted samples differ')
        self.assertEqual(self.browser.errors, [])


    def test_bad_arguments_show_in_the_message_box(self):
        self.browser.open(self.site.url + 'index.html?headless=--frames+0')
        box = self.browser.wait_for("(() => { const box = document.getElementById('message');"
                                    " return !box.hidden && [box.querySelector('.caption').textContent,"
                                    " box.querySelector('.text').textContent]; })()")
        self.assertEqual(box, ['test mode', '--frames needs a whole number of at least 1'])
        self.browser.screenshot(os.path.join(BUILD, 'web-page-message-box.png'))
        self.browser.click(*self.browser.evaluate(
            "(() => { const b = document.querySelector('#message button').getBoundingClientRect();"
            " return [b.left + b.width / 2, b.top + b.height / 2]; })()"))
        self.assertTrue(self.browser.evaluate("document.getElementById('message').hidden"))
        self.assertEqual(self.browser.errors, [])


class Sound(Page):
    flags = ('--autoplay-policy=no-user-gesture-required',)

    def test_ten_seconds_handed_to_web_audio_equal_volmira_render(self):
        frames = 500  # 10 s
        run('volmira-render', '--tune', '114', '--frames', str(frames), '--out',
            os.path.join(self.scratch, 'tune-114.wav'))
        self.open('?record-sound')
        self.wait_played(frames)
        self.assertTrue(self.played_sound(frames) == wav_sound(os.path.join(self.scratch, 'tune-114.wav')),
                        'the sound played differs from the render')
        self.assertEqual(self.browser.errors, [])

    def test_clicks_on_the_canvas_work_next_mode_stop_and_play_and_keys_too(self):
        run('volmira-render', '--tune', '114', '--frames', '400', '--out',
            os.path.join(self.scratch, 'first.wav'))
        first = wav_sound(os.path.join(self.scratch, 'first.wav'))
        self.open('?record-sound')
        self.wait_played(10)
        # Watches every drawn frame for the pressed look, which shows for 30 paints.
        self.browser.evaluate("""window.pressedLook = new Promise(seen => {
          const normal = %s;
          const look = () => %s !== normal ? seen(true) : requestAnimationFrame(look);
          requestAnimationFrame(look); }); true""" % (BUTTON_PIXELS % NEXT_IMAGE_ROW, BUTTON_PIXELS % NEXT_IMAGE_ROW))
        self.click_button('next')
        self.assertTrue(self.browser.evaluate('window.pressedLook'))
        self.wait_played(self.played_frames() + 60)
        sound = self.played_sound(self.played_frames())
        self.assertTrue(sound[:10 * FRAME_BYTES] == first[:10 * FRAME_BYTES])
        self.assertFalse(sound == first[:len(sound)], 'the first tune is left after next')

        self.click_button('mode')
        self.wait_played(self.played_frames() + 30)
        last = self.played_sound(self.played_frames())[-10 * FRAME_BYTES:]
        samples = struct.unpack('<%dh' % (len(last) // 2), last)
        self.assertTrue(any(samples), 'sound plays')
        self.assertEqual(samples[0::2], samples[1::2], 'mono: left equals right')

        self.click_button('stop')
        stopped_at = self.wait_silent()

        play_image = BUTTON_PIXELS % PLAY_IMAGE_ROW
        normal_play = self.browser.evaluate(play_image)
        self.click_button('play')
        self.wait_played(stopped_at + 10)

        # A press counts only once the last one's pressed look has gone.
        self.browser.wait_for("%s === '%s'" % (play_image, normal_play), timeout=10)
        self.browser.press_key(' ', 'Space', 0x20)  # Space stops what plays
        self.wait_silent()
        self.assertEqual(self.browser.errors, [])


class TuneFiles(Page):
    flags = ('--autoplay-policy=no-user-gesture-required',)

    def expect_played(self, path, since):
        """The sound played after frame `since` comes to hold two seconds of the
        file as volmira-render plays it, from its second frame on."""
        wav = os.path.join(self.scratch, os.path.basename(path) + '.wav')
        run('volmira-render', '--file', path, '--frames', '200', '--out', wav)
        wanted = wav_sound(wav)[FRAME_BYTES:101 * FRAME_BYTES]
        for _ in range(20):
            self.wait_played(self.played_frames() + 50)
            sound = self.played_sound(self.played_frames())[since * FRAME_BYTES:]
            at = sound.find(wanted)
            while at > 0 and at % 4:
                at = sound.find(wanted, at + 1)
            if at >= 0:
                return
        self.fail('%s is not played' % path)

    def test_a_file_picked_and_files_dropped_play_as_volmira_render_plays_them(self):
        picked, dropped = (os.path.join(self.scratch, name) for name in ('picked.ym', 'dropped.ym'))
        write_levels_ym(picked, 3)
        write_levels_ym(dropped, 5)
        self.open('?record-sound')
        self.wait_played(10)
        self.assertTrue(self.browser.evaluate("document.getElementById('open-tunes').textContent"
                                              ".includes('open your tune files')"))
        # O on the disk opens the file picker.
        self.browser.evaluate("document.getElementById('tune-files').click = () => { window.pickerOpened = true; }")
        self.browser.press_key('o', 'KeyO', 0x4F)
        self.browser.wait_for('window.pickerOpened === true', timeout=10)
        root = self.browser.call('DOM.getDocument', session=True)['root']['nodeId']
        picker = self.browser.call('DOM.querySelector', session=True, nodeId=root,
                                   selector='#tune-files')['nodeId']
        since = self.played_frames()
        self.browser.call('DOM.setFileInputFiles', session=True, nodeId=picker, files=[picked])
        self.expect_played(picked, since)

        left, top, scale = self.canvas_origin()
        since = self.played_frames()
        for kind in ('dragEnter', 'dragOver', 'drop'):
            self.browser.call('Input.dispatchDragEvent', session=True, type=kind, x=left + 100,
                              y=top + 100, data={'items': [], 'files': [dropped, picked],
                                                 'dragOperationsMask': 1})
        self.expect_played(dropped, since)
        self.assertEqual(self.browser.errors, [])


class FirstClick(Page):
    def test_starts_the_sound_and_is_no_press_and_escape_closes(self):
        self.open('?record-sound')
        self.browser.wait_for("!document.getElementById('sound-cover').hidden")
        self.browser.screenshot(os.path.join(BUILD, 'web-page-sound-line.png'))
        self.assertEqual(self.played_frames(), 0)
        self.click_button('stop')  # over the stop button, yet no press
        self.assertTrue(self.browser.evaluate("document.getElementById('sound-cover').hidden"))
        self.wait_played(25)
        self.browser.screenshot(os.path.join(BUILD, 'web-page-playing.png'))
        self.browser.press_key('Escape', 'Escape', 0x1B)  # closes the disk
        self.browser.wait_for("Module.volmiraTest.done && document.getElementById('volmira-canvas').hidden")
        self.assertEqual(self.browser.errors, [])


if __name__ == '__main__':
    unittest.main(argv=sys.argv[:1], verbosity=2)
