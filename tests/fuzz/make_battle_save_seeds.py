#!/usr/bin/env python3
"""Writes the seed corpus of the battle-save fuzz target (corpus/battle_save):
saves as the battle writes them (no towers; live towers and ruins with every
optional part) and a few damaged ones. Run once when the seeds change, and
commit what it wrote."""
import os
import struct

here = os.path.dirname(os.path.abspath(__file__))
folder = os.path.join(here, 'corpus', 'battle_save')


def name_field(text):
    data = text.encode()[:255]
    return data + b'\0' * (256 - len(data))


def tower(kind, node, place, healing=False, immortality=False, commander=None):
    out = struct.pack('<i', kind) + name_field(node) + struct.pack('<iIB', place, 1, 0)
    out += struct.pack('<B', 1 if healing else 0)
    if healing:
        out += struct.pack('<fff', 5.0, 2.0, 0.1)
    out += struct.pack('<B', 1 if immortality else 0)
    if immortality:
        out += struct.pack('<fff', 4.0, 3.0, 0.0)
    out += struct.pack('<ffff', 300.0, 200.0, 80.0, 12.0)
    if commander is None:
        out += b'\0'
    else:
        out += b'\1' + struct.pack('<i', commander[0]) + name_field(commander[1])
    return out


def save(mission, wave, towers=(), ruins=(), money=250):
    out = struct.pack('<i', len(mission)) + mission.encode()
    out += struct.pack('<iBiif', 0, 0, 0, wave, 512.0)
    out += struct.pack('<ffffi', 100.0, 0.0, 0.0, 0.0, 0)
    for group in (towers, ruins):
        out += struct.pack('<i', len(group)) + b''.join(group)
    for _ in range(4):
        out += struct.pack('<fffi', 30.0, 0.0, 0.0, 0)
    return out + struct.pack('<i', money)


def put(name, data):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), 'wb') as out:
        out.write(data)


plain = save('forest_1', 2)
full = save('forest_2', 5,
            towers=(tower(0, 'archer_0', 1), tower(3, 'mage_2', 4, True, True, (7, 'Ada'))),
            ruins=(tower(1, 'flame_1', 2, healing=True),))
put('no-towers.save', plain)
put('towers-and-ruins.save', full)
put('cut-short.save', full[:len(full) // 2])
put('mission-path.save', save('../../etc', 1))
put('huge-count.save', plain[:4 + 8 + 37] + struct.pack('<i', 0x7fffffff) + plain[4 + 8 + 41:])
put('nan-score.save', plain[:4 + 8 + 13] + struct.pack('<f', float('nan')) + plain[4 + 8 + 17:])
