#!/usr/bin/python3
"""Runs every benchmark of a build and prints one table: each figure beside
its reference, measured in the same run, the ratio, the target and whether
it is met.

Usage: benchmark_report.py BUILD_FOLDER

  - Google Benchmark executables: BUILD/benchmarks, BUILD/gui_benchmarks
    (offscreen); among them the in-process parsing rows: three documents
    against a bare libxml2 DOM parse of the same bytes, and libmrss on the
    typical one;
  - whole processes, median of several runs: BUILD/parse_feed_once on the
    5,000-item document against Python's feedparser and against a bare
    libxml2 parse;
  - the real program BUILD/rssscroda in a temporary program folder, its
    favourites served by BUILD/demo_feed_server on 127.0.0.1: resident
    memory with 10,000 headlines and CPU share while animating at 60 frames
    per second;
  - BUILD/churn_headlines: periodic passes through the session over 100
    feeds whose 100 items are all new at every pass; the resident size once
    10,000 and 50,000 items have been churned;
  - the real program at rest: default settings, one feed with one headline,
    on a virtual X display (Xvfb, the xcb platform, so that the copy to the
    X server is counted): CPU share and wake-ups per second over
    BENCH_IDLE_SECONDS (default 60). BENCH_REFERENCE=FOLDER names another
    build (say, of an earlier commit) measured beside it in the same run.

Everything runs in a temporary folder with HOME and XDG_* pointing into it
and the proxy variables cleared, so no user file and no outside host is
touched. BENCH_RUNS sets the number of timed runs per process (default 7).
"""

import glob
import json
import os
import re
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

PYTHON = "/usr/bin/python3"  # the interpreter python3-feedparser belongs to
PEER = 'import feedparser,sys; feedparser.parse(open(sys.argv[1],"rb").read())'
RUNS = int(os.environ.get("BENCH_RUNS", "7"))
IDLE_SECONDS = float(os.environ.get("BENCH_IDLE_SECONDS", "60"))
TICKER_FEEDS, TICKER_ITEMS = 100, 100  # 10,000 headlines
CPU_SECONDS = 10.0
PROXY_VARIABLES = ("http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY",
                   "all_proxy", "ALL_PROXY", "no_proxy", "NO_PROXY")


def note(text):
    print(text, file=sys.stderr, flush=True)


def private_environment(home):
    """The environment of every measured process: nothing outside `home`."""
    env = {k: v for k, v in os.environ.items() if k not in PROXY_VARIABLES}
    runtime = os.path.join(home, "runtime")
    for sub in ("config", "data", "cache", "runtime"):
        os.makedirs(os.path.join(home, sub), exist_ok=True)
    os.chmod(runtime, 0o700)
    env.update(HOME=home,
               XDG_CONFIG_HOME=os.path.join(home, "config"),
               XDG_DATA_HOME=os.path.join(home, "data"),
               XDG_CACHE_HOME=os.path.join(home, "cache"),
               XDG_RUNTIME_DIR=runtime,
               QT_QPA_PLATFORM="offscreen")
    env.pop("DISPLAY", None)
    env.pop("WAYLAND_DISPLAY", None)
    return env


# --- Google Benchmark -------------------------------------------------------

def run_google_benchmark(executable, env, work, repetitions=1):
    """{name: entry} of the JSON report (the median of the repetitions when
    there are several), or None when it is not built. With repetitions, the
    runs of the different benchmarks are interleaved at random, so that a
    drift of the machine touches both sides of a comparison alike."""
    if not os.access(executable, os.X_OK):
        return None
    out = os.path.join(work, os.path.basename(executable) + ".json")
    argv = [executable, "--benchmark_out=" + out, "--benchmark_out_format=json"]
    if repetitions > 1:
        argv += [f"--benchmark_repetitions={repetitions}",
                 "--benchmark_enable_random_interleaving=true"]
    result = subprocess.run(argv, env=env, cwd=work, stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE, text=True)
    if result.returncode != 0 or not os.path.exists(out):
        note(f"{executable} failed:\n{result.stderr}")
        return None
    with open(out) as f:
        report = json.load(f)
    entries = {}
    for b in report["benchmarks"]:
        if repetitions == 1 and b.get("run_type", "iteration") == "iteration":
            entries[b["name"]] = b
        elif repetitions > 1 and b.get("aggregate_name") == "median":
            entries[b["run_name"]] = b
    return entries


