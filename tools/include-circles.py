#!/usr/bin/env python3
# SPDX-License-Identifier: BSD-3-Clause
# Prints the circles of the sources of a folder that include each other: a source is a
# header and its source file (VOK_Form-win.h and VOK_Form-win.cpp are one), and A reaches
# B when a file of A includes B's header, directly. Each circle (a strongly connected
# component of more than one source) is printed on a line of its own, largest first; a
# folder without circles prints nothing.
#   tools/include-circles.py FOLDER...    e.g. tools/include-circles.py platform/win32
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.MULTILINE)


def include_graph(folders):
    files = [os.path.join(folder, name) for folder in folders for name in sorted(os.listdir(folder))
             if name.endswith((".h", ".cpp"))]
    unit = {os.path.basename(path): os.path.splitext(os.path.basename(path))[0] for path in files}
    graph = {name: set() for name in unit.values()}
    for path in files:
        with open(path, encoding="utf-8") as source:
            for included in INCLUDE.findall(source.read()):
                target = unit.get(os.path.basename(included))
                if target is not None and target != unit[os.path.basename(path)]:
                    graph[unit[os.path.basename(path)]].add(target)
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
