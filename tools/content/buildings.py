#!/usr/bin/env python3
"""Turns the ASCII building drawings in tools/content/buildings/ into data/BuildingsData.json.

Each drawing is a text file named NN_name.txt (NN becomes the building's ID):

    name: Cottage
    .....RR.gg..
    ....RRRRgg..

One character per cell, rows from the top down; '.' is an empty cell and every other
character is a colour of PALETTE below. All buildings draw from that one palette, so the
stone templates of the game only need one template per palette colour.

Usage:
    python3 tools/content/buildings.py              # check, write the JSON, render previews
    python3 tools/content/buildings.py --check      # check only
    python3 tools/content/buildings.py --png DIR    # previews into DIR (default /tmp/blockhaul-buildings)

The previews are PNG files, one per building and a sheet of all of them, drawn bottom row
at the bottom as the building site shows them. Look at them before committing a drawing.
"""
import argparse
import json
import os
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
DRAWINGS = os.path.join(HERE, "buildings")
OUTPUT = os.path.join(ROOT, "data", "BuildingsData.json")

# The shared palette: letter -> RRGGBB. Keep it small: every colour needs a stone template.
PALETTE = {
    "R": "D23C3C",  # red
    "W": "F4F1E8",  # white
    "C": "EED9A8",  # cream
    "T": "D9B77E",  # sand
    "B": "8B5A2B",  # wood brown
    "b": "5A3A1E",  # dark wood
    "G": "AEB6BF",  # stone grey
    "g": "5C636E",  # slate grey
    "K": "2E2E36",  # near black
    "Y": "F2C230",  # gold
    "O": "E8843A",  # brick orange
    "L": "8FD3F4",  # glass blue
    "U": "3C7DD9",  # blue
    "N": "27406E",  # navy
    "E": "5DB14E",  # green
}

# Design limits for a building that reads well on a phone and that one good run can fill.
MIN_COLUMNS, MAX_COLUMNS = 6, 16
MIN_COLOURS, MAX_COLOURS = 2, 6
MIN_CELLS, MAX_CELLS = 40, 150


class DrawingError(Exception):
    pass


def read_drawing(path):
    """Returns (name, rows) of one drawing file."""
    name = None
    rows = []
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n").rstrip("\r")
            if not line.strip():
                continue
            if line.startswith("name:"):
                name = line[len("name:"):].strip()
                continue
            if line.startswith("#"):
                continue
            rows.append((number, line))
    if not name:
        raise DrawingError(f"{path}: missing 'name:' line")
    if not rows:
        raise DrawingError(f"{path}: no grid rows")
    return name, rows


def build(path, building_id):
    """One BuildingData record from a drawing, checked against the design limits."""
    name, rows = read_drawing(path)
    width = len(rows[0][1])
    errors = []
    for number, row in rows:
        if len(row) != width:
            errors.append(f"{path}:{number}: row is {len(row)} cells wide, the first row is {width}")
        for ch in row:
            if ch != "." and ch not in PALETTE:
                errors.append(f"{path}:{number}: '{ch}' is not a palette colour")
    if errors:
        raise DrawingError("\n".join(errors))

    # Colours in order of first appearance, top row first.
    letters = []
    for _, row in rows:
        for ch in row:
            if ch != "." and ch not in letters:
                letters.append(ch)
    cells = [0 if ch == "." else letters.index(ch) + 1 for _, row in rows for ch in row]
    filled = sum(1 for c in cells if c)

    if not MIN_COLUMNS <= width <= MAX_COLUMNS:
        errors.append(f"{path}: {width} columns, expected {MIN_COLUMNS} to {MAX_COLUMNS}")
    if not MIN_COLOURS <= len(letters) <= MAX_COLOURS:
        errors.append(f"{path}: {len(letters)} colours, expected {MIN_COLOURS} to {MAX_COLOURS}")
    if not MIN_CELLS <= filled <= MAX_CELLS:
        errors.append(f"{path}: {filled} filled cells, expected {MIN_CELLS} to {MAX_CELLS}")
    # The bottom row carries the building: an empty bottom row would float it.
    if all(ch == "." for ch in rows[-1][1]):
        errors.append(f"{path}: the bottom row is empty")
    if errors:
        raise DrawingError("\n".join(errors))

    return {
        "name": name,
        "record": {
            "ID": building_id,
            "Column": width,
            "Colors": [PALETTE[ch] for ch in letters],
            "Cells": cells,
        },
        "rows": [row for _, row in rows],
    }


