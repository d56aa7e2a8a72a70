#!/usr/bin/env python3
"""Before and after, side by side: runs two builds of qt2914_peer_bench (one from the revision
before a change, one from after it) in turn, several rounds each, and prints the README's tables
with both. Every figure is the minimum over all rounds; each build's ratios divide by the peer
figures of its own runs, so both sides are compared with the peers under the same load.

    bench/compare.py BEFORE/qt2914_peer_bench AFTER/qt2914_peer_bench [rounds] [runs per round]
"""
import re
import subprocess
import sys


def run(binary, runs):
    out = subprocess.run([binary, str(runs)], capture_output=True, text=True, check=True).stdout
    rows = {}
    for line in out.splitlines():
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        numbers = [c for c in cells if re.fullmatch(r"[\d.]+", c)]
        if not numbers or cells[0] in ("peer", "model", "fully bypassed processor") or cells[0].startswith("---"):
            continue
        if len(cells) >= 3 and re.fullmatch(r"[\d.]+", cells[2]):
            rows[(cells[0], cells[1])] = float(cells[2])  # model, case
        else:
            rows[(cells[0], "")] = float(cells[1])  # peer or processor
    return rows


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    before, after = sys.argv[1], sys.argv[2]
    rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 5
    runs = int(sys.argv[4]) if len(sys.argv) > 4 else 10

    best = [{}, {}]
    for _ in range(rounds):
        for side, binary in enumerate((before, after)):
            for key, value in run(binary, runs).items():
                best[side][key] = min(value, best[side].get(key, value))

    def peer(side, prefix):
        return next(v for (name, _), v in best[side].items() if name.startswith(prefix))

    wah = [peer(s, "guitarix") for s in (0, 1)]
    envelope = [peer(s, "Calf") for s in (0, 1)]

    print(f"Minimum of {rounds} rounds of {runs} runs of each build, taken in turn.\n")
    print("| model | case | before: ns | before: / GCB-95 | before: / Calf | after: ns | after: / GCB-95 | after: / Calf |")
    print("|---|---|---|---|---|---|---|---|")
    for (name, case), value in best[0].items():
        if not case:
            continue
        cells = []
        for side in (0, 1):
            v = best[side][(name, case)]
            cells += [f"{v:.2f}", f"{v / wah[side]:.2f}", f"{v / envelope[side]:.2f}"]
        print(f"| {name} | {case} | " + " | ".join(cells) + " |")

    print("\n| peer | before run: ns | after run: ns |\n|---|---|---|")
    print(f"| guitarix GCB-95 wah, mono | {wah[0]:.2f} | {wah[1]:.2f} |")
    print(f"| Calf envelope filter, stereo | {envelope[0]:.2f} | {envelope[1]:.2f} |")

    print("\n| fully bypassed processor | before: ns per stereo frame | after |\n|---|---|---|")
    for (name, case), value in best[0].items():
        if name.startswith("block"):
            print(f"| {name} | {value:.3f} | {best[1][(name, case)]:.3f} |")


if __name__ == "__main__":
    main()
