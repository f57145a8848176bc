#!/usr/bin/env python3
"""Turns CHANGELOG.md (Keep a Changelog) into Debian's changelog or into the
release entries of the AppStream metainfo file.

  changelog.py debian CHANGELOG.md VERSION MAINTAINER OUT
  changelog.py appstream CHANGELOG.md VERSION TEMPLATE OUT

The newest release must be VERSION, so the package never carries notes of
another version. Unreleased entries are left out.
"""
import datetime
import html
import re
import sys
import textwrap

RELEASE = re.compile(r"^## \[(?P<version>[^\]]+)\] - (?P<date>\d{4}-\d{2}-\d{2})\s*$")


def releases(path):
    """[(version, date, [(section, item)])], newest first."""
    found = []
    section = None
    item = None
    with open(path, encoding="utf-8") as text:
        for line in text:
            line = line.rstrip("\n")
            if line.startswith("## "):
                match = RELEASE.match(line)
                found.append((match["version"], match["date"], []) if match else None)
                section, item = None, None
            elif line.startswith("### "):
                section = line[4:].strip()
            elif not found or found[-1] is None:
                continue
            elif line.startswith("- "):
                item = [line[2:].strip()]
                found[-1][2].append((section, item))
            elif line.startswith("  ") and item is not None:
                item.append(line.strip())
            else:
                item = None
    return [(v, d, [(s, " ".join(words)) for s, words in entries])
            for v, d, entries in (r for r in found if r)]


def plain(text):
    """Markdown code marks dropped: both outputs are plain text."""
    return text.replace("`", "")


def debian(entries, maintainer):
    blocks = []
    for version, date, items in entries:
        day = datetime.datetime.strptime(date, "%Y-%m-%d").replace(
            hour=12, tzinfo=datetime.timezone.utc)
        lines = [f"spinrings ({version}) unstable; urgency=medium", ""]
        for section, item in items:
            text = plain(item if section in (None, "Added") else f"{section}: {item}")
            lines += textwrap.wrap(text, 78, initial_indent="  * ", subsequent_indent="    ")
        stamp = day.strftime("%a, %d %b %Y %H:%M:%S +0000")
        lines += ["", f" -- {maintainer}  {stamp}", ""]
        blocks.append("\n".join(lines))
    return "\n".join(blocks)


def appstream(entries, template):
    parts = []
    for version, date, items in entries:
        notes = "".join(f"          <li>{html.escape(plain(item))}</li>\n" for _, item in items)
        parts.append(f'    <release version="{version}" date="{date}">\n'
                     f"      <description>\n        <ul>\n{notes}        </ul>\n"
                     f"      </description>\n    </release>\n")
    return template.replace("@RELEASES@\n", "".join(parts))


def main(argv):
    kind, changelog, version, extra, out = argv[1:6]
    entries = releases(changelog)
    if not entries or entries[0][0] != version:
        newest = entries[0][0] if entries else "none"
        sys.exit(f"{changelog}: the newest release is {newest}, the project is {version}")
    if kind == "debian":
        text = debian(entries, extra)
    else:
        with open(extra, encoding="utf-8") as template:
            text = appstream(entries, template.read())
    with open(out, "w", encoding="utf-8") as target:
        target.write(text)


if __name__ == "__main__":
    main(sys.argv)
