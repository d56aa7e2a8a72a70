#!/usr/bin/python3
"""Renders the user manual: docs/manual/manual.md -> "SonovraQT2914 Manual.pdf".

    build_manual.py --data-tool PATH --out FOLDER (--update | --check) [--pages]

1. qt2914_manualdata measures the processor (frequency responses, an envelope track) into CSV;
2. plots.py draws the figures as SVG;
3. the factory preset list and count (presets/factory.md) and the measured sweep limits are put
   into the text where its <!-- ... --> markers stand;
4. pandoc turns the text into HTML with docs/manual/template.html and manual.css;
5. weasyprint lays the HTML out as a PDF.

--update copies the PDF to docs/manual/, --check compares it byte for byte with the committed one.
--pages also writes every page as a PNG (pdftoppm) into FOLDER/pages, for looking at.
Every step is deterministic (no dates, fixed fonts, fixed ids), so the same sources give the same
bytes with the same Debian packages, wherever the checkout and the build folder are: weasyprint
names each picture in the PDF after its address, so pictures and the style sheet go into the HTML
itself and no folder's path reaches the PDF.
"""
import argparse
import base64
import filecmp
import os
import re
import shutil
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SOURCE = os.path.join(ROOT, "docs", "manual")
PDF_NAME = "SonovraQT2914 Manual.pdf"
REGENERATE = "cmake --build build --target manual"
MODEL_NAMES = {"CB": "CB", "AX": "AX", "VG": "VG", "MuLP": "MuLP", "MuBP": "MuBP", "MuHP": "MuHP"}


def run(args, **kw):
    result = subprocess.run(args, **kw)
    if result.returncode != 0:
        sys.exit(f"build_manual: {' '.join(args)} failed ({result.returncode})")


def factory_rows():
    """(folder, name, model, what it is for) of every row of the factory preset table."""
    rows, header = [], None
    with open(os.path.join(ROOT, "presets", "factory.md"), encoding="utf-8") as f:
        for line in f:
            if not line.startswith("|"):
                if rows:
                    break
                continue
            cells = [c.strip() for c in line.strip().strip("|").split("|")]
            if header is None:
                header = cells
            elif not set("".join(cells)) <= set("-: "):
                row = dict(zip(header, cells))
                rows.append((row["Folder"], row["Name"], row["Model"], row["For"]))
    return rows


def preset_list():
    """The factory presets as Markdown: a small table per folder."""
    out, folder = [], None
    for f, name, model, purpose in factory_rows():
        if f != folder:
            folder = f
            out += ["", f"### {f}", "", "| Preset | Model | What it is for |", "|:--|:--|:--------|"]
        out.append(f"| {name} | {MODEL_NAMES[model]} | {purpose} |")
    return "\n".join(out) + "\n"


def frequency(hz):
    return f"{hz / 1000:.2f} kHz" if hz >= 1000 else f"{hz:.0f} Hz"


def sweep_limits(data):
    """Each model's resonance at heel and toe for three RANGE settings, as a Markdown table."""
    with open(os.path.join(data, "limits.csv"), newline="", encoding="utf-8") as f:
        rows = [line.strip().split(",") for line in f if line.strip()][1:]
    names = list(MODEL_NAMES)
    out = ["| Model | RANGE fully left | RANGE half-way | RANGE fully right |", "|:--|:--|:--|:--|"]
    for row in rows:
        v = [float(x) for x in row]
        cells = [f"{frequency(v[i])} to {frequency(v[i + 1])}" for i in (1, 3, 5)]
        out.append(f"| {names[int(v[0])]} | " + " | ".join(cells) + " |")
    return "\n".join(out) + "\n"


