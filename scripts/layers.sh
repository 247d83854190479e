#!/usr/bin/env bash
# Proves that the include graph of src/ has no upward edge.
#   layer 0 store      src/store, files listed by trv_domain_sources
#   layer 1 operations trv_domain_sources of the other folders
#   layer 2 windows    trv_gui_sources
#   layer 3 app        trv_app_sources
# A file may include files of its own layer or below. Besides, a window file
# never includes another subsystem's window header (it reaches other screens
# through the screen registry and the frame's hooks), and no domain file
# includes a Qt Widgets or Qt Print Support header. Every file of src/ must
# be listed in its folder's CMakeLists.txt. Prints each fault; exits 1 on any.
set -euo pipefail
cd "$(dirname "$0")/../src"
python3 - <<'PY'
import os, re, sys, glob

layer = {}
names = {"trv_domain_sources": 1, "trv_gui_sources": 2, "trv_app_sources": 3}
for cm in sorted(glob.glob("*/CMakeLists.txt")):
    folder = os.path.dirname(cm)
    text = re.sub(r"#.*", "", open(cm, encoding="utf-8").read())
    for fn, lv in names.items():
        for m in re.finditer(fn + r"\((.*?)\)", text, re.S):
            for f in m.group(1).split():
                l = 0 if (lv == 1 and folder == "store") else lv
                layer[os.path.normpath(os.path.join(folder, f))] = l

layer["app/main.cpp"] = 3  # the program itself (add_executable)
label = {0: "store", 1: "operations", 2: "windows", 3: "app"}
faults = []
window_base = re.compile(r"class\s+\w+\s*(final\s*)?:\s*public\s+(QDialog|QWidget|QMainWindow|QFrame|TWorkScreen|TListScreen|TQueryListDialog)\b")

def is_window_header(path):
    # The shared bases that windows are built on are no windows of their own.
    if path in ("shell/workscreen.h", "shell/listscreen.h", "shell/querylist.h"):
        return False
    return path.endswith(".h") and bool(window_base.search(open(path, encoding="utf-8").read()))

for path in sorted(glob.glob("*/*.cpp") + glob.glob("*/*.h")):
    if path not in layer:
        faults.append(f"{path}: not listed in {os.path.dirname(path)}/CMakeLists.txt")
        continue
    me = layer[path]
    folder = os.path.dirname(path)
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
        if inc not in layer:
            if os.path.exists(inc):
                faults.append(f"{path}:{n}: includes {inc}, which no CMakeLists.txt lists")
            continue
        them = layer[inc]
        if them > me:
            faults.append(f"{path}:{n}: {label[me]} includes {label[them]} ({inc})")
        elif me == 2 and them == 2 and os.path.dirname(inc) != folder and is_window_header(inc):
            faults.append(f"{path}:{n}: window of {folder} includes a window of another subsystem ({inc})")

for f in faults:
    print(f)
print(f"layers: {len(layer)} files checked, {len(faults)} upward or crossing includes")
sys.exit(1 if faults else 0)
PY
