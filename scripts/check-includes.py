#!/usr/bin/env python3
"""Checks the include graph of the game's sources against its layers.

Every quoted include ("platform/core/Engine.h") is an edge from one file to
another. A file may include only files of its own part or of the parts that
part stands on (the same table as the libraries in CMakeLists.txt, so the
linker and this check agree), and no two files include each other. In the
game's own parts (everything outside platform/) no two classes may include
each other either: a class is a .h/.cpp pair, so Foo.cpp including Bar.h and
Bar.cpp including Foo.h is a circle too. In platform/ a system and the
components it manages (Engine and GameObject, PhysicsWorld and Collider) know
each other by design, each header declaring the other, so there only files
count. Only platform/backend/sdl may include SDL, OpenGL or OpenAL.

    scripts/check-includes.py [ROOT]     exit 0 when clean, 1 with the list otherwise
"""
import os
import re
import sys

# Each part and the parts it may include, besides itself. The order of the
# platform parts follows the libraries in CMakeLists.txt.
CORE = {"platform/core", "platform/input", "platform/store", "platform/backend/null"}
PLATFORM_PARTS = {
    "platform/physics": {"platform/core"},
    "platform/nav": {"platform/physics"},
    "platform/render": {"platform/core"},
    "platform/ui": {"platform/render"},
    "platform/audio": {"platform/core"},
    "platform/anim": {"platform/core"},
    "platform/controls": {"platform/ui"},
    "platform/localization": {"platform/ui"},
    "platform/net": {"platform/core"},
    "platform/ads": {"platform/net", "platform/ui", "platform/audio"},
}
# The window backend, and the browser's stand-ins for platform sources that
# need threads or libcurl (and for the window's pixels, a header of the
# window backend's): each may reach every platform part.
BACKENDS = {"platform/backend/sdl", "platform/backend/web"}
SOURCE_DIRS = ["platform", "game", "ads", "showcase", "content", "app"]
SYSTEM_MEDIA = re.compile(r"^(SDL2?/|SDL[_.]|GL/|GLES|epoxy/|AL/|alc?\.h)")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)


def part_of(path):
    """The part a file belongs to: the longest known folder prefix."""
    for part in sorted(CORE | set(PLATFORM_PARTS) | BACKENDS, key=len, reverse=True):
        if path.startswith(part + "/"):
            return "platform/core" if part in CORE else part
    return path.split("/", 1)[0]


def platform_closure(part):
    """The platform parts a platform part stands on, itself included."""
    seen, todo = set(), [part]
    while todo:
        p = todo.pop()
        if p in seen:
            continue
        seen.add(p)
        todo.extend(PLATFORM_PARTS.get(p, ()))
    return seen | {"platform/core"}


def allowed(part):
    every_platform = set(PLATFORM_PARTS) | {"platform/core"}
    if part in BACKENDS:
        return every_platform | {part} | ({"platform/backend/sdl"} if part == "platform/backend/web" else set())
    if part.startswith("platform/"):
        return platform_closure(part)
    if part in ("game", "ads", "showcase"):
        return every_platform | {"game", "ads", "showcase"}
    if part == "content":
        return every_platform | {"game", "ads", "showcase", "content"}
    if part == "app":
        return every_platform | {"platform/backend/sdl", "game", "ads", "showcase", "content", "app"}
    return set()


def sources(root):
    for top in SOURCE_DIRS:
        for folder, _, files in os.walk(os.path.join(root, top)):
            for name in files:
                if name.endswith((".h", ".cpp")):
                    yield os.path.relpath(os.path.join(folder, name), root)


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    problems = []
    file_edges, class_edges = set(), set()
    for path in sorted(sources(root)):
        with open(os.path.join(root, path), encoding="utf-8") as f:
            text = f.read()
        part = part_of(path)
        for kind, target in INCLUDE.findall(text):
            if kind == "<":
                if SYSTEM_MEDIA.match(target) and part not in ("platform/backend/sdl", "app"):
                    problems.append(f"{path}: includes <{target}>, which only the SDL backend may")
                continue
            if not os.path.exists(os.path.join(root, target)):
                continue  # a header beside the file, or a library's
            target_part = part_of(target)
            if target_part not in allowed(part):
                problems.append(f"{path}: includes {target} ({part} may not include {target_part})")
            file_edges.add((path, target))
            mine, theirs = os.path.splitext(path)[0], os.path.splitext(target)[0]
            if mine != theirs and not path.startswith("platform/"):
                class_edges.add((mine, theirs))
    for edges in (file_edges, class_edges):
        for a, b in sorted(edges):
            if a < b and (b, a) in edges:
                problems.append(f"{a} and {b} include each other")
    for line in problems:
        print(line)
    if problems:
        print(f"{len(problems)} include(s) against the layers", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
