"""The page in headless Chromium: it loads cleanly and shows the skin, its test mode
gives volmira-headless's pictures and sound, real clicks on the canvas work the
buttons, and the sound handed to Web Audio is the player's. As a page among
others: every failure explained in its own box, the browser's keys left alone,
a fresh start after a close, the media controls, the loading bar and the
precompressed files, screens from a phone's to a narrow window's, and a dropped
folder of thousands of tunes, which plays at once and is not held whole.

    web_page_test.py SITE_DIR BUILD_DIR"""

import base64
import gzip
import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import unittest
import urllib.request
import zlib

sys.path.insert(0, os.path.dirname(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(__file__), '..', 'e2e'))
from devtools import Browser, ServeWeb, Site  # noqa: E402
from levels_ay import write_levels_ay  # noqa: E402
from levels_ym import write_levels_vtx, write_levels_ym  # noqa: E402
from lha_archive import write_lha_archive  # noqa: E402

SITE, BUILD = sys.argv[1], sys.argv[2]
if not os.path.exists(os.path.join(SITE, 'volmira.wasm')):
    sys.exit('no page in %s: scripts/build-web.sh writes it' % SITE)
WIDTH, HEIGHT = 286, 236
FRAME_BYTES = 3528  # one tune frame: 882 stereo samples of 16 bits
# Hit areas' centres, as volmira-headless clicks them.
BUTTONS = {'prev': (274, 171), 'play': (274, 189), 'stop': (274, 207), 'next': (274, 224),
           'mode': (274, 152)}
NEXT_IMAGE_ROW, PLAY_IMAGE_ROW = 217, 181
# Each button's image by its top row.
BUTTON_ROWS = {'prev': 163, 'play': 181, 'stop': 199, 'next': 217, 'mode': 145}
REPOSITORY = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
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
PAINTED = ("(() => { const c = document.getElementById('volmira-canvas');"
           " return c.getContext('2d').getImageData(0, 0, 1, 1).data[3] === 255; })()")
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


def tune_title(asset):
    """A tune's title line, as the tab shows it: after the tune's 8-byte header."""
    with open(os.path.join(REPOSITORY, 'assets', 'data', '%d.bin' % asset), 'rb') as f:
        return f.read()[8:].split(b'\0')[0].decode().strip()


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

    def open(self, query='', site=None):
        self.browser.open((site or self.site.url) + 'index.html' + query)
        self.browser.wait_for("document.readyState === 'complete' && typeof Module === 'object' && "
                              "Module.volmiraTest !== undefined")

    def shown_box(self):
        """The caption and the text of the page's box once it shows."""
        return self.browser.wait_for("(() => { const box = document.getElementById('message');"
                                     " return box && !box.hidden && [box.querySelector('.caption').textContent,"
                                     " box.querySelector('.text').textContent]; })()")

    def close_box(self):
        """Clicks the box's OK, which hides it."""
        self.browser.click(*self.browser.evaluate(
            "(() => { const b = document.querySelector('#message button').getBoundingClientRect();"
            " return [b.left + b.width / 2, b.top + b.height / 2]; })()"))
        self.assertTrue(self.browser.evaluate("document.getElementById('message').hidden"))

    def canvas_box(self):
        """The canvas's left, top, right and bottom in CSS pixels."""
        return self.browser.evaluate("(() => { const b = document.getElementById('volmira-canvas')"
                                     ".getBoundingClientRect(); return [b.left, b.top, b.right, b.bottom]; })()")

    def pressed_look_after(self, button, act):
        """Whether `act` makes the button show its pressed look, which lasts 30 paints:
        every drawn frame is watched for a change, for at most two seconds. Then
        waits until the look has gone again, when the next press counts. The mode
        switch has no pressed look: it shows the other mode once the 30 paints are
        over."""
        image = BUTTON_PIXELS % BUTTON_ROWS[button]
        self.browser.evaluate("""window.pressedLook = new Promise(seen => {
          const before = %s;
          const look = () => { const now = %s; now !== before ? seen(now) : requestAnimationFrame(look); };
          setTimeout(() => seen(null), 2000);
          requestAnimationFrame(look); }); true""" % (image, image))
        act()
        pressed = self.browser.evaluate('window.pressedLook')
        if pressed and button != 'mode':
            self.browser.wait_for("%s !== '%s'" % (image, pressed), timeout=10)
        return pressed is not None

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
        self.browser.wait_for(PAINTED)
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


