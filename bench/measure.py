"""Runs the benchmark for bench/run, which has installed and built all.

Times whole processes with hyperfine -N, several commands in one call, and
reads peak RSS from GNU time. Every command's token is first verified with
python3-jwt, so that all of them make the same token. Keeps the figures in
OUT/figures.json, prints the tables, writes them with the method to
bench/results.md, and writes the README's Benchmark section, a short
summary, from the same figures.

    measure.py OUT                 measure, then write
    measure.py --report FIGURES    write from figures kept before
"""

import base64
import datetime
import json
import os
import platform
import shlex
import statistics
import subprocess
import sys
import textwrap

BENCH = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(BENCH)
RUNS = int(os.environ.get("BENCH_RUNS", "100"))
# Set by measure() from the output folder.
OUT = JWTMINT = NOOP = HMAC = DATA = None
ENV = {}

KEY_BYTES = bytes((i * 37 + 11) & 0xFF for i in range(64))
KEY = base64.b64encode(KEY_BYTES).decode()
SUB = "client-4711@kelvane.example"
ISS = "issuer.example"
MIB = 1024 * 1024
RUN_COUNTS = {}
# Start-up times drift with the machine's load by more than the differences
# measured, so they are taken in several calls.
START_ROUNDS = 5
FLOOR_ROUNDS = 15
FLOOR_RUNS = 500
PAIR_ROUNDS = 9


def set_out(out):
    global OUT, JWTMINT, NOOP, HMAC, DATA, ENV
    OUT = os.path.abspath(out)
    JWTMINT = os.path.join(OUT, "build", "jwtmint")
    NOOP = os.path.join(OUT, "bin", "noop")
    HMAC = os.path.join(OUT, "bin", "hmac_token")
    DATA = os.path.join(OUT, "data")
    # A TMPDIR of the benchmark's own: the completion registration writes its
    # marker there on the first run, so that every later run is the same.
    ENV = dict(os.environ, TMPDIR=os.path.join(OUT, "tmp"), LC_ALL="C.UTF-8")
    os.makedirs(ENV["TMPDIR"], exist_ok=True)
    os.makedirs(DATA, exist_ok=True)


def token_of(argv):
    """Runs the command once and returns the token it printed."""
    result = subprocess.run(argv, env=ENV, capture_output=True, check=False)
    out = result.stdout.decode().strip()
    if result.returncode != 0 or out.count(".") != 2:
        sys.exit("no token from %s: %s %s" % (argv[0], result.stdout[:200], result.stderr[:400]))
    return out


def verify(argv, sub, key):
    import jwt

    claims = jwt.decode(token_of(argv), key, algorithms=["HS512"], audience="Kelvane", issuer=ISS)
    if claims["sub"] != sub or claims["exp"] - claims["nbf"] != 300 or claims["iat"] != claims["nbf"]:
        sys.exit("another token from %s" % argv[0])
    if jwt.get_unverified_header(token_of(argv)) != {"alg": "HS512", "typ": "JWT"}:
        sys.exit("another header from %s" % argv[0])


def hyperfine(commands, runs, warmup, ignore_failure=False, exact=False):
    """Median wall time in seconds and run count per command name, from one
    hyperfine call. Each command runs at least `runs` times and at least for
    hyperfine's three seconds, so the quick ones run many more times; with
    `exact`, `runs` times, and the runs are not counted in the tables."""
    report = os.path.join(OUT, "hyperfine.json")
    args = ["hyperfine", "-N", "--style", "basic", "--warmup", str(warmup),
            "--runs" if exact else "--min-runs", str(runs), "--export-json", report]
    if ignore_failure:
        args.append("--ignore-failure")
    for name, argv in commands:
        args += ["--command-name", name, shlex.join(argv)]
    subprocess.run(args, env=ENV, check=True, stdout=sys.stderr)
    with open(report) as f:
        results = json.load(f)["results"]
    for r in results:
        if not exact:
            RUN_COUNTS[r["command"]] = RUN_COUNTS.get(r["command"], 0) + len(r["times"])
    return {r["command"]: r["median"] for r in results}


def hyperfine_rounds(commands, runs, warmup, rounds=3, ignore_failure=False):
    """The median over several hyperfine calls, every other one in reverse
    order, so that a drift of the machine's speed does not favour the
    commands that happen to come first."""
    medians = {}
    for i in range(rounds):
        order = commands if i % 2 == 0 else commands[::-1]
        for name, value in hyperfine(order, runs, warmup, ignore_failure).items():
            medians.setdefault(name, []).append(value)
    return {name: statistics.median(values) for name, values in medians.items()}