def pick(entries, prefix):
    """The first entry whose name starts with `prefix` ("BM_X/10" also finds
    "BM_X/10/iterations:1/manual_time"), or None."""
    for name, entry in (entries or {}).items():
        if name == prefix or name.startswith(prefix + "/"):
            return entry
    return None


def milliseconds(entry):
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[entry.get("time_unit", "ns")]
    return entry["real_time"] * scale


# --- whole processes ----------------------------------------------------------

def time_processes(commands, env, runs):
    """Median wall time in ms of each command, the commands taking turns so
    that a drift of the machine touches all alike. One untimed round first.
    `commands` maps a name to (argv, runs per round): quick commands run
    several times a round, so that their medians hold against noise."""
    times = {name: [] for name in commands}
    for round_ in range(runs + 1):
        for name, (argv, repeat) in commands.items():
            for _ in range(repeat if round_ > 0 else 1):
                start = time.perf_counter()
                result = subprocess.run(argv, env=env, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.PIPE)
                elapsed = (time.perf_counter() - start) * 1e3
                if result.returncode != 0:
                    raise RuntimeError(f"{argv} failed: {result.stderr.decode()}")
                if round_ > 0:
                    times[name].append(elapsed)
    return {name: statistics.median(t) for name, t in times.items()}


def measure_parsing(build, env, work):
    parse_once = os.path.join(build, "parse_feed_once")
    writer = os.path.join(build, "write_bench_feeds")
    if not (os.access(parse_once, os.X_OK) and os.access(writer, os.X_OK)):
        return None, "parse_feed_once not built"
    probe = subprocess.run([PYTHON, "-c", "import feedparser; print(feedparser.__version__)"],
                           env=env, capture_output=True, text=True)
    if probe.returncode != 0:
        return None, "python3-feedparser missing (make setup)"
    version = probe.stdout.strip()
    document = os.path.join(work, "feed-5000.xml")
    subprocess.run([writer, "document", document], check=True)

    # Both sides must take the whole document.
    ours = subprocess.run([parse_once, document], env=env, capture_output=True, text=True)
    peer = subprocess.run([PYTHON, "-c", 'import feedparser,sys; '
                           'print(len(feedparser.parse(open(sys.argv[1],"rb").read()).entries))',
                           document], env=env, capture_output=True, text=True)
    if ours.stdout.strip() != "5000" or peer.stdout.strip() != "5000":
        return None, f"item counts differ: FetchFeed {ours.stdout.strip()}, " \
                     f"feedparser {peer.stdout.strip()}"

    medians = time_processes({
        "fetchfeed": ([parse_once, document], 3),
        "libxml2": ([parse_once, "--bare-libxml2", document], 3),
        "feedparser": ([PYTHON, "-c", PEER, document], 1),
    }, env, RUNS)
    medians["version"] = version
    medians["megabytes"] = os.path.getsize(document) / 1e6
    return medians, None


# --- the running program --------------------------------------------------------

def read_status(pid, key):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith(key + ":"):
                return int(line.split()[1])  # kB
    return 0


def cpu_ticks(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])  # utime + stime (fields 14, 15)


def wait_until(condition, seconds):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if condition():
            return True
        time.sleep(0.1)
    return False


