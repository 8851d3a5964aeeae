#!/usr/bin/env python3
"""Lays out the level plans of tools/content/level_plans.py and writes the level catalogue.

A level plan is a list of beats (collect stones, pick a gate, dodge a wall, grab a key...)
in the order the truck meets them. This script gives every beat its road distance, keeps
the spacing rules below, sizes the road to fit, and writes data/levels.txt and the
data/LevelData_*.json files. It refuses to write a level that breaks a rule.

Usage:
    python3 tools/content/levels.py            # check, write the catalogue, print run stats
    python3 tools/content/levels.py --check    # check and print stats only
    python3 tools/content/levels.py --step 12  # lay out for another section length

Layout rules (why):
- Every road section is SECTION_LENGTH units long (the step between two control points of
  the road; all road types use the same step). The finish block stands one section into
  the five finish sections, so a road of S sections before the finish is playable from
  the start up to about S x SECTION_LENGTH. Nothing stands before FIRST_ITEM (the truck
  starts 10 units along the road and is still speeding up), no wall before FIRST_WALL,
  and nothing within FINISH_MARGIN of the end of the playable road.
- Stone blocks are 4 x 4 stones 0.24 apart: two blocks in one lane stand at least 0.96
  apart, or their stones would share a place.
- A picked-up stone flies for a second before it lands in the cargo grid and counts for
  a gate, so the last stone before a gate is at least FLIGHT_GAP units before it.
- Items only stand on the three lanes. A gate that slides (type 1 slides 3 units to its
  left, type 2 three units to its right) starts on the lane it slides away from, so it
  stays on the road: type 1 on lane 2, type 2 on lane 0. The moving walls follow the same
  convention (1 on lane 2, 2 on lane 0, the left-middle-right wall 4 on lane 1).
- At any distance at least one lane is free of walls, and walls keep clear of gates so
  the player can read the gate and still steer around the wall after it.
"""
import argparse
import json
import math
import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
DATA = os.path.join(ROOT, "data")

SECTION_LENGTH = 10.0
FIRST_ITEM = 25.0
FIRST_WALL = 40.0        # the truck is still speeding up: give it a few beats before a wall
FINISH_MARGIN = 5.0
FLIGHT_GAP = 12.0        # truck speed 10 units/s x 1 s flight, plus a little
BLOCK_PITCH = 0.96       # 4 stones x 0.24
STONES_PER_BLOCK = 16
BEAT_GAP = 8.0           # default space between two beats
GATE_TO_WALL = 8.0       # a wall stands at least this far from any gate
SWEEP_CLEAR = 4.0        # moving things keep gates and walls this far away
SAME_LANE_CLEAR = 2.5    # items of different kinds in one lane
LANE_CHANGE = 4.0        # road units the truck needs to move one lane over (for stats)
EPS = 1e-6               # distances are kept to two decimals; compare with this slack

STRAIGHT, DEFAULT, FINISH = 1, 0, 2
CONSTANT, SLIDE_LEFT, SLIDE_RIGHT = 0, 1, 2
CUBE2X1, CUBE2X1_LR, CUBE2X1_RL, CUBE1X2, CUBE1X2_LMR, CYLINDER = range(6)
MOVING_WALLS = {CUBE2X1_LR: 2, CUBE2X1_RL: 0, CUBE1X2_LMR: 1}  # type -> the lane it must start on
SWEEPING_WALLS = {CUBE2X1_LR, CUBE2X1_RL, CUBE1X2_LMR}
OPERATORS = ("+", "x", "-", "/")


class LayoutError(Exception):
    pass


# ----------------------------------------------------------------------------- items


class Item:
    """One placed thing: kind is stone, coin, gold, key, gate or wall."""

    def __init__(self, kind, lane, distance, **extra):
        self.kind, self.lane, self.distance = kind, lane, round(distance, 2)
        self.gate_type = extra.get("gate_type")
        self.text = extra.get("text")
        self.wall_type = extra.get("wall_type")

    def __repr__(self):
        what = self.text or (self.wall_type if self.wall_type is not None else "")
        return f"{self.kind}{what}@{self.lane}:{self.distance}"


