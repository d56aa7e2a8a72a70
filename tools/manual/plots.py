"""Draws the manual's figures (SVG) from the CSV files that qt2914_manualdata measured.

    python3 plots.py DATA_FOLDER FIGURE_FOLDER

The figures are deterministic: fixed fonts (Debian's DejaVu files, drawn as outlines), no dates,
fixed element ids.
"""
import csv
import math
import os
import sys

import matplotlib

matplotlib.use("svg")
from matplotlib import font_manager  # noqa: E402
import matplotlib.pyplot as plt  # noqa: E402

FONT_DIR = "/usr/share/fonts/truetype/dejavu"
FONTS = ["DejaVuSansCondensed.ttf", "DejaVuSansCondensed-Bold.ttf"]

# the panel's colours: dark teal enclosure, brass lettering
TEAL = "#1d4a52"
DEEP = "#0f2a30"
BRASS = "#b8913f"
GRID = "#d5dcdc"
TEXT = "#24343a"

MODELS = {
    "CB": "CB wah",
    "AX": "AX wah",
    "VG": "VG wah",
    "MuLP": "MuLP envelope filter (low-pass)",
    "MuBP": "MuBP envelope filter (band-pass)",
    "MuHP": "MuHP envelope filter (high-pass)",
}
PEDAL_NAMES = {"0.00": "heel", "0.25": "1/4", "0.50": "half-way", "0.75": "3/4", "1.00": "toe"}
MM = 1 / 25.4


def setup():
    for name in FONTS:
        path = os.path.join(FONT_DIR, name)
        if not os.path.exists(path):
            sys.exit(f"plots: the font {path} is missing (Debian package fonts-dejavu-extra)")
        font_manager.fontManager.addfont(path)
    plt.rcParams.update({
        "font.family": "DejaVu Sans",
        "font.stretch": "condensed",
        "font.size": 8,
        "svg.fonttype": "path",
        "svg.hashsalt": "qt2914-manual",
        "axes.edgecolor": "#8a9a9e",
        "axes.labelcolor": TEXT,
        "xtick.color": TEXT,
        "ytick.color": TEXT,
        "axes.titlesize": 9,
        "axes.titleweight": "bold",
        "legend.frameon": False,
        "lines.linewidth": 1.4,
        "path.simplify": False,
    })


def read(path):
    with open(path, newline="") as f:
        rows = list(csv.reader(f))
    header, data = rows[0], [[float(x) for x in r] for r in rows[1:]]
    return header, [list(col) for col in zip(*data)]


def ramp(i, n):
    """Heel to toe: teal through to brass."""
    a = [int(TEAL[k:k + 2], 16) for k in (1, 3, 5)]
    b = [int(BRASS[k:k + 2], 16) for k in (1, 3, 5)]
    t = i / max(1, n - 1)
    return "#" + "".join(f"{round(x + (y - x) * t):02x}" for x, y in zip(a, b))


def peak_of(hz, db):
    best = max((d, f) for f, d in zip(hz, db) if 60 <= f <= 8000)
    return best[1]


def hz_text(f):
    return f"{f / 1000:.2f} kHz" if f >= 1000 else f"{f:.0f} Hz"


def frequency_axis(ax):
    ax.set_xscale("log")
    ax.set_xlim(20, 20000)
    ticks = [20, 50, 100, 200, 500, 1000, 2000, 5000, 10000, 20000]
    ax.set_xticks(ticks)
    ax.set_xticklabels(["20", "50", "100", "200", "500", "1k", "2k", "5k", "10k", "20k"])
    ax.minorticks_off()
    ax.set_xlabel("frequency (Hz)")
    ax.set_ylabel("gain (dB)")
    ax.grid(True, color=GRID, linewidth=0.6)
    for side in ("top", "right"):
        ax.spines[side].set_visible(False)


def save(fig, path):
    fig.savefig(path, format="svg", metadata={"Date": None}, bbox_inches="tight", pad_inches=0.02)
    plt.close(fig)


def steps_figure(csv_path, svg_path, label_of, ylim, title=None, legend_title="resonant peak"):
    header, cols = read(csv_path)
    hz = cols[0]
    fig, ax = plt.subplots(figsize=(160 * MM, 62 * MM))
    n = len(cols) - 1
    for i, (name, db) in enumerate(zip(header[1:], cols[1:])):
        ax.plot(hz, db, color=ramp(i, n), label=f"{label_of(name)}: {hz_text(peak_of(hz, db))}")
    frequency_axis(ax)
    ax.set_ylim(*ylim)
    if title:
        ax.set_title(title, loc="left", color=TEXT)
    ax.legend(loc="upper left", bbox_to_anchor=(1.0, 1.0), fontsize=7.5, handlelength=1.6,
              title=legend_title, title_fontsize=7.5)
    save(fig, svg_path)


