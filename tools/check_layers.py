#!/usr/bin/env python3
"""Checks that the includes of src/ run one way between the layers.

usage: check_layers.py [SRC_DIR] [--links LINKS_FILE]
Each folder may include only the folders tools/layers.txt lists for it (and
itself); no two files and no two folders may include each other, directly or
round a loop. With --links (written by CMake: "folder: linked folders" for
every library of src/), each library may link only what its folder may
include. Prints every breach and exits 1 when there is one.
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')

LAYERS = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'layers.txt')


def read_layers(path):
    """Folder -> the folders it may include besides itself (tools/layers.txt)."""
    table = {}
    with open(path, encoding='utf-8') as lines:
        for number, line in enumerate(lines, 1):
            line = line.split('#', 1)[0].strip()
            if not line:
                continue
            folder, colon, rest = line.partition(':')
            if not colon or not folder.strip():
                sys.exit(f'{path}:{number}: expected "folder: folders..."')
            table[folder.strip()] = rest.split()
    if '.' not in table:
        sys.exit(f'{path}: no rule for "." (src/ itself)')
    return table


ALLOWED = {}


def rule_of(folder):
    probe = folder
    while probe not in ALLOWED:
        probe = os.path.dirname(probe) or '.'
    return probe


def allowed(src_folder, dst_folder):
    rule = rule_of(src_folder)
    if dst_folder == src_folder or dst_folder.startswith(src_folder + '/'):
        return rule_of(dst_folder) == rule or src_folder == 'hosts'
    for pattern in ALLOWED[rule]:
        if pattern.endswith('/*'):
            if dst_folder.startswith(pattern[:-1]):
                return True
        elif dst_folder == pattern or dst_folder.startswith(pattern + '/'):
            if rule_of(dst_folder) == rule_of(pattern):
                return True
    # A folder's own subfolders of the same rule (machine/display, ...).
    return rule_of(dst_folder) == rule


def loops(edges):
    index, low, stack, on, found, counter = {}, {}, [], set(), [], [0]
    sys.setrecursionlimit(100000)

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on.add(v)
        for w in edges.get(v, ()):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            part = []
            while True:
                w = stack.pop()
                on.discard(w)
                part.append(w)
                if w == v:
                    break
            if len(part) > 1:
                found.append(sorted(part))

    for v in list(edges):
        if v not in index:
            visit(v)
    return found


def unnamed(folder):
    """A folder that needs a line of its own in tools/layers.txt: one below
    src/ that no line covers, or one that would take the rule of a parent
    that may include every folder below it (hosts/, the host table)."""
    rule = rule_of(folder)
    if folder == rule:
        return False
    return rule == '.' or any(p.endswith('/*') for p in ALLOWED[rule])


def link_breaches(path):
    """Links of the CMake libraries that the table does not allow."""
    breaches = []
    with open(path, encoding='utf-8') as lines:
        for line in lines:
            folder, _, linked = line.strip().partition(':')
            if not folder:
                continue
            if unnamed(folder):
                breaches.append(f'CMake: the library of {folder}/ has no line in tools/layers.txt')
            for target in linked.split():
                if target != folder and not allowed(folder, target):
                    breaches.append(f'CMake: the library of {folder}/ may not link that of {target}/')
    return breaches


def main():
    args = sys.argv[1:]
    links = None
    if '--links' in args:
        at = args.index('--links')
        links = args[at + 1]
        del args[at:at + 2]
    ALLOWED.update(read_layers(LAYERS))
    root = os.path.abspath(args[0] if args else 'src')
    files = {}
    for folder, _, names in os.walk(root):
        for name in names:
            if name.endswith(('.h', '.cpp')):
                path = os.path.relpath(os.path.join(folder, name), root)
                files[path] = [m.group(1) for m in map(INCLUDE.match, open(
                    os.path.join(folder, name), encoding='utf-8')) if m]
    breaches, file_edges, folder_edges = [], {}, {}
    for folder in sorted({os.path.dirname(path) or '.' for path in files}):
        if unnamed(folder):
            breaches.append(f'{folder}/ has no line in tools/layers.txt')
    for path, includes in sorted(files.items()):
        src_folder = os.path.dirname(path) or '.'
        for target in includes:
            if target not in files:
                breaches.append(f'{path}: includes {target}, which is not under src/')
                continue
            dst_folder = os.path.dirname(target) or '.'
            file_edges.setdefault(path, set()).add(target)
            if dst_folder != src_folder:
                folder_edges.setdefault(src_folder, set()).add(dst_folder)
            if not allowed(src_folder, dst_folder):
                breaches.append(f'{path}: {src_folder}/ may not include {target}')
    for part in loops(file_edges):
        breaches.append('files in a loop: ' + ', '.join(part))
    for part in loops(folder_edges):
        breaches.append('folders in a loop: ' + ', '.join(part))
    if links:
        breaches += link_breaches(links)
    for line in breaches:
        print(line)
    print(f'{len(files)} files, {len(breaches)} breaches')
    return 1 if breaches else 0


if __name__ == '__main__':
    sys.exit(main())
