#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes one drop in four forms that hold the same entries, for exchange_drop_bench.

Reads an STR file (code page 932) written by make_tables.py and writes, in OUT, for its name NAME:
  NAME.str   its entries again, each ID once (the first entry of an ID is kept)
  NAME.po    a translated PO file (UTF-8): msgctxt the ID, msgid and msgstr the text
  NAME.xlf   XLIFF 1.2 (UTF-8): a trans-unit per entry, resname the ID, source and target the text
  NAME.xlf2  XLIFF 2.0 (UTF-8): a unit per entry, name the ID, one segment with source and target
An entry whose text is empty is left out of all four (PO and XLIFF skip empty translations).
"""
import argparse
import os

from make_tables import writeStr


def readStr(path):
    entries = []
    value = None
    with open(path, encoding="cp932", newline="") as f:
        for line in f.read().split("\r\n"):
            line = line.strip()
            keyword, _, rest = line.partition(" ")
            if keyword in ("ID", "Value"):
                rest = rest.strip()
                value = rest[1:-1].replace('""', '"') if rest.startswith('"') else rest
                if keyword == "ID":
                    rowId = value
                else:
                    line = rowId + "=" + value
                    i = line.index("=")
                    entries.append((line[:i], line[i + 1:]))
    return entries


def poQuoted(text):
    escapes = {"\\": "\\\\", '"': '\\"', "\n": "\\n", "\t": "\\t", "\r": "\\r"}
    return '"' + "".join(escapes.get(c, c) for c in text) + '"'


def xmlEscaped(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;").replace('"', "&quot;")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("str_file")
    parser.add_argument("--out", default=".", help="folder to write into (default: the current one)")
    args = parser.parse_args()

    seen = set()
    entries = []
    for rowId, text in readStr(args.str_file):
        if text and rowId not in seen:
            seen.add(rowId)
            entries.append((rowId, text))
    name = os.path.join(args.out, os.path.splitext(os.path.basename(args.str_file))[0])

    writeStr(name + ".str", entries)
    with open(name + ".po", "w", encoding="utf-8", newline="\n") as f:
        f.write('msgid ""\nmsgstr ""\n"Content-Type: text/plain; charset=UTF-8\\n"\n')
        for rowId, text in entries:
            f.write("\nmsgctxt %s\nmsgid %s\nmsgstr %s\n" % (poQuoted(rowId), poQuoted(text), poQuoted(text)))
    with open(name + ".xlf", "w", encoding="utf-8", newline="\n") as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n'
                '<xliff version="1.2" xmlns="urn:oasis:names:tc:xliff:document:1.2">\n'
                '<file original="%s" source-language="ja" datatype="plaintext"><body>\n' % os.path.basename(name))
        for rowId, text in entries:
            f.write('<trans-unit id="%s" resname="%s"><source>%s</source><target>%s</target></trans-unit>\n'
                    % ((xmlEscaped(rowId),) * 2 + (xmlEscaped(text),) * 2))
        f.write("</body></file>\n</xliff>\n")
    with open(name + ".xlf2", "w", encoding="utf-8", newline="\n") as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n'
                '<xliff version="2.0" xmlns="urn:oasis:names:tc:xliff:document:2.0" srcLang="ja">\n'
                '<file id="f1">\n')
        for number, (rowId, text) in enumerate(entries, 1):
            f.write('<unit id="u%d" name="%s"><segment state="translated"><source>%s</source>'
                    '<target>%s</target></segment></unit>\n' % (number, xmlEscaped(rowId), xmlEscaped(text),
                                                                 xmlEscaped(text)))
        f.write("</file>\n</xliff>\n")


if __name__ == "__main__":
    main()
