#!/usr/bin/python3
"""Checks tools/setup.sh's run set, what ./run.sh installs: it holds none of
the test tools, and it is enough to build. The tree is configured as the run
set builds it (no tests, no benchmarks) in a scratch folder, and every
program, library and folder the configuration found must come from a
package of the run set or one it depends on.

    run_set_test.py SOURCE_DIR SCRATCH_DIR
"""
import os
import re
import shutil
import subprocess
import sys

# Tools only the tests, benchmarks and checks use.
TEST_TOOLS = ["libgtest-dev", "libbenchmark-dev", "libvterm-dev", "clang-16", "libclang-rt-16-dev", "lintian",
              "strace", "clang-format-16", "clang-tidy-16", "mandoc", "libxml2-dev", "libpng-dev",
              "desktop-file-utils"]


def run(*args):
    return subprocess.run(args, check=True, capture_output=True, text=True).stdout


def closure(packages):
    """The packages and everything they depend on, as installed here."""
    out = run("apt-cache", "depends", "--recurse", "--installed", "--no-recommends", "--no-suggests",
              "--no-conflicts", "--no-breaks", "--no-replaces", "--no-enhances", *packages)
    names = set(packages)
    for line in out.splitlines():
        line = line.strip()
        m = re.match(r"(?:\|?(?:Pre)?Depends: )?<?([a-z0-9][a-z0-9+.-]*)(?::\w+)?>?$", line)
        if m:
            names.add(m.group(1))
    return names


def owners(path):
    """The packages that hold the path (a folder may be held by many)."""
    try:
        out = run("dpkg-query", "-S", path)
    except subprocess.CalledProcessError:
        return []
    line = next(l for l in out.splitlines() if l.endswith(": " + path))
    return [n.strip().split(":")[0] for n in line[:-len(": " + path)].split(",")]


def main(top, scratch):
    problems = []
    packages = run(os.path.join(top, "tools", "setup.sh"), "--list", "run").split()
    for tool in TEST_TOOLS:
        if tool in packages:
            problems.append("the run set holds the test tool %s" % tool)

    shutil.rmtree(scratch, ignore_errors=True)
    run("cmake", "-S", top, "-B", scratch, "-DPARVELLA_TESTS=OFF", "-DPARVELLA_BENCH=OFF")
    have = closure(packages)
    found = 0
    with open(os.path.join(scratch, "CMakeCache.txt"), encoding="utf-8") as f:
        for line in f:
            m = re.match(r"([A-Za-z0-9_]+):(FILEPATH|PATH)=(/.+)$", line.rstrip("\n"))
            if not m or m.group(3).endswith("-NOTFOUND"):
                continue
            path = os.path.realpath(m.group(3))
            if not os.path.exists(path) or path.startswith(("/usr/local/", os.path.realpath(top) + "/",
                                                            os.path.realpath(scratch) + "/")):
                continue
            held = owners(path)
            if not held:
                continue
            found += 1
            if not any(p in have for p in held):
                problems.append("%s (%s) is of %s, which the run set does not install" % (m.group(1), path,
                                                                                          " or ".join(held)))
    shutil.rmtree(scratch, ignore_errors=True)
    for p in problems:
        print(p)
    print("run set: %d packages, %d things the build found checked, %s" % (len(packages), found,
                                                                         "problems" if problems else "clean"))
    return 1 if problems or found == 0 else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
