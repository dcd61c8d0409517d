#!/usr/bin/python3
"""Checks that every #include of our code points down the layers: engine <- platform <- game <- app/tools.

Each file belongs to a piece named by its folder: engine, platform, game, app/<part>, tools/<tool>
or bench. A piece may include its own files and those of the pieces below it. app/common,
app/bot and app/render serve every front-end and tool; the front-ends (app/desktop, app/headless,
app/web, ...) never include one another; the tools stand beside them (and may share code among
themselves); the benchmarks may measure any of them. Prints file:line for each
include that breaks this and exits 1. A test kept beside its code (*_test.cpp) is free like tests/.

    check_layers.py [ROOT]      ROOT: the repository (default: two folders up from here)
"""

import os
import re
import sys

SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".inl", ".ipp")
SCANNED_FOLDERS = ("engine", "platform", "game", "app", "tools", "bench")
# The app parts that every front-end and tool may use, and the shared parts each of them may use.
SHARED_APP_PARTS = {
    "app/common": (),
    "app/bot": ("app/common",),
    "app/render": ("app/common",),
}
TEST_SUFFIX = "_test.cpp"  # a test kept beside its code may include whatever it tests with
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]')

LAYER_BELOW = {
    "engine": (),
    "platform": ("engine",),
    "game": ("engine", "platform"),
}


def piece_of(relative_path):
    """The piece a repository path belongs to, or None for files outside our layers."""
    parts = relative_path.replace(os.sep, "/").split("/")
    top = parts[0]
    if top in ("engine", "platform", "game", "bench"):
        return top
    if top in ("app", "tools") and len(parts) > 2:
        return top + "/" + parts[1]
    return None


def allowed_for(piece):
    """The pieces that `piece` may include."""
    if piece in LAYER_BELOW:
        return (piece,) + LAYER_BELOW[piece]
    lower = ("engine", "platform", "game")
    if piece in SHARED_APP_PARTS:
        return lower + SHARED_APP_PARTS[piece] + (piece,)
    if piece.startswith("tools/"):
        return lower + tuple(SHARED_APP_PARTS) + ("tools/*",)
    if piece == "bench":
        return lower + ("app/*", "tools/*", "bench")
    return lower + tuple(SHARED_APP_PARTS) + (piece,)


def may_include(allowed, target_piece):
    return any(target_piece == a or (a.endswith("/*") and target_piece.startswith(a[:-1])) for a in allowed)


def resolve(root, including_file, quote, name):
    """The repository path an include names, or None when it is a system or library header."""
    candidates = []
    if quote == '"':
        candidates.append(os.path.join(os.path.dirname(including_file), name))
    candidates.append(os.path.join(root, name))
    for candidate in candidates:
        full = os.path.normpath(candidate)
        if os.path.isfile(full) and os.path.commonpath([full, root]) == root:
            return os.path.relpath(full, root).replace(os.sep, "/")
    return None


def source_files(root):
    for folder in SCANNED_FOLDERS:
        for directory, subfolders, files in os.walk(os.path.join(root, folder)):
            subfolders.sort()
            for name in sorted(files):
                if name.endswith(SOURCE_SUFFIXES):
                    yield os.path.join(directory, name)


def violations(root):
    """(file, line, message) for every include against the layers, and the number of files read."""
    root = os.path.abspath(root)
    found = []
    scanned = 0
    for path in source_files(root):
        scanned += 1
        relative = os.path.relpath(path, root).replace(os.sep, "/")
        piece = piece_of(relative)
        if piece is None or relative.endswith(TEST_SUFFIX):
            continue
        allowed = allowed_for(piece)
        with open(path, encoding="utf-8", errors="replace") as source:
            for number, line in enumerate(source, start=1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                target = resolve(root, path, match.group(1), match.group(2))
                if target is None:
                    continue
                target_piece = piece_of(target) or target.split("/")[0]
                if not may_include(allowed, target_piece):
                    found.append((relative, number,
                                  f"{piece} may not include {target} (it may use {', '.join(allowed)})"))
    return found, scanned


def main(argv):
    root = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
    found, scanned = violations(root)
    if scanned == 0:
        print(f"check_layers: no source files under {os.path.abspath(root)}", file=sys.stderr)
        return 2
    for relative, number, message in found:
        print(f"{relative}:{number}: {message}")
    if found:
        print(f"check_layers: {len(found)} include(s) against the layers", file=sys.stderr)
        return 1
    print(f"check_layers: {scanned} files, every include points down the layers")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
