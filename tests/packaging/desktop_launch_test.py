#!/usr/bin/python3
"""Starts the desktop entry as a launcher does and checks the command it runs:
its Exec line taken apart by the Desktop Entry rules (the string's escapes,
then the quoting of the arguments), and once more by GLib's own launcher
(gio launch) where it is installed, with a stand-in parvella first in the
PATH that writes down its arguments and working directory. The entry starts
parvella --window on the data folder run.sh uses: $PARVELLA_DATA, else
parvella/ in ${XDG_DATA_HOME:-~/.local/share}, made when it is missing.

    desktop_launch_test.py parvella.desktop
"""
import os
import shutil
import subprocess
import sys
import tempfile

STRING_ESCAPES = {"s": " ", "n": "\n", "t": "\t", "r": "\r", "\\": "\\"}
RESERVED = set(" \t\n\"'\\><~|&;$*?#()`")


def entry_value(path, key):
    group = None
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if line.startswith("["):
                group = line.strip("[]")
            elif group == "Desktop Entry" and line.split("=", 1)[0].strip() == key:
                return line.split("=", 1)[1].strip()
    raise ValueError("%s has no %s key" % (path, key))


def unescape_string(value):
    out, i = [], 0
    while i < len(value):
        if value[i] == "\\" and i + 1 < len(value) and value[i + 1] in STRING_ESCAPES:
            out.append(STRING_ESCAPES[value[i + 1]])
            i += 2
        else:
            out.append(value[i])
            i += 1
    return "".join(out)


def split_exec(command):
    """The arguments of an Exec value: blanks part them; inside double quotes
    a backslash takes the next of " ` $ \\ literally; a reserved character
    outside quotes, or a field code other than %%, is an error here."""
    args, current, started, i = [], [], False, 0
    while i < len(command):
        c = command[i]
        if c == " ":
            if started:
                args.append("".join(current))
                current, started = [], False
            i += 1
        elif c == '"':
            started, i = True, i + 1
            while command[i] != '"':
                if command[i] == "\\":
                    if command[i + 1] not in '"`$\\':
                        raise ValueError("a backslash before %r inside quotes" % command[i + 1])
                    i += 1
                current.append(command[i])
                i += 1
            i += 1
        elif c == "%":
            if command[i + 1] != "%":
                raise ValueError("a field code %%%s" % command[i + 1])
            current.append("%")
            started, i = True, i + 2
        elif c in RESERVED:
            raise ValueError("%r outside quotes" % c)
        else:
            current.append(c)
            started, i = True, i + 1
    if started:
        args.append("".join(current))
    return args


STUB = """#!/bin/sh
{ pwd; for a; do printf '%s\\n' "$a"; done; } >"$PARVELLA_STUB_OUT"
"""


def cases(top):
    """Each case in a home folder of its own: its settings and the data folder
    they give."""
    def home(n):
        return os.path.join(top, str(n))
    odd = os.path.join(home(0), 'golf $HOME "a\\b" `x`')
    return [
        ("PARVELLA_DATA names the folder", {"HOME": home(0), "PARVELLA_DATA": odd, "XDG_DATA_HOME": home(0) + "/xdg"},
         odd),
        ("XDG_DATA_HOME without PARVELLA_DATA", {"HOME": home(1), "PARVELLA_DATA": "", "XDG_DATA_HOME": home(1) + "/xdg"},
         home(1) + "/xdg/parvella"),
        ("neither: ~/.local/share", {"HOME": home(2), "XDG_DATA_HOME": ""}, home(2) + "/.local/share/parvella"),
    ]


def launch_by_rules(desktop, env):
    argv = split_exec(unescape_string(entry_value(desktop, "Exec")))
    subprocess.run(argv, env=env, cwd=env["HOME"], check=True, timeout=20)


def launch_by_gio(desktop, env):
    subprocess.run(["gio", "launch", desktop], env=env, cwd=env["HOME"], check=True, timeout=20,
                   stderr=subprocess.DEVNULL)


def main(desktop):
    desktop = os.path.abspath(desktop)
    problems = []
    if entry_value(desktop, "Terminal") != "false":
        problems.append("the entry asks for a terminal")
    launchers = [("the entry's rules", launch_by_rules)]
    if shutil.which("gio"):
        launchers.append(("gio launch", launch_by_gio))
    for launcher, launch in launchers:
        top = tempfile.mkdtemp(prefix="parvella-desktop.")
        for name, settings, folder in cases(top):
            home = settings["HOME"]
            os.makedirs(os.path.join(home, "bin"))
            stub = os.path.join(home, "bin", "parvella")
            with open(stub, "w") as f:
                f.write(STUB)
            os.chmod(stub, 0o755)
            out = os.path.join(home, "stub.out")
            env = dict(settings, PATH=os.path.join(home, "bin") + ":/usr/bin:/bin", PARVELLA_STUB_OUT=out)
            try:
                launch(desktop, env)
                with open(out) as f:
                    lines = f.read().split("\n")[:-1]
            except (OSError, ValueError, subprocess.SubprocessError) as e:
                problems.append("%s, %s: %s" % (launcher, name, e))
                continue
            if lines[1:] != ["--window", "--data", folder]:
                problems.append("%s, %s: parvella %s" % (launcher, name, lines[1:]))
            if not os.path.isdir(folder):
                problems.append("%s, %s: %s was not made" % (launcher, name, folder))
            print("%s, %s: parvella %s in %s" % (launcher, name, " ".join(lines[1:]), lines[0]))
        shutil.rmtree(top)
    for p in problems:
        print(p)
    print("desktop entry launch: %s" % ("problems" if problems else "clean"))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