# ----------------------------------------------------------------------------- beats
# A beat places items relative to its start distance and tells how long it is.


class Beat:
    kind = "beat"

    def items(self, d, ctx):
        raise NotImplementedError

    def length(self):
        return 0.0


class Collect(Beat):
    """A strip of `n` stone blocks in one lane; `pitch` 0.96 makes one continuous carpet."""
    kind = "stones"

    def __init__(self, lane, n, pitch=BLOCK_PITCH):
        self.lane, self.n, self.pitch = lane, n, pitch

    def items(self, d, ctx):
        return [Item("stone", self.lane, d + i * self.pitch) for i in range(self.n)]

    def length(self):
        return (self.n - 1) * self.pitch + 1


class Coins(Beat):
    kind = "coins"

    def __init__(self, lane, n, pitch=1.5):
        self.lane, self.n, self.pitch = lane, n, pitch

    def items(self, d, ctx):
        return [Item("coin", self.lane, d + i * self.pitch) for i in range(self.n)]

    def length(self):
        return (self.n - 1) * self.pitch + 1


class Single(Beat):
    def __init__(self, kind, lane):
        self.kind, self.lane = kind, lane

    def items(self, d, ctx):
        return [Item(self.kind, self.lane, d)]

    def length(self):
        return 1.0


class Gates(Beat):
    """Gates side by side at one distance: {lane: text}."""
    kind = "gates"

    def __init__(self, by_lane):
        self.by_lane = by_lane

    def items(self, d, ctx):
        return [Item("gate", lane, d, gate_type=CONSTANT, text=t) for lane, t in self.by_lane.items()]

    def length(self):
        return 1.0


class Pair(Gates):
    """A good and a bad gate on the two outer lanes; the side of the good one is drawn
    from the level's own generator unless given ('L' or 'R')."""

    def __init__(self, good, bad, side=None):
        self.good, self.bad, self.side = good, bad, side

    def items(self, d, ctx):
        side = self.side or ctx.rng.choice("LR")
        lanes = {0: self.good, 2: self.bad} if side == "L" else {0: self.bad, 2: self.good}
        return [Item("gate", lane, d, gate_type=CONSTANT, text=t) for lane, t in lanes.items()]


class Slide(Beat):
    """A single gate that slides across the road: toward 'L' (type 1, from lane 2) or
    toward 'R' (type 2, from lane 0)."""
    kind = "gates"

    def __init__(self, text, toward):
        self.text, self.toward = text, toward

    def items(self, d, ctx):
        if self.toward == "L":
            return [Item("gate", 2, d, gate_type=SLIDE_LEFT, text=self.text)]
        return [Item("gate", 0, d, gate_type=SLIDE_RIGHT, text=self.text)]

    def length(self):
        return 1.0


class Wall(Beat):
    """Obstacles of one type across the given lanes at one distance."""
    kind = "wall"

    def __init__(self, wall_type, lanes):
        self.wall_type, self.lanes = wall_type, lanes

    def items(self, d, ctx):
        return [Item("wall", lane, d, wall_type=self.wall_type) for lane in self.lanes]

    def length(self):
        return 2.0


class Gap(Beat):
    """Extra space on top of the usual gap before the next beat (negative pulls it closer)."""
    kind = "gap"

    def __init__(self, n):
        self.n = n

    def items(self, d, ctx):
        return []

    def length(self):
        return self.n


class Together(Beat):
    """Beats that start at the same distance (e.g. stones on two lanes beside a wall).
    Each part may start later by an offset: Together(a, (3, b))."""
    kind = "together"

    def __init__(self, *parts):
        self.parts = [p if isinstance(p, tuple) else (0.0, p) for p in parts]

    def items(self, d, ctx):
        out = []
        for off, p in self.parts:
            out += p.items(d + off, ctx)
        return out

    def length(self):
        return max(off + p.length() for off, p in self.parts)

    def kinds(self):
        return {p.kind for _, p in self.parts}


