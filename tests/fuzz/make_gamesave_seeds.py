#!/usr/bin/env python3
"""Writes the game save reader fuzzer's seeds: each real save shrunk to a few kilobytes (a
1 x 1 screenshot, the first 40 change forms and the player's, table 3's big record emptied, the
location table set anew), sound, a few damaged copies of the second one, and a small save laid
out here whose change forms hold enchanted, named and worn items with the player, in a chest,
with a follower and in the world, some compressed and some plain. The committed corpus
(tests/fuzz/gamesave_reader_corpus) is this script's output:
    tests/fuzz/make_gamesave_seeds.py tests/data/real-saves tests/fuzz/gamesave_reader_corpus
"""
import os
import struct
import sys
import zlib


def text(d, p):
    n = struct.unpack_from('<H', d, p)[0]
    return p + 2 + n


def shrunk(d):
    p = 17
    p += 4 + 4                      # save version, save number
    p = text(d, p); p += 4          # name, level
    p = text(d, p); p = text(d, p); p = text(d, p)
    p += 2 + 8 + 8                  # sex, experience, file time
    w, h = struct.unpack_from('<II', d, p)
    shot = p + 8
    out = bytearray(d[:p]) + struct.pack('<II', 1, 1) + bytes(d[shot:shot + 3])
    p = shot + 3 * w * h
    size = struct.unpack_from('<I', d, p + 1)[0]
    out += d[p:p + 5 + size]
    flt = p + 5 + size
    n = struct.unpack_from('<10I', d, flt)
    fid, unk3, g1, g2, cf, g3, c1, c2, c3, ccf = n
    parts = bytearray()
    new = {}
    base = len(out) + 100
    new['g1'] = base; parts += d[g1:cf]                       # tables 1 and 2
    new['g2'] = base + (g2 - g1)
    new['cf'] = base + len(parts)
    q = cf
    kept = 0
    for i in range(ccf):
        width = d[q + 7] >> 6
        fmt, size = {0: ('<BB', 2), 1: ('<HH', 4), 2: ('<II', 8)}[width]
        length = struct.unpack_from(fmt, d, q + 9)[0]
        end = q + 9 + size + length
        if i < 40 or d[q:q + 3] == b'\x40\x00\x14':
            parts += d[q:end]
            kept += 1
        q = end
    new['g3'] = base + len(parts)
    q = g3
    while q < fid:
        rtype, length = struct.unpack_from('<II', d, q)
        if length > 4096:
            parts += struct.pack('<II', rtype, 0)
        else:
            parts += d[q:q + 8 + length]
        q += 8 + length
    new['fid'] = base + len(parts); parts += d[fid:unk3]
    new['unk3'] = base + len(parts); parts += d[unk3:]
    out += struct.pack('<10I', new['fid'], new['unk3'], new['g1'], new['g2'], new['cf'],
                       new['g3'], c1, c2, c3, kept) + bytes(60)
    return bytes(out + parts)


def ref(r):
    return bytes([r >> 16 & 0xFF, r >> 8 & 0xFF, r & 0xFF])


def vs(n):
    return bytes([n << 2]) if n < 64 else struct.pack('<H', n << 2 | 1)


def txt(t):
    return struct.pack('<H', len(t)) + t


def change_form(refid, flags, kind, version, data, compressed, width):
    stored = zlib.compress(data) if compressed else data
    fmt = {0: '<BB', 1: '<HH', 2: '<II'}[width]
    return (ref(refid) + struct.pack('<IBB', flags, width << 6 | kind, version) +
            struct.pack(fmt, len(stored), len(data) if compressed else 0) + stored)


