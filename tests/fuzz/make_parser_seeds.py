#!/usr/bin/env python3
"""Writes the seed corpora of the picture, sound, font, server reply, profile
index and game table targets (corpus/<target>/). Run once when these seeds
change and commit what it wrote; inputs a fuzzing run added are left alone.
Needs g++ and libjpeg's headers (already build dependencies of the game) for
the JPEG seeds, and the built data folder (build/data by default, or the
folder given as the first argument) for the shipped sound and font."""
import os
import struct
import subprocess
import sys
import tempfile
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
BUILT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "data")
CORPUS = os.path.join(HERE, "corpus")


def put(target, name, data):
    folder = os.path.join(CORPUS, target)
    os.makedirs(folder, exist_ok=True)
    if isinstance(data, str):
        data = data.encode("utf-8")
    with open(os.path.join(folder, name), "wb") as out:
        out.write(data)


def shipped(path):
    with open(path, "rb") as source:
        return source.read()


# ---- pictures ----

def png(width, height, colour_type, rows, palette=None, interlace=0, depth=8):
    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body +
                struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))
    header = struct.pack(">IIBBBBB", width, height, depth, colour_type, 0, 0, interlace)
    raw = b"".join(b"\0" + row for row in rows)
    out = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
    if palette:
        out += chunk(b"PLTE", palette)
    return out + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b"")


JPEG_WRITER = r"""
#include <cstdio>
#include <vector>
#include <jpeglib.h>
int main(int argc, char** argv)
{
    const int w = 8, h = 6, grey = argv[2][0] == 'g', progressive = argv[2][1] == 'p';
    std::vector<unsigned char> pixels(w * h * (grey ? 1 : 3));
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = (unsigned char)(i * 37);
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    FILE* out = std::fopen(argv[1], "wb");
    jpeg_stdio_dest(&info, out);
    info.image_width = w;
    info.image_height = h;
    info.input_components = grey ? 1 : 3;
    info.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 80, TRUE);
    if (progressive)
        jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = &pixels[info.next_scanline * w * (grey ? 1 : 3)];
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::fclose(out);
    return 0;
}
"""


def jpegs():
    with tempfile.TemporaryDirectory() as work:
        source = os.path.join(work, "jpeg.cc")
        program = os.path.join(work, "jpeg")
        with open(source, "w") as out:
            out.write(JPEG_WRITER)
        subprocess.check_call(["g++", "-O1", source, "-ljpeg", "-o", program])
        made = {}
        for kind in ("cb", "gb", "cp"):
            path = os.path.join(work, kind + ".jpg")
            subprocess.check_call([program, path, kind])
            made[kind] = shipped(path)
        return made


