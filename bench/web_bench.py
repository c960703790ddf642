"""What the page costs the browser, against a floor page (web_floor.html: the same
canvas copied whole every animation frame and an AudioWorklet playing silence,
none of the disk's work), both running side by side in two headless Chromiums:
CPU (% of one core) of the page's renderer process and of all the browser's
processes, in front while playing, hidden behind another tab while playing, and
in front with the disk stopped. Then the page's load time, to the disk's first
run, at full speed and at 8 Mbit/s, plain and through scripts/serve-web.sh's
precompressed copies. Not part of the test suite: a measurement, not a test.

    bench/web_bench.py [SITE_DIR] [SECONDS_PER_PHASE]"""

import os
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
REPOSITORY = os.path.dirname(HERE)
sys.path.insert(0, os.path.join(REPOSITORY, 'tests', 'web'))
from devtools import Browser, ServeWeb, Site  # noqa: E402
from script_options import answer_options  # noqa: E402

answer_options(__file__, __doc__, sys.argv[1:])
SITE = sys.argv[1] if len(sys.argv) > 1 else os.path.join(REPOSITORY, 'build', 'web')
SECONDS = float(sys.argv[2]) if len(sys.argv) > 2 else 10
AUTOPLAY = '--autoplay-policy=no-user-gesture-required'
READY = "typeof Module === 'object' && Module.volmiraTest !== undefined"


def session_processes(session):
    """Pid and whether it is a renderer, for every process of a browser's session."""
    found = []
    for pid in filter(str.isdigit, os.listdir('/proc')):
        try:
            with open('/proc/%s/stat' % pid) as f:
                fields = f.read().rsplit(')', 1)[1].split()
            if int(fields[3]) != session:
                continue
            with open('/proc/%s/cmdline' % pid, 'rb') as f:
                found.append((int(pid), b'--type=renderer' in f.read()))
        except (FileNotFoundError, ProcessLookupError):
            pass
    return found


def cpu_ns(pid):
    """Run time of all the process's threads, in nanoseconds, by the scheduler's count."""
    total = 0
    try:
        for task in os.listdir('/proc/%d/task' % pid):
            with open('/proc/%d/task/%s/schedstat' % (pid, task)) as f:
                total += int(f.read().split()[0])
    except (FileNotFoundError, ProcessLookupError):
        pass
    return total


def sample(browsers):
    return [{pid: (renderer, cpu_ns(pid)) for pid, renderer in session_processes(b.process.pid)} for b in browsers]


def shares(before, after, seconds):
    """Per browser: % of a core for its renderers and for all its processes."""
    result = []
    for start, end in zip(before, after):
        renderer = every = 0
        for pid, (is_renderer, ns) in end.items():
            used = ns - start.get(pid, (is_renderer, 0))[1]
            every += used
            if is_renderer:
                renderer += used
        result.append((100 * renderer / (seconds * 1e9), 100 * every / (seconds * 1e9)))
    return result


def measure(browsers, phase, rows):
    time.sleep(2)  # the change of phase settles
    before, start = sample(browsers), time.monotonic()
    time.sleep(SECONDS)
    (disk_renderer, disk_all), (floor_renderer, floor_all) = shares(before, sample(browsers), time.monotonic() - start)
    rows.append((phase, disk_renderer, floor_renderer, disk_all, floor_all))


def cpu_table():
    disk_site, floor_site = Site(SITE), Site(HERE)
    disk, floor = Browser(AUTOPLAY), Browser(AUTOPLAY)
    try:
        disk.open(disk_site.url + 'index.html')
        floor.open(floor_site.url + 'web_floor.html')
        disk.wait_for(READY)
        floor.wait_for('window.ready')
        rows = []
        measure((disk, floor), 'front, playing', rows)
        others = [b.call('Target.createTarget', url='about:blank')['targetId'] for b in (disk, floor)]
        for b in (disk, floor):
            assert b.evaluate('document.hidden'), 'the page is still visible behind the other tab'
        measure((disk, floor), 'hidden, playing', rows)
        for b, other in zip((disk, floor), others):
            b.call('Target.closeTarget', targetId=other)
            b.wait_for('!document.hidden')
        disk.press_key('v', 'KeyV', 86)
        disk.wait_for("navigator.mediaSession.playbackState === 'paused'")
        measure((disk, floor), 'front, stopped', rows)
    finally:
        for b in (disk, floor):
            b.close()
        disk_site.close()
        floor_site.close()
    print('%-16s %14s %14s %6s %14s %14s %6s' % ('', 'disk renderer', 'floor renderer', 'ratio',
                                               'disk all', 'floor all', 'ratio'))
    for phase, disk_renderer, floor_renderer, disk_all, floor_all in rows:
        print('%-16s %13.1f%% %13.1f%% %5.2fx %13.1f%% %13.1f%% %5.2fx' % (
            phase, disk_renderer, floor_renderer, disk_renderer / floor_renderer,
            disk_all, floor_all, disk_all / floor_all))


def load_ms(url, bits_per_second=None):
    """Milliseconds from the navigation to the disk's first run."""
    browser = Browser()
    try:
        if bits_per_second:
            browser.throttle(bits_per_second)
        browser.open(url)
        return browser.evaluate("""new Promise(done => {
          const look = () => (%s) ? done(performance.now()) : setTimeout(look, 5);
          look(); })""" % READY)
    finally:
        browser.close()


def load_table():
    plain, served = Site(SITE), ServeWeb(REPOSITORY)
    try:
        print('\nload time to the first run      full speed   8 Mbit/s')
        for name, url in [('plain (python http.server)', plain.url + 'index.html'),
                          ('serve-web.sh, precompressed', served.url + 'index.html')]:
            print('%-30s %9.0f ms %8.0f ms' % (name, load_ms(url), load_ms(url, 8e6)))
    finally:
        served.close()
        plain.close()


if __name__ == '__main__':
    cpu_table()
    load_table()