class NoScript(Page):
    def test_without_javascript_the_page_says_what_it_needs(self):
        self.browser.call('Emulation.setScriptExecutionDisabled', session=True, value=True)
        self.browser.open(self.site.url + 'index.html')
        text = self.browser.wait_for("document.readyState === 'complete' && document.body.innerText.trim()")
        self.assertIn('allow JavaScript for this site', text)
        self.assertEqual(self.browser.evaluate("document.querySelector('link[rel=icon]').getAttribute('href')"),
                         'icons/volmira-16.png')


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
        box = self.shown_box()
        self.assertEqual(box, ['test mode', '--frames needs a whole number of at least 1'])
        self.browser.screenshot(os.path.join(BUILD, 'web-page-message-box.png'))
        self.close_box()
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
        picked, dropped = (os.path.join(self.scratch, name) for name in ('picked.ym', 'dropped.lha'))
        write_levels_ym(picked, 3)
        # The dropped file is LHA-packed (-lh5-), as most YM files are.
        write_levels_ym(dropped + '.ym', 5)
        write_lha_archive(dropped + '.ym', dropped)
        self.open('?record-sound')
        self.wait_played(10)
        self.assertTrue(self.browser.evaluate("document.getElementById('open-tunes').textContent"
                                              ".includes('open your tune files')"))
        # O on the disk opens the file picker, by its place on any layout.
        self.browser.evaluate("document.getElementById('tune-files').click = () => { window.pickerOpened = true; }")
        self.browser.press_key('щ', 'KeyO', 0x4F)
        self.browser.wait_for('window.pickerOpened === true', timeout=10)
        root = self.browser.call('DOM.getDocument', session=True)['root']['nodeId']
        picker = self.browser.call('DOM.querySelector', session=True, nodeId=root,
                                   selector='#tune-files')['nodeId']
        since = self.played_frames()
        self.browser.call('DOM.setFileInputFiles', session=True, nodeId=picker, files=[picked])
        self.expect_played(picked, since)

        since = self.played_frames()
        self.drop([dropped, picked])
        self.expect_played(dropped, since)
        self.assertEqual(self.browser.errors, [])

    def expect_drop_played(self, dropped):
        """A file dropped on the playing disk plays as volmira-render plays it."""
        self.open('?record-sound')
        self.wait_played(10)
        since = self.played_frames()
        self.drop([dropped])
        self.expect_played(dropped, since)
        self.assertEqual(self.browser.errors, [])

    def test_a_vtx_file_dropped_plays_in_its_layout_and_volumes_as_volmira_render_plays_it(self):
        dropped = os.path.join(self.scratch, 'levels.vtx')
        write_levels_vtx(dropped, 4)
        self.expect_drop_played(dropped)

    def test_an_ay_file_dropped_runs_its_z80_code_as_volmira_render_does(self):
        dropped = os.path.join(self.scratch, 'levels.ay')
        write_levels_ay(dropped)
        self.expect_drop_played(dropped)

    def test_a_drop_of_nothing_playable_says_why_and_the_tune_plays_on(self):
        notes = os.path.join(self.scratch, 'notes.txt')
        with open(notes, 'w') as f:
            f.write('not a tune\n' * 10)
        run('volmira-render', '--tune', '114', '--frames', '400', '--out', os.path.join(self.scratch, 'first.wav'))
        first = wav_sound(os.path.join(self.scratch, 'first.wav'))
        self.open('?record-sound')
        self.wait_played(10)
        self.drop([notes])
        caption, text = self.shown_box()
        self.assertEqual(caption, 'No tunes to play')
        self.assertIn('\nnotes.txt: ', text)
        self.close_box()
        self.wait_played(self.played_frames() + 50)
        played = self.played_frames()
        self.assertLess(played, 400)
        self.assertTrue(self.played_sound(played) == first[:played * FRAME_BYTES], 'the first tune did not play on')
        self.assertEqual(self.browser.errors, [])

    def drop(self, paths):
        left, top, _ = self.canvas_origin()
        for kind in ('dragEnter', 'dragOver', 'drop'):
            self.browser.call('Input.dispatchDragEvent', session=True, type=kind, x=left + 100,
                              y=top + 100, data={'items': [], 'files': paths, 'dragOperationsMask': 1})