def envelope_figure(csv_path, svg_path):
    """The resonance over time for two presets, one panel per passage, the guitar's level behind."""
    header, cols = read(csv_path)
    t, level = cols[0], cols[1]
    windows = [(0.0, 1.25, "Funk sixteenths (the first bar of the riff)"),
               (4.75, 6.35, "A ringing open chord (the third bar)")]
    colours = [BRASS, TEAL]
    fig, axes = plt.subplots(2, 1, figsize=(160 * MM, 92 * MM), gridspec_kw={"hspace": 0.55})
    for ax, (t0, t1, title) in zip(axes, windows):
        idx = [i for i, x in enumerate(t) if t0 <= x <= t1]
        lv = ax.twinx()
        lv.fill_between([t[i] - t0 for i in idx], [max(level[i], -60) for i in idx], -60,
                        color="#d9e0e1", linewidth=0)
        lv.set_ylim(-60, 20)
        lv.set_yticks([])
        for side in ("top", "right", "left", "bottom"):
            lv.spines[side].set_visible(False)
        ax.set_zorder(lv.get_zorder() + 1)
        ax.patch.set_visible(False)
        for k in range(len(header) - 2):
            track = cols[2 + k]
            run_x, run_y = [], []
            for i in idx + [None]:
                if i is not None and track[i] > 0:
                    run_x.append(t[i] - t0)
                    run_y.append(track[i])
                elif run_x:
                    ax.plot(run_x, run_y, color=colours[k])
                    run_x, run_y = [], []
        ax.set_yscale("log")
        ax.set_ylim(200, 2000)
        ax.set_yticks([200, 300, 500, 700, 1000, 1500, 2000])
        ax.set_yticklabels(["200", "300", "500", "700", "1k", "1.5k", "2k"])
        ax.minorticks_off()
        ax.set_xlim(0, t1 - t0)
        ax.set_xlabel("time (s)")
        ax.set_ylabel("resonance (Hz)")
        ax.set_title(title, loc="left", color=TEXT)
        ax.grid(True, color=GRID, linewidth=0.6)
        for side in ("top", "right"):
            ax.spines[side].set_visible(False)
    handles = [plt.Line2D([], [], color=c, linewidth=1.4) for c in colours]
    handles.append(plt.Rectangle((0, 0), 1, 1, color="#d9e0e1"))
    axes[0].legend(handles, header[2:] + ["guitar level"], loc="lower left", bbox_to_anchor=(0.0, 1.12),
                   ncol=3, fontsize=7.5)
    save(fig, svg_path)


def cover_figure(data, svg_path):
    """The six models at the toe and the heel, as artwork for the cover."""
    fig, ax = plt.subplots(figsize=(150 * MM, 70 * MM))
    fig.patch.set_alpha(0)
    ax.set_facecolor("none")
    models = list(MODELS)
    for i, model in enumerate(models):
        header, cols = read(os.path.join(data, f"response_{model}.csv"))
        for j in range(1, len(cols)):
            ax.plot(cols[0], cols[j], color=BRASS if j == len(cols) - 1 else "#6fa3a8",
                    alpha=0.35 + 0.65 * (j / (len(cols) - 1)), linewidth=1.1)
    ax.set_xscale("log")
    ax.set_xlim(60, 12000)
    ax.set_ylim(-30, 25)
    ax.axis("off")
    save(fig, svg_path)


def main():
    data, out = sys.argv[1], sys.argv[2]
    os.makedirs(out, exist_ok=True)
    setup()

    lows, highs = [], []
    for model in MODELS:
        _, cols = read(os.path.join(data, f"response_{model}.csv"))
        for db in cols[1:]:
            lows.append(min(db))
            highs.append(max(db))
    ylim = (-40, math.ceil(max(highs) / 10) * 10 + 5)

    for model in MODELS:
        steps_figure(os.path.join(data, f"response_{model}.csv"), os.path.join(out, f"response_{model}.svg"),
                     lambda name: "pedal " + PEDAL_NAMES.get(name.split()[-1], name.split()[-1]), ylim)
    steps_figure(os.path.join(data, "range.csv"), os.path.join(out, "range.svg"),
                 lambda name: "Range " + name.split()[-1], ylim)
    steps_figure(os.path.join(data, "q.csv"), os.path.join(out, "q.svg"), lambda name: "Q " + name.split()[-1], ylim)
    envelope_figure(os.path.join(data, "envelope.csv"), os.path.join(out, "envelope.svg"))
    cover_figure(data, os.path.join(out, "cover.svg"))


if __name__ == "__main__":
    main()