def image_seeds():
    rgba = [bytes(v for x in range(4) for v in (x * 60, y * 80, 100, 255 - x * 10))
            for y in range(3)]
    put("image", "rgba-4x3.png", png(4, 3, 6, rgba))
    put("image", "grey-2x2.png", png(2, 2, 0, [b"\x10\x80", b"\xff\x00"]))
    put("image", "palette-3x1.png",
        png(3, 1, 3, [b"\x00\x01\x02"], palette=b"\xff\x00\x00\x00\xff\x00\x00\x00\xff"))
    put("image", "interlaced-4x3.png", png(4, 3, 6, rgba, interlace=1))
    put("image", "sixteen-bit-1x1.png", png(1, 1, 2, [b"\x12\x34\x56\x78\x9a\xbc"], depth=16))
    put("image", "truncated.png", png(4, 3, 6, rgba)[:45])
    put("image", "huge-size.png", png(60000, 60000, 6, [b""])[:33] + b"\0\0\0\0IEND\xaeB`\x82")
    for kind, data in jpegs().items():
        name = {"cb": "colour-8x6.jpg", "gb": "grey-8x6.jpg", "cp": "progressive-8x6.jpg"}[kind]
        put("image", name, data)
        if kind == "cb":
            put("image", "truncated.jpg", data[: len(data) // 2])
    put("image", "raw-argb-2x2", b"RAW\0" + struct.pack("<HH", 2, 2) + bytes(range(16)))
    put("image", "raw-565-3x1", b"RAW\1" + struct.pack("<HH", 3, 1) + bytes(range(6)))
    put("image", "raw-4444-1x2", b"RAW\2" + struct.pack("<HH", 1, 2) + b"\xf0\x0f\x12\x34")
    put("image", "raw-short", b"RAW\3" + struct.pack("<HH", 9, 9) + b"\1\2")


# ---- sounds ----

def wave(channels, rate, bits, samples, declared=None, extra=b""):
    data = bytes(samples)
    size = len(data) if declared is None else declared
    block = channels * bits // 8
    fmt = struct.pack("<HHIIHH", 1, channels, rate, rate * block, block, bits)
    body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + extra
    body += b"data" + struct.pack("<I", size) + data
    return b"RIFF" + struct.pack("<I", len(body)) + body


def sound_seeds():
    put("sound_file", "mono-8.wav", wave(1, 8000, 8, range(0, 256, 4)))
    put("sound_file", "stereo-16.wav", wave(2, 22050, 16, range(64)))
    put("sound_file", "data-longer-than-file.wav", wave(1, 11025, 16, range(20), declared=4000))
    put("sound_file", "odd-chunk-first.wav",
        wave(2, 44100, 8, range(10), extra=b"LIST" + struct.pack("<I", 3) + b"abc\0"))
    put("sound_file", "twenty-four-bit.wav", wave(1, 8000, 24, range(9)))
    ogg = shipped(os.path.join(BUILT, "sounds", "build_tower.ogg"))
    put("sound_file", "short_effect.ogg", ogg)
    put("sound_file", "truncated.ogg", ogg[: len(ogg) // 3])
    put("sound_file", "headers-only.ogg", ogg[:600])


# ---- fonts ----

def font(ranges, glyphs):
    out = struct.pack("<II", 0x666F6E74, len(ranges))
    for first, last, extra in ranges:
        out += struct.pack("<HHH", first, last, extra)
    out += struct.pack("<I", len(glyphs))
    for glyph in glyphs:
        out += struct.pack("<5f", *glyph)
    return out


def font_seeds():
    put("font_file", "small.fnt", shipped(os.path.join(BUILT, "fonts", "small.fnt")))
    glyph = (0.0, 0.5, 0.1, 0.4, 0.1)
    put("font_file", "two-ranges.fnt", font([(65, 67, 0), (0x410, 0x411, 0)], [glyph] * 5))
    put("font_file", "overlapping-ranges.fnt", font([(65, 70, 0), (60, 66, 0)], [glyph] * 9))
    put("font_file", "fewer-glyphs.fnt", font([(32, 126, 0)], [glyph] * 3))
    put("font_file", "backward-range.fnt", font([(70, 65, 0)], [glyph]))
    put("font_file", "huge-count.fnt", struct.pack("<II", 0x666F6E74, 0xFFFFFFFF) + b"\0" * 12)
    put("font_file", "cut.fnt", font([(65, 67, 0)], [glyph] * 3)[:30])
    nan = font([(65, 65, 0)], [(0.0, 0.5, 0.1, 0.4, 0.1)])
    put("font_file", "nan-glyph.fnt", nan[:-4] + struct.pack("<I", 0x7FC00000))


# ---- server replies ----

def reply_seeds():
    put("server_message", "message-and-gift.json",
        '{"messages": {"msg": "Thank you for playing!", "gift": "100M;5S"}}')
    put("server_message", "message-only.json", '{"messages": {"msg": "Hello"}}')
    put("server_message", "extra-member.json",
        '{"messages": {"msg": "x", "gift": "1S", "url": "http://a"}}')
    put("server_message", "gift-number.json", '{"messages": {"msg": "x", "gift": 100}}')
    put("server_message", "error-code.json", '{"errorCode": 5, "messages": {"msg": "x"}}')
    put("server_message", "nested.json", '{"messages": {"msg": [[[[{"a": [1, 2]}]]]]}}')
    put("server_message", "escapes.json",
        '{"messages": {"msg": "\\u041f\\u0440\\u0438\\u0432\\u0435\\u0442\\n", '
        '"gift": "7M;;x;0S;100001M;99999S"}}')
    put("server_message", "truncated.json", '{"messages": {"msg": "Hel')
    put("gift_list", "coins-and-stars.txt", "100M;5S")
    put("gift_list", "bad-tokens.txt", "0M;100001S;abcM;;5;7X;-3M;+4S; 5M")
    put("gift_list", "long-digits.txt", "999999999M;0000000001S;1234567890M")
    put("gift_list", "bounds.txt", "100000M;1S;100000S")


def social_seeds():
    user = '{"uid": "u1", "name": "Ann", "email": "a@b.c", "picture": "https://p.example/a.png"}'
    put("social_reply", "login.json", '{"session": "s-123", "user": ' + user + '}')
    put("social_reply", "user.json", '{"user": {"uid": "u2"}}')
    put("social_reply", "friends.json",
        '{"users": [' + user + ', {"uid": "u3", "name": "\\u0410\\u0434\\u0430", '
        '"picture": "file:///etc/passwd"}, {"uid": "u4", "picture": "http://"}]}')
    put("social_reply", "bad-user.json",
        '{"users": [{"uid": ""}, {"uid": 5}, {"name": "no uid"}, [], null]}')
    put("social_reply", "long-texts.json",
        '{"user": {"uid": "' + "u" * 129 + '", "name": "' + "n" * 257 + '"}}')
    put("social_reply", "like-and-ok.json", '{"liked": true, "ok": false, "users": {}}')
    put("social_reply", "error-code.json", '{"errorCode": 3, "user": {"uid": "x"}}')
    put("social_reply", "nested.json", '{"users": [[[[[[[[{"uid": "deep"}]]]]]]]]}')
    put("social_reply", "truncated.json", '{"session": "s", "user": {"uid": "u')


# ---- profile index ----

INDEX = ('<?xml version="1.0" encoding="utf-8"?>\n'
         '<Profiles NextID="3" CurrentUser="Player" NowPlaying="1">\n'
         '  <Profile Name="Player" ID="1"/>\n  <Profile Name="Second" ID="2"/>\n'
         '</Profiles>\n')


def profile_index_seeds():
    put("profile_index", "index.xml", "\0" + INDEX)
    put("profile_index", "backup.xml", "\1" + INDEX)
    put("profile_index", "duplicate-ids.xml",
        "\0" + INDEX.replace('ID="2"', 'ID="1"').replace('"3"', '"1"'))
    put("profile_index", "player-missing.xml", "\0" + INDEX.replace("Player", "Other"))
    put("profile_index", "next-id-max.xml",
        "\0" + INDEX.replace('NextID="3"', 'NextID="4294967295"')
        .replace('ID="2"', 'ID="4294967295"'))
    put("profile_index", "escaped-names.xml",
        "\1" + INDEX.replace("Second", "a&amp;b&quot;&lt;&#1055;"))
    put("profile_index", "damaged-backup.xml", "\1<Profiles NextID=")
    put("profile_index", "not-numbers.xml",
        "\0" + INDEX.replace('ID="2"', 'ID="x"').replace('"3"', '"-7"'))


# ---- game tables ----

def table_seeds():
    game = os.path.join(ROOT, "data", "game")
    put("towers_file", "towers.xml", shipped(os.path.join(game, "towers.xml")))
    put("towers_file", "small.xml",
        "<f><burn><b threshold='0.5' effect='fire'/></burn><towers><tower_a>"
        "<archer show_reload='1'><platform texture='t.png' rect='0 0 64 64'/>"
        "<guns><gun bullet_name='arrow' rotation_speed='30' bullet_count_per_time='1 2 300'"
        " next_bullet_delay='0.1 -1 nan'/><gun type='flamethrower' bullet_name='fire'/>"
        "</guns></archer></tower_a><tower_on_base><level_1><guns><gun type='katysha'/>"
        "<gun type='toxic_cloud' position='1e39 2'/></guns></level_1></tower_on_base>"
        "</towers></f>")
    put("towers_file", "empty.xml", "<f/>")
    put("towers_file", "cut.xml", shipped(os.path.join(game, "towers.xml"))[:3000])
    put("bullets_file", "bullets.xml", shipped(os.path.join(game, "bullets.xml")))
    put("bullets_file", "kinds.xml",
        "<b><arrow speed='400' damage='5 6 7'><bullet texture='b.png' rect='0 0 8 8'"
        " parabola_top='30'/></arrow><shot type='shotgun' speed='1e38' count='2000'/>"
        "<spark type='lightning' speed='0'/><seek type='selfdirecting_bullet' speed='-5'/>"
        "<acid type='acid_smoke' speed='nan'/><pierce type='piercing' speed='300'"
        " range_power_loss='1e30'/></b>")
    put("bullets_file", "empty.xml", "<b/>")
    put("bullets_file", "cut.xml", shipped(os.path.join(game, "bullets.xml"))[:1200])
    put("achievements_file", "achievements.xml",
        shipped(os.path.join(game, "achievements.xml")))
    put("achievements_file", "odd-numbers.xml",
        "<a><MoneyCant key_value='99999999999' amount='-5' reward_type='coins'/>"
        "<Sniper_1 key_value='nan' amount='1e9' reward_type='stars ' group_id='s'"
        " priority='99999999999'/><Sniper_2 key_value='-1' group_id='s' priority='-2'/>"
        "<first_blood key_value='0' amount='2147483648' reward_type='gems'"
        " description='%d %d %s'/></a>")
    put("achievements_file", "empty.xml", "<a/>")
    put("achievements_file", "cut.xml", shipped(os.path.join(game, "achievements.xml"))[:2000])
    put("magic_file", "magic.xml", shipped(os.path.join(game, "magic.xml")))
    put("magic_file", "odd-numbers.xml",
        "<m><description><s id='meteor' cooldown_reset_price='-9'><levels>"
        "<l number='1' price='2e14' cooldown='nan' explosion_damage='1e39' radius='-1'/>"
        "<l number='2' price='-5' cooldown='10'/><l number='40' price='1'/></levels></s>"
        "<s id='freeze' cooldown_reset_price='99999999999'><levels/></s>"
        "<s id='repair'><levels><l number='1' price='10000001'/></levels></s>"
        "</description></m>")
    put("magic_file", "empty.xml", "<m/>")
    put("magic_file", "cut.xml", shipped(os.path.join(game, "magic.xml"))[:1500])


if __name__ == "__main__":
    image_seeds()
    sound_seeds()
    font_seeds()
    reply_seeds()
    social_seeds()
    profile_index_seeds()
    table_seeds()
    print("seeds written to " + CORPUS)
