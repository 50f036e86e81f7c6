#!/usr/bin/env python3
"""Turns the text catalogue into the program's built-in design texts.

The windows show the Italian wording of a text until the language library
gives another, and keep it when the library lacks the text: the Italian column
is compiled in as a sorted table of (number, UTF-8 text).
"""
import sys

from make_language_rc import read_catalogue


def c_string(text):
    out = []
    for byte in text.encode("utf-8"):
        char = chr(byte)
        if char in '"\\':
            out.append("\\" + char)
        elif 32 <= byte < 127:
            out.append(char)
        else:
            out.append(f"\\{byte:03o}")
    return '"' + "".join(out) + '"'


def main(catalogue_path, source_path):
    rows = read_catalogue(catalogue_path)
    with open(source_path, "w", encoding="utf-8") as source:
        source.write("// Generated from texts.tsv by make_design_texts.py.\n")
        source.write('#include "design_text_table.h"\n\n')
        source.write("namespace reefdesk::design_texts {\n\n")
        source.write("const TDesignTextRow kRows[] = {\n")
        for number in sorted(rows):
            source.write(f"    {{{number}, {c_string(rows[number][0])}}},\n")
        source.write("};\n")
        source.write("const std::size_t kRowCount = sizeof(kRows) / sizeof(kRows[0]);\n\n")
        source.write("}  // namespace reefdesk::design_texts\n")


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit("usage: make_design_texts.py texts.tsv design_texts_table.cpp")
    main(sys.argv[1], sys.argv[2])
