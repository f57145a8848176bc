#!/usr/bin/env python3
"""Writes Debian's machine-readable copyright file from the project's
licence and the font's, so the package states both in their own words.

  copyright.py LICENSE FONT_LICENSE OUT
"""
import re
import sys

HOMEPAGE = "https://github.com/spinrings/spinrings"
FONT_FILES = "src/machine/display/font/*"


def read(path):
    with open(path, encoding="utf-8") as text:
        return text.read()


def holders(text):
    """The copyright lines, without the word and the (c), joined to one."""
    found = re.findall(r"^Copyright \(c\) (.+(?:\n[a-z].+)?)$", text, re.MULTILINE)
    if not found:
        sys.exit("no copyright line found")
    return [re.sub(r"\s+", " ", line) for line in found]


def body(text):
    """A licence text as a field's continuation lines: blank lines as ' .'."""
    return "\n".join(" " + line if line.strip() else " ." for line in text.strip().split("\n"))


def main(argv):
    project, font, out = argv[1:4]
    project_text, font_text = read(project), read(font)
    # The project's licence ends where the note about the font begins.
    mit = project_text[project_text.index("Permission is hereby"):]
    mit = mit[:mit.index("SOFTWARE.\n") + len("SOFTWARE.")]
    ofl = font_text[font_text.index("-----------------------------------------------------------\n"
                                    "SIL OPEN FONT LICENSE"):]
    paragraphs = [
        "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
        f"Upstream-Name: spinrings\nSource: {HOMEPAGE}",
        "Files: *\nCopyright: " + "\n ".join(holders(project_text)) + "\nLicense: Expat",
        f"Files: {FONT_FILES}\nCopyright: " + "\n ".join(holders(font_text)) +
        "\nLicense: OFL-1.1\nComment: converted from the console fonts Uni2-Terminus16 and"
        "\n Uni2-Terminus14; the converted tables are a modified version of the font.",
        "License: Expat\n" + body(mit),
        "License: OFL-1.1\n" + body(ofl),
    ]
    with open(out, "w", encoding="utf-8") as target:
        target.write("\n\n".join(paragraphs) + "\n")


if __name__ == "__main__":
    main(sys.argv)
