#!/usr/bin/env python3
"""Checks that the includes of src/ run one way between the layers.

usage: check_layers.py [SRC_DIR]
Each folder may include only the folders listed for it below (and itself);
no two files and no two folders may include each other, directly or round a
loop. Prints every breach and exits 1 when there is one.
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')

# Folder -> the folders it may include besides itself. A folder not named
# here takes the rule of its nearest named parent.
ALLOWED = {
    'services': [],
    'machine': ['services'],
    'saver': ['services'],
    'saver/features': ['services', 'saver'],
    'programs': ['services', 'saver', 'saver/features'],
    'hosts': ['services', 'machine', 'hosts/*'],
    'hosts/capture': ['services', 'machine'],
    'hosts/live': ['services', 'machine', 'hosts/capture'],
    'hosts/headless': ['services', 'machine', 'hosts/capture'],
    'hosts/window': ['services', 'machine', 'hosts/capture', 'hosts/live'],
    'hosts/terminal': ['services', 'machine', 'hosts/capture', 'hosts/live'],
    'hosts/wayland': ['services', 'machine', 'hosts/capture', 'hosts/live'],
    'hosts/win32': ['services', 'machine', 'hosts/capture', 'hosts/live'],
    # Only the parts of capture and live that compile for the web (no SDL).
    'hosts/web': ['services', 'machine', 'hosts/capture', 'hosts/live'],
    # main.cpp picks a host from the table; web_main.cpp has only the web's.
    '.': ['services', 'programs', 'hosts', 'hosts/web'],
}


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


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else 'src')
    files = {}
    for folder, _, names in os.walk(root):
        for name in names:
            if name.endswith(('.h', '.cpp')):
                path = os.path.relpath(os.path.join(folder, name), root)
                files[path] = [m.group(1) for m in map(INCLUDE.match, open(
                    os.path.join(folder, name), encoding='utf-8')) if m]
    breaches, file_edges, folder_edges = [], {}, {}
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
    for line in breaches:
        print(line)
    print(f'{len(files)} files, {len(breaches)} breaches')
    return 1 if breaches else 0


if __name__ == '__main__':
    sys.exit(main())
