#!/usr/bin/env python3
"""Fails when a file of source/ or tests/ includes a file of a higher floor.

The floors and their order are read from source/README.md, which stays their one
description: its numbered list gives the floors from the bottom, and the list of `tests/`
folders after it says where the tests stand apart from the floors they mirror. A file's floor
is that of the listed folder holding it (its subfolders included); a folder listed as
"itself" holds only the files directly in it.

    scripts/check_floors.py [repository]
"""

import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
ITEM = re.compile(r"^(\s*)\d+\.\s+(.*)$")
FOLDER = re.compile(r"`([\w./-]+/)`")
ABOVE_EVERY_FLOOR = "above"
ON_NO_FLOOR = "none"


def read_floors(lines, readme):
    """The floors from the bottom, each (folder, only its own files, name)."""
    start = next(i for i, line in enumerate(lines) if "From the bottom:" in line)
    items = []  # [indent, text]

    for line in lines[start + 1:]:
        if not line.strip():
            if items:
                break
            continue

        match = ITEM.match(line)

        if match:
            items.append([len(match.group(1)), match.group(2)])
        elif items:
            items[-1][1] += " " + line.strip()

    floors = []

    for i, (indent, text) in enumerate(items):
        folders = FOLDER.findall(text)

        if not folders:
            raise SystemExit(f"check_floors: {readme}: a floor names no folder: {text}")

        folder = folders[0]
        # An item with items under it is a room of floors, not a floor.
        if i + 1 < len(items) and items[i + 1][0] > indent:
            continue

        if "from the bottom:" in text:
            rest = text.split("from the bottom:", 1)[1]
            floors += [(folder + sub, False, folder + sub) for sub in FOLDER.findall(rest)]
        else:
            itself = text.startswith(f"`{folder}` itself")
            floors.append((folder, itself, folder + (" itself" if itself else "")))

    return floors


def read_test_floors(lines, floors, readme):
    """{folder under tests/: a floor's index, ABOVE_EVERY_FLOOR or ON_NO_FLOOR} from the list
    items that name `tests/...` folders."""
    items = []

    for line in lines:
        if line.startswith("- "):
            items.append(line[2:])
        elif line.startswith("  ") and line.strip() and items:
            items[-1] += " " + line.strip()
        else:
            items.append("")

    rules = {}

    for text in items:
        folders = [f[len("tests/"):] for f in FOLDER.findall(text) if f.startswith("tests/")]

        if not folders:
            continue

        if "above every floor" in text:
            rule = ABOVE_EVERY_FLOOR
        elif "on no floor" in text:
            rule = ON_NO_FLOOR
        else:
            match = re.search(r"floor of `([\w./-]+/)`", text)
            named = [i for i, (folder, _, _) in enumerate(floors) if match and folder == match.group(1)]

            if not named:
                raise SystemExit(f"check_floors: {readme}: no floor for the tests in: {text}")

            rule = named[0]

        for folder in folders:
            rules[folder] = rule

    return rules


def floor_of(path, floors):
    """The index of the floor of a path relative to source/, or None when no floor holds it."""
    best, best_length = None, -1

    for index, (folder, itself, _) in enumerate(floors):
        if not path.startswith(folder):
            continue

        if itself and "/" in path[len(folder):]:
            continue

        if len(folder) > best_length:
            best, best_length = index, len(folder)

    return best


def includes(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            match = INCLUDE.match(line)

            if match:
                yield number, match.group(1)


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
    source = os.path.join(root, "source")
    tests = os.path.join(root, "tests")
    readme = os.path.join(source, "README.md")

    with open(readme, encoding="utf-8") as f:
        lines = f.read().splitlines()

    floors = read_floors(lines, readme)
    test_floors = read_test_floors(lines, floors, readme)
    top = len(floors)
    support = [folder for folder, rule in test_floors.items() if rule == ON_NO_FLOOR]
    problems = []

    def source_floor(relative, origin):
        floor = floor_of(relative, floors)

        if floor is None:
            problems.append(f"{origin}: source/{relative} is on no floor that source/README.md lists")

        return floor

    def reached(path, seen):
        """(line, included path relative to source/, floor) for each source file that path includes,
        directly or through the test support headers it includes."""
        for number, name in includes(path):
            if os.path.isfile(os.path.join(source, name)):
                yield number, name, source_floor(name, os.path.relpath(path, root))
            elif name.startswith(tuple(support)) and os.path.isfile(os.path.join(tests, name)):
                helper = os.path.join(tests, name)

                if helper not in seen:
                    for _, inner, floor in reached(helper, seen | {helper}):
                        yield number, f"{inner} (through {name})", floor
            # Anything else (generated headers such as BinaryData.h) is on no floor.

    checked = 0

    for base, kind in ((source, "source"), (tests, "tests")):
        for directory, _, names in sorted(os.walk(base)):
            for name in sorted(names):
                if not name.endswith((".h", ".cpp")):
                    continue

                path = os.path.join(directory, name)
                relative = os.path.relpath(path, base).replace(os.sep, "/")

                rule = next((r for folder, r in test_floors.items() if relative.startswith(folder)), None)

                if kind == "tests" and rule == ON_NO_FLOOR:
                    continue  # checked through the tests that include them

                if kind == "tests" and rule is not None:
                    floor = top if rule == ABOVE_EVERY_FLOOR else rule
                else:
                    floor = source_floor(relative, f"{kind}/{relative}")

                if floor is None:
                    continue

                checked += 1

                for number, included, included_floor in reached(path, frozenset()):
                    if included_floor is not None and included_floor > floor:
                        problems.append(f"{kind}/{relative}:{number}: includes {included}, on floor "
                                        f"{floors[included_floor][2]} above its own, {floors[floor][2]}")

    print("floors, from the bottom: " + ", ".join(name for _, _, name in floors))

    if problems:
        print("\n".join(problems))
        print(f"check_floors: {len(problems)} upward or unplaced includes in {checked} files")
        return 1

    print(f"check_floors: no upward include in {checked} files")
    return 0


if __name__ == "__main__":
    sys.exit(main())
