#!/usr/bin/env python3
"""report.py -- turns the results folder of scripts/bench.sh into one table."""

import json
import os
import statistics
import sys


def load(folder, name):
    with open(os.path.join(folder, name)) as f:
        data = json.load(f)
    return data["context"], {b["name"]: b for b in data["benchmarks"]}


def ms(bench):
    factor = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[bench["time_unit"]]
    return bench["real_time"] * factor


def ns(bench):
    return ms(bench) * 1e6


def side(benches):
    return next(b for name, b in benches.items() if name.startswith("SideBySide"))


# The parts of start-up the probe times, in the order they happen.
STARTUP_PARTS = [
    ("Loading the program and its libraries", ["loading_ms"]),
    ("SDL video start-up", ["video_init_ms"]),
    ("Loading OpenGL and making the window (SDL loads it inside SDL_CreateWindow"
     " for the bare window)", ["gl_load_ms", "windows_ms"]),
    ("Rendering context (GLX)", ["context_ms"]),
    ("Showing, raising, focusing", ["showing_ms"]),
    ("Reading the three images (open to close)", ["images_ms"]),
    ("Uploading them (glTexImage2D)", ["upload_ms"]),
    ("From the last of these to the first swap (the first frame)", ["setup_to_swap_ms"]),
    ("The first swap", ["first_swap_ms"]),
]


def startup_table(folder):
    """Start-up of the program beside the bare window (and a baseline build,
    when one was timed): medians per part of the alternating runs, the first
    round (cold file cache) dropped."""
    runs = {"program": [], "bare": [], "baseline": []}
    with open(os.path.join(folder, "startup.txt")) as f:
        for line in f:
            words = line.split()
            runs[words[1]].append({k: float(v) for k, v in (w.split("=") for w in words[2:])})
    runs = {label: r[1:] for label, r in runs.items()}
    if not runs["program"] or not runs["bare"]:
        return []
    labels = ["program", "bare"] + (["baseline"] if runs["baseline"] else [])
    for label in labels:
        for r in runs[label]:
            r["window_ms"] = r["total_ms"] - r["setup_to_swap_ms"] - r["first_swap_ms"]
            r["rest_ms"] = r["total_ms"] - sum(r[k] for _, keys in STARTUP_PARTS for k in keys)

    def med(label, keys):
        return statistics.median(sum(r[k] for k in keys) for r in runs[label])

    names = {"program": "veltmoor", "bare": "bare window", "baseline": "baseline build"}
    out = ["## Start-up, exec to the end of the first swap, beside a bare SDL window",
           "",
           "Medians of %d alternating runs each (%s, then again)."
           % (len(runs["program"]), ", ".join(names[label] for label in labels)),
           "",
           "| Part | " + " | ".join(names[label] + " ms" for label in labels) + " |",
           "|---|" + "---:|" * len(labels)]
    for part, keys in ([("Total", ["total_ms"])] + STARTUP_PARTS +
                       [("Between these calls (the programs' own code)", ["rest_ms"])]):
        out.append("| %s | " % part +
                   " | ".join("%.2f" % med(label, keys) for label in labels) + " |")
    out.append("")
    for label in [label for label in labels if label != "bare"]:
        out.append("Ratio of the medians, %s / bare window: %.2f for the whole start-up;"
                   " %.2f up to the first frame (exec to the window with a current context,"
                   " the scene set up)." % (
                       names[label],
                       med(label, ["total_ms"]) / med("bare", ["total_ms"]),
                       med(label, ["window_ms"]) / med("bare", ["window_ms"])))
    return out


