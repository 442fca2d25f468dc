"""The outside programs the art tools run: whether each is installed, its version, and the
versions the committed pictures were made with (res/art/versions.txt).

Python itself is one of them: the lamp's shading is floating-point arithmetic, so a different
interpreter or C library could in principle move a pixel.
"""

import os
import platform
import shutil
import subprocess

from artdefs import VERSIONS_FILE

# name: Debian package that provides it
PACKAGES = {"python3": "python3", "rsvg-convert": "librsvg2-bin"}

# The font icon_seed.py draws the large icon's letters with.
SEED_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf"
SEED_FONT_PACKAGE = "fonts-dejavu-core"


def present(tool):
    return tool == "python3" or shutil.which(tool) is not None


def installed_version(tool):
    """The installed version as a string, or None when the tool is missing."""
    if tool == "python3":
        return platform.python_version()
    if not present(tool):
        return None
    out = subprocess.run([tool, "--version"], capture_output=True, text=True).stdout
    words = out.split()
    return words[-1] if words else "unknown"


def missing_message(tool):
    return "%s is not installed (Debian package %s)" % (tool, PACKAGES.get(tool, tool))


def recorded_versions():
    """{tool: version} from versions.txt; lines are "tool version", # starts a comment."""
    versions = {}
    if not os.path.isfile(VERSIONS_FILE):
        return versions
    with open(VERSIONS_FILE) as f:
        for line in f:
            words = line.split("#", 1)[0].split()
            if len(words) == 2:
                versions[words[0]] = words[1]
    return versions


def version_notes(tools):
    """One line for each tool whose installed version is not the one recorded."""
    recorded = recorded_versions()
    notes = []
    for tool in tools:
        have, want = installed_version(tool), recorded.get(tool)
        if have is not None and have != want:
            notes.append("note: %s here is %s, the committed pictures were made with %s"
                         % (tool, have, want or "an unrecorded version"))
    return notes


def record_versions(tools):
    """Writes the installed versions of `tools` into versions.txt, keeping the others."""
    versions = recorded_versions()
    for tool in tools:
        have = installed_version(tool)
        if have is not None:
            versions[tool] = have
    with open(VERSIONS_FILE, "w") as f:
        f.write("# The tools the committed pictures were made with, one \"tool version\" a line.\n"
                "# build_art.py --record-versions rewrites it; regenerate_check.py says when the\n"
                "# installed tools differ.\n")
        for tool in sorted(versions):
            f.write("%s %s\n" % (tool, versions[tool]))
