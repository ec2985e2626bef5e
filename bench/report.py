#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Turns the JSON of one benchmark run into Markdown tables of times and ratios, and checks the
performance goals. Usage: report.py RESULT.json...

Every ratio divides two times of the same run: the case by its baseline. With repetitions, each
case's time is the median of its repetitions."""

import json
import statistics
import sys

RAIL_SIZES = [100, 300, 1000, 3000, 10000, 32765]
DENSE_SIZES = [100, 1000]
QUERIES = 100  # random station pairs per iteration of the route and "Go" cases
UNITS = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}


def load(paths):
    """The median run of every case, and per program the context it reported (date, load)."""
    repetitions, contexts = {}, {}
    for path in paths:
        with open(path) as handle:
            data = json.load(handle)
        contexts[path.rsplit("/", 1)[-1].removesuffix(".json")] = data.get("context", {})
        for run in data.get("benchmarks", []):
            if run.get("run_type", "iteration") != "iteration":
                continue
            # Cases with fixed iterations, real or manual time carry "/iterations:1",
            # "/real_time" or "/manual_time" after their name.
            name = "/".join(part for part in run.get("run_name", run["name"]).split("/")
                            if not part.startswith(("iterations:", "real_time", "manual_time")))
            repetitions.setdefault(name, []).append(run)
    runs = {}
    for name, all_runs in repetitions.items():
        ordered = sorted(all_runs, key=lambda run: run["real_time"])
        runs[name] = ordered[(len(ordered) - 1) // 2]
    return runs, contexts


def seconds(run):
    return run["real_time"] * UNITS[run["time_unit"]]


def show_time(value):
    if value is None:
        return "-"
    for unit, scale in (("s", 1.0), ("ms", 1e-3), ("µs", 1e-6)):
        if value >= scale:
            return f"{value / scale:.3g} {unit}"
    return f"{value / 1e-9:.3g} ns"


def show_ratio(value):
    if value is None:
        return "-"
    return f"{value:,.0f}×" if value >= 100 else f"{value:.2f}×"


def show_mib(value):
    return f"{value / 2**20:.1f} MiB"


class Report:
    def __init__(self, runs):
        self.runs = runs
        self.goals = []
        self.errors = [f"{name}: {run.get('error_message', '')}"
                       for name, run in runs.items() if run.get("error_occurred")]

    def time(self, name):
        run = self.runs.get(name)
        if run is None or run.get("error_occurred"):
            return None
        return seconds(run)

    def ratio(self, case, baseline):
        a, b = self.time(case), self.time(baseline)
        return a / b if a is not None and b else None

    def counter(self, name, key):
        run = self.runs.get(name)
        return None if run is None or run.get("error_occurred") else run.get(key)

    def goal(self, text, value, limit, smaller_is_better=True):
        if value is None:
            self.goals.append(f"- NOT MEASURED: {text}")
            return
        met = value <= limit if smaller_is_better else value >= limit
        verdict = "met" if met else "MISSED"
        self.goals.append(f"- {verdict}: {text}: {show_ratio(value)} (goal "
                          f"{'at most' if smaller_is_better else 'at least'} {show_ratio(limit)})")

    def per_query(self, name):
        value = self.time(name)
        return None if value is None else value / QUERIES

    def route_table(self):
        lines = ["| network | nodes | links/node | settled | FindRoute | Dial buckets | 4-ary heap "
                 "| Boost Dijkstra | FindRoute / best | FindRoute / Boost | fixed query "
                 "| literal scan (fixed) |",
                 "|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|"]
        # The subway, imported from its timetable, has no size in its name.
        for shape, sizes in (("rail", RAIL_SIZES), ("dense", DENSE_SIZES), ("subway", [None])):
            for size in sizes:
                suffix = f"/{shape}" if size is None else f"/{shape}/{size}"
                find = "route/FindRoute" + suffix
                if find not in self.runs:
                    continue
                times = {base: self.per_query(f"route/{base}{suffix}")
                         for base in ("DialBuckets", "QuadHeap", "BoostDijkstra")}
                known = [t for t in times.values() if t is not None]
                best = min(known) if known else None
                mine = self.per_query(find)
                over_best = mine / best if mine is not None and best else None
                boost = times["BoostDijkstra"]
                over_boost = mine / boost if mine is not None and boost else None
                links = self.counter(find, "linksPerNode")
                settled = self.counter(find, "settled")
                nodes = self.counter(find, "nodes")
                shown_size = size if size is not None else f"{nodes:.0f}" if nodes else "-"
                lines.append(
                    f"| {shape} | {shown_size} | {'-' if links is None else f'{links:.1f}'} "
                    f"| {'-' if settled is None else f'{settled:.0f}'} "
                    f"| {show_time(mine)} | {show_time(times['DialBuckets'])} "
                    f"| {show_time(times['QuadHeap'])} | {show_time(boost)} "
                    f"| {show_ratio(over_best)} | {show_ratio(over_boost)} "
                    f"| {show_time(self.time('route/FindRouteFixed' + suffix))} "
                    f"| {show_time(self.time('route/LiteralScan' + suffix))} |")
                if shape == "rail" and size >= 300:
                    self.goal(f"FindRoute / best baseline, rail {size}, random pairs", over_best, 1.0)
                if shape == "rail" and size == 100:
                    self.goal("FindRoute / best baseline, rail 100, random pairs", over_best, 1.5)
                if shape == "subway":
                    self.goal("FindRoute / best baseline, subway, random pairs", over_best, 1.0)
                if shape == "dense" and size == 1000:
                    self.goal("FindRoute / Boost's Dijkstra, dense 1000, random pairs",
                              over_boost, 0.2)
        big = self.per_query("route/FindRoute/rail/32765")
        if big is None:
            self.goals.append("- NOT MEASURED: a route on 32765 rail nodes at most 2 ms")
        else:
            self.goals.append(f"- {'met' if big <= 2e-3 else 'MISSED'}: a route on 32765 rail "
                              f"nodes: {show_time(big)} (goal at most 2 ms)")
        self.goal("FindRoute at 1000 rail nodes, speed-up over the literal scan (fixed query)",
                  self.ratio("route/LiteralScan/rail/1000", "route/FindRouteFixed/rail/1000"),
                  1000, smaller_is_better=False)
        edit = "route/EditThenRoute/rail/10000"
        if edit in self.runs:
            lines += ["", "| case (10000 rail nodes, per route) | time | / FindRoute alone |",
                      "|---|---:|---:|",
                      f"| one link edited, then a route | {show_time(self.per_query(edit))} | "
                      f"{show_ratio(self.ratio(edit, 'route/FindRoute/rail/10000'))} |",
                      f"| FindRoute alone | {show_time(self.per_query('route/FindRoute/rail/10000'))}"
                      f" | 1.00× |"]
        find = "route/FindRoute/rail/1000"
        per_link = self.counter(find, "indexBytesPerLink")
        if per_link is not None:
            self.goal("link index bytes per link beyond 8 per node, rail 1000 built link by link",
                      per_link, 8)
        return lines

    def file_table(self):
        lines = ["| case | nodes | file | time | baseline | baseline time | ratio |",
                 "|---|---:|---:|---:|---|---:|---:|"]
        pairs = [("Load", "BlockRead"), ("Load", "BlockReadFresh"), ("Load", "ChunkedRead"),
                 ("Save", "BlockWrite"), ("Save", "ChunkedWrite")]
        for size in (1000, 5000):
            for case, baseline in pairs:
                name = f"files/{case}/{size}"
                if name not in self.runs:
                    continue
                base = f"files/{baseline}/{size}"
                bytes_ = self.counter(name, "fileBytes") or 0
                lines.append(f"| {case} | {size} | {show_mib(bytes_)} | "
                             f"{show_time(self.time(name))} | {baseline} | "
                             f"{show_time(self.time(base))} | "
                             f"{show_ratio(self.ratio(name, base))} |")
        for size, baselines in ((1000, ("ScriptRead", "FillMatrices")), (32765, ("ScriptRead",))):
            script = f"files/ImportScript/{size}"
            if script not in self.runs:
                continue
            bytes_ = self.counter(script, "fileBytes") or 0
            for baseline in baselines:
                base = f"files/{baseline}/{baseline == 'FillMatrices' and 1000 or size}"
                lines.append(f"| ImportScript | {size} | {bytes_ / 1024:.1f} KiB | "
                             f"{show_time(self.time(script))} | {baseline} | "
                             f"{show_time(self.time(base))} | "
                             f"{show_ratio(self.ratio(script, base))} |")
        self.goal("import of a 32765-node rail script / reading its bytes",
                  self.ratio("files/ImportScript/32765", "files/ScriptRead/32765"), 2)
        indexed, plain = "files/Load/10000", "files/LoadWithoutIndex/10000"
        if indexed in self.runs:
            bytes_ = self.counter(indexed, "fileBytes") or 0
            lines.append(f"| Load | 10000 | {show_mib(bytes_)} | {show_time(self.time(indexed))} "
                         f"| LoadWithoutIndex | {show_time(self.time(plain))} | "
                         f"{show_ratio(self.ratio(indexed, plain))} |")
        self.goal("network file load at 10000 nodes with the indexes / without",
                  self.ratio(indexed, plain), 1.2)
        self.goal("network file load at 5000 nodes / block read",
                  self.ratio("files/Load/5000", "files/BlockRead/5000"), 2)
        self.goal("network file save at 5000 nodes / block write",
                  self.ratio("files/Save/5000", "files/BlockWrite/5000"), 2)
        self.goal("script import at 1000 nodes / reading its bytes",
                  self.ratio(script, "files/ScriptRead/1000"), 5)
        return lines

    def go_table(self):
        lines = ["| case (per route) | nodes | time | progress-bar calls recorded | / FindRoute alone |",
                 "|---|---:|---:|---:|---:|"]
        for size in (1000, 10000):
            find = f"go/FindRoute/rail/{size}"
            if find not in self.runs:
                continue
            for case, text in (("PressGo", "Go pressed in the route planner window (headless)"),
                               ("ShowRoute", "ShowRoute into the route list (headless)"),
                               ("FindRoute", "FindRoute alone, no window"),
                               ("DrawBar", "the progress bar alone, no search (headless)")):
                name = f"go/{case}/rail/{size}"
                calls = self.counter(name, "drawCalls")
                lines.append(f"| {text} | {size} | {show_time(self.per_query(name))} | "
                             f"{'-' if calls is None else f'{calls:.0f}'} | "
                             f"{show_ratio(self.ratio(name, find))} |")
            self.goal(f"Go pressed / FindRoute alone at {size} nodes",
                      self.ratio(f"go/PressGo/rail/{size}", find), 1.2)
        return lines

    def memory_table(self):
        lines = ["| network | nodes | two dense matrices | peak after load | peak after route and save "
                 "| resident after load | load | dd to /dev/null | load / dd | route | save (synced) "
                 "| dd with fsync | save / dd | link index, bytes per link beyond 8 per node "
                 "| station index, bytes per node |",
                 "|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|"]
        for shape, size in (("rail", 1000), ("rail", 10000), ("rail", 32765), ("full", 10000)):
            name = f"memory/LoadRouteSave/{shape}/{size}"
            if self.counter(name, "matrixBytes") is None:
                continue
            c = self.runs[name]
            lines.append(
                f"| {shape} | {size} | {show_mib(c['matrixBytes'])} | {show_mib(c['peakLoadBytes'])} | "
                f"{show_mib(c['peakBytes'])} | {show_mib(c['residentBytes'])} | "
                f"{show_time(c['loadSeconds'])} | {show_time(c.get('ddReadSeconds', float('nan')))} | "
                f"{show_ratio(c.get('loadRatio', float('nan')))} | {show_time(c['routeSeconds'])} | "
                f"{show_time(c['saveSeconds'])} | {show_time(c.get('ddWriteSeconds', float('nan')))} | "
                f"{show_ratio(c.get('saveRatio', float('nan')))} | "
                f"{c.get('indexBytesPerLink', float('nan')):.2f} | "
                f"{c.get('stationIndexBytesPerNode', float('nan')):.1f} |")
            if "indexBytesPerLink" in c:
                self.goal(f"link index of a loaded network at {size} nodes, bytes per link beyond "
                          f"8 per node", c["indexBytesPerLink"], 8)
            if shape == "rail" and size == 32765:
                self.goal("peak memory of the 32765-node rail network / 64 MiB",
                          c["peakBytes"] / 2**26, 1)
                self.goal("load of the 32765-node rail file / dd of it", c.get("loadRatio"), 1.5)
                self.goal("save of the 32765-node rail file / dd with fsync of it",
                          c.get("saveRatio"), 1.5)
        ten = "memory/LoadRouteSave/rail/10000"
        if ten in self.runs:
            ok = not self.runs[ten].get("error_occurred")
            self.goals.append(f"- {'met' if ok else 'MISSED'}: 10000-node network loads, "
                              f"routes and saves (saved file identical to the loaded one)")
        return lines

    def qt_go_table(self):
        lines = ["| network | Go pressed, press to painted list (Qt offscreen) | FindRoute alone "
                 "| Go - FindRoute |", "|---|---:|---:|---:|"]
        for network in ("rail/1000", "subway"):
            go = f"qtgo/PressGo/{network}"
            find = f"qtgo/FindRoute/{network}"
            if go not in self.runs or find not in self.runs:
                continue
            extra = self.per_query(go) - self.per_query(find)
            lines.append(f"| {network} | {show_time(self.per_query(go))} | "
                         f"{show_time(self.per_query(find))} | {show_time(extra)} |")
            self.goal(f"Go in the real window, {network}: (press to painted list - FindRoute) "
                      f"/ 1.5 ms", extra / 1.5e-3, 1)
        return lines

    def gtfs_table(self):
        lines = ["| feed | stop times | unzip -p | linwerk-cli gtfs | ratio | peak, import | peak, unzip |",
                 "|---|---:|---:|---:|---:|---:|---:|"]
        for feed in ("lirr", "subway-weekday", "subway-full"):
            name = f"gtfs/Import/{feed}"
            if self.counter(name, "ratio") is None:
                continue
            c = self.runs[name]
            lines.append(f"| {feed} | {c['stopTimes']:,.0f} | {show_time(c['unzipSeconds'])} | "
                         f"{show_time(c['importSeconds'])} | {show_ratio(c['ratio'])} | "
                         f"{c['importPeakMiB']:.1f} MiB | {c['unzipPeakMiB']:.1f} MiB |")
        full = "gtfs/Import/subway-full"
        self.goal("GTFS import of the full subway feed / unzip -p of it",
                  self.counter(full, "ratio"), 2)
        peak = self.counter(full, "importPeakMiB")
        self.goal("GTFS import of the full subway feed, peak memory / 150 MB",
                  None if peak is None else peak * 2**20 / 150e6, 1)
        return lines


def matrix_table(report):
    """The analyses: matrix against one search per source station, threads, and compare."""
    lines = ["| network | sources | one search per source | matrix, 1 thread | / searches "
             "| matrix, 8 threads | 1 / 8 threads | compare, 8 threads | compare / matrix |",
             "|---|---:|---:|---:|---:|---:|---:|---:|---:|"]
    for suffix in ("rail/1000/all", "rail/10000/sample256", "rail/10000/all"):
        one, eight = f"matrix/Matrix/1/{suffix}", f"matrix/Matrix/8/{suffix}"
        if one not in report.runs and eight not in report.runs:
            continue
        searches = f"matrix/Searches/{suffix}"
        compare = f"compare/Compare/8/{suffix}"
        sources = report.counter(one, "sources") or report.counter(eight, "sources")
        lines.append(
            f"| {suffix.rsplit('/', 1)[0]} | {'-' if sources is None else f'{sources:.0f}'} "
            f"| {show_time(report.time(searches))} | {show_time(report.time(one))} "
            f"| {show_ratio(report.ratio(one, searches))} | {show_time(report.time(eight))} "
            f"| {show_ratio(report.ratio(one, eight))} | {show_time(report.time(compare))} "
            f"| {show_ratio(report.ratio(compare, eight))} |")
    for suffix, text in (("rail/1000/all", "1000 rail nodes, all stations"),
                         ("rail/10000/sample256", "10000 rail nodes, 256 stations")):
        report.goal(f"matrix on one thread / one search per source station ({text})",
                    report.ratio(f"matrix/Matrix/1/{suffix}", f"matrix/Searches/{suffix}"), 1.1)
    report.goal("matrix on one thread / one search per source station (10000 rail nodes, all "
                "stations)", report.ratio("matrix/Matrix/1/rail/10000/all",
                                          "matrix/Searches/rail/10000/all"), 1.1)
    report.goal("matrix speed-up on 8 threads, 10000 rail nodes, all stations",
                report.ratio("matrix/Matrix/1/rail/10000/all", "matrix/Matrix/8/rail/10000/all"),
                5.5, smaller_is_better=False)
    report.goal("compare of two 10000-node networks / one matrix (8 threads, all stations)",
                report.ratio("compare/Compare/8/rail/10000/all", "matrix/Matrix/8/rail/10000/all"),
                2.2)
    return lines


OPTION_LIMITS = {"ChangePenalty": 1.3, "MaxChanges1": 2.0, "MaxChanges2": 3.0,
                 "AvoidStation": 1.3, "AvoidLine": 1.3, "Via1": 2.0, "Via2": 3.0}
OPTION_NETWORKS = ("rail/1000", "rail/10000", "subway")


def options_table(report):
    """Each route option against the plain route over the same pairs."""
    lines = ["| option | " + " | ".join(f"{net} | ratio" for net in OPTION_NETWORKS) + " | goal |",
             "|---|" + "---:|---:|" * len(OPTION_NETWORKS) + "---:|"]
    for option in ("Plain", *OPTION_LIMITS):
        cells = []
        for net in OPTION_NETWORKS:
            case = f"options/{option}/{net}"
            cells += [show_time(report.time(case)),
                      show_ratio(report.ratio(case, f"options/Plain/{net}"))]
            if option != "Plain":
                report.goal(f"route with {option} / plain route ({net})",
                            report.ratio(case, f"options/Plain/{net}"), OPTION_LIMITS[option])
        limit = OPTION_LIMITS.get(option)
        lines.append(f"| {option} | " + " | ".join(cells) +
                     f" | {'' if limit is None else show_ratio(limit)} |")
    return lines


def threads_table(report):
    """linwerk-cli matrix as a program on 1, 8 and all threads, with cores kept busy."""
    lines = ["| cores kept busy | 1 thread | 8 threads | default | 8 / default |",
             "|---|---:|---:|---:|---:|"]
    for busy in range(3):
        eight, default = f"matrixProcess/8/busy{busy}", f"matrixProcess/default/busy{busy}"
        one = report.time(f"matrixProcess/1/busy{busy}")
        lines.append(f"| {busy} | {show_time(one) if one else '-'} | "
                     f"{show_time(report.time(eight))} | {show_time(report.time(default))} | "
                     f"{show_ratio(report.ratio(eight, default))} |")
        report.goal(f"matrix process, 8 threads / default threads, {busy} cores busy (at least 1)",
                    report.ratio(eight, default), 1.0, smaller_is_better=False)
    report.goal("matrix process, 1 thread / 8 threads, no core busy",
                report.ratio("matrixProcess/1/busy0", "matrixProcess/8/busy0"), 5.5,
                smaller_is_better=False)
    return lines


def map_table(report):
    """linwerk-cli map beside one reach of the same station, both as programs."""
    lines = ["| network | stations | picture | reach | map | map / reach |",
             "|---|---:|---|---:|---:|---:|"]
    for network in ("subway", "lirr"):
        for case, text in (("Reach", "--reach, to standard output"),
                           ("Route", "--route, to standard output"),
                           ("ReachToFile", "--reach, saved to a file")):
            name = f"map/{case}/{network}"
            if report.counter(name, "ratio") is None:
                continue
            c = report.runs[name]
            lines.append(f"| {network} | {c['stations']:.0f} | {text} "
                         f"| {show_time(c['reachSeconds'])} | {show_time(c['mapSeconds'])} "
                         f"| {show_ratio(c['ratio'])} |")
    report.goal("map --reach of the imported subway / one reach on it",
                report.counter("map/Reach/subway", "ratio"), 2)
    return lines


def main(paths):
    runs, contexts = load(paths)
    report = Report(runs)
    sections = [("Route search", report.route_table()), ("Network file and script import",
                report.file_table()), ("The whole \"Go\"", report.go_table()),
                ("\"Go\" in the real window", report.qt_go_table()),
                ("Peak memory of a loaded network", report.memory_table()),
                ("GTFS import", report.gtfs_table()),
                ("Travel-time analyses", matrix_table(report)),
                ("Route options", options_table(report)),
                ("The matrix as a program, with cores kept busy", threads_table(report)),
                ("Maps", map_table(report))]
    first = next(iter(contexts.values()), {})
    print(f"Run: {first.get('date', '?')}, {first.get('num_cpus', '?')} CPUs at "
          f"{first.get('mhz_per_cpu', '?')} MHz. Load average (1, 5, 15 min) at the start of each "
          f"program:\n")
    for program, context in contexts.items():
        load_average = ", ".join(f"{value:.2f}" for value in context.get("load_avg", []))
        print(f"- {program}: {context.get('date', '?')}, {load_average or '?'}")
    print()
    for title, lines in sections:
        if len(lines) > 2:
            print(f"### {title}\n")
            print("\n".join(lines))
            print()
    print("### Goals\n")
    print("\n".join(report.goals))
    if report.errors:
        print("\n### Failed cases\n")
        print("\n".join(f"- {error}" for error in report.errors))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
