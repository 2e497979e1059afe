#!/usr/bin/env python3
"""Lists the circles of includes between the units of a source tree.

A unit is a header and its sources taken together (Foo.h, Foo.cpp, FooBar.cpp
that includes only Foo.h stays its own unit); an edge goes from a unit to the
unit of every project header it includes with a quoted path relative to the
tree's root. Exits 1 when a circle exists, printing each as a list of units.
With --edges, each circle is followed by the includes that make it, one
"unit: file -> header" a line, so the one to cut can be chosen.

    scripts/include-circles.py [--edges] [ROOT=src]
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def units(root, why=None):
    graph = {}
    for folder, _, files in os.walk(root):
        for name in files:
            if not name.endswith(('.h', '.hpp', '.cpp', '.cc')):
                continue
            path = os.path.join(folder, name)
            unit = os.path.splitext(os.path.relpath(path, root))[0]
            with open(path, encoding='utf-8', errors='replace') as f:
                text = f.read()
            edges = graph.setdefault(unit, set())
            for inc in INCLUDE.findall(text):
                target = os.path.splitext(inc)[0]
                if target != unit and os.path.exists(os.path.join(root, inc)):
                    edges.add(target)
                    if why is not None:
                        why.setdefault((unit, target), []).append(
                            f'{os.path.relpath(path, root)} -> {inc}')
    return graph


def circles(graph):
    """The strongly connected components with more than one unit (Tarjan)."""
    index, low, stack, on, found = {}, {}, [], set(), []
    counter = [0]

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on.add(v)
        for w in graph.get(v, ()):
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

    sys.setrecursionlimit(10000)
    for v in sorted(graph):
        if v not in index:
            visit(v)
    return found


def main():
    args = sys.argv[1:]
    show_edges = '--edges' in args
    args = [a for a in args if a != '--edges']
    root = args[0] if args else 'src'
    why = {}
    graph = units(root, why)
    found = circles(graph)
    for part in found:
        print('circle: ' + ' -> '.join(part))
        if show_edges:
            members = set(part)
            for unit in part:
                for target in sorted(graph[unit] & members):
                    for line in why[(unit, target)]:
                        print('    ' + line)
    print(f'{len(found)} circle(s) of includes under {root}')
    return 1 if found else 0


if __name__ == '__main__':
    sys.exit(main())
