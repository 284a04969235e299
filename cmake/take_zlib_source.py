#!/usr/bin/python3
"""Takes zlib's files out of Debian's binutils source tarball (binutils-source), whose binutils
tree carries zlib. The tarball holds many of its files twice, the second time as a hard link to
itself, which CMake's own extraction refuses: only the regular files named are taken here.
  take_zlib_source.py TARBALL TREE DESTINATION FILE...   (FILE under TREE/zlib/)"""
import os
import sys
import tarfile


def main():
    tarball, tree, destination, *names = sys.argv[1:]
    wanted = {f"{tree}/zlib/{name}": name for name in names}
    os.makedirs(destination, exist_ok=True)
    with tarfile.open(tarball) as archive:
        for member in archive:
            if member.isreg() and member.name in wanted:
                source = archive.extractfile(member)
                with open(os.path.join(destination, wanted.pop(member.name)), "wb") as out:
                    out.write(source.read())
    if wanted:
        sys.exit(f"take_zlib_source.py: not in {tarball}: {', '.join(sorted(wanted))}")


if __name__ == "__main__":
    main()