def start_program(build, folder, env):
    os.makedirs(folder, exist_ok=True)
    for name in ("rssscroda", "DuvovazOViv.ode", "RssfontCMini.abf"):
        shutil.copy2(os.path.join(build, name), folder)
    return subprocess.Popen([os.path.join(folder, "rssscroda")], env=env, cwd=folder,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def stop_process(process):
    if process.poll() is None:
        process.send_signal(signal.SIGTERM)
        try:
            process.wait(timeout=15)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


def settled_rss(pid):
    """VmRSS in kB once two readings a second apart agree within 1 %."""
    previous = read_status(pid, "VmRSS")
    for _ in range(10):
        time.sleep(1.0)
        current = read_status(pid, "VmRSS")
        if abs(current - previous) <= previous / 100:
            return current
        previous = current
    return previous


def write_options(folder):
    # Only the scroll speed differs from the defaults.
    with open(os.path.join(folder, "ticker.option"), "wb") as f:
        f.write(b'<scrollspeed>="60"\r\n')


def measure_ticker(build, env, work):
    needed = ("rssscroda", "demo_feed_server", "write_bench_feeds",
              "DuvovazOViv.ode", "RssfontCMini.abf")
    if not all(os.path.exists(os.path.join(build, n)) for n in needed):
        return None, "program not built (configure with the GUI)"
    result = {}

    # The program with no favourites: the reference for its memory.
    empty = os.path.join(work, "ticker-empty")
    os.makedirs(empty)
    write_options(empty)
    program = start_program(build, empty, env)
    try:
        time.sleep(3)
        if program.poll() is not None:
            return None, "rssscroda ended by itself"
        result["rss_empty_kb"] = settled_rss(program.pid)
    finally:
        stop_process(program)

    # The program with 10,000 headlines from a server on this machine.
    folder = os.path.join(work, "ticker")
    os.makedirs(os.path.join(folder, "feeds"))
    log_path = os.path.join(work, "feed-server.log")
    log = open(log_path, "w")
    server = subprocess.Popen([os.path.join(build, "demo_feed_server"), "0",
                               os.path.join(folder, "feeds")], env=env, stdout=log,
                              stderr=subprocess.STDOUT)
    program = None
    try:
        def server_line():
            with open(log_path) as f:
                return f.readline()
        if not wait_until(lambda: server_line().startswith("http://"), 10):
            return None, "demo_feed_server did not start"
        base = server_line().split()[0]
        total = subprocess.run([os.path.join(build, "write_bench_feeds"), "favourites", folder,
                                base, str(TICKER_FEEDS), str(TICKER_ITEMS)],
                               check=True, capture_output=True, text=True).stdout.strip()
        result["headlines"] = int(total)
        write_options(folder)

        program = start_program(build, folder, env)
        fetched = re.compile(r"^GET /feed\d+\.\w+ 200$", re.M)

        def pass_fetched_all():
            with open(log_path) as f:
                return len(fetched.findall(f.read())) >= TICKER_FEEDS
        started = time.monotonic()
        if not wait_until(pass_fetched_all, 120):
            return None, "the start-up pass did not fetch every feed"
        result["pass_seconds"] = time.monotonic() - started
        if program.poll() is not None:
            return None, "rssscroda ended during the pass"
        # The merge and sort follow the last download; the memory settles then.
        result["rss_kb"] = settled_rss(program.pid)
        result["hwm_kb"] = read_status(program.pid, "VmHWM")

        ticks = os.sysconf("SC_CLK_TCK")
        before, start = cpu_ticks(program.pid), time.monotonic()
        time.sleep(CPU_SECONDS)
        after, elapsed = cpu_ticks(program.pid), time.monotonic() - start
        result["cpu_percent"] = 100.0 * (after - before) / ticks / elapsed
        if program.poll() is not None:
            return None, "rssscroda ended while animating"
    finally:
        if program:
            stop_process(program)
        stop_process(server)
        log.close()
    return result, None


CHURN_PASSES = 6  # pass N has churned (N - 1) × 10,000 items


def measure_churn(build, env):
    program = os.path.join(build, "churn_headlines")
    if not os.path.exists(program):
        return None, "churn_headlines not built"
    done = subprocess.run([program, str(CHURN_PASSES)], env=env, capture_output=True, text=True,
                          timeout=600)
    passes = re.findall(r"^pass (\d+) headlines (\d+) rss_kb (\d+)$", done.stdout, re.M)
    if done.returncode != 0 or len(passes) != CHURN_PASSES:
        return None, "churn_headlines failed: " + (done.stderr.strip() or "no output")
    return [{"headlines": int(h), "rss_kb": int(k)} for _, h, k in passes], None


def start_virtual_display():
    """(Xvfb process, display name) on a free display number, or (None, None)."""
    if not shutil.which("Xvfb"):
        return None, None
    read_end, write_end = os.pipe()
    display = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                                "1280x800x24", "-nolisten", "tcp"], pass_fds=(write_end,),
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end, "rb") as f:
        number = f.readline().strip()  # written once the server listens
    if not number:
        stop_process(display)
        return None, None
    return display, ":" + number.decode()