# Short names the plans use.
def stones(lane, n=3, pitch=BLOCK_PITCH): return Collect(lane, n, pitch)
def coins(lane, n=5, pitch=1.5): return Coins(lane, n, pitch)
def gold(lane): return Single("gold", lane)
def key(lane): return Single("key", lane)
def pair(good, bad, side=None): return Pair(good, bad, side)
def gates(**by_lane): return Gates({int(k[1:]): v for k, v in by_lane.items()})
def gate(lane, text): return Gates({lane: text})
def slide(text, toward): return Slide(text, toward)
def wall(wall_type, *lanes): return Wall(wall_type, list(lanes))
def gap(n): return Gap(n)
def together(*parts): return Together(*parts)


# ----------------------------------------------------------------------------- plans


class Plan:
    """One level as a designer writes it."""

    def __init__(self, id, beats, road="calm", mode=0, generated=False, extra_sections=0,
                 runup=0, boosters=None, seed=None, note=""):
        self.id, self.beats, self.road, self.mode = id, beats, road, mode
        self.generated, self.extra_sections = generated, extra_sections
        # finish-style sections just before the finish: a flat run-up to the building site
        self.road_runup = runup
        self.boosters, self.seed, self.note = boosters, seed, note


class Ctx:
    def __init__(self, plan):
        self.rng = random.Random(plan.id * 7919)


def lay_out(plan):
    """Distances for every beat: returns the placed items and the distance of the last."""
    ctx = Ctx(plan)
    items = []
    cursor = FIRST_ITEM - BEAT_GAP
    last_stone = -1e9
    last_gate = -1e9
    for beat in plan.beats:
        start = cursor + BEAT_GAP
        if isinstance(beat, Gap):
            cursor += beat.length()
            continue
        kinds = beat.kinds() if isinstance(beat, Together) else {beat.kind}
        if "gates" in kinds:
            start = max(start, last_stone + FLIGHT_GAP)
        if "wall" in kinds:
            start = max(start, last_gate + GATE_TO_WALL)
        placed = beat.items(start, ctx)
        for it in placed:
            if it.kind == "stone":
                last_stone = max(last_stone, it.distance)
            if it.kind == "gate":
                last_gate = max(last_gate, it.distance)
        items += placed
        cursor = start + beat.length()
    return items, max((it.distance for it in items), default=FIRST_ITEM)


ROAD_STYLES = {
    # repeated after the opening straight sections; S = straight, D = curving
    "calm": "SSSDDSSSDD",
    "curvy": "DDDSDDDDSS",
    "twisty": "DDDDDDSD",
    "waves": "DDSSDDSS",
}


def road_types(plan, sections):
    """The road's section list: two straight sections to start, the style's motif after
    them, and a straight (or finish-style) run-up into the finish."""
    motif = ROAD_STYLES[plan.road]
    out = [STRAIGHT, STRAIGHT]
    i = 0
    while len(out) < sections - 1:
        out.append(STRAIGHT if motif[i % len(motif)] == "S" else DEFAULT)
        i += 1
    out.append(STRAIGHT)
    if plan.road_runup:
        out[-plan.road_runup:] = [FINISH] * plan.road_runup
    return out[:max(sections, 2)]


# ----------------------------------------------------------------------------- rules


