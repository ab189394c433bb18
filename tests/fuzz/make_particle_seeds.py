#!/usr/bin/env python3
"""Writes the seed corpora of the particle kit's fuzz targets (corpus/blaze_file,
blaze_bitmaps, effect_mesh, tga). Run once when the seeds change, and commit
what it wrote. Usage: make_particle_seeds.py PATH_TO_zd_effectgen"""
import os
import struct
import subprocess
import sys
import tempfile

here = os.path.dirname(os.path.abspath(__file__))
root = os.path.normpath(os.path.join(here, '..', '..'))
effectgen = sys.argv[1]


def put(target, name, data):
    folder = os.path.join(here, 'corpus', target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), 'wb') as out:
        out.write(data)


def one_at_a_time(name):
    h = 0
    for byte in name.encode():
        c = byte - 256 if byte >= 128 else byte
        h = (h + c) & 0xFFFFFFFF
        h = (h + (h << 10)) & 0xFFFFFFFF
        h ^= h >> 6
    h = (h + (h << 3)) & 0xFFFFFFFF
    h ^= h >> 11
    return (h + (h << 15)) & 0xFFFFFFFF


# Effect files: the game's own descriptions at several versions.
with tempfile.TemporaryDirectory() as work:
    for effect, version in [('hit_spark', 0x28000), ('coin_burst', 0x24000),
                            ('menu_spark', 0x26000), ('explosion', 0x27000)]:
        out = os.path.join(work, effect + '.blaze')
        subprocess.check_call([effectgen, '--version', hex(version),
                               os.path.join(root, 'data', 'particles', effect + '.effect'), out])
        with open(out, 'rb') as blaze:
            data = blaze.read()
        put('blaze_file', '%s-%x.blaze' % (effect, version), data)
    put('blaze_file', 'truncated.blaze', data[:400])

# Odd emitter names: one holding a zero byte (a fuzzing find), which no
# emitter can be made by and the reader refuses, and an empty one, which is
# made by a null name and read as any other. An emitter's name is stored
# after its layers, a length byte before it.
with open(os.path.join(here, 'corpus', 'blaze_file', 'hit_spark-28000.blaze'), 'rb') as blaze:
    spark = blaze.read()
at = spark.rindex(b'\x09hit_spark')
put('blaze_file', 'zero-in-emitter-name.blaze', spark[:at + 4] + b'\0' + spark[at + 5:])
put('blaze_file', 'empty-emitter-name.blaze', spark[:at] + b'\0' + spark[at + 10:])

# Shared bitmaps files.
def atlas(images, frames, width, height):
    records = sorted((one_at_a_time(n), first, count) for n, first, count in images)
    out = struct.pack('<I', len(records))
    for record in records:
        out += struct.pack('<III', *record)
    out += struct.pack('<I', len(frames))
    for frame in frames:
        out += struct.pack('<4f', *frame)
    return out + struct.pack('<II', width, height) + bytes([0x80]) * (width * height * 4)

put('blaze_bitmaps', 'two-images.bin',
    atlas([('spark', 0, 1), ('coin', 1, 2)],
          [(0.25, 0.5, 0.5, 1.0), (0, 0, 0.5, 0.5), (0.5, 0, 1, 0.5)], 4, 2))
put('blaze_bitmaps', 'empty.bin', atlas([], [], 0, 0))
put('blaze_bitmaps', 'frames-beyond.bin', atlas([('spark', 1, 5)], [(0, 0, 1, 1)], 1, 1))
put('blaze_bitmaps', 'huge-atlas.bin', atlas([], [], 0, 0)[:-8] + struct.pack('<II', 65536, 65536))

# Mesh sections.
def text(value):
    return bytes([len(value)]) + value.encode()

tga_pixel = bytes([0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 32, 0x28, 1, 2, 3, 4])
bitmaps = struct.pack('<I', 1) + struct.pack('<i', 3) + text('skin') + struct.pack('<I', len(tga_pixel)) + tga_pixel
mapping = struct.pack('<5i', 0, 0, 0, 0, 9) + struct.pack('<i', 3)
materials = struct.pack('<I', 1) + struct.pack('<14i', 5, *range(13)) + struct.pack('<I', 1) + mapping + struct.pack('<I', 1) + mapping
geometry = struct.pack('<i', 11) + text('plate') + struct.pack('<12f', 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0)
geometry += struct.pack('<I', 4) + struct.pack('<12f', 0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0)
geometry += struct.pack('<I', 2) + struct.pack('<6I', 0, 1, 2, 0, 2, 3)
geometry += struct.pack('<I', 1) + struct.pack('<I', 4) + struct.pack('<8f', 0, 0, 1, 0, 1, 1, 0, 1)
geometry += struct.pack('<I', 2) + struct.pack('<6I', 0, 1, 2, 0, 2, 3) + struct.pack('<i', 5)
objects = struct.pack('<I', 1) + struct.pack('<I', 1) + geometry
meshes = struct.pack('<I', 1) + struct.pack('<ii3f', 21, 11, 1, 2, 1)
put('effect_mesh', 'plate.bin', bitmaps + materials + objects + meshes)
put('effect_mesh', 'empty.bin', struct.pack('<4I', 0, 0, 0, 0))
put('effect_mesh', 'no-material.bin', struct.pack('<2I', 0, 0) + struct.pack('<II', 1, 1) + geometry[:-4] + struct.pack('<i', 0) + struct.pack('<I', 0))
put('effect_mesh', 'bad-face.bin', bitmaps + materials + objects.replace(struct.pack('<6I', 0, 1, 2, 0, 2, 3), struct.pack('<6I', 0, 1, 7, 0, 2, 3), 1) + meshes)

# TGA pictures.
def tga(kind, width, height, depth, descriptor, body, map_length=0, map_entry=0):
    return struct.pack('<BBBHHBHHhhBB', 0, 1 if map_length else 0, kind, 0, map_length, map_entry,
                       0, 0, width, height, depth, descriptor) + bytes(body)

put('tga', 'true-colour-24.tga', tga(2, 2, 2, 24, 0, range(1, 13)))
put('tga', 'rle-32-across-rows.tga', tga(10, 3, 2, 32, 0x20, [0x83, 9, 9, 9, 9, 0x01, 1, 2, 3, 4, 5, 6, 7, 8]))
put('tga', 'grey-rle.tga', tga(11, 2, 1, 8, 0x20, [0x81, 5]))
put('tga', 'colour-map-16.tga', tga(1, 2, 1, 8, 0x20, [0, 0, 0, 0x7C, 1, 0], 2, 16))
put('tga', 'huge-truncated.tga', tga(10, 32767, 32767, 32, 0, [0xFF, 1, 2, 3, 4]))
put('tga', 'sixteen-bit-mirrored.tga', tga(2, 2, 1, 16, 0x10, [0x1F, 0x00, 0xE0, 0x03]))