def pair_ratio(base, other, rounds, runs, warmup, ignore_failure=False):
    """The other command's time over the base's: the median of the ratios of
    many short calls of the two alone, every other one in reverse order. A
    call of many commands takes minutes, and in that time the machine's
    speed drifts by more than the two may differ; the targets are judged on
    these ratios."""
    ratios = []
    for i in range(rounds):
        pair = [base, other] if i % 2 == 0 else [other, base]
        medians = hyperfine(pair, runs, warmup, ignore_failure, exact=True)
        ratios.append(medians[other[0]] / medians[base[0]])
    return statistics.median(ratios)


def peak_rss_kib(argv, rounds=5):
    """The median of GNU time's maximum resident set size, in KiB."""
    path = os.path.join(OUT, "time.txt")
    values = []
    for _ in range(rounds):
        subprocess.run(["/usr/bin/time", "-f", "%M", "-o", path] + argv, env=ENV,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
        with open(path) as f:
            values.append(int(f.read().split()[-1]))
    return statistics.median(values)


def write(name, text):
    path = os.path.join(DATA, name)
    with open(path, "w") as f:
        f.write(text)
    return path


def version(argv):
    try:
        return subprocess.run(argv, capture_output=True, text=True, check=False).stdout.split("\n")[0]
    except OSError:
        return "?"


def ms(seconds):
    return "%.2f" % (seconds * 1000)


def measure(out):
    import jwt

    set_out(out)
    node = os.path.join(OUT, "node")
    common = [SUB, ISS, KEY]
    # jwtmint next to the floor, so that a drift of the machine's speed
    # during the call changes their ratio least.
    commands = [
        ("no-op C program (static; the floor)", [NOOP]),
        ("jwtmint", [JWTMINT, "--sub", SUB, "--iss", ISS, "--key", KEY]),
        ("true", ["true"]),
        ("C + OpenSSL 3 HMAC()", [HMAC] + common),
        ("python3-jwt (PyJWT)", ["/usr/bin/python3", os.path.join(BENCH, "pyjwt_token.py")] + common),
        ("node + jose", ["node", os.path.join(node, "jose_token.mjs")] + common),
        ("node + jsonwebtoken", ["node", os.path.join(node, "jsonwebtoken_token.js")] + common),
        ("openssl dgst pipeline (sh)", ["sh", os.path.join(BENCH, "openssl_token.sh")] + common),
    ]
    for name, argv in commands[1:2] + commands[3:]:
        verify(argv, SUB, KEY_BYTES)

    print("== start-up: %d runs per command" % RUNS, file=sys.stderr)
    times = hyperfine_rounds(commands, RUNS, max(10, RUNS // 10), rounds=START_ROUNDS)
    rss = {name: peak_rss_kib(argv) for name, argv in commands}
    print("== jwtmint and the floor alone", file=sys.stderr)
    ratios = {"floor": pair_ratio(commands[0], commands[1], FLOOR_ROUNDS, FLOOR_RUNS, 50)}

    # Large inputs through response files, beside the C program given the
    # same subject or key in a file of its own.
    letters = "abcdefghijklmnopqrstuvwxyz0123456789"
    scale = []
    for size in (1, 10):
        subject = (letters * (size * MIB // len(letters) + 1))[: size * MIB]
        key_bytes = bytes((i * 131 + 7) & 0xFF for i in range(size * MIB))
        key_text = base64.b64encode(key_bytes).decode()
        sub_rsp = write("sub-%dm.rsp" % size, "--sub " + subject + "\n")
        sub_txt = write("sub-%dm.txt" % size, subject)
        key_rsp = write("key-%dm.rsp" % size, "--key " + key_text + "\n")
        key_txt = write("key-%dm.txt" % size, key_text)
        cases = [
            ("subject", "jwtmint", [JWTMINT, "@" + sub_rsp, "--iss", ISS, "--key", KEY], subject, KEY_BYTES),
            ("subject", "C", [HMAC, "@" + sub_txt, ISS, KEY], subject, KEY_BYTES),
            ("key", "jwtmint", [JWTMINT, "--sub", SUB, "--iss", ISS, "@" + key_rsp], SUB, key_bytes),
            ("key", "C", [HMAC, SUB, ISS, "@" + key_txt], SUB, key_bytes),
        ]
        for what, who, argv, sub, key in cases:
            verify(argv, sub, key)
            scale.append(("%s %d MiB, %s" % (what, size, who), what, size, who, argv))
    print("== large inputs", file=sys.stderr)
    scale_runs = max(5, RUNS // 20)
    scale_times = hyperfine_rounds([(n, a) for n, _, _, _, a in scale], scale_runs, 2)
    scale_rss = {n: peak_rss_kib(a, 3) for n, _, _, who, a in scale if who == "jwtmint"}
    print("== large inputs, by pairs", file=sys.stderr)
    by_name = {n: (n, a) for n, _, _, _, a in scale}
    ratios["subject vs C"] = pair_ratio(by_name["subject 10 MiB, C"], by_name["subject 10 MiB, jwtmint"],
                                        PAIR_ROUNDS, scale_runs, 2)
    for what in ("subject", "key"):
        ratios[what + " growth"] = pair_ratio(by_name["%s 1 MiB, jwtmint" % what],
                                              by_name["%s 10 MiB, jwtmint" % what], PAIR_ROUNDS,
                                              scale_runs, 2)

    # Many words, many arguments: every one of them matches nothing.
    linear = []
    for count in (10_000, 100_000):
        lines = (" ".join("w%d" % j for j in range(i, min(i + 10, count))) for i in range(0, count, 10))
        path = write("words-%d.rsp" % count, "\n".join(lines) + "\n")
        linear.append(("response file of %s words" % format(count, ","),
                       [JWTMINT, "--sub", SUB, "--key", KEY, "@" + path]))
    for count in (1_000, 10_000):
        linear.append(("%s unmatched arguments" % format(count, ","),
                       [JWTMINT, "--sub", SUB, "--key", KEY] + ["u%d" % i for i in range(count)]))
    print("== many words and arguments", file=sys.stderr)
    linear_times = hyperfine_rounds(linear, scale_runs, 2, ignore_failure=True)
    print("== many words and arguments, by pairs", file=sys.stderr)
    ratios["linear"] = [pair_ratio(linear[i], linear[i + 1], PAIR_ROUNDS, scale_runs, 2, True)
                        for i in range(0, len(linear), 2)]

    cpu = "?"
    with open("/proc/cpuinfo") as f:
        for line in f:
            if line.startswith("model name"):
                cpu = line.split(":", 1)[1].strip()
                break
    revision = subprocess.run(["git", "-C", ROOT, "rev-parse", "--short", "HEAD"], capture_output=True,
                              text=True, check=False).stdout.strip() or "?"
    return {
        "method": {"runs": RUNS, "warmup": max(10, RUNS // 10), "start_rounds": START_ROUNDS,
                   "floor_rounds": FLOOR_ROUNDS, "floor_runs": FLOOR_RUNS, "pair_rounds": PAIR_ROUNDS},
        # name, runs, median (s), peak RSS (KiB); jwtmint second, the floor first
        "commands": [[name, RUN_COUNTS[name], times[name], rss[name]] for name, _ in commands],
        # median (s) by "subject|key SIZE MiB, jwtmint|C"; peak RSS (KiB) of jwtmint's
        "scale_times": {n: scale_times[n] for n, _, _, _, _ in scale},
        "scale_rss": scale_rss,
        # name, median (s), in pairs: ten times as many after each
        "linear": [[name, linear_times[name]] for name, _ in linear],
        "ratios": ratios,
        "measured": {"date": datetime.date.today().isoformat(), "cpu": cpu, "cores": os.cpu_count(),
                     "kernel": platform.release(), "revision": revision,
                     "hyperfine": version(["hyperfine", "--version"]),
                     "openssl": version(["openssl", "version"]),
                     "node": "node " + version(["node", "--version"]), "pyjwt": jwt.__version__},
    }


def report(figures):
    """The tables, the method and the machine, as Markdown."""
    method = figures["method"]
    commands = [name for name, _, _, _ in figures["commands"]]
    counts = {name: runs for name, runs, _, _ in figures["commands"]}
    times = {name: t for name, _, t, _ in figures["commands"]}
    rss = {name: kib for name, _, _, kib in figures["commands"]}
    scale_times = figures["scale_times"]
    scale_rss = figures["scale_rss"]
    linear = [name for name, _ in figures["linear"]]
    linear_times = dict(figures["linear"])
    ratios = figures["ratios"]
    own = times["jwtmint"]
    floor = times[commands[0]]
    lines = ["Start-up: one token per process; the median of %d `hyperfine -N` calls of all commands,"
             " every other one in reverse order, each command after %d warm-up runs for at least %d"
             " runs and three seconds per call (runs counts all calls); peak RSS is the median of five"
             " runs under `/usr/bin/time -v`." % (method["start_rounds"], method["warmup"], method["runs"]),
             "",
             "| command | runs | median (ms) | × jwtmint | peak RSS (MiB) |", "|---|---:|---:|---:|---:|"]
    for name in commands:
        lines.append("| %s | %d | %s | %.2f | %.2f |" % (name, counts[name], ms(times[name]),
                                                           times[name] / own, rss[name] / 1024))

    lines += ["", "Large inputs, through a response file (the C program reads the same subject or key"
              " from a file of its own); the median of three `hyperfine -N` calls:", "",
              "| input | jwtmint (ms) | C + OpenSSL (ms) | jwtmint peak RSS (MiB) |",
              "|---|---:|---:|---:|"]
    growth = {}
    for what in ("subject", "key"):
        for size in (1, 10):
            j = scale_times["%s %d MiB, jwtmint" % (what, size)]
            c = scale_times["%s %d MiB, C" % (what, size)]
            lines.append("| %s of %d MiB | %s | %s | %.1f |" % (
                what, size, ms(j), ms(c), scale_rss["%s %d MiB, jwtmint" % (what, size)] / 1024))
        growth[what] = (scale_times["%s 10 MiB, jwtmint" % what] / scale_times["%s 1 MiB, jwtmint" % what],
                        scale_times["%s 10 MiB, C" % what] / scale_times["%s 1 MiB, C" % what])
        lines.append("| %s, 10 MiB ÷ 1 MiB | %.2f× | %.2f× | |" % ((what,) + growth[what]))

    lines += ["", "Many words and arguments, each of them unmatched (error report and help text);"
              " the median of three `hyperfine -N` calls, every other one in reverse order:", "",
              "| input | median (ms) | growth for ten times as many |", "|---|---:|---:|"]
    linear_growth = []
    for i, name in enumerate(linear):
        if i % 2 == 0:
            lines.append("| %s | %s | |" % (name, ms(linear_times[name])))
        else:
            g = linear_times[name] / linear_times[linear[i - 1]]
            linear_growth.append(g)
            lines.append("| %s | %s | %.2f× |" % (name, ms(linear_times[name]), g))

    others = [times[n] for n in commands[2:]]
    # Each ratio compares two commands measured alone, close in time; the
    # tables' own ratios are shown beside them.
    targets = [
        ("jwtmint at most 1.3× the no-op C program", ratios["floor"] <= 1.3,
         "%.2f×" % ratios["floor"], "%.2f×" % (own / floor)),
        ("jwtmint faster than every other command", own < min(others),
         "next: %s ms" % ms(min(others)), ""),
        ("jwtmint peak RSS at most 2 MiB", rss["jwtmint"] <= 2048,
         "%.2f MiB" % (rss["jwtmint"] / 1024), ""),
        ("subject: 10 MiB at most 11× 1 MiB", ratios["subject growth"] <= 11,
         "%.2f×" % ratios["subject growth"], "%.2f×" % growth["subject"][0]),
        ("subject of 10 MiB no slower than C + OpenSSL", ratios["subject vs C"] <= 1,
         "%.2f× the C program" % ratios["subject vs C"],
         "%s vs %s ms" % (ms(scale_times["subject 10 MiB, jwtmint"]), ms(scale_times["subject 10 MiB, C"]))),
        ("key: 10 MiB at most 11× 1 MiB", ratios["key growth"] <= 11, "%.2f×" % ratios["key growth"],
         "%.2f×" % growth["key"][0]),
        ("words and arguments: linear (ten times as many at most 11×)", max(ratios["linear"]) <= 11,
         ", ".join("%.2f×" % g for g in ratios["linear"]), ", ".join("%.2f×" % g for g in linear_growth)),
    ]
    lines += ["", "Targets. Each ratio is the median over %d short `hyperfine -N` calls of the two"
              " commands it compares, alone and every other call in reverse order (%d for jwtmint"
              " and the floor, %d runs each): a call of many commands takes minutes, and the"
              " machine's speed drifts by more than that. The tables' own figures are beside them."
              % (method["pair_rounds"], method["floor_rounds"], method["floor_runs"]), "",
              "| target | | measured in pairs | in the tables |", "|---|---|---|---|"]
    for name, met, measured, table in targets:
        lines.append("| %s | %s | %s | %s |" % (name, "met" if met else "MISSED", measured, table))

    m = figures["measured"]
    lines += ["", "Measured %s on %s (%d cores), Linux %s; revision %s; %s, %s, %s, PyJWT %s." % (
        m["date"], m["cpu"], m["cores"], m["kernel"], m["revision"], m["hyperfine"], m["openssl"],
        m["node"], m["pyjwt"])]
    return "\n".join(line if line.startswith("|") else textwrap.fill(line, 78) for line in lines) + "\n"


def summary(figures):
    """The README's Benchmark section: five lines from the same figures."""
    times = {name: t for name, _, t, _ in figures["commands"]}
    rss = {name: kib for name, _, _, kib in figures["commands"]}
    names = [name for name, _, _, _ in figures["commands"]]
    floor, own = names[0], "jwtmint"
    others = sorted((times[n], n) for n in names if n not in (floor, own))
    ratios = figures["ratios"]
    scale = figures["scale_times"]
    m = figures["measured"]
    items = [
        "Start-up: %s ms per token (median, whole processes), %.2f× a static no-op C program;"
        " peak RSS %.2f MiB." % (ms(times[own]), ratios["floor"], rss[own] / 1024),
        "Beside it: " + ", ".join("%s %s ms" % (n, ms(t)) for t, n in others) + ".",
        "A subject of 10 MiB in a response file: %s ms, %.2f× a C + OpenSSL program that reads it"
        " from a file." % (ms(scale["subject 10 MiB, jwtmint"]), ratios["subject vs C"]),
        "Ten times the input takes %.2f× (subject), %.2f× (key), %.2f× (words in a response file)"
        " and %.2f× (arguments) the time." % ((ratios["subject growth"], ratios["key growth"])
                                               + tuple(ratios["linear"])),
        "Measured by `bench/run` (not part of `./test`) on %s, %s (%d cores), revision %s; the"
        " tables and the method are in [bench/results.md](bench/results.md)."
        % (m["date"], m["cpu"], m["cores"], m["revision"]),
    ]
    return "## Benchmark\n\n" + "".join("- %s\n" % item for item in items)


PREAMBLE = """# Benchmark results

Written by `bench/run`, which is not part of `./test`. It installs what it
needs (hyperfine, GNU time, OpenSSL's headers, python3-jwt, Node.js with npm's
`jose` and `jsonwebtoken` in `bench/out/node`), builds a Release program in
`bench/out/build` and times whole processes side by side; every command's
token is verified with python3-jwt first, so that all of them make the same
token. The figures are kept in `bench/out/figures.json`;
`bench/measure.py --report bench/out/figures.json` writes this page and the
README's summary from them again.

A Release program is linked fully static and position-independent
(`-static-pie`, Nettle included; the CMake option `JWTMINT_STATIC_RUNTIME`),
which starts faster than a program that loads shared libraries. Blocks of
4 MiB and more are given transparent huge pages
(`platform/memory_posix.cpp`), so that a run over a large response file does
not spend most of its time in page faults.

"""


def write_reports(figures):
    table = report(figures)
    print(table)
    with open(os.path.join(BENCH, "results.md"), "w") as f:
        f.write(PREAMBLE + table)
    update_readme(summary(figures))


def update_readme(section):
    path = os.path.join(ROOT, "README.md")
    with open(path) as f:
        text = f.read()
    start = text.find("\n## Benchmark\n")
    if start < 0:
        text = text.rstrip("\n") + "\n\n" + section
    else:
        end = text.find("\n## ", start + 1)
        text = text[: start + 1] + section + (text[end:] if end >= 0 else "")
    with open(path, "w") as f:
        f.write(text)


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--report":
        with open(sys.argv[2]) as f:
            figures = json.load(f)
    elif len(sys.argv) == 2 and not sys.argv[1].startswith("-"):
        figures = measure(sys.argv[1])
        with open(os.path.join(OUT, "figures.json"), "w") as f:
            json.dump(figures, f, indent=1)
    else:
        sys.exit("usage: measure.py OUT | measure.py --report FIGURES")
    write_reports(figures)


if __name__ == "__main__":
    main()
