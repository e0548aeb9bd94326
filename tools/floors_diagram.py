#!/usr/bin/env python3
"""The floors of tools/floors.txt drawn as a Mermaid graph: one box a floor of
the sources and the programs (the tests left out), an arrow to each floor it
stands on directly (what it may include, less what it reaches through
another). With --check DOC, exits 1 unless the graph between DOC's markers is
the one the table gives; with --write DOC, puts it there."""
import sys
from pathlib import Path

BEGIN = "<!-- floors: made by tools/floors_diagram.py from tools/floors.txt -->"
END = "<!-- end of floors -->"


def read_table(path):
    """Each library of the sources and each program, with the floors that
    build into it and the libraries it links, as the build makes them."""
    floors = {}
    for line in Path(path).read_text().splitlines():
        line = line.strip()
        if not line or line.startswith("#"):
            continue
        left, _, right = line.partition(":")
        name, library = left.split()[:2]
        if name.endswith("_tests") or name == "test_support":
            continue
        floors[name] = (name if library == "-" else library, [w for w in right.split() if not w.startswith("+")],
                        library)
    nodes = {}
    for name, (node, uses, library) in floors.items():
        entry = nodes.setdefault(node, {"floors": [], "uses": set(), "program": library == "-"})
        entry["floors"].append(name)
        entry["uses"] |= {floors[u][0] for u in uses if u in floors and floors[u][0] != node}
    return nodes


def reached(nodes, name):
    seen, todo = set(), list(nodes[name]["uses"])
    while todo:
        n = todo.pop()
        if n not in seen:
            seen.add(n)
            todo.extend(nodes[n]["uses"])
    return seen


def node_id(name):
    return name.replace("-", "_")


def graph(nodes):
    lines = ["```mermaid", "graph TD"]
    for name, node in nodes.items():
        floors = [f for f in node["floors"] if f != name]
        label = name + ("<br/>" + ", ".join(floors) if floors else "")
        shape = '(["{}"])' if node["program"] else '["{}"]'
        lines.append(f"  {node_id(name)}" + shape.format(label))
    for name, node in nodes.items():
        through = set()
        for u in node["uses"]:
            through |= reached(nodes, u)
        for u in sorted(node["uses"] - through):
            lines.append(f"  {node_id(name)} --> {node_id(u)}")
    lines.append("```")
    return "\n".join(lines)


def main():
    top = Path(__file__).resolve().parent.parent
    made = graph(read_table(top / "tools" / "floors.txt"))
    if len(sys.argv) == 3 and sys.argv[1] in ("--check", "--write"):
        doc = Path(sys.argv[2])
        text = doc.read_text()
        start, end = text.index(BEGIN) + len(BEGIN), text.index(END)
        if sys.argv[1] == "--write":
            doc.write_text(text[:start] + "\n" + made + "\n" + text[end:])
            return 0
        if text[start:end].strip() != made:
            print(f"{doc}: the floors drawn there are not those of tools/floors.txt; "
                  f"run tools/floors_diagram.py --write {doc}", file=sys.stderr)
            return 1
        return 0
    print(made)
    return 0


sys.exit(main())