def self_contained(html, sources):
    """The HTML with the style sheet inlined and every local picture as a data: address. Relative
    addresses are looked up in sources (a list of folders, first match wins)."""
    def find(name):
        for folder in sources:
            path = os.path.join(folder, name)
            if os.path.isfile(path):
                return path
        sys.exit(f"build_manual: {name} is in none of {sources}")

    def data_address(match):
        name = match.group(2)
        if name.startswith(("data:", "http:", "https:", "#")):
            return match.group(0)
        kind = {".svg": "image/svg+xml", ".png": "image/png"}.get(os.path.splitext(name)[1])
        if kind is None:
            sys.exit(f"build_manual: no type known for the picture {name}")
        with open(find(name), "rb") as f:
            encoded = base64.b64encode(f.read()).decode("ascii")
        return f'{match.group(1)}"data:{kind};base64,{encoded}"'

    def style(match):
        with open(find(match.group(1)), encoding="utf-8") as f:
            return "<style>\n" + f.read() + "</style>"

    html = re.sub(r'<link rel="stylesheet" href="([^"]+)" />', style, html)
    return re.sub(r'(<img\b[^>]*?\bsrc=)"([^"]+)"', data_address, html)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--data-tool", required=True)
    parser.add_argument("--out", required=True)
    mode = parser.add_mutually_exclusive_group(required=True)
    mode.add_argument("--update", action="store_true")
    mode.add_argument("--check", action="store_true")
    parser.add_argument("--pages", action="store_true")
    args = parser.parse_args()

    for tool in ("pandoc", "weasyprint"):
        if shutil.which(tool) is None:
            sys.exit(f"build_manual: {tool} is not installed (tools/install-deps.sh installs it)")

    out = os.path.abspath(args.out)
    if os.path.isdir(out):
        shutil.rmtree(out)
    data, figures = os.path.join(out, "data"), os.path.join(out, "figures")
    os.makedirs(figures)

    env = dict(os.environ)
    env.update({
        "MPLCONFIGDIR": os.path.join(out, "mplconfig"),  # no cache in the home folder
        "SOURCE_DATE_EPOCH": "0",
        "LC_ALL": "C.UTF-8",
        "TZ": "UTC",
    })

    run([os.path.abspath(args.data_tool), os.path.join(ROOT, "presets", "factory.md"), data], env=env)
    run([sys.executable, os.path.join(os.path.dirname(os.path.abspath(__file__)), "plots.py"), data, figures], env=env)

    with open(os.path.join(SOURCE, "manual.md"), encoding="utf-8") as f:
        text = f.read()
    for marker, content in (("<!-- factory-presets -->", preset_list), ("<!-- sweep-limits -->", lambda: sweep_limits(data)),
                            ("<!-- factory-count -->", lambda: str(len(factory_rows())))):
        if marker not in text:
            sys.exit(f"build_manual: manual.md has no {marker} marker")
        text = text.replace(marker, content())
    markdown = os.path.join(out, "manual.md")
    with open(markdown, "w", encoding="utf-8") as f:
        f.write(text)

    html = os.path.join(out, "manual.html")
    run(["pandoc", markdown, "--from", "markdown", "--to", "html5", "--standalone", "--toc", "--toc-depth=2",
         "--metadata", "cover=figures/cover.svg",
         "--section-divs", "--template", os.path.join(SOURCE, "template.html"),
         "--css", "manual.css", "--output", html], env=env)
    with open(html, encoding="utf-8") as f:
        page = self_contained(f.read(), [out, SOURCE])
    with open(html, "w", encoding="utf-8") as f:
        f.write(page)

    pdf = os.path.join(out, PDF_NAME)
    run(["weasyprint", "--base-url", SOURCE, html, pdf], env=env)

    if args.pages:
        pages = os.path.join(out, "pages")
        os.makedirs(pages)
        run(["pdftoppm", "-r", "80", "-png", pdf, os.path.join(pages, "page")], env=env)

    committed = os.path.join(SOURCE, PDF_NAME)
    if args.update:
        shutil.copyfile(pdf, committed)
        print(f"manual: {committed}")
        return 0

    if not os.path.exists(committed) or not filecmp.cmp(pdf, committed, shallow=False):
        print(f"The committed manual ({committed}) is not what its source makes "
              f"(freshly rendered: {pdf}).\nRender it again with\n    {REGENERATE}\n"
              "look at it, and commit docs/manual.", file=sys.stderr)
        return 1
    print("the committed manual is what its source makes")
    return 0


if __name__ == "__main__":
    sys.exit(main())
