#!/usr/bin/env python3
"""Writes the game save reader fuzzer's seeds: each real save shrunk to a few kilobytes (a
1 x 1 screenshot, the first 40 change forms, table 3's big record emptied, the location table
set anew), sound, and a few damaged copies of the second one. The committed corpus
(tests/fuzz/gamesave_reader_corpus) is this script's output:
    tests/fuzz/make_gamesave_seeds.py tests/data/real-saves tests/fuzz/gamesave_reader_corpus
"""
import os
import struct
import sys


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
    for _ in range(40):
        width = d[q + 7] >> 6
        fmt, size = {0: ('<BB', 2), 1: ('<HH', 4), 2: ('<II', 8)}[width]
        length = struct.unpack_from(fmt, d, q + 9)[0]
        q += 9 + size + length
    parts += d[cf:q]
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
                       new['g3'], c1, c2, c3, 40) + bytes(60)
    return bytes(out + parts)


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
    for name, data in seeds.items():
        with open(os.path.join(folder, name), 'wb') as f:
            f.write(data)


main()
