#!/usr/bin/env python3
"""Lists what the data files in this folder hold, as a witness independent of the C++ readers:
written from the description of the formats alone (plug-ins, string tables, archives), it walks
each file with Python's own zlib and writes the tables the tests compare the readers with.

    python3 list_records.py > expected-records.tsv

Each line: file, kind of line, then its columns (tab-separated):
    group   file  label  offset  size                      every top group, in file order
    record  file  type  form id  editor id  named  name  details
                                                        every MGEF, ENCH, WEAP, ARMO and ALCH
    archive file  folder  name  size  compressed  hash-matches  data-adler32
"""
import struct
import sys
import zlib
from pathlib import Path

HERE = Path(__file__).resolve().parent
PLUGINS = ["Campfire.esm", "Curiosity Curse.esp", "Blank.esm", "Blank.esp",
           "Blank - Master Dependent.esp"]
ARCHIVES = ["Blank.bsa"]
NAMED = {b"MGEF", b"ENCH", b"WEAP", b"ARMO", b"ALCH"}


def escaped(text):
    return (text.replace("\\", "\\\\").replace("\t", "\\t").replace("\n", "\\n")
            .replace("\r", "\\r"))


def as_text(raw):
    """Strict UTF-8 first, else Windows-1252 (its five unassigned bytes kept as they are)."""
    raw = raw.split(b"\0", 1)[0]
    try:
        return raw.decode("utf-8")
    except UnicodeDecodeError:
        return "".join(bytes([b]).decode("cp1252", errors="strict")
                       if b not in (0x81, 0x8D, 0x8F, 0x90, 0x9D) else chr(b) for b in raw)


def subrecords(data):
    at, long_size = 0, None
    while at + 6 <= len(data):
        kind = data[at:at + 4]
        size = struct.unpack_from("<H", data, at + 4)[0]
        if long_size is not None:
            size, long_size = long_size, None
        body = data[at + 6:at + 6 + size]
        at += 6 + size
        if kind == b"XXXX":
            long_size = struct.unpack("<I", body)[0]
            continue
        yield kind, body


def details(kind, fields):
    if kind == b"MGEF":
        flags = next((struct.unpack_from("<I", b)[0] for k, b in fields if k == b"DATA"), 0)
        dnam = next((as_text(b) for k, b in fields if k == b"DNAM"), None)
        text = "flags=%08X" % flags
        return text + ("" if dnam is None else " description=" + dnam)
    if kind in (b"ENCH", b"ALCH"):
        effects = []
        for k, b in fields:
            if k == b"EFID":
                effects.append([struct.unpack("<I", b)[0], 0.0, 0, 0])
            elif k == b"EFIT" and effects:
                effects[-1][1:] = struct.unpack_from("<fII", b)
        text = "effects=" + ",".join("%08X:%g:%d:%d" % tuple(e) for e in effects)
        if kind == b"ALCH":
            flags = next((struct.unpack_from("<I", b, 4)[0] for k, b in fields if k == b"ENIT"), 0)
            text += " poison=" + ("yes" if flags & 0x20000 else "no")
        return text
    template_type = b"CNAM" if kind == b"WEAP" else b"TNAM"
    eitm = next((struct.unpack("<I", b)[0] for k, b in fields if k == b"EITM"), 0)
    eamt = next((str(struct.unpack_from("<H", b)[0]) for k, b in fields if k == b"EAMT"), "-")
    template = next((struct.unpack("<I", b)[0] for k, b in fields if k == template_type), 0)
    return "enchantment=%08X amount=%s template=%08X" % (eitm, eamt, template)


def list_plugin(name, out):
    data = (HERE / name).read_bytes()
    assert data[:4] == b"TES4"
    at = 24 + struct.unpack_from("<I", data, 4)[0]
    while at < len(data):
        assert data[at:at + 4] == b"GRUP"
        size, label = struct.unpack_from("<I4s", data, at + 4)
        out.append(("group", name, label.decode("ascii"), str(at), str(size)))
        if label in NAMED:
            list_group(name, data[at:at + size], label, out)
        at += size


def list_group(name, group, label, out):
    at = 24
    while at < len(group):
        kind, size, flags, form_id = struct.unpack_from("<4sIII", group, at)
        body = group[at + 24:at + 24 + size]
        at += 24 + size
        if kind == b"GRUP":
            continue
        if flags & 0x20:
            continue
        if flags & 0x00040000:
            inflated_size = struct.unpack_from("<I", body)[0]
            body = zlib.decompress(body[4:])
            assert len(body) == inflated_size
        fields = list(subrecords(body))
        editor_id = next((as_text(b) for k, b in fields if k == b"EDID"), "")
        full = next((as_text(b) for k, b in fields if k == b"FULL"), None)
        named = full is not None and full != ""
        out.append(("record", name, kind.decode("ascii"), "%08X" % form_id, escaped(editor_id),
                    "yes" if named else "no", escaped(full or ""), escaped(details(kind, fields))))


def tes4_hash(stem, extension):
    low = 0
    if stem:
        low = ord(stem[-1]) | (ord(stem[-2]) << 8 if len(stem) > 2 else 0)
        low |= len(stem) << 16 | ord(stem[0]) << 24
    low |= {".kf": 0x80, ".nif": 0x8000, ".dds": 0x8080, ".wav": 0x80000000}.get(extension, 0)

    def fold(chars):
        h = 0
        for c in chars:
            h = (h * 0x1003F + ord(c)) & 0xFFFFFFFF
        return h
    high = (fold(stem[1:len(stem) - 2]) + fold(extension)) & 0xFFFFFFFF
    return high << 32 | low


def list_archive(name, out):
    data = (HERE / name).read_bytes()
    assert data[:4] == b"BSA\0"
    (version, start, flags, folders, files, folder_names,
     file_names) = struct.unpack_from("<7I", data, 4)
    assert version == 104
    records = [struct.unpack_from("<QII", data, start + 16 * i) for i in range(folders)]
    entries = []
    for folder_hash, count, offset in records:
        at = offset - file_names
        folder = ""
        if flags & 1:
            length = data[at]
            folder = data[at + 1:at + length].decode("ascii")
            at += 1 + length
        assert folder_hash == tes4_hash(folder.lower(), "")
        for i in range(count):
            entries.append((folder,) + struct.unpack_from("<QII", data, at + 16 * i))
    names_at = start + 16 * folders + (folders + folder_names if flags & 1 else 0) + 16 * files
    names = data[names_at:names_at + file_names].split(b"\0")
    for (folder, file_hash, size, offset), file_name in zip(entries, names):
        file_name = file_name.decode("ascii")
        stem, dot, ext = file_name.lower().rpartition(".")
        stem, ext = (stem, dot + ext) if dot and stem else (file_name.lower(), "")
        compressed = bool(flags & 4) != bool(size & 0x40000000)
        stored = data[offset:offset + (size & 0x3FFFFFFF)]
        if flags & 0x100:
            stored = stored[1 + stored[0]:]
        if compressed:
            stored = zlib.decompress(stored[4:])
        out.append(("archive", name, folder, file_name, str(len(stored)),
                    "yes" if compressed else "no",
                    "yes" if file_hash == tes4_hash(stem, ext) else "no",
                    "%08X" % zlib.adler32(stored)))


def main():
    out = []
    for name in PLUGINS:
        list_plugin(name, out)
    for name in ARCHIVES:
        list_archive(name, out)
    sys.stdout.write("".join("\t".join(line) + "\n" for line in out))


if __name__ == "__main__":
    main()