def context_switches(pid):
    """Voluntary and involuntary context switches of all threads: each time a
    thread of the process went to sleep or was taken off the CPU."""
    total = 0
    for status in glob.glob(f"/proc/{pid}/task/*/status"):
        try:
            with open(status) as f:
                for line in f:
                    if line.startswith(("voluntary_ctxt_switches:",
                                        "nonvoluntary_ctxt_switches:")):
                        total += int(line.split()[1])
        except OSError:
            pass  # a thread that just ended
    return total


def measure_idle_ticker(build, reference, env, work):
    """CPU share and wake-ups of the program at rest, and of the reference
    build when one is given, both running over the same window of time."""
    needed = ("rssscroda", "demo_feed_server", "write_bench_feeds",
              "DuvovazOViv.ode", "RssfontCMini.abf")
    if not all(os.path.exists(os.path.join(build, n)) for n in needed):
        return None, "program not built (configure with the GUI)"
    builds = {"program": build}
    if reference:
        if not all(os.path.exists(os.path.join(reference, n)) for n in needed[:1] + needed[3:]):
            return None, f"no program built in BENCH_REFERENCE={reference}"
        builds["reference"] = reference
    started = []
    try:
        # One feed of one headline, served on 127.0.0.1; the server is also
        # the proxy, so the sponsor list request stays on this machine.
        first = os.path.join(work, "idle-program")
        os.makedirs(os.path.join(first, "feeds"))
        log_path = os.path.join(work, "idle-server.log")
        with open(log_path, "w") as log:
            started.append(subprocess.Popen(
                [os.path.join(build, "demo_feed_server"), "0", os.path.join(first, "feeds")],
                env=env, stdout=log, stderr=subprocess.STDOUT))

        def server_log():
            with open(log_path) as f:
                return f.read()
        if not wait_until(lambda: server_log().startswith("http://"), 10):
            return None, "demo_feed_server did not start"
        base = server_log().split()[0]
        subprocess.run([os.path.join(build, "write_bench_feeds"), "favourites", first, base,
                        "1", "1"], check=True, capture_output=True)
        programs = {}
        for name, folder_build in builds.items():
            folder = os.path.join(work, "idle-" + name)
            os.makedirs(folder, exist_ok=True)
            if folder != first:
                shutil.copy2(os.path.join(first, "subscription.rsssite"), folder)
            display, display_name = start_virtual_display()
            if not display:
                return None, "no virtual X display (Xvfb, make setup)"
            started.append(display)
            # A home of its own: the single-instance lock lives there.
            program_env = private_environment(os.path.join(folder, "home"))
            program_env.update(DISPLAY=display_name, QT_QPA_PLATFORM="xcb", http_proxy=base)
            programs[name] = start_program(folder_build, folder, program_env)
            started.append(programs[name])
        fetched = re.compile(r"^GET /feed\d+\.\w+ 200$", re.M)
        if not wait_until(lambda: len(fetched.findall(server_log())) >= len(programs), 60):
            return None, "the start-up pass did not fetch the feed"
        time.sleep(5)  # the first headline is on its way
        if any(p.poll() is not None for p in programs.values()):
            return None, "rssscroda ended by itself"

        ticks = os.sysconf("SC_CLK_TCK")
        before = {n: (cpu_ticks(p.pid), context_switches(p.pid)) for n, p in programs.items()}
        start = time.monotonic()
        time.sleep(IDLE_SECONDS)
        after = {n: (cpu_ticks(p.pid), context_switches(p.pid)) for n, p in programs.items()}
        elapsed = time.monotonic() - start
        if any(p.poll() is not None for p in programs.values()):
            return None, "rssscroda ended while measured"
        result = {"seconds": elapsed}
        for name in programs:
            result[name] = {
                "cpu_percent": 100.0 * (after[name][0] - before[name][0]) / ticks / elapsed,
                "wakeups": (after[name][1] - before[name][1]) / elapsed,
            }
        return result, None
    finally:
        for process in reversed(started):
            stop_process(process)