def load_all():
    files = sorted(f for f in os.listdir(DRAWINGS) if f.endswith(".txt"))
    out, errors, ids = [], [], set()
    for f in files:
        prefix = f.split("_", 1)[0]
        if not prefix.isdigit():
            errors.append(f"{f}: the file name must start with the building number, e.g. 07_shop.txt")
            continue
        building_id = int(prefix)
        if building_id in ids:
            errors.append(f"{f}: building number {building_id} is used twice")
            continue
        ids.add(building_id)
        try:
            out.append(build(os.path.join(DRAWINGS, f), building_id))
        except DrawingError as e:
            errors.append(str(e))
    return out, errors


def to_json(buildings):
    """The document, one grid row of "Cells" per line so a diff shows which row changed."""
    parts = ['{\n  "Buildings": [\n']
    for i, b in enumerate(buildings):
        r = b["record"]
        c = r["Column"]
        rows = [r["Cells"][k:k + c] for k in range(0, len(r["Cells"]), c)]
        cell_lines = ",\n".join("        " + ", ".join(str(v) for v in row) for row in rows)
        parts.append("    {\n")
        parts.append(f'      "ID": {r["ID"]},\n')
        parts.append(f'      "Column": {c},\n')
        parts.append(f'      "Colors": {json.dumps(r["Colors"])},\n')
        parts.append('      "Cells": [\n' + cell_lines + "\n      ]\n")
        parts.append("    }" + ("," if i + 1 < len(buildings) else "") + "\n")
    parts.append("  ]\n}\n")
    text = "".join(parts)
    json.loads(text)  # the hand-made layout must stay valid JSON
    return text


def write_png(path, width, height, pixels):
    """pixels: list of rows, each a list of (r, g, b)."""
    raw = b"".join(b"\x00" + bytes(v for px in row for v in px) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


SKY = (200, 228, 240)
GRID = (170, 200, 215)


def hex_rgb(h):
    return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4))


def render_cells(record, scale):
    """Pixel rows of one building: each cell a scale x scale square with a 1 px seam."""
    c = record["Column"]
    r = len(record["Cells"]) // c
    img = [[SKY] * (c * scale) for _ in range(r * scale)]
    for k, v in enumerate(record["Cells"]):
        row, col = divmod(k, c)
        colour = hex_rgb(record["Colors"][v - 1]) if v else None
        for y in range(scale):
            for x in range(scale):
                seam = x == scale - 1 or y == scale - 1
                if colour:
                    px = tuple(max(0, ch - 30) for ch in colour) if seam else colour
                else:
                    px = GRID if seam else SKY
                img[row * scale + y][col * scale + x] = px
    return img


def render(buildings, out_dir, scale=16):
    os.makedirs(out_dir, exist_ok=True)
    images = []
    for b in buildings:
        img = render_cells(b["record"], scale)
        name = f'{b["record"]["ID"]:02d}_{b["name"].lower().replace(" ", "_")}.png'
        write_png(os.path.join(out_dir, name), len(img[0]), len(img), img)
        images.append(img)
    # A sheet of all buildings standing on one ground line, four to a row.
    per_row, pad = 4, scale
    cell_w = max(len(i[0]) for i in images) + pad
    cell_h = max(len(i) for i in images) + pad
    rows = (len(images) + per_row - 1) // per_row
    sheet = [[(255, 255, 255)] * (cell_w * per_row + pad) for _ in range(cell_h * rows + pad)]
    for n, img in enumerate(images):
        ox = pad + (n % per_row) * cell_w
        oy = pad + (n // per_row) * cell_h + (cell_h - pad - len(img))
        for y, line in enumerate(img):
            sheet[oy + y][ox:ox + len(line)] = line
    write_png(os.path.join(out_dir, "all_buildings.png"), len(sheet[0]), len(sheet), sheet)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--check", action="store_true", help="check the drawings, write nothing")
    ap.add_argument("--png", default="/tmp/blockhaul-buildings", help="folder for the preview images")
    args = ap.parse_args()

    buildings, errors = load_all()
    if errors:
        print("\n".join(errors), file=sys.stderr)
        return 1
    if not buildings:
        print(f"no drawings in {DRAWINGS}", file=sys.stderr)
        return 1
    for b in buildings:
        r = b["record"]
        filled = sum(1 for v in r["Cells"] if v)
        print(f'{r["ID"]:3d} {b["name"]:<14} {r["Column"]:2d} x {len(r["Cells"]) // r["Column"]:2d}'
              f'  {filled:3d} cells  {len(r["Colors"])} colours')
    if args.check:
        return 0
    with open(OUTPUT, "w", encoding="utf-8") as f:
        f.write(to_json(buildings))
    render(buildings, args.png)
    print(f"wrote {os.path.relpath(OUTPUT, ROOT)}; previews in {args.png}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
