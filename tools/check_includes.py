#!/usr/bin/env python3
"""Checks that the #include "..." lines of src/ follow the direction between folders.

The layers, from the bottom up (a folder may include only folders of the layers below
it, and not even all of those: LAYERS below lists each folder's allowed set):

  log, base     logging and the seeded random source: what every other folder uses.
  rules         the card codes, the table model, meld reading, scoring and the bots'
                decisions: plain values, no engine, no scene, no I/O.
  engine        our small engine (scene objects, components, tweens, input, store);
                it never includes the game.
  engine/headless, engine/sdl, engine/web
                the backends: each speaks to the engine only, never to another backend.
  save          the saved match, the statistics and the deal numbers: values over the
                table model, written with the engine's atomic file writing.
  settings, localization
                stored settings and the text tables, used by the scene.
  scene         the scene kit: layout, painting, art, effects, the table's frame and
                the options controls.
  table, rack, hints, keys, match, services, stats
                the scene components, each seeing only those before it: the table on
                screen with the seats, the human's rack, the hints and the 51-point
                discard warning, keyboard play on the rack, the match flow (turns, the
                bots' turns, hand ends, score board), advertising and leaderboard, the
                statistics panel.
  shell         the coordinator: builds the components, wires the calls that go up,
                the start-up and the frame loop.
  help          the how-to-play panel and the first match's coach marks, built onto
                the scene by the program; they watch the table and make no move.
  app/modes     the run modes: self-play, the watch run, the pointer player and
                autoplay, the scene check; they drive the headless backend.
  app           the program: the only folder that picks a backend.

A finding is an include against the table (upward or sideways), a pair of folders that
include each other, or a folder missing from the table; any finding fails the check.

  check_includes.py [--root DIR]   check (exit 1 on a finding)
  check_includes.py --self-test    check the checker on a small tree
"""

import argparse
import os
import re
import sys
import tempfile

# Each folder of src/ and the folders it may include, bottom layer first. A folder's
# subfolders belong to it unless they are listed themselves (engine's backends).
_BOTTOM = ["log", "base"]
_RULES = _BOTTOM + ["rules"]
_ENGINE = _BOTTOM + ["engine"]
_SCENE_BASE = _RULES + _ENGINE + ["save", "settings", "localization"]
_KIT = _SCENE_BASE + ["scene"]
LAYERS = [
    ("log", []),
    ("base", ["log"]),
    ("rules", _BOTTOM),
    ("engine", _BOTTOM),
    ("engine/headless", _ENGINE),
    ("engine/sdl", _ENGINE),
    ("engine/web", _ENGINE),
    ("save", _RULES + _ENGINE),
    ("settings", _RULES + _ENGINE),
    ("localization", _RULES + _ENGINE + ["settings"]),
    ("scene", _SCENE_BASE),
    ("table", _KIT),
    ("rack", _KIT + ["table"]),
    ("hints", _KIT + ["table", "rack"]),
    ("keys", _KIT + ["table", "rack"]),
    ("match", _KIT + ["table", "rack"]),
    ("services", _KIT + ["table", "rack", "match"]),
    ("stats", _KIT + ["table", "rack", "match"]),
    ("shell", _KIT + ["table", "rack", "hints", "keys", "match", "services", "stats"]),
    ("help", _KIT + ["table", "rack", "hints", "keys", "match", "services", "stats", "shell"]),
    ("app/modes", _KIT + ["table", "rack", "hints", "keys", "match", "services", "stats", "shell",
                   "engine/headless"]),
    ("app", _KIT + ["table", "rack", "hints", "keys", "match", "services", "stats", "shell", "help", "app/modes",
             "engine/headless", "engine/sdl", "engine/web"]),
]


INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".inl")


def check_table(layers):
    """The table must name known folders only and allow nothing upward (no cycle)."""
    seen = set()
    for folder, allowed in layers:
        for other in allowed:
            if other not in seen:
                raise SystemExit(f"layer table: {folder} may include {other}, "
                                 "which is not a layer below it")
        seen.add(folder)


def folder_of(path, layers):
    """The table folder a path under src/ belongs to (longest match), or None."""
    best = None
    for folder, _ in layers:
        if path == folder or path.startswith(folder + "/"):
            if best is None or len(folder) > len(best):
                best = folder
    return best