# --- in-process parsing ---------------------------------------------------------------

# BM_ParseFeed/<doc> (LoadAndDetectBytes and MergeLoadedDocument into an
# empty list, the list freed) against BM_BareDom/<doc> (xmlReadMemory and
# xmlFreeDoc of the same bytes), and libmrss on the typical feed.
PARSE_DOCUMENTS = (
    ("rss20_5000", "RSS 2.0, 5,000 items"),
    ("rss10_5000", "RSS 1.0 + dc:date, 5,000 items"),
    ("rss20_200", "RSS 2.0, 200 items (typical)"),
)
PARSE_PEER_DOCUMENT = "rss20_200"


def cpu_milliseconds(entry):
    """CPU time per iteration: one thread parsing, so other load on the
    machine does not count."""
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[entry.get("time_unit", "ns")]
    return entry["cpu_time"] * scale


def size_text(megabytes):
    return f"{megabytes:.2f} MB" if megabytes >= 1 else f"{megabytes * 1e3:.0f} KB"


def library_version(package):
    probe = subprocess.run(["pkg-config", "--modversion", package], capture_output=True, text=True)
    return probe.stdout.strip() if probe.returncode == 0 else ""


def add_parse_rows(table, core):
    table.section("Feed parsing in process, median CPU time per parse "
                  "(bytes in memory to items in a list)")
    for name, label in PARSE_DOCUMENTS:
        ours_entry = pick(core, "BM_ParseFeed/" + name)
        bare_entry = pick(core, "BM_BareDom/" + name)
        if not ours_entry or not bare_entry:
            table.missing(f"  {label} vs bare libxml2 DOM", "not in the benchmark run")
            continue
        if ours_entry.get("error_occurred") or bare_entry.get("error_occurred"):
            table.missing(f"  {label} vs bare libxml2 DOM",
                          ours_entry.get("error_message") or bare_entry.get("error_message"))
            continue
        ours, bare = cpu_milliseconds(ours_entry), cpu_milliseconds(bare_entry)
        size = size_text(ours_entry.get("MB", 0))
        figure = ms(ours) if ours >= 1 else us(ours)
        reference = ms(bare) if bare >= 1 else us(bare)
        table.add(f"  {label}, {size}, vs bare libxml2 DOM", figure, reference,
                  f"{ours / bare:.2f}×", "≤ 1.3×", ours / bare <= 1.3)

    peer_label = "  " + dict(PARSE_DOCUMENTS)[PARSE_PEER_DOCUMENT].split(" (")[0]
    version = library_version("mrss")
    peer_label += " vs libmrss" + (" " + version if version else "")
    ours_entry = pick(core, "BM_ParseFeed/" + PARSE_PEER_DOCUMENT)
    peer_entry = pick(core, "BM_LibmrssParse/" + PARSE_PEER_DOCUMENT)
    if not peer_entry:
        table.missing(peer_label, "libmrss not linked (make setup, then configure again)")
    elif peer_entry.get("error_occurred"):
        table.missing(peer_label, "libmrss: " + peer_entry.get("error_message", "failed"))
    elif ours_entry and not ours_entry.get("error_occurred"):
        ours, peer = cpu_milliseconds(ours_entry), cpu_milliseconds(peer_entry)
        table.add(peer_label + " (every item read)", us(ours), us(peer),
                  f"{peer / ours:.2f}× faster", "≥ 2× faster", peer / ours >= 2)


# --- the table ----------------------------------------------------------------------