class TuneFolders(Page):
    flags = ('--autoplay-policy=no-user-gesture-required',)
    TUNES, OTHERS, FRAMES = 2000, 3, 2500  # 40 kB a tune: 80 MB in the folder
    # When the drop came and when the tab first names a tune, in the page's time.
    TIMES = """window.droppedAt = null;
      addEventListener('drop', () => { droppedAt = performance.now(); }, true);"""
    TITLED_AT = """window.titledAt = new Promise(done => {
      const look = () => document.title === %s ? done(performance.now()) : setTimeout(look, 1);
      look(); }); true"""

    def title(self, tune):
        return 'Tune %04d — Volmira' % tune

    def held_bytes(self):
        """The bytes of the page's JavaScript objects and of the buffers they hold."""
        usage = self.browser.call('Runtime.getHeapUsage', session=True)
        return usage['usedSize'] + usage['backingStorageSize']

    def step(self, action, tune=None):
        """The tab's title once the media session's action has changed the tune."""
        before = self.browser.evaluate('document.title')
        self.browser.evaluate('mediaHandlers.%s(); true' % action)
        if tune is not None:
            return self.browser.wait_for('document.title === %s' % json.dumps(self.title(tune)))
        return self.browser.wait_for('document.title !== %s && document.title' % json.dumps(before))

    def write_folder(self):
        folder = os.path.join(self.scratch, 'collection')
        os.makedirs(os.path.join(folder, 'volume2'))
        first = os.path.join(folder, 'tune0000.ym')
        write_levels_ym(first, 3, 'Tune 0000', self.FRAMES)
        with open(first, 'rb') as f:
            tune = f.read()
        for i in range(1, self.TUNES):
            # The later half in a folder of their own, which comes after the files beside it.
            place = 'volume2' if i >= self.TUNES // 2 else ''
            with open(os.path.join(folder, place, 'tune%04d.ym' % i), 'wb') as f:
                f.write(tune.replace(b'Tune 0000', b'Tune %04d' % i, 1))
        for i in range(self.OTHERS):
            with open(os.path.join(folder, 'notes%d.txt' % i), 'w') as f:
                f.write('not a tune\n' * 100)
        return folder, len(tune) * self.TUNES

    def test_a_folder_of_2000_tunes_plays_its_first_in_half_a_second_without_holding_its_bytes(self):
        folder, folder_bytes = self.write_folder()
        self.browser.run_before_page(MediaControls.KEEP_HANDLERS + self.TIMES)
        self.open()
        self.browser.wait_for("navigator.mediaSession.playbackState === 'playing'")
        before = self.held_bytes()
        self.browser.evaluate(self.TITLED_AT % json.dumps(self.title(0)))
        TuneFiles.drop(self, [folder])
        elapsed = self.browser.evaluate('titledAt.then(at => at - droppedAt)')
        # Neither the page's objects and buffers nor the module's memory hold the folder.
        self.assertLess(self.held_bytes() - before, folder_bytes // 8)
        self.assertLess(self.browser.evaluate('Module.HEAPU8.length'), folder_bytes // 4)
        self.assertLess(elapsed, 500, 'the first tune came %d ms after the drop' % elapsed)
        self.step('nexttrack', 1)
        self.step('previoustrack', 0)
        # Once every file's start is read (twice for a file that does not tell at
        # first), the one before the first is the last, in the folder within.
        self.browser.wait_for('Module.volmiraTest.reads >= %d' % (self.TUNES + 2 * self.OTHERS))
        self.step('previoustrack', self.TUNES - 1)
        self.step('nexttrack', 0)
        self.assertEqual(self.browser.errors, [])


class PlayAgainKeys(Page):
    flags = ('--autoplay-policy=no-user-gesture-required',)
    RUNNING = ("typeof Module === 'object' && Module.volmiraTest && !Module.volmiraTest.done &&"
               " document.getElementById('stopped-cover').hidden")

    def test_space_enter_and_x_by_its_place_start_the_disk_again_after_escape(self):
        self.open()
        for key, code, key_code in [(' ', 'Space', 0x20), ('Enter', 'Enter', 0x0D), ('ч', 'KeyX', 0x58)]:
            with self.subTest(code=code):
                self.browser.wait_for(self.RUNNING)
                self.browser.wait_for(PAINTED)
                self.browser.press_key('Escape', 'Escape', 0x1B)
                self.browser.wait_for("Module.volmiraTest.done && !document.getElementById('stopped-cover').hidden")
                self.browser.press_key(key, code, key_code)
                self.browser.wait_for(self.RUNNING)
        self.assertEqual(self.browser.errors, [])


class FirstClick(Page):
    def test_starts_the_sound_and_is_no_press_and_escape_then_a_click_starts_afresh(self):
        run('volmira-render', '--tune', '114', '--frames', '50', '--out', os.path.join(self.scratch, 'first.wav'))
        first = wav_sound(os.path.join(self.scratch, 'first.wav'))
        self.open('?record-sound')
        self.browser.wait_for("!document.getElementById('sound-cover').hidden")
        self.browser.screenshot(os.path.join(BUILD, 'web-page-sound-line.png'))
        self.assertEqual(self.played_frames(), 0)
        self.click_button('stop')  # over the stop button, yet no press
        self.assertTrue(self.browser.evaluate("document.getElementById('sound-cover').hidden"))
        self.wait_played(25)
        self.browser.screenshot(os.path.join(BUILD, 'web-page-playing.png'))
        self.click_button('next')
        self.wait_played(self.played_frames() + 50)
        self.assertFalse(self.played_sound(self.played_frames())[-FRAME_BYTES:] == first[-FRAME_BYTES:])
        self.browser.press_key('Escape', 'Escape', 0x1B)  # closes the disk
        line = self.browser.wait_for("Module.volmiraTest.done && (() => { const c = document.getElementById('stopped-cover');"
                                     " return !c.hidden && c.textContent.trim(); })()")
        self.assertEqual(line, 'stopped — click or press Space to play again')
        self.assertFalse(self.browser.evaluate("document.getElementById('volmira-canvas').hidden"))
        self.browser.screenshot(os.path.join(BUILD, 'web-page-stopped.png'))
        self.click_button('play')  # anywhere on the disk; a new run from the first tune
        self.browser.wait_for("!Module.volmiraTest.done && document.getElementById('stopped-cover').hidden")
        self.wait_played(50)
        self.assertTrue(self.played_sound(50) == first, 'the fresh start plays the first tune from its start')
        self.assertEqual(self.browser.errors, [])


def scratch_site(change):
    """A copy of the page in a new folder, without the precompressed files, changed by
    change(folder)."""
    folder = tempfile.mkdtemp(prefix='volmira-site-')
    for name in ('index.html', 'volmira.js', 'volmira.wasm'):
        shutil.copy(os.path.join(SITE, name), folder)
    shutil.copytree(os.path.join(SITE, 'icons'), os.path.join(folder, 'icons'))
    change(folder)
    return folder


def cut_in_half(path):
    with open(path, 'rb') as f:
        data = f.read()
    with open(path, 'wb') as f:
        f.write(data[:len(data) // 2])


def spoil_header(path):
    with open(path, 'r+b') as f:
        f.write(b'\0' * 8)


def spoil_inside(path):
    """One byte changed near the end, where a module still compiles: its length stays."""
    with open(path, 'r+b') as f:
        f.seek(-100, os.SEEK_END)
        byte = f.read(1)
        f.seek(-100, os.SEEK_END)
        f.write(bytes([byte[0] ^ 0x5A]))


NO_WEB_AUDIO = 'delete window.AudioContext; delete window.webkitAudioContext; delete window.AudioWorkletNode;'
NO_AUDIO_WORKLET = 'delete window.AudioWorkletNode; delete BaseAudioContext.prototype.audioWorklet;'


class Failures(Page):
    # What goes wrong, how: the browser's flags, a script before the page's, the
    # host, a change to the site, the types it is served with; then the box's caption
    # and a part of its text, and whether the disk goes on without its sound.
    cases = [
        ('insecure origin', ('--host-resolver-rules=MAP volmira.test 127.0.0.1',), '', 'volmira.test', None, None,
         'No sound', 'The sound needs this page served over https or from localhost', True),
        ('no Web Audio', (), NO_WEB_AUDIO, '127.0.0.1', None, None,
         'No sound', 'This browser gives the page no Web Audio.', True),
        ('no AudioWorklet', (), NO_AUDIO_WORKLET, '127.0.0.1', None, None,
         'No sound', "This browser's Web Audio has no AudioWorklet", True),
        ('missing module', (), '', '127.0.0.1', lambda d: os.remove(os.path.join(d, 'volmira.wasm')), None,
         'The disk cannot load', 'volmira.wasm is not on the server (404', False),
        ('truncated module', (), '', '127.0.0.1', lambda d: cut_in_half(os.path.join(d, 'volmira.wasm')), None,
         'The disk cannot load', 'volmira.wasm arrived incomplete or changed', False),
        ('damaged module', (), '', '127.0.0.1', lambda d: spoil_header(os.path.join(d, 'volmira.wasm')), None,
         'The disk cannot load', 'volmira.wasm is damaged:', False),
        ('module damaged inside', (), '', '127.0.0.1', lambda d: spoil_inside(os.path.join(d, 'volmira.wasm')), None,
         'The disk cannot load', 'volmira.wasm is damaged: its bytes are not those the page was built with', False),
        ('module served as text', (), '', '127.0.0.1', None, {'.wasm': 'text/plain'},
         'The disk cannot load', 'The server sends volmira.wasm as "text/plain"', False),
    ]

    def setUp(self):
        pass  # each case starts its own browser

    def test_each_failure_shows_its_own_message_without_an_uncaught_exception(self):
        for name, flags, before, host, change, types, caption, text, plays_on in self.cases:
            with self.subTest(name):
                folder = scratch_site(change or (lambda d: None))
                site = Site(folder, types)
                browser = self.browser = Browser(*flags)
                try:
                    if before:
                        browser.run_before_page(before)
                    browser.open(site.url.replace('127.0.0.1', host) + 'index.html')
                    shown = self.shown_box()
                    self.assertEqual(shown[0], caption)
                    self.assertIn(text, shown[1])
                    if plays_on:  # silently, the tune named, its box dismissed with OK
                        self.browser.wait_for('document.title === %s' % json.dumps(tune_title(114) + ' — Volmira'))
                        self.close_box()
                    else:
                        self.assertTrue(self.browser.evaluate("document.querySelector('#message button').hidden"))
                    browser.screenshot(os.path.join(BUILD, 'web-page-failure-%s.png' % name.replace(' ', '-')))
                    self.assertEqual(browser.exceptions, [])
                finally:
                    browser.close()
                    site.close()
                    shutil.rmtree(folder, ignore_errors=True)


class Crash(Page):
    def test_an_error_at_run_time_shows_in_the_box_and_is_caught(self):
        self.open()
        self.browser.wait_for(PAINTED)
        # The clock the disk reads at every turn gives way.
        self.browser.evaluate("performance.now = () => { throw new Error('the clock is gone'); }; true")
        caption, text = self.shown_box()
        self.assertEqual(caption, 'The disk stopped')
        self.assertIn('(the clock is gone). Reloading the page starts it again.', text)
        self.assertEqual(self.browser.exceptions, [])


class Keys(Page):
    flags = ('--autoplay-policy=no-user-gesture-required',)
    # Key, code, key code and modifiers (Alt 1, Ctrl 2, Meta 4): the first Tab
    # goes from the disk to the file control, the second off the page, the last
    # comes round to the disk again.
    NOT_TAKEN = [('Tab', 'Tab', 9, 0), ('Tab', 'Tab', 9, 0), ('F5', 'F5', 116, 0), ('r', 'KeyR', 82, 2), ('b', 'KeyB', 66, 2),
                 ('z', 'KeyZ', 90, 1), ('x', 'KeyX', 88, 4), ('Tab', 'Tab', 9, 0)]
    # Key, code, key code, and the button it presses, in an order that leaves each
    # one's effect to be seen: playing at first, stopped after V and the media stop,
    # playing after a change of tune; the mode switch last, as its flip shows at
    # once and not when the next press counts.
    ACTING = [('z', 'KeyZ', 90, 'prev'), ('x', 'KeyX', 88, 'play'), ('v', 'KeyV', 86, 'stop'),
              (' ', 'Space', 32, 'play'), ('b', 'KeyB', 66, 'next'), ('ArrowLeft', 'ArrowLeft', 37, 'prev'),
              ('ArrowRight', 'ArrowRight', 39, 'next'), ('MediaTrackNext', 'MediaTrackNext', 176, 'next'),
              ('MediaTrackPrevious', 'MediaTrackPrevious', 177, 'prev'), ('MediaStop', 'MediaStop', 178, 'stop'),
              ('MediaPlayPause', 'MediaPlayPause', 179, 'play'), ('MediaPlayPause', 'MediaPlayPause', 179, 'stop'),
              ('m', 'KeyM', 77, 'mode')]

    def test_the_disk_takes_only_its_own_keys_wherever_the_page_has_the_focus(self):
        self.open('?record-sound')
        self.wait_played(5)
        self.browser.wait_for(PAINTED)
        self.assertEqual(self.browser.evaluate('document.activeElement.id'), 'volmira-canvas')
        self.browser.evaluate("window.keys = []; addEventListener('keydown', e => keys.push([e.key, e.defaultPrevented]));"
                              " true")
        for key, code, key_code, modifiers in self.NOT_TAKEN:
            self.browser.press_key(key, code, key_code, modifiers)
        self.assertEqual(self.browser.evaluate('keys'), [[key, False] for key, _, _, _ in self.NOT_TAKEN])
        # Tab left the disk and took the focus round the page back to it, with a ring.
        self.assertTrue(self.browser.evaluate("document.activeElement.id === 'volmira-canvas' &&"
                                              " document.activeElement.matches(':focus-visible') &&"
                                              " getComputedStyle(document.activeElement).outlineStyle === 'solid'"))
        for key, code, key_code, button in self.ACTING:
            with self.subTest(key=key, button=button):
                self.assertTrue(self.pressed_look_after(button, lambda: self.browser.press_key(key, code, key_code)))
        self.browser.click(20, 20)  # beside the disk
        self.assertEqual(self.browser.evaluate('document.activeElement.id'), 'volmira-canvas')
        # Pressed again until the mode switch's feedback is over and the press counts.
        self.assertTrue(any(self.pressed_look_after('next', lambda: self.browser.press_key('b', 'KeyB', 66))
                            for _ in range(5)))
        self.assertEqual(self.browser.errors, [])


    def test_a_held_key_presses_its_button_once(self):
        self.open('?record-sound')
        self.wait_played(5)
        self.browser.wait_for(PAINTED)
        key = dict(session=True, key='b', code='KeyB', windowsVirtualKeyCode=66)
        self.assertTrue(self.pressed_look_after('next', lambda: self.browser.call('Input.dispatchKeyEvent', type='keyDown', **key)))
        # The system's repeats of the key still held, after the pressed look has gone.
        self.assertFalse(self.pressed_look_after('next', lambda: [
            self.browser.call('Input.dispatchKeyEvent', type='keyDown', autoRepeat=True, **key) for _ in range(3)]))
        self.browser.call('Input.dispatchKeyEvent', type='keyUp', **key)
        self.assertEqual(self.browser.evaluate('document.title'), tune_title(102) + ' — Volmira')
        self.assertEqual(self.browser.errors, [])

    def test_tab_takes_the_focus_from_the_disk_to_the_file_control(self):
        self.open()
        self.browser.wait_for(PAINTED)
        self.assertEqual(self.browser.evaluate('document.activeElement.id'), 'volmira-canvas')
        self.browser.press_key('Tab', 'Tab', 9)
        self.assertEqual(self.browser.evaluate('document.activeElement.id'), 'tune-files')
        self.assertEqual(self.browser.evaluate("getComputedStyle(document.getElementById('open-tunes')).outlineStyle"),
                         'solid')


class MediaControls(Page):
    flags = ('--autoplay-policy=no-user-gesture-required',)
    # The handlers the page gives the media session, for the test to call as the
    # browser's controls do.
    KEEP_HANDLERS = """window.mediaHandlers = {};
      const set = MediaSession.prototype.setActionHandler;
      MediaSession.prototype.setActionHandler = function(action, handler) {
        mediaHandlers[action] = handler;
        return set.call(this, action, handler);
      };"""
    METADATA = """(() => { const m = navigator.mediaSession.metadata;
      return [m.title, m.artist, m.album, m.artwork.map(a => a.src.replace(/.*\//, '')),
              navigator.mediaSession.playbackState, document.title]; })()"""

    def test_metadata_title_and_actions_follow_the_tunes_and_act_as_the_buttons(self):
        self.browser.run_before_page(self.KEEP_HANDLERS)
        self.open('?record-sound')
        self.wait_played(5)
        self.browser.wait_for(PAINTED)
        artwork = ['volmira-64.png', 'volmira-128.png', 'volmira-256.png']
        first = tune_title(114)
        self.assertEqual(self.browser.evaluate(self.METADATA),
                         [first, 'KVR', 'Volmira', artwork, 'playing', first + ' — Volmira'])
        self.assertEqual(self.browser.evaluate(
            "Promise.all(navigator.mediaSession.metadata.artwork.map(a => fetch(a.src).then(r => r.ok)))"),
            [True] * 3)
        self.assertTrue(self.pressed_look_after('next', lambda: self.browser.evaluate('mediaHandlers.nexttrack(); true')))
        second = tune_title(102)  # the playlist's second tune
        self.browser.wait_for('document.title === %s' % json.dumps(second + ' — Volmira'))
        self.assertEqual(self.browser.evaluate(self.METADATA),
                         [second, 'KVR', 'Volmira', artwork, 'playing', second + ' — Volmira'])
        for action, button, state in [('pause', 'stop', 'paused'), ('play', 'play', 'playing'),
                                      ('stop', 'stop', 'paused'), ('previoustrack', 'prev', 'playing'),
                                      ('nexttrack', 'next', 'playing')]:
            with self.subTest(action=action):
                self.assertTrue(self.pressed_look_after(
                    button, lambda: self.browser.evaluate('mediaHandlers.%s(); true' % action)))
                self.browser.wait_for("navigator.mediaSession.playbackState === '%s'" % state)
        self.assertEqual(self.browser.errors, [])


class MediaCommands(Page):
    flags = ('--autoplay-policy=no-user-gesture-required',)

    def test_every_action_is_acted_on_in_order_however_quickly_the_next_comes(self):
        self.browser.run_before_page(MediaControls.KEEP_HANDLERS)
        self.open('?record-sound')
        self.wait_played(5)
        self.browser.wait_for(PAINTED)
        # Twenty in one go move twenty tunes on: none is lost to the look of the one before.
        self.browser.evaluate('for (let i = 0; i < 20; ++i) mediaHandlers.nexttrack(); true')
        self.browser.wait_for('document.title === %s' % json.dumps(tune_title(127) + ' — Volmira'))
        # Stopped and at once played, then on and back: the tune after plays.
        self.browser.evaluate('mediaHandlers.pause(); mediaHandlers.play(); mediaHandlers.nexttrack();'
                              ' mediaHandlers.previoustrack(); mediaHandlers.nexttrack(); true')
        self.browser.wait_for('document.title === %s' % json.dumps(tune_title(129) + ' — Volmira'))
        self.browser.wait_for("navigator.mediaSession.playbackState === 'playing'")
        self.assertEqual(self.browser.errors, [])


class MediaSeek(Page):
    flags = ('--autoplay-policy=no-user-gesture-required',)
    # Every position the page gives the media session, in seconds.
    KEEP_POSITIONS = MediaControls.KEEP_HANDLERS + """window.positions = [];
      const setPosition = MediaSession.prototype.setPositionState;
      MediaSession.prototype.setPositionState = function(state) {
        positions.push(state ? state.position : null);
        return setPosition.call(this, state);
      };"""

    def position_after(self, act):
        count = self.browser.evaluate('positions.length')
        act()
        return self.browser.wait_for('positions.length > %d && positions[positions.length - 1]' % count)

    def test_the_media_controls_and_j_and_l_seek_and_the_sound_goes_on_from_there(self):
        run('volmira-render', '--tune', '114', '--frames', '2000', '--out', os.path.join(self.scratch, 'first.wav'))
        first = wav_sound(os.path.join(self.scratch, 'first.wav'))
        self.browser.run_before_page(self.KEEP_POSITIONS)
        self.open('?record-sound')
        self.wait_played(10)
        self.browser.wait_for(PAINTED)
        self.assertAlmostEqual(self.position_after(
            lambda: self.browser.evaluate('mediaHandlers.seekto({action: "seekto", seekTime: 30}); true')), 30, delta=0.1)
        self.wait_played(self.played_frames() + 60)
        # The last second played is the tune's from some frame after the 30 s, the
        # 1500th, on: its sound in the render, at a frame's start, past there.
        played = self.played_frames()
        last = self.played_sound(played)[-50 * FRAME_BYTES:]
        at = first.find(last, 1500 * FRAME_BYTES)
        self.assertTrue(at >= 0 and at % FRAME_BYTES == 0, 'the sound after the seek is not the tune from 30 s on')
        self.assertLess(at, 1500 * FRAME_BYTES + (played + 10) * FRAME_BYTES)
        for act, near in [(lambda: self.browser.evaluate('mediaHandlers.seekbackward({action: "seekbackward", seekOffset: 5}); true'), 25),
                          (lambda: self.browser.evaluate('mediaHandlers.seekforward({action: "seekforward"}); true'), 35),
                          (lambda: self.browser.press_key('j', 'KeyJ', 0x4A), 25),
                          (lambda: self.browser.press_key('l', 'KeyL', 0x4C), 35)]:
            position = self.position_after(act)
            self.assertGreaterEqual(position, near)
            self.assertLess(position, near + 3)
        self.assertEqual(self.browser.errors, [])


class HiddenTab(Page):
    flags = ('--autoplay-policy=no-user-gesture-required',)

    def test_behind_another_tab_the_sound_plays_on_and_the_media_controls_change_the_tune(self):
        run('volmira-render', '--tune', '114', '--frames', '1000', '--out', os.path.join(self.scratch, 'first.wav'))
        first = wav_sound(os.path.join(self.scratch, 'first.wav'))
        self.browser.run_before_page(MediaControls.KEEP_HANDLERS)
        self.open('?record-sound')
        self.wait_played(10)
        self.browser.call('Target.createTarget', url='about:blank')
        self.assertTrue(self.browser.evaluate('document.hidden'))
        picture = self.browser.evaluate(CANVAS_PIXELS)
        start, since = self.played_frames(), time.monotonic()
        self.browser.evaluate('mediaHandlers.nexttrack(); true')
        self.browser.wait_for('document.title === %s' % json.dumps(tune_title(102) + ' — Volmira'), timeout=10)
        self.wait_played(start + 150)
        played, elapsed = self.played_frames(), time.monotonic() - since
        # A frame is 20 ms: fewer played would mean the output ran dry.
        self.assertGreaterEqual(played - start, 0.95 * elapsed / 0.02 - 6)
        self.assertLess(played, 1000)
        last = slice((played - 10) * FRAME_BYTES, played * FRAME_BYTES)
        sound = self.played_sound(played)
        self.assertTrue(sound[:start * FRAME_BYTES] == first[:start * FRAME_BYTES])
        self.assertFalse(sound[last] == first[last], 'the first tune is left after next')
        self.assertTrue(self.browser.evaluate(CANVAS_PIXELS) == picture, 'nothing is drawn while hidden')
        self.assertEqual(self.browser.errors, [])


class Loading(Page):
    def test_a_bar_shows_the_bytes_read_while_the_module_downloads(self):
        self.browser.throttle(8e6)
        self.browser.open(self.site.url + 'index.html')
        seen = self.browser.evaluate("""new Promise(done => {
          const seen = [];
          const look = () => {
            const loading = document.getElementById('loading');
            if (!loading.hidden) seen.push(loading.querySelector('progress').value);
            if (typeof Module === 'object' && Module.volmiraTest) return done([seen, document.getElementById('loading').hidden]);
            setTimeout(look, 20);
          };
          look(); })""")
        values, hidden_at_last = seen
        self.assertTrue(hidden_at_last)
        self.assertTrue(any(0 < value < 1 for value in values), values)
        self.assertEqual(values, sorted(values))
        self.assertEqual(self.browser.errors, [])


class Precompressed(Page):
    FILES = ('index.html', 'volmira.js', 'volmira.wasm')

    def test_the_copies_decompress_to_the_plain_files(self):
        for name in self.FILES:
            with self.subTest(name):
                with open(os.path.join(SITE, name), 'rb') as f:
                    plain = f.read()
                with open(os.path.join(SITE, name + '.gz'), 'rb') as f:
                    self.assertTrue(gzip.decompress(f.read()) == plain)
                unbrotli = subprocess.run(['brotli', '-d', '-c', os.path.join(SITE, name + '.br')],
                                          check=True, capture_output=True).stdout
                self.assertTrue(unbrotli == plain)

    def test_serve_web_sends_a_copy_to_a_client_that_accepts_it_and_the_page_loads_through_it(self):
        server = ServeWeb(REPOSITORY)
        self.addCleanup(server.close)
        url = server.url
        self.assertIn(url, server.announced)
        with open(os.path.join(SITE, 'volmira.wasm'), 'rb') as f:
            plain = f.read()
        for accepted, encoding in [('gzip, deflate', 'gzip'), ('gzip, deflate, br', 'br'), ('identity', None),
                                   ('gzip, br;q=0', 'gzip'), ('br;q=0.5, gzip', 'gzip'), ('gzip;q=0, br;q=0', None),
                                   ('*', 'br'), ('br;q=0, *;q=0.1', 'gzip')]:
            with self.subTest(accepted=accepted):
                request = urllib.request.Request(url + 'volmira.wasm', headers={'Accept-Encoding': accepted})
                with urllib.request.urlopen(request) as response:
                    body = response.read()
                    self.assertEqual(response.headers['Content-Type'], 'application/wasm')
                    self.assertEqual(response.headers['Content-Encoding'], encoding)
                if encoding == 'gzip':
                    body = gzip.decompress(body)
                elif encoding == 'br':
                    body = subprocess.run(['brotli', '-d', '-c'], input=body, check=True, capture_output=True).stdout
                self.assertTrue(body == plain)
        self.open(site=url)
        self.assertEqual(self.browser.errors, [])


class Screens(Page):
    flags = ('--autoplay-policy=no-user-gesture-required',)
    # Viewport and device pixel ratio; the least width in CSS pixels, and the device
    # pixels per disk pixel when a whole number of them fits.
    cases = [(390, 844, 3, 370, 4), (240, 400, 1, 230, None), (240, 400, 2, 230, None), (800, 600, 1.5, 560, 3)]

    def test_the_disk_fits_wholly_in_whole_device_pixels_and_a_tap_is_a_click(self):
        for width, height, ratio, least_width, blocks in self.cases:
            with self.subTest(viewport=(width, height, ratio)):
                self.browser.emulate_screen(width, height, ratio, touch=True)
                self.open()
                self.browser.wait_for(PAINTED)
                left, top, right, bottom = self.canvas_box()
                self.assertGreaterEqual(left, 0)
                self.assertGreaterEqual(top, 0)
                self.assertLessEqual(right, width)
                self.assertLessEqual(bottom, height)
                self.assertGreaterEqual(right - left, least_width)
                if blocks:
                    # as the layout keeps them, in 1/64 CSS pixels
                    self.assertAlmostEqual((right - left) * ratio, WIDTH * blocks, delta=0.05)
                    self.assertAlmostEqual(left * ratio, round(left * ratio), delta=0.05)
                    self.assertAlmostEqual(top * ratio, round(top * ratio), delta=0.05)
                self.browser.screenshot(os.path.join(BUILD, 'web-page-%dx%d.png' % (width, height)))
                scale = (right - left) / WIDTH
                x, y = BUTTONS['next']
                self.assertTrue(self.pressed_look_after(
                    'next', lambda: self.browser.tap(left + (x + 0.5) * scale, top + (y + 0.5) * scale)))
                # A drag over the disk and off it neither scrolls nor zooms the page.
                self.browser.drag_finger([(left + 50 * scale, top + 100 * scale), (left + 150 * scale, top + 30 * scale),
                                          (width - 1, height - 1), (1, 1)])
                self.assertEqual(self.canvas_box(), [left, top, right, bottom])
                self.assertEqual(self.browser.evaluate('[scrollX, scrollY, visualViewport.scale]'), [0, 0, 1])
                self.assertEqual(self.browser.errors, [])

    # Whether the file control's label is seen at its centre, on top of all else.
    LABEL_SEEN = """(() => { const b = document.getElementById('open-tunes').getBoundingClientRect();
      const at = document.elementFromPoint(b.left + b.width / 2, b.top + b.height / 2);
      return Boolean(at && at.closest('#open-tunes')); })()"""
    LABEL_OVER_DISK = """(() => { const l = document.getElementById('open-tunes').getBoundingClientRect();
      const d = document.getElementById('volmira-canvas').getBoundingClientRect();
      return l.right > d.left && l.left < d.right && l.bottom > d.top && l.top < d.bottom; })()"""

    def test_the_file_label_never_covers_the_disk_but_shows_while_it_has_the_focus(self):
        for width, height, crowded in [(800, 600, False), (300, 250, True)]:
            with self.subTest(viewport=(width, height)):
                self.browser.emulate_screen(width, height, 1)
                self.open()
                self.browser.wait_for(PAINTED)
                self.assertEqual(self.browser.evaluate(self.LABEL_OVER_DISK), crowded)
                self.assertEqual(self.browser.evaluate(self.LABEL_SEEN), not crowded)
                self.browser.press_key('Tab', 'Tab', 9)
                self.assertEqual(self.browser.evaluate('document.activeElement.id'), 'tune-files')
                self.assertTrue(self.browser.evaluate(self.LABEL_SEEN))


if __name__ == '__main__':
    unittest.main(argv=sys.argv[:1], verbosity=2)
