"""layout.py -- what an install of Veltmoor holds, for the install, fresh
build and package tests: every file, by its path under the prefix."""

import os

APP_ID = "io.github.veltmoor.Veltmoor"
IMAGES = ("rocket.bmp", "fire.bmp", "stars.bmp")
ICON_SIZES = (16, 24, 32, 48, 64, 128, 256)


def files(bindir="bin", libexecdir="libexec"):
    """Every file installed under the prefix, relative to it."""
    paths = ["%s/veltmoor" % bindir, "%s/veltmoor/veltmoor" % libexecdir]
    paths += ["share/veltmoor/" + image for image in IMAGES]
    paths += ["share/icons/hicolor/%dx%d/apps/veltmoor.png" % (s, s) for s in ICON_SIZES]
    paths += ["share/icons/hicolor/scalable/apps/veltmoor.svg",
              "share/applications/%s.desktop" % APP_ID,
              "share/metainfo/%s.metainfo.xml" % APP_ID,
              "share/man/man6/veltmoor.6.gz",
              "share/doc/veltmoor/copyright",
              "share/doc/veltmoor/changelog.gz"]
    return sorted(paths)


def found(prefix):
    """Every file (or link) under prefix, relative to it."""
    paths = []
    for folder, _, names in os.walk(prefix):
        for name in names:
            paths.append(os.path.relpath(os.path.join(folder, name), prefix))
    return sorted(paths)
