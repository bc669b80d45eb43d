#!/usr/bin/env python3
# SPDX-License-Identifier: BSD-3-Clause
# Prints the circles of the sources of a folder that include each other: a source is a
# header and its source file (VOK_Form-win.h and VOK_Form-win.cpp are one), and A reaches
# B when a file of A includes B's header, directly (by its path from the top of the tree or
# from the including file's folder). Each circle (a strongly connected component of more
# than one source) is printed on a line of its own, largest first; a folder without
# circles prints nothing.
#   tools/include-circles.py FOLDER...    e.g. tools/include-circles.py platform/win32
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.MULTILINE)


# The folder the project's includes are written from ("platform/qt/VOK_Form-qt.h").
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


# The source of the folders that Path's include of Included names, or None.
def included_unit(unit, path, included):
    for folder in (ROOT, os.path.dirname(path)):
        candidate = os.path.normpath(os.path.join(folder, included))
        if candidate in unit:
            return unit[candidate]
    return None


# A source is keyed by its path without the extension, so that same-named files of two
# folders stay two sources; it is named relative to the folders' common folder (for one
# folder: its file name).
def include_graph(folders):
    files = [os.path.abspath(os.path.join(folder, name)) for folder in folders
             for name in sorted(os.listdir(folder)) if name.endswith((".h", ".cpp"))]
    base = os.path.commonpath([os.path.abspath(folder) for folder in folders])
    unit = {path: os.path.relpath(os.path.splitext(path)[0], base) for path in files}
    graph = {name: set() for name in unit.values()}
    for path in files:
        with open(path, encoding="utf-8") as source:
            for included in INCLUDE.findall(source.read()):
                target = included_unit(unit, path, included)
                if target is not None and target != unit[path]:
                    graph[unit[path]].add(target)
    return graph


# Tarjan's algorithm.
def circles(graph):
    index, low, stack, on_stack, found = {}, {}, [], set(), []

    def visit(node):
        index[node] = low[node] = len(index)
        stack.append(node)
        on_stack.add(node)
        for target in sorted(graph[node]):
            if target not in index:
                visit(target)
                low[node] = min(low[node], low[target])
            elif target in on_stack:
                low[node] = min(low[node], index[target])
        if low[node] == index[node]:
            component = []
            while True:
                member = stack.pop()
                on_stack.discard(member)
                component.append(member)
                if member == node:
                    break
            if len(component) > 1:
                found.append(sorted(component))

    for node in sorted(graph):
        if node not in index:
            visit(node)
    return sorted(found, key=lambda component: (-len(component), component))


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit("usage: tools/include-circles.py FOLDER...")
    for component in circles(include_graph(sys.argv[1:])):
        print(f"{len(component)}: " + " ".join(component))
