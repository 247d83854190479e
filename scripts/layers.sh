#!/usr/bin/env bash
# Proves that the include graph of src/ has no upward edge. A file's layer is
# its place in the tree:
#   layer 0 store      src/store/*
#   layer 1 operations src/<subsystem>/*
#   layer 2 windows    src/<subsystem>/screens/*
#   layer 3 app        src/app/*
# A file may include files of its own layer or below. Besides, a window file
# never includes another subsystem's window header (it reaches other screens
# through the screen registry and the frame's hooks), and no domain file
# includes a Qt Widgets or Qt Print Support header. Settings are read by
# name only in the settings module (store/settings.*, store/config.*); the
# rest of the program reads the typed snapshot of readConfig(). No two
# windows reach each other in a circle, by including a window's header or by
# taking a window of its class from the registry (win<T>, find<T>): a window
# hands back to the one that opened it by signal or hook. Prints each fault;
# exits 1 on any.
set -euo pipefail
cd "$(dirname "$0")/../src"
python3 - <<'PY'
import os, re, sys, glob

def layer_of(path):
    parts = path.split("/")
    if parts[0] == "app":
        return 3
    if len(parts) == 3 and parts[1] == "screens":
        return 2
    if len(parts) == 2:
        return 0 if parts[0] == "store" else 1
    return None

files = sorted(glob.glob("*/*.cpp") + glob.glob("*/*.h") + glob.glob("*/screens/*.cpp") + glob.glob("*/screens/*.h"))
label = {0: "store", 1: "operations", 2: "windows", 3: "app"}
faults = []
window_base = re.compile(r"class\s+\w+\s*(final\s*)?:\s*public\s+(QDialog|QWidget|QMainWindow|QFrame|TWorkScreen|TListScreen|TQueryListDialog)\b")

def subsystem(path):
    return path.split("/")[0]

def is_window_header(path):
    # The shared bases that windows are built on are no windows of their own.
    if path in ("shell/screens/workscreen.h", "shell/screens/listscreen.h", "shell/screens/querylist.h"):
        return False
    return path.endswith(".h") and bool(window_base.search(open(path, encoding="utf-8").read()))

stray = [p for p in glob.glob("**/*.*", recursive=True)
         if p.endswith((".cpp", ".h")) and layer_of(p) is None]
for p in sorted(stray):
    faults.append(f"{p}: outside the layered places (src/<folder>/ or src/<folder>/screens/)")

settings_module = ("store/settings.cpp", "store/settings.h", "store/config.cpp", "store/config.h")
named_read = re.compile(r"\b(iniRead|iniReadFile|iniValue)\s*\(")

for path in files:
    me = layer_of(path)
    if path not in settings_module:
        for n, line in enumerate(open(path, encoding="utf-8"), 1):
            if named_read.search(line.split("//")[0]):
                faults.append(f"{path}:{n}: reads a setting by its name (use readConfig())")
    for n, line in enumerate(open(path, encoding="utf-8"), 1):
        m = re.match(r'\s*#\s*include\s*([<"])([^>"]+)[>"]', line)
        if not m:
            continue
        inc = m.group(2)
        if m.group(1) == "<":
            if me <= 1 and re.match(r"(QtWidgets|QtPrintSupport)/|Q(Application|Widget|Dialog|Printer|MessageBox)\b", inc):
                faults.append(f"{path}:{n}: {label[me]} file includes <{inc}>")
            continue
        if inc.endswith(".moc") or inc.startswith("ui_"):
            continue
        if not os.path.exists(inc):
            continue
        them = layer_of(inc)
        if them is None:
            continue
        if them > me:
            faults.append(f"{path}:{n}: {label[me]} includes {label[them]} ({inc})")
        elif me == 2 and them == 2 and subsystem(inc) != subsystem(path) and is_window_header(inc):
            faults.append(f"{path}:{n}: window of {subsystem(path)} includes a window of another subsystem ({inc})")

# Circles among windows: a window file (its .h and .cpp together) reaches
# another by including its header or by naming its class in win<>/find<>.
def module(path):
    return os.path.splitext(path)[0]

window_files = [p for p in files if layer_of(p) == 2]
window_class = {}
for path in window_files:
    if path.endswith(".h"):
        for m in re.finditer(r"^class\s+(\w+)\s*(?:final\s*)?:\s*public", open(path, encoding="utf-8").read(), re.M):
            window_class[m.group(1)] = module(path)
reaches = {}
for path in window_files:
    me = module(path)
    text = open(path, encoding="utf-8").read()
    out = reaches.setdefault(me, set())
    for inc in re.findall(r'^\s*#\s*include\s*"([^"]+)"', text, re.M):
        if layer_of(inc) == 2 and module(inc) != me:
            out.add(module(inc))
    for cls in re.findall(r"\b(?:win|find|get)<\s*(\w+)\s*>", text):
        if window_class.get(cls, me) != me:
            out.add(window_class[cls])

def circle_from(start):
    # The shortest way back to `start`, or None.
    seen = {start: None}
    todo = [start]
    while todo:
        nxt = []
        for v in todo:
            for w in sorted(reaches.get(v, ())):
                if w == start:
                    way = [v]
                    while seen[way[-1]] is not None:
                        way.append(seen[way[-1]])
                    return list(reversed(way)) + [start]
                if w not in seen:
                    seen[w] = v
                    nxt.append(w)
        todo = nxt
    return None

told = set()
for start in sorted(reaches):
    way = circle_from(start)
    if way and frozenset(way) not in told:
        told.add(frozenset(way))
        faults.append("windows reach each other in a circle: " + " -> ".join(way))

for f in faults:
    print(f)
print(f"layers: {len(files)} files checked, {len(faults)} upward or crossing includes")
sys.exit(1 if faults else 0)
PY
