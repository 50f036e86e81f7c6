#!/usr/bin/env python3
"""Turns the text catalogue into the resource script of the language library.

Text n of language k becomes string id k * MaxStrings + n, MaxStrings being the
highest text number + 1. Languages, in order: Italian (0), English (1). The
catalogue is checked so that the translator's reading of the counts holds:
texts 1 and 2 are decimal numbers and no other text is one.
"""
import sys

LANGUAGES = ("Italian", "English")
MOST_CHARACTERS = 254


def fail(path, line_number, message):
    sys.exit(f"{path}:{line_number}: {message}")


def read_catalogue(path):
    rows = {}
    with open(path, encoding="utf-8") as catalogue:
        for line_number, line in enumerate(catalogue, 1):
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            fields = line.split("\t")
            if len(fields) != 2 + len(LANGUAGES):
                fail(path, line_number, f"expected {2 + len(LANGUAGES)} tab-separated fields")
            number, _context, *wordings = fields
            if not number.isdigit():
                fail(path, line_number, f"text number {number!r} is not a number")
            number = int(number)
            if number in rows:
                fail(path, line_number, f"text {number} appears twice")
            texts = [wording.replace("\\n", "\n") for wording in wordings]
            for language, text in zip(LANGUAGES, texts):
                if not text:
                    fail(path, line_number, f"text {number} has no {language} wording")
                if len(text) > MOST_CHARACTERS:
                    fail(path, line_number, f"the {language} text {number} is longer than {MOST_CHARACTERS}")
                is_number = text.isascii() and text.isdigit()
                if number in (1, 2) and not is_number:
                    fail(path, line_number, f"text {number} must be a decimal number")
                if number not in (1, 2) and is_number:
                    fail(path, line_number, f"text {number} must not be a bare number")
            rows[number] = texts
    for required in (0, 1, 2):
        if required not in rows:
            sys.exit(f"{path}: text {required} is missing")
    return rows


def rc_string(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '""').replace("\n", "\\n") + '"'


def main(catalogue_path, rc_path):
    rows = read_catalogue(catalogue_path)
    max_strings = max(rows) + 1
    with open(rc_path, "w", encoding="utf-8") as rc:
        rc.write("// Generated from texts.tsv by make_language_rc.py.\n")
        rc.write("LANGUAGE 0x09, 0x01\nSTRINGTABLE\nBEGIN\n")
        for language in range(len(LANGUAGES)):
            for number in sorted(rows):
                string_id = language * max_strings + number
                rc.write(f"  {string_id}, {rc_string(rows[number][language])}\n")
        rc.write("END\n")


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit("usage: make_language_rc.py texts.tsv Languages.rc")
    main(sys.argv[1], sys.argv[2])
