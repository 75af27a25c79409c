#!/usr/bin/python3
"""Writes a gzip-compressed tar file for the install tests.

maketar.py OUT ENTRY...   where ENTRY is one of
  NAME=FILE     a regular file NAME with the bytes of FILE
  NAME/         a folder
  NAME->TARGET  a symbolic link
  NAME=>TARGET  a hard link
Names are written as given, "../x" included.
"""
import io
import sys
import tarfile

with tarfile.open(sys.argv[1], "w:gz", format=tarfile.GNU_FORMAT) as tar:
    for entry in sys.argv[2:]:
        if "=>" in entry:
            name, target = entry.split("=>", 1)
            info = tarfile.TarInfo(name)
            info.type = tarfile.LNKTYPE
            info.linkname = target
            tar.addfile(info)
        elif "->" in entry:
            name, target = entry.split("->", 1)
            info = tarfile.TarInfo(name)
            info.type = tarfile.SYMTYPE
            info.linkname = target
            tar.addfile(info)
        elif entry.endswith("/"):
            info = tarfile.TarInfo(entry.rstrip("/"))
            info.type = tarfile.DIRTYPE
            info.mode = 0o755
            tar.addfile(info)
        else:
            name, path = entry.split("=", 1)
            data = open(path, "rb").read()
            info = tarfile.TarInfo(name)
            info.size = len(data)
            info.mode = 0o644
            tar.addfile(info, io.BytesIO(data))
