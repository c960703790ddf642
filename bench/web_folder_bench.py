"""What a dropped folder of many tune files costs the page, in headless Chromium:
the time from the drop to the first tune named in the tab's title and to every
file's first bytes read, the page's JavaScript heap and buffers and the module's
memory before and after, and the display frames' intervals (median and 99th
percentile) over the second before the drop and while the folder is listed. The
folder holds FILES (10000) files, 37 of them not tunes and the rest one-minute YM
files. A measurement, not a test.

    bench/web_folder_bench.py [SITE_DIR] [FILES]"""

import os
import shutil
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
REPOSITORY = os.path.dirname(HERE)
sys.path.insert(0, os.path.join(REPOSITORY, 'tests', 'web'))
sys.path.insert(0, os.path.join(REPOSITORY, 'tests', 'e2e'))
from devtools import Browser, Site  # noqa: E402
from levels_ym import write_levels_ym  # noqa: E402
from script_options import answer_options  # noqa: E402

answer_options(__file__, __doc__, sys.argv[1:])

SITE = sys.argv[1] if len(sys.argv) > 1 else os.path.join(REPOSITORY, 'build', 'web')
FILES = int(sys.argv[2]) if len(sys.argv) > 2 else 10000
OTHERS = 37
FRAMES = 3000  # a minute at 50 Hz
# Every display frame's time, and the drop's.
WATCH = """window.frameTimes = []; window.droppedAt = null;
  const frame = at => { frameTimes.push(at); requestAnimationFrame(frame); };
  requestAnimationFrame(frame);
  addEventListener('drop', () => { droppedAt = performance.now(); }, true);"""
INTERVALS = """((from, to) => {
  const times = frameTimes.filter(at => at >= from && at <= to), gaps = [];
  for (let i = 1; i < times.length; i++) gaps.push(times[i] - times[i - 1]);
  gaps.sort((a, b) => a - b);
  return gaps.length ? [gaps[gaps.length >> 1], gaps[Math.floor(gaps.length * 0.99)]] : [0, 0];
})(%f, %f)"""


def write_folder(folder):
    first = os.path.join(folder, 'tune00000.ym')
    write_levels_ym(first, 3, 'Tune 00000', FRAMES)
    with open(first, 'rb') as f:
        tune = f.read()
    for i in range(1, FILES - OTHERS):
        with open(os.path.join(folder, 'tune%05d.ym' % i), 'wb') as f:
            f.write(tune)
    for i in range(OTHERS):
        with open(os.path.join(folder, 'notes%02d.txt' % i), 'w') as f:
            f.write('not a tune\n' * 100)
    return len(tune) * (FILES - OTHERS)


def held(browser):
    usage = browser.call('Runtime.getHeapUsage', session=True)
    return usage['usedSize'] + usage['backingStorageSize']


def main():
    scratch = tempfile.mkdtemp(prefix='volmira-folder-bench-')
    site = Site(SITE)
    browser = Browser('--autoplay-policy=no-user-gesture-required')
    try:
        folder = os.path.join(scratch, 'collection')
        os.makedirs(folder)
        folder_bytes = write_folder(folder)
        browser.run_before_page(WATCH)
        browser.open(site.url + 'index.html')
        browser.wait_for("navigator.mediaSession.playbackState === 'playing'")
        time.sleep(1.5)
        before, heap_before = held(browser), browser.evaluate('Module.HEAPU8.length')
        for kind in ('dragEnter', 'dragOver', 'drop'):
            browser.call('Input.dispatchDragEvent', session=True, type=kind, x=100, y=100,
                         data={'items': [], 'files': [folder], 'dragOperationsMask': 1})
        browser.wait_for("document.title.startsWith('Tune 00000')")
        first = browser.evaluate('performance.now() - droppedAt')
        browser.wait_for('Module.volmiraTest.reads >= %d' % (FILES + OTHERS), timeout=600)
        listed = browser.evaluate('performance.now() - droppedAt')
        dropped = browser.evaluate('droppedAt')
        print('%d files, %.0f MB of tunes' % (FILES, folder_bytes / 1e6))
        print('first tune named %.0f ms after the drop, every file\'s start read after %.0f ms'
              % (first, listed))
        print('page heap and buffers %+.1f MB, module memory %.0f MB (%.0f MB before)'
              % ((held(browser) - before) / 1e6, browser.evaluate('Module.HEAPU8.length') / 1e6,
                 heap_before / 1e6))
        for name, span in (('the second before the drop', (dropped - 1000, dropped)),
                           ('the listing', (dropped, dropped + listed))):
            median, p99 = browser.evaluate(INTERVALS % span)
            print('display frames over %s: median %.1f ms, 99th percentile %.1f ms' % (name, median, p99))
    finally:
        browser.close()
        site.close()
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == '__main__':
    main()