def check(plan, items, sections, step):
    errors = []

    def err(msg):
        errors.append(f"level {plan.id}: {msg}")

    end = sections * step - FINISH_MARGIN
    for it in items:
        if it.lane not in (0, 1, 2):
            err(f"{it} is not on a lane")
        if not FIRST_ITEM <= it.distance <= end:
            err(f"{it} lies outside the playable road [{FIRST_ITEM}, {end}]")

    by_kind = lambda k: [it for it in items if it.kind == k]
    stone_items, gate_items, wall_items = by_kind("stone"), by_kind("gate"), by_kind("wall")

    for lane in range(3):
        ds = sorted(it.distance for it in stone_items if it.lane == lane)
        for a, b in zip(ds, ds[1:]):
            if b - a < BLOCK_PITCH - EPS:
                err(f"stone blocks in lane {lane} at {a} and {b} are closer than {BLOCK_PITCH}")

    for g in gate_items:
        op, amount = g.text[:1], g.text[1:]
        if op not in OPERATORS or not amount.isdigit():
            err(f"gate text {g.text!r} is not an operator followed by a whole number")
        elif op == "/" and int(amount) == 0:
            err(f"gate {g.text!r} divides by zero")
        if g.gate_type == SLIDE_LEFT and g.lane != 2:
            err(f"{g}: a gate sliding left starts on lane 2")
        if g.gate_type == SLIDE_RIGHT and g.lane != 0:
            err(f"{g}: a gate sliding right starts on lane 0")
        for s in stone_items:
            if g.distance - FLIGHT_GAP + EPS < s.distance < g.distance:
                err(f"{s} is still flying when the truck reaches {g}")
        for w in wall_items:
            if abs(w.distance - g.distance) < GATE_TO_WALL - EPS:
                err(f"{w} stands too close to {g}")
        if g.gate_type != CONSTANT:
            for o in gate_items:
                if o is not g and abs(o.distance - g.distance) < SWEEP_CLEAR - EPS:
                    err(f"{o} is in the way of the sliding {g}")

    for w in wall_items:
        if w.distance < FIRST_WALL:
            err(f"{w} comes before {FIRST_WALL}: let the player settle first")
        if w.wall_type not in range(6):
            err(f"{w}: unknown obstacle type")
        need = MOVING_WALLS.get(w.wall_type)
        if need is not None and w.lane != need:
            err(f"{w}: obstacle type {w.wall_type} starts on lane {need}")
        if w.wall_type in SWEEPING_WALLS:
            for o in wall_items:
                if o is not w and abs(o.distance - w.distance) < SWEEP_CLEAR - EPS:
                    err(f"{o} is in the way of the moving {w}")
        blocked = {o.lane for o in wall_items if abs(o.distance - w.distance) < 3.0}
        if blocked == {0, 1, 2}:
            err(f"every lane is blocked near {w.distance}")

    for a in items:
        for b in items:
            if a is b or a.lane != b.lane or a.kind == b.kind:
                continue
            if a.kind in ("gate",) or b.kind in ("gate",):
                continue
            if abs(a.distance - b.distance) < SAME_LANE_CLEAR - EPS and id(a) < id(b):
                err(f"{a} and {b} share a spot")
    return errors


# ----------------------------------------------------------------------------- stats


def calc(op, n, amount):
    if op == "-":
        return max(0, n - amount)
    if op == "x":
        return n * amount
    if op == "+":
        return n + amount
    return n // amount


