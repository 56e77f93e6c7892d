#!/usr/bin/env python3
"""pack/ is the window-free core: it includes no window header of ours, no
ui/ header, and calls nothing that shows a box or touches a window. Prints
each offending line; fails when there is one."""
import pathlib
import re
import sys

top = pathlib.Path(sys.argv[1])
headers = re.compile(r'#include\s+"(ui/|framework/(CWnd|CDialog|CEdit|CButton|CStatic|CListBox|CComboBox|'
                     r'CDataExchange|CPaintDC|CFont|MessageBox|NotifyIcon|Boundary)\.h)')
calls = re.compile(r'\b(MessageBox[AW]?|FwMessageBox|AfxMessageBox|SetWindowText[AW]?|GetWindowText[AW]?|GetDlgItem|'
                   r'SendMessage[AW]?|PostMessage[AW]?|SetFocus|EnableWindow|ShowWindow|CreateWindow(Ex)?[AW]?|'
                   r'DialogBox\w*|CreateDialog\w*)\s*\(')
bad = []
for path in sorted((top / "pack").iterdir()):
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        code = line.split("//", 1)[0]
        if headers.search(code) or calls.search(code):
            bad.append("%s:%d: %s" % (path.relative_to(top), number, line.strip()))
print("\n".join(bad) if bad else "pack/: no window header, no box, no control (%d files)" % len(list((top / "pack").iterdir())))
sys.exit(1 if bad else 0)
