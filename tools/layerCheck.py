#!/usr/bin/env python3
"""Fails when a file of lib/ includes a header of a higher layer, or when a GUI-free layer
(those below the widget set, and the database layer) includes a Qt Widgets or Gui header.
Run by the build (target layer_check)."""
import os
import re
import sys

# Each folder of lib/ and the folders its includes may name.
ALLOWED = {
    'base': {'base'},
    'platform': {'platform'}, # OS stand-ins below everything; higher layers install their doors
    'values': {'base', 'values'},
    'engine': {'base', 'values', 'platform', 'engine'},
    'widgets': {'base', 'values', 'platform', 'engine', 'widgets'},
    'database': {'base', 'values', 'platform', 'engine', 'database'},
    'tableDocument': {'base', 'values', 'platform', 'engine', 'widgets', 'tableDocument'},
    'forms': {'base', 'values', 'platform', 'engine', 'widgets', 'tableDocument', 'forms'},
    'dbWidgets': {'base', 'values', 'platform', 'engine', 'widgets', 'database', 'dbWidgets'},
    'connectors': {'base', 'values', 'platform', 'engine', 'widgets', 'connectors'},
}
# The start-up of the GUI programs sits on every layer.
ALLOWED['startup'] = set(ALLOWED) | {'startup'}
GUI_FREE = {'base', 'platform', 'values', 'engine', 'database'}
QT_ROOTS = ['/usr/include/x86_64-linux-gnu/qt6', '/usr/include/qt6']

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)


def guiHeader(name):
    for root in QT_ROOTS:
        for module in ('QtWidgets', 'QtGui'):
            if os.path.exists(os.path.join(root, module, name)):
                return True
    return False


def main(lib):
    faults = []
    for folder in sorted(ALLOWED):
        top = os.path.join(lib, folder)
        for dirpath, _, files in os.walk(top):
            for f in sorted(files):
                if not f.endswith(('.h', '.cpp')):
                    continue
                path = os.path.join(dirpath, f)
                with open(path, encoding='utf-8') as source:
                    text = source.read()
                for kind, name in INCLUDE.findall(text):
                    if kind == '"':
                        layer = name.split('/')[0]
                        if name == os.path.splitext(f)[0] + '.moc':
                            continue # the file's own meta-object code, made beside it by the build
                        if '/' not in name:
                            faults.append(f'{path}: "{name}" names no folder')
                        elif layer in ALLOWED and layer not in ALLOWED[folder]:
                            faults.append(f'{path}: includes "{name}" of a higher layer')
                    elif folder in GUI_FREE and name.startswith('Q') and guiHeader(name.split('/')[-1]):
                        faults.append(f'{path}: includes <{name}>, a GUI header in a GUI-free layer')
    for fault in faults:
        print(fault, file=sys.stderr)
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..', 'lib')))