def run(items, path_choice):
    """Stones and coins of the best run (path_choice=None) or of a fixed-lane run."""
    events = {}
    for it in items:
        events.setdefault(it.distance, []).append(it)
    ds = sorted(events)
    lanes = [path_choice] if path_choice is not None else [0, 1, 2]
    # state per lane: (stones, coins); the truck starts in the centre
    state = {1: (0, 0)} if path_choice is None else {path_choice: (0, 0)}
    prev = FIRST_ITEM - 10
    for d in ds:
        reach = int((d - prev) // LANE_CHANGE)
        nxt = {}
        for lane in lanes:
            best = None
            for src, val in state.items():
                if abs(src - lane) <= reach and (best is None or val > best):
                    best = val
            if best is None:
                continue
            n, c = best
            here = [it for it in events[d] if it.lane == lane]
            for it in here:
                if it.kind == "stone":
                    n += STONES_PER_BLOCK
                elif it.kind == "coin":
                    c += 1
                elif it.kind == "gold":
                    c += 250
                elif it.kind == "gate":
                    n = calc(it.text[0], n, int(it.text[1:]))
                elif it.kind == "wall":
                    n -= n // 4
            nxt[lane] = (n, c)
        if nxt:
            state = nxt
        prev = d
    return max(state.values())


# ----------------------------------------------------------------------------- output


def number(v):
    return int(v) if float(v).is_integer() else v


def record(plan, items, sections, road):
    lanes = lambda: [[], [], []]
    rec = {"ID": plan.id}
    if plan.mode:
        rec["GameMode"] = plan.mode
    if plan.boosters is not None:
        rec["Boosters"] = plan.boosters
    if plan.generated:
        rec["RoadTypes"] = []
        rec["Length"] = sections
    else:
        rec["RoadTypes"] = road
    walls = lanes()
    for lane in range(3):
        by_type = {}
        for it in sorted((i for i in items if i.kind == "wall" and i.lane == lane), key=lambda i: i.distance):
            by_type.setdefault(it.wall_type, []).append(number(it.distance))
        walls[lane] = [[t] + ds for t, ds in by_type.items()]
    rec["Obstacles"] = walls
    for kind, keyname in (("stone", "Stones"), ("coin", "Coins"), ("key", "Keys"), ("gold", "Golds")):
        table = lanes()
        for it in items:
            if it.kind == kind:
                table[it.lane].append(number(it.distance))
        for lane in table:
            lane.sort()
        if any(table):
            rec[keyname] = table
    gate_table = lanes()
    for lane in range(3):
        groups = {}
        for it in sorted((i for i in items if i.kind == "gate" and i.lane == lane), key=lambda i: i.distance):
            groups.setdefault((it.gate_type, it.text), []).append(number(it.distance))
        gate_table[lane] = [[t, text] + ds for (t, text), ds in groups.items()]
    rec["Gates"] = gate_table
    if plan.seed is not None:
        rec["Seed"] = plan.seed
    return rec


def dump_levels(records):
    """One key per line, so a diff shows which part of which level changed."""
    out = ['{\n  "Levels": [\n']
    for i, rec in enumerate(records):
        out.append("    {\n")
        keys = list(rec)
        for k, name in enumerate(keys):
            comma = "," if k + 1 < len(keys) else ""
            out.append(f'      "{name}": {json.dumps(rec[name], separators=(", ", ": "))}{comma}\n')
        out.append("    }" + ("," if i + 1 < len(records) else "") + "\n")
    out.append("  ]\n}\n")
    text = "".join(out)
    json.loads(text)
    return text


# ----------------------------------------------------------------------------- maps

MAP_COLOURS = {
    "stone": (232, 132, 58), "coin": (242, 194, 48), "gold": (150, 110, 20), "key": (200, 60, 200),
    "good": (60, 170, 70), "bad": (210, 50, 50), "wall": (60, 60, 70), "moving": (120, 80, 200),
}


def draw_maps(built, out_dir, step, per_sheet=10):
    """Top-down maps of the levels, start at the bottom: a quick look at each level's rhythm.
    Stones orange, coins yellow, gold brown, keys magenta, good gates green, bad gates red
    (a sliding gate has a tail toward where it slides), walls dark, moving walls purple."""
    from buildings import write_png
    os.makedirs(out_dir, exist_ok=True)
    ppu, lane_w, col_w, pad = 3, 10, 3 * 10 + 14, 8
    for first in range(0, len(built), per_sheet):
        group = built[first:first + per_sheet]
        height = int(max((s + 6) * step for _, _, s, _ in group) * ppu) + 2 * pad
        width = col_w * len(group) + pad
        img = [[(235, 240, 235)] * width for _ in range(height)]

        def put(x, y, w, h, colour):
            for yy in range(max(0, y), min(height, y + h)):
                for xx in range(max(0, x), min(width, x + w)):
                    img[yy][xx] = colour

        for n, (plan, items, sections, _) in enumerate(group):
            x0 = pad + n * col_w
            road_end = (sections + 6) * step
            put(x0, height - pad - int(road_end * ppu), 3 * lane_w, int(road_end * ppu), (200, 200, 200))
            finish_y = height - pad - int((sections + 1) * step * ppu)
            put(x0, finish_y, 3 * lane_w, 2, (0, 0, 0))
            for it in items:
                y = height - pad - int(it.distance * ppu)
                x = x0 + it.lane * lane_w
                if it.kind == "gate":
                    good = it.text[0] in "+x"
                    put(x, y - 1, lane_w, 3, MAP_COLOURS["good" if good else "bad"])
                    if it.gate_type == SLIDE_LEFT:
                        put(x - 2 * lane_w, y, 2 * lane_w, 1, MAP_COLOURS["good" if good else "bad"])
                    elif it.gate_type == SLIDE_RIGHT:
                        put(x + lane_w, y, 2 * lane_w, 1, MAP_COLOURS["good" if good else "bad"])
                elif it.kind == "wall":
                    moving = it.wall_type in SWEEPING_WALLS or it.wall_type == CYLINDER
                    put(x + 1, y - 2, lane_w - 2, 5, MAP_COLOURS["moving" if moving else "wall"])
                elif it.kind == "stone":
                    put(x + 2, y - 1, lane_w - 4, 3, MAP_COLOURS["stone"])
                else:
                    put(x + 3, y - 1, lane_w - 6, 3, MAP_COLOURS[it.kind])
        name = f"levels_{group[0][0].id}_{group[-1][0].id}.png"
        write_png(os.path.join(out_dir, name), width, height, img)


# ----------------------------------------------------------------------------- main


def build_all(plans, step):
    built, errors = [], []
    ids = set()
    for plan in plans:
        if plan.id in ids:
            errors.append(f"level {plan.id} is planned twice")
        ids.add(plan.id)
        items, last = lay_out(plan)
        sections = math.ceil((last + FINISH_MARGIN) / step) + plan.extra_sections
        sections = max(sections, 3)
        road = road_types(plan, sections)
        errs = check(plan, items, sections, step)
        errors += errs
        built.append((plan, items, sections, road))
    if [p.id for p in plans] != list(range(1, len(plans) + 1)):
        errors.append("levels must be numbered 1, 2, 3 ... in order")
    return built, errors


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--check", action="store_true", help="check and print stats, write nothing")
    ap.add_argument("--step", type=float, default=SECTION_LENGTH, help="road units per section")
    ap.add_argument("--png", default="/tmp/blockhaul-levels", help="folder for the level maps")
    args = ap.parse_args()

    from level_plans import PLANS, FILES

    built, errors = build_all(PLANS, args.step)
    written = []
    if not errors and not args.check:
        # Write before reporting, so a reader that closes the output early changes nothing.
        by_id = {plan.id: (plan, items, sections, road) for plan, items, sections, road in built}
        for name, (lo, hi) in FILES:
            records = [record(*by_id[i]) for i in range(lo, hi + 1)]
            with open(os.path.join(DATA, name), "w", encoding="utf-8") as f:
                f.write(dump_levels(records))
            written.append(name)
        with open(os.path.join(DATA, "levels.txt"), "w", encoding="utf-8") as f:
            f.write("|".join(written))
    if not errors:
        draw_maps(built, args.png, args.step)

    lines = [f"{'ID':>3} {'sec':>3} {'time':>5} {'blocks':>6} {'best':>5} {'centre':>6} {'coins':>5} "
             f"{'walls':>5} {'gates':>5} keys gold"]
    for plan, items, sections, road in built:
        count = lambda k: sum(1 for it in items if it.kind == k)
        best, best_coins = run(items, None)
        centre, _ = run(items, 1)
        lines.append(f"{plan.id:3d} {sections:3d} {sections * args.step / 10:4.0f}s {count('stone'):6d} {best:5d} "
                     f"{centre:6d} {best_coins:5d} {count('wall'):5d} {count('gate'):5d} {count('key'):4d} "
                     f"{count('gold'):4d}{'  generated' if plan.generated else ''}  {plan.note}")
    if written:
        lines.append(f"wrote data/levels.txt and {', '.join('data/' + n for n in written)}")
    try:
        print("\n".join(lines))
        if errors:
            print("\n".join(errors), file=sys.stderr)
        sys.stdout.flush()
    except BrokenPipeError:
        pass
    return 1 if errors else 0


if __name__ == "__main__":
    # Run as the module "levels", the one the plans import, so that both see the same
    # beat classes.
    sys.dont_write_bytecode = True
    sys.path.insert(0, HERE)
    import levels
    sys.exit(levels.main())