def laid_out_items():
    """A save whose change forms hold the player's enchanted items (see game_save_items_test)."""
    place = ref(0x000001) + struct.pack('<6f', 1, 2, 3, 0, 0, 1.5)
    name = lambda t: b'\x99' + ref(0) + ref(0) + struct.pack('<i', -2) + txt(t)
    player = (place + struct.pack('<II', 0, 0x300021A2) + vs(2) + b'\x1e' + struct.pack('<I', 7) +
              b'\x38' + ref(0x400007) + vs(4) +
              ref(0x412EB7) + struct.pack('<i', 1) + vs(1) + vs(4) + b'\x9b' + ref(0x800801) +
              struct.pack('<H', 1500) + name(b'Doth\xfbl\'s Edge') + b'\x16\x28' +
              struct.pack('<f', 1200.5) +
              ref(0x41CF2B) + struct.pack('<i', 1) + vs(1) + vs(3) + name(b"Vessa's Band") +
              b'\x9b' + ref(0x800802) + struct.pack('<H', 0) + b'\x16' +
              ref(0x800803) + struct.pack('<i', 3) + vs(0) +
              ref(0x413986) + struct.pack('<i', 1) + vs(1) + vs(3) + b'\x3e' + ref(0x800804) +
              struct.pack('<I', 2) + b'\x17\x25' + struct.pack('<f', 1.1) +
              vs(26) + b'\x01\x02\x00\x00\x00' + txt(b'BShkbAnimationGraph') + bytes(16))
    chest = (vs(2) + ref(0x412EB7) + struct.pack('<i', 2) + vs(1) + vs(2) + b'\x24' +
             struct.pack('<H', 2) + b'\x9b' + ref(0x800801) + struct.pack('<H', 1500) +
             ref(0x800803) + struct.pack('<i', 1) + vs(0))
    follower = (struct.pack('<II', 0, 0x300021A2) + vs(1) + ref(0x412EB7) +
                struct.pack('<i', 1) + vs(1) + vs(2) + b'\x9b' + ref(0x800801) +
                struct.pack('<H', 1500) + b'\x17')
    dropped = (place + b'\x00' + ref(0x41CF2B) + vs(2) + b'\x9b' + ref(0x800802) +
               struct.pack('<H', 0) + name(b"Vessa's Band"))
    forms = [change_form(0x400014, 1 << 1 | 1 << 5 | 1 << 28 | 1 << 31, 1, 74, player, True, 1),
             change_form(0x4F82AC, 1 << 5, 0, 57, chest, False, 0),
             change_form(0x000002, 1 << 5, 1, 73, follower, True, 2),
             change_form(0x800810, 1 << 31, 0, 74, dropped, False, 0)]
    effect = lambda base, m: ref(base) + struct.pack('<fIIf', m, 1, 0, 10)
    created = b''.join(vs(1) + ref(r) + struct.pack('<I', 1) + vs(1) + effect(0x446F2E, 10)
                       for r in (0x800801, 0x800802, 0x800803, 0x800804))
    header = (struct.pack('<II', 9, 3) + txt(b'Vessa') + struct.pack('<I', 12) + txt(b'Whiterun') +
              txt(b'004.11.32') + txt(b'NordRace') + struct.pack('<HffQII', 1, 0, 1150, 0, 1, 1))
    out = bytearray(b'TESV_SAVEGAME' + struct.pack('<I', len(header)) + header + b'\x40\x70\xa0')
    files = bytes([2]) + txt(b'Skyrim.esm') + txt(b'Update.esm')
    out += bytes([74]) + struct.pack('<I', len(files)) + files
    table = len(out)
    out += bytes(100)
    g1 = len(out); out += struct.pack('<II', 4, len(created)) + created
    g2 = len(out); out += struct.pack('<II', 100, 0)
    cf = len(out); out += b''.join(forms)
    g3 = len(out); out += struct.pack('<IIII', 1000, 0, 1001, 0)
    fid = len(out); out += struct.pack('<IIII', 2, 0x0001A26F, 0x01000D62, 0)
    unk3 = len(out); out += struct.pack('<I', 0)
    struct.pack_into('<10I', out, table, fid, unk3, g1, g2, cf, g3, 1, 1, 1, len(forms))
    return bytes(out)


def main():
    source, folder = sys.argv[1:3]
    os.makedirs(folder, exist_ok=True)
    seeds = {}
    for name in ('lightly_modded_enderal', 'lightly_modded_enderal_2'):
        with open(os.path.join(source, name + '.ess'), 'rb') as f:
            seeds[name] = shrunk(f.read())
    sound = seeds['lightly_modded_enderal_2']
    flt = sound.find(b'Bashed Patch, 0.esp') + len('Bashed Patch, 0.esp')
    g1, = struct.unpack_from('<I', sound, flt + 8)
    seeds['cut-in-table-1'] = sound[:g1 + 3000]
    seeds['cut-in-header'] = sound[:60]
    damaged = bytearray(sound)
    struct.pack_into('<I', damaged, flt + 36, 0xFFFFFFFF)     # change form count
    seeds['change-form-count-past-the-end'] = bytes(damaged)
    damaged = bytearray(sound)
    struct.pack_into('<I', damaged, flt, 0xFFFFFFF0)          # form-id array offset
    seeds['form-id-array-past-the-end'] = bytes(damaged)
    q = g1
    while struct.unpack_from('<I', sound, q)[0] != 4:
        q += 8 + struct.unpack_from('<I', sound, q + 4)[0]
    damaged = bytearray(sound)
    damaged[q + 8 + 2] = 0x0A                                  # potions' count of width 2
    seeds['count-of-width-2'] = bytes(damaged)
    seeds['items-laid-out'] = laid_out_items()
    for name, data in seeds.items():
        with open(os.path.join(folder, name), 'wb') as f:
            f.write(data)


main()