class Table:
    def __init__(self):
        self.rows = []

    def section(self, title):
        self.rows.append(("section", title))

    def add(self, measure, figure, reference="—", ratio="—", target="—", met=None):
        mark = "—" if met is None else ("yes" if met else "NO")
        self.rows.append(("row", (measure, figure, reference, ratio, target, mark)))

    def missing(self, measure, why):
        self.rows.append(("row", (measure, "not measured: " + why, "", "", "", "")))

    def print(self):
        header = ("Measure", "Figure", "Reference", "Ratio", "Target", "Met")
        cells = [header] + [r[1] for r in self.rows if r[0] == "row"]
        widths = [max(len(c[i]) for c in cells) for i in range(len(header))]

        def line(values):
            return "  ".join(v.ljust(w) for v, w in zip(values, widths)).rstrip()
        rule = "-" * len(line(["x" * w for w in widths]))
        print(line(header))
        print(rule)
        for kind, content in self.rows:
            if kind == "section":
                print(content)
            else:
                print(line(content))
        print(rule)


def ms(value):
    return f"{value:,.1f} ms" if value < 100 else f"{value:,.0f} ms"


def us(value_ms):
    return f"{value_ms * 1e3:,.1f} µs"


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
    work = tempfile.mkdtemp(prefix="rssscroda-bench-")
    env = private_environment(os.path.join(work, "home"))
    table = Table()
    try:
        note("Google Benchmark: benchmarks ...")
        core = run_google_benchmark(os.path.join(build, "benchmarks"), env, work,
                                    repetitions=3)
        note("Google Benchmark: gui_benchmarks (offscreen, about 20 s) ...")
        gui = run_google_benchmark(os.path.join(build, "gui_benchmarks"), env, work)
        note(f"Whole processes: 5,000-item feed, {RUNS} runs each ...")
        parsing, parsing_error = measure_parsing(build, env, work)
        note("The running ticker: 10,000 headlines, 60 frames per second (about 30 s) ...")
        ticker, ticker_error = measure_ticker(build, env, work)
        note(f"Headline churn: {CHURN_PASSES} passes of 10,000 new items ...")
        churn, churn_error = measure_churn(build, env)
        reference = os.environ.get("BENCH_REFERENCE")
        note(f"The ticker at rest on a virtual X display ({IDLE_SECONDS:.0f} s"
             f"{', beside BENCH_REFERENCE' if reference else ''}) ...")
        idle, idle_error = measure_idle_ticker(build, reference and os.path.abspath(reference),
                                               env, work)
    finally:
        shutil.rmtree(work, ignore_errors=True)

    print()
    print(f"RssScroda benchmarks — {time.strftime('%Y-%m-%d %H:%M')}, "
          f"{os.cpu_count()} cores, {cpu_model()}")
    print()

    size = f", {parsing['megabytes']:.1f} MB" if parsing else ""
    table.section(f"Feed parsing, 5,000-item RSS 2.0 document{size}, whole process, "
                  f"median of {3 * RUNS} runs ({RUNS} for feedparser)")
    if parsing:
        ours, peer, bare = parsing["fetchfeed"], parsing["feedparser"], parsing["libxml2"]
        table.add("  FetchFeed vs Python feedparser " + parsing["version"], ms(ours),
                  ms(peer), f"{peer / ours:.1f}× faster", "≥ 40× faster", peer / ours >= 40)
        table.add("  FetchFeed vs bare libxml2 parse", ms(ours), ms(bare),
                  f"{ours / bare:.2f}×", "≤ 2×", ours / bare <= 2)
    else:
        table.missing("  FetchFeed vs Python feedparser", parsing_error)
    if pick(core, "BM_FetchFeed5000Items") and pick(core, "BM_BareLibxml2Parse"):
        ours = milliseconds(pick(core, "BM_FetchFeed5000Items"))
        bare = milliseconds(pick(core, "BM_BareLibxml2Parse"))
        table.add("  in process: FetchFeed vs bare libxml2 parse", ms(ours), ms(bare),
                  f"{ours / bare:.2f}×")
    add_parse_rows(table, core)

    table.section("Update pass, 200 feeds (30–100 items, UTF-8/Shift_JIS/EUC-JP) on 127.0.0.1")
    startup_entry = pick(core, "BM_UpdatePass_StartUp")
    periodic_entry = pick(core, "BM_UpdatePass_Periodic")
    if startup_entry and periodic_entry:
        startup = milliseconds(startup_entry)
        periodic = milliseconds(periodic_entry)
        items = int(startup_entry.get("items", 0))
        table.add(f"  start-up pass, CheckModified off ({items:,} items)", ms(startup))
        table.add("  periodic pass, nothing changed, vs start-up", ms(periodic), ms(startup),
                  f"{periodic / startup:.3f}", "≤ 0.5", periodic / startup <= 0.5)
        if "requests_per_feed" in startup_entry and "requests_per_feed" in periodic_entry:
            table.add("  requests per feed and pass: start-up, periodic (a third send no date)",
                      f"{startup_entry['requests_per_feed']:.2f}",
                      f"{periodic_entry['requests_per_feed']:.2f}")
    else:
        table.missing("  update passes", "benchmarks not built")

    table.section("Start-up pass over a slow network: 50 feeds on 10 hosts, 200 ms a request, "
                  "+ 1 that never answers (low-speed time-out lowered to 3 s)")
    alone = pick(core, "BM_SlowNetworkStartUpPass/OneAtATime")
    overlapped = pick(core, "BM_SlowNetworkStartUpPass/Concurrent")
    if alone and overlapped:
        sequential, concurrent = milliseconds(alone), milliseconds(overlapped)
        # One transfer at a time, the slowest site's time is its own.
        slowest = alone["slowest_feed_ms"]
        table.add("  first headline (end of pass): 8 transfers, 2 per host vs one at a time",
                  ms(concurrent), ms(sequential), f"{sequential / concurrent:.1f}× sooner",
                  f"≤ slowest feed + 1 s ({slowest / 1000 + 1:.1f} s)",
                  concurrent <= slowest + 1000)
        table.add("  slowest single feed (the silent one: HEAD and GET time out)", ms(slowest))
        table.add("  requests per feed: concurrent, one at a time (HEAD + GET)",
                  f"{overlapped['requests_per_feed']:.2f}", f"{alone['requests_per_feed']:.2f}",
                  "—", "2", overlapped["requests_per_feed"] == 2)
    else:
        table.missing("  slow-network passes", "benchmarks not built")

    table.section("The running program (rssscroda, offscreen), scroll speed 60")
    if ticker:
        table.add(f"  start-up pass, {TICKER_FEEDS} feeds from program start",
                  f"{ticker['pass_seconds']:.1f} s")
        rss, empty = ticker["rss_kb"] / 1024, ticker["rss_empty_kb"] / 1024
        table.add(f"  resident memory, {ticker['headlines']:,} headlines vs no feeds",
                  f"{rss:.1f} MB", f"{empty:.1f} MB", f"{rss / empty:.2f}×", "< 80 MB", rss < 80)
        animating = pick(gui, "BM_WidgetAnimating60Fps")
        widget = animating.get("cpu_share_percent") if animating else None
        cpu = ticker["cpu_percent"]
        table.add("  CPU at 60 frames/s (10 s) vs the scroller widget alone",
                  f"{cpu:.2f} % of a core",
                  f"{widget:.2f} %" if widget is not None else "—",
                  f"{cpu / widget:.2f}×" if widget else "—", "< 3 %", cpu < 3)
    else:
        table.missing("  resident memory and CPU share", ticker_error)

    table.section("A strip left running: 100 feeds of 100 items, every item new at every "
                  "periodic pass")
    if churn:
        first, churned, last = churn[0], churn[1], churn[-1]
        table.add("  resident size after 10,000 churned items vs after the first pass",
                  f"{churned['rss_kb'] / 1024:.1f} MB", f"{first['rss_kb'] / 1024:.1f} MB",
                  f"{churned['rss_kb'] / first['rss_kb']:.2f}×")
        many = (len(churn) - 1) * 10000
        table.add(f"  resident size after {many:,} churned items vs after 10,000 (flat)",
                  f"{last['rss_kb'] / 1024:.1f} MB", f"{churned['rss_kb'] / 1024:.1f} MB",
                  f"{last['rss_kb'] / churned['rss_kb']:.3f}×", "≤ 1.05×",
                  last["rss_kb"] <= 1.05 * churned["rss_kb"])
        table.add("  headlines held after each pass (every one still carried by its feed)",
                  ", ".join(f"{p['headlines']:,}" for p in churn))
    else:
        table.missing("  churned headlines", churn_error)

    table.section("The program at rest (Xvfb, xcb): default settings, one feed with one "
                  "headline fading in and out")
    if idle:
        ours, ref = idle["program"], idle.get("reference")
        seconds = f"{idle['seconds']:.0f} s"

        def versus(key, shown):
            if not ref:
                return "—", "—"
            theirs = ref[key]
            return shown.format(theirs), (f"{ours[key] / theirs:.2f}×" if theirs else "—")
        reference_cpu, cpu_ratio = versus("cpu_percent", "{:.2f} %")
        table.add(f"  CPU over {seconds}" + (" vs BENCH_REFERENCE" if ref else ""),
                  f"{ours['cpu_percent']:.2f} % of a core", reference_cpu, cpu_ratio,
                  "≤ 0.3 %", ours["cpu_percent"] <= 0.3)
        reference_wakeups, wakeup_ratio = versus("wakeups", "{:.1f} /s")
        table.add(f"  wake-ups (context switches, all threads) over {seconds}",
                  f"{ours['wakeups']:.1f} /s", reference_wakeups, wakeup_ratio, "≤ 10 /s",
                  ours["wakeups"] <= 10)
    else:
        table.missing("  CPU and wake-ups at rest", idle_error)

    table.section("Headline list and scroller")
    if pick(core, "BM_MergeIntoFullList/50000") and pick(core, "BM_MergeIntoFullList/100000"):
        small = milliseconds(pick(core, "BM_MergeIntoFullList/50000"))
        large = milliseconds(pick(core, "BM_MergeIntoFullList/100000"))
        # Twice the items: a linear merge costs about 2× (a little more once
        # the lists outgrow the caches), a quadratic one 4×.
        table.add("  merge 100k into 100k vs 50k into 50k", ms(large), ms(small),
                  f"{large / small:.2f}×", "< 3× (linear)", large / small < 3)
    if pick(core, "BM_ScrollerFrame_KeptMasks") and pick(core, "BM_ScrollerFrame_RenderedAfresh"):
        kept = milliseconds(pick(core, "BM_ScrollerFrame_KeptMasks"))
        fresh = milliseconds(pick(core, "BM_ScrollerFrame_RenderedAfresh"))
        table.add("  frame from kept masks vs rendered afresh", us(kept), us(fresh),
                  f"{kept / fresh:.3f}", "< 1", kept < fresh)
    if pick(core, "BM_ScrollerFrame_KeptMasksAt2x") and pick(core, "BM_ScrollerFrame_KeptMasks"):
        dense = milliseconds(pick(core, "BM_ScrollerFrame_KeptMasksAt2x"))
        kept = milliseconds(pick(core, "BM_ScrollerFrame_KeptMasks"))
        table.add("  frame from kept masks at 2 device pixels per pixel vs 1", us(dense), us(kept),
                  f"{dense / kept:.2f}×", "—")
    if pick(gui, "BM_RealFontFrame_KeptMasks") and pick(gui, "BM_RealFontFrame_RenderedAfresh"):
        kept = milliseconds(pick(gui, "BM_RealFontFrame_KeptMasks"))
        fresh = milliseconds(pick(gui, "BM_RealFontFrame_RenderedAfresh"))
        table.add("  real fonts: kept masks vs rendered afresh", us(kept), us(fresh),
                  f"{kept / fresh:.3f}", "< 1", kept < fresh)
    entry = pick(gui, "BM_WidgetAnimating60Fps")
    if entry:
        table.add("  scroller widget alone at 60 frames/s: CPU",
                  f"{entry['cpu_share_percent']:.2f} % of a core", "—",
                  f"{entry['paints_per_second']:.0f} frames/s shown", "< 3 %",
                  entry["cpu_share_percent"] < 3)
    if not gui:
        table.missing("  scroller widget", "gui_benchmarks not built (configure with the GUI)")
    table.print()


def cpu_model():
    try:
        with open("/proc/cpuinfo") as f:
            for line in f:
                if line.startswith("model name"):
                    return line.split(":", 1)[1].strip()
    except OSError:
        pass
    return "unknown CPU"


if __name__ == "__main__":
    main()