def main(folder):
    context, frame = load(folder, "frame-1000x400.json")
    _, cpu = load(folder, "cpu.json")
    s = side(frame)
    frame_ms = s["frame_ms"]
    out = []
    out.append("## Headless frame, 1000 x 400, llvmpipe threads: %s" % context["lp_num_threads"])
    out.append("")
    out.append("Medians of %d rounds; each round times the three in turn (rotating order),"
               " each ending in glFinish; the replay in round r is the recorded copy of the"
               " frame RenderFrame draws in it, the display list is frame 2." % s["iterations"])
    out.append("Replay check: %s pixels differ from the program's frame (display list: %s);"
               " %s recorded calls." % (context["replay_pixels_differing"],
                                        context["list_pixels_differing"],
                                        context["recorded_calls"]))
    out.append("")
    out.append("| Measure | ms per frame | frame / this |")
    out.append("|---|---:|---:|")
    out.append("| RenderFrame (the program's frame) | %.3f | 1.000 |" % frame_ms)
    out.append("| Replay limit: recorded calls, immediate mode, no scene logic | %.3f | %.3f |"
               % (s["replay_ms"], s["frame_per_replay"]))
    out.append("| Display-list reference: the same calls compiled once | %.3f | %.3f |"
               % (s["list_ms"], s["frame_per_list"]))
    out.append("")
    out.append("Run one after another instead (Google Benchmark's own timing):"
               " RenderFrame %.3f ms, replay %.3f ms, display list %.3f ms."
               % (ms(frame["RenderFrame/real_time"]), ms(frame["ReplayImmediate/real_time"]),
                  ms(frame["DisplayList/real_time"])))
    out.append("")

    out.append("## Our own CPU work per frame")
    out.append("")
    out.append("| Work | ns per frame | share of a %.3f ms frame |" % frame_ms)
    out.append("|---|---:|---:|")
    rows = [
        ("UpdateCamera, no key held", ns(frame["UpdateCamera/0"])),
        ("UpdateCamera, Left and Up held", ns(frame["UpdateCamera/1"])),
        ("Colour sequence: 8 reseeds, 98 draws", ns(frame["ColourSequence"])),
        ("Whole RenderFrame on empty GL/GLU functions (camera, colours, group state"
         " advances, the calls' arguments)", ns(cpu["FrameLogic/0"])),
        ("The same, Left and Up held", ns(cpu["FrameLogic/1"])),
    ]
    for label, value in rows:
        out.append("| %s | %.1f | %.4f %% |" % (label, value, 100.0 * value / (frame_ms * 1e6)))
    out.append("")

    out.append("## Memory")
    out.append("")
    out.append("| Measure | Value |")
    out.append("|---|---:|")
    for label, name in [("RenderFrame", "RenderFrame/real_time"),
                        ("Replay", "ReplayImmediate/real_time"),
                        ("Display list", "DisplayList/real_time")]:
        b = frame[name]
        out.append("| %s: heap allocations per frame, all threads (Mesa's included) |"
                   " %.1f |" % (label, b["allocs"]))
        out.append("| %s: operator new per frame | %.1f |" % (label, b["news"]))
    out.append("| Our code alone (RenderFrame on empty GL/GLU): allocations per frame |"
               " %.1f |" % cpu["FrameLogic/0"]["allocs"])
    out.append("| Peak resident size, headless benchmark process | %.0f KiB |"
               % s["peak_rss_kib"])

    windows = {}
    with open(os.path.join(folder, "xvfb.txt")) as f:
        for line in f:
            words = line.split()
            label = words[0]
            rates = [float(w) for w in words[2:words.index("hwm_kib")]]
            hwm = int(words[words.index("hwm_kib") + 1])
            entry = windows.setdefault(label, {"rates": [], "hwm": []})
            entry["rates"] += rates
            entry["hwm"].append(hwm)
    if "program" in windows:
        out.append("| Peak resident size, the program on Xvfb | %d KiB |"
                   % max(windows["program"]["hwm"]))
    out.append("")

    out.append("## How the frame grows (side by side within each process)")
    out.append("")
    out.append("| Setting | frame ms | replay ms | frame / replay | list ms | frame / 1000x400 |")
    out.append("|---|---:|---:|---:|---:|---:|")
    configs = [("500 x 200", "size-500x200.json"), ("1000 x 400", "frame-1000x400.json"),
               ("2000 x 800", "size-2000x800.json")]
    configs += [("LP_NUM_THREADS=%d" % t, "threads-%d.json" % t) for t in (1, 2, 4, 8)]
    for label, name in configs:
        _, benches = load(folder, name)
        b = side(benches)
        out.append("| %s | %.3f | %.3f | %.3f | %.3f | %.2f |"
                   % (label, b["frame_ms"], b["replay_ms"], b["frame_per_replay"], b["list_ms"],
                      b["frame_ms"] / frame_ms))
    out.append("")

    out.append("## The whole program on Xvfb, 1000 x 400")
    out.append("")
    out.append("| Program | rate in its title (median) | ms per pass | readouts |")
    out.append("|---|---:|---:|---:|")
    for label, text in [("veltmoor", "program"), ("clear-and-swap loop", "clear")]:
        rates = windows.get(text, {}).get("rates", [])
        if rates:
            rate = statistics.median(rates)
            out.append("| %s | %.1f | %.3f | %d |" % (label, rate, 1000.0 / rate, len(rates)))
    if windows.get("program", {}).get("rates") and windows.get("clear", {}).get("rates"):
        program = 1000.0 / statistics.median(windows["program"]["rates"])
        clear = 1000.0 / statistics.median(windows["clear"]["rates"])
        out.append("")
        out.append("Program pass minus clear-and-swap pass: %.3f ms, against a headless"
                   " frame of %.3f ms." % (program - clear, frame_ms))
    out.append("")

    out.extend(startup_table(folder))
    print("\n".join(out))


if __name__ == "__main__":
    main(sys.argv[1])