def scan(src, layers):
    """Every include between two folders: (file, line, header, from, to)."""
    edges = []
    for dirpath, dirnames, filenames in os.walk(src):
        dirnames.sort()
        for name in sorted(filenames):
            if not name.endswith(SOURCE_SUFFIXES):
                continue
            full = os.path.join(dirpath, name)
            rel = os.path.relpath(full, src).replace(os.sep, "/")
            with open(full, encoding="utf-8", errors="replace") as f:
                for number, text in enumerate(f, 1):
                    m = INCLUDE.match(text)
                    if not m:
                        continue
                    header = m.group(1)
                    # Resolved as the compiler does: next to the file, then from src/.
                    # A header found in neither place is not ours.
                    local = os.path.normpath(os.path.join(os.path.dirname(rel), header))
                    if os.path.isfile(os.path.join(src, local)):
                        target = local.replace(os.sep, "/")
                    elif os.path.isfile(os.path.join(src, header)):
                        target = os.path.normpath(header).replace(os.sep, "/")
                    else:
                        continue
                    edges.append((rel, number, target,
                                  folder_of(rel, layers), folder_of(target, layers)))
    return edges


def findings(src, layers):
    """{finding: [report lines]}."""
    rank = {folder: i for i, folder in enumerate(f for f, _ in layers)}
    allowed = dict(layers)
    found = {}
    pairs = {}
    for rel, number, target, a, b in scan(src, layers):
        if a is None or b is None:
            unknown = rel if a is None else target
            key = f"unlisted {unknown.split('/')[0]}"
            found.setdefault(key, []).append(
                f"  src/{rel}:{number}: folder of src/{unknown} is not in the layer table")
            continue
        if a == b:
            continue
        pairs.setdefault((a, b), []).append(f"src/{rel}:{number}")
        if b not in allowed[a]:
            kind = "upward" if rank[b] > rank[a] else "sideways"
            key = f"{kind} {a} -> {b}: {rel} includes {target}"
            found.setdefault(key, []).append(f"  src/{rel}:{number}")
    for (a, b), where in pairs.items():
        if a < b and (b, a) in pairs:
            found[f"mutual {a} <-> {b}"] = (_some(f"{a} -> {b}", where) +
                                            _some(f"{b} -> {a}", pairs[(b, a)]))
    return found


def _some(direction, where, most=5):
    """The first includes of one direction of a pair; a folder may have hundreds."""
    lines = [f"  {direction}: {w}" for w in where[:most]]
    if len(where) > most:
        lines.append(f"  {direction}: and {len(where) - most} more")
    return lines


def check(src, layers, out=sys.stdout):
    """Prints every finding and returns the exit code (1 when there is any)."""
    found = findings(src, layers)
    for key in sorted(found):
        print(key, file=out)
        for line in found[key]:
            print(line, file=out)
    print(f"{len(found)} findings", file=out)
    return 1 if found else 0


def self_test():
    """A small tree: one upward include, a mutual pair, an include next to the file."""
    with tempfile.TemporaryDirectory() as root:
        src = os.path.join(root, "src")
        files = {
            "log/Log.h": '#include "engine/Engine.h"\n',  # upward
            "engine/Engine.h": '#include "log/Log.h"\n#include "Time.h"\n',
            "engine/Time.h": '#include <chrono>\n#include "Missing.h"\n',
            "rules/Table.cpp": '// #include "engine/Engine.h"\n#include "log/Log.h"\n',
        }
        for rel, text in files.items():
            os.makedirs(os.path.dirname(os.path.join(src, rel)), exist_ok=True)
            with open(os.path.join(src, rel), "w") as f:
                f.write(text)
        expected = {"upward log -> engine: log/Log.h includes engine/Engine.h",
                    "mutual engine <-> log"}
        got = set(findings(src, LAYERS))
        problems = []
        if got != expected:
            problems.append(f"findings {sorted(got)}, expected {sorted(expected)}")
        quiet = open(os.devnull, "w")
        if check(src, LAYERS, quiet) != 1:
            problems.append("a tree with findings should fail")
        with open(os.path.join(src, "log", "Log.h"), "w") as f:
            f.write('#include "tools/Thing.h"\n')
        os.makedirs(os.path.join(src, "tools"))
        open(os.path.join(src, "tools", "Thing.h"), "w").close()
        if "unlisted tools" not in findings(src, LAYERS):
            problems.append("an include of a folder missing from the table is not reported")
        for rel in ("log/Log.h", "engine/Engine.h"):
            with open(os.path.join(src, rel), "w") as f:
                f.write("")
        if check(src, LAYERS, quiet) != 0:
            problems.append("a tree without findings should pass")
        quiet.close()
    for p in problems:
        print("self-test:", p)
    print("self-test", "failed" if problems else "passed")
    return 1 if problems else 0


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.dirname(here), help="the repository")
    parser.add_argument("--self-test", action="store_true")
    args = parser.parse_args()
    check_table(LAYERS)
    if args.self_test:
        return self_test()
    return check(os.path.join(args.root, "src"), LAYERS)


if __name__ == "__main__":
    sys.exit(main())
