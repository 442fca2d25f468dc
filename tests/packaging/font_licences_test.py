#!/usr/bin/env python3
"""The program carries glyphs rendered at build time from installed fonts (tools/fontbake lists
the font files it used): the package's copyright file must carry the licence of every one, word
for word as the font's own Debian package states it.

    font_licences_test.py <fonts-list> <copyright-file>

Each font's package is found with dpkg; its licence is the one its copyright file gives for the
upstream files (Files: other than debian/*). Then the same check runs on copies that must fail:
the copyright file without that licence, and a list naming a file no package ships. Exits 77 to
skip (no dpkg) unless NORVALE_REQUIRE_VALIDATORS=1."""
import os
import re
import subprocess
import sys
import tempfile


def paragraphs(text):
    """The copyright file's paragraphs, each a list of (field, first line, continuation text)."""
    result = []
    for block in re.split(r"\n\s*\n", text.strip()):
        fields = []
        for line in block.splitlines():
            if line.startswith((" ", "\t")) and fields:
                fields[-1][2].append(line.strip())
            elif ":" in line:
                name, value = line.split(":", 1)
                fields.append((name.strip(), value.strip(), []))
        result.append(fields)
    return result


def licence_text(lines):
    """The licence's words: continuation lines, '.' paragraph marks dropped, spaces joined."""
    return " ".join(word for line in lines if line != "." for word in line.split())


def upstream_licence(copyright_path):
    """(name, text) of the licence the package's copyright file gives its upstream files."""
    paras = paragraphs(open(copyright_path, encoding="utf-8").read())
    standalone = {p[0][1]: licence_text(p[0][2]) for p in paras if p and p[0][0] == "License"}
    for p in paras:
        fields = {f[0]: f for f in p}
        if "Files" in fields and not fields["Files"][1].startswith("debian/") and "License" in fields:
            _, name, body = fields["License"]
            return name, licence_text(body) if body else standalone.get(name, "")
    return None, ""


def package_of(path):
    done = subprocess.run(["dpkg-query", "-S", path], capture_output=True, text=True)
    if done.returncode != 0:
        return None
    return done.stdout.split(":", 1)[0].split(",")[0].strip()


def missing_licences(fonts, copyright_path):
    """A message for each font whose licence the copyright file lacks."""
    ours = {}
    for p in paragraphs(open(copyright_path, encoding="utf-8").read()):
        if p and p[0][0] == "License" and p[0][2]:
            ours[p[0][1]] = licence_text(p[0][2])
    problems = []
    for font in fonts:
        package = package_of(font)
        if package is None:
            problems.append(f"{font}: no package ships it, so its licence is unknown")
            continue
        name, text = upstream_licence(f"/usr/share/doc/{package}/copyright")
        if name is None or not text:
            problems.append(f"{font}: {package}'s copyright file states no licence")
        elif name not in ours:
            problems.append(f"{font}: the copyright file lacks its licence, {name} ({package})")
        elif ours[name] != text:
            problems.append(f"{font}: the copyright file's {name} is not {package}'s text")
    return problems


def main():
    fonts_list, copyright_path = sys.argv[1], sys.argv[2]
    if subprocess.run(["sh", "-c", "command -v dpkg-query"], capture_output=True).returncode:
        if os.environ.get("NORVALE_REQUIRE_VALIDATORS") == "1":
            sys.exit("FAIL: dpkg-query is not installed")
        print("SKIP: dpkg-query is missing: the fonts' packages cannot be found")
        sys.exit(77)
    fonts = [line.strip() for line in open(fonts_list, encoding="utf-8") if line.strip()]
    if not fonts:
        sys.exit(f"FAIL: {fonts_list} names no font")
    problems = missing_licences(fonts, copyright_path)
    if problems:
        sys.exit("FAIL: " + "\nFAIL: ".join(problems))

    # The check catches what it is for: the same fonts against a copyright file without their
    # licence, and a font file that no package ships.
    text = open(copyright_path, encoding="utf-8").read()
    names = {upstream_licence(f"/usr/share/doc/{package_of(f)}/copyright")[0] for f in fonts}
    with tempfile.TemporaryDirectory() as scratch:
        stripped = os.path.join(scratch, "copyright")
        kept = [b for b in re.split(r"\n\s*\n", text)
                if not any(b.startswith(f"License: {n}\n") for n in names)]
        open(stripped, "w", encoding="utf-8").write("\n\n".join(kept))
        if len(missing_licences(fonts, stripped)) != len(fonts):
            sys.exit("FAIL: a copyright file without the fonts' licence passes the check")
        stray = os.path.join(scratch, "stray.ttf")
        open(stray, "wb").close()
        if not missing_licences([stray], copyright_path):
            sys.exit("FAIL: a font that no package ships passes the check")
    print(f"ok: font licences ({len(fonts)} fonts: {', '.join(sorted(names))})")


main()
