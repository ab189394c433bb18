#!/usr/bin/env python3
"""Writes the seed corpus of the event-store fuzz target (corpus/event_store):
a store of every event kind as the game writes it, the same enciphered, and a
few damaged ones (a taken id, numbers out of range, unknown kinds, a cut file).
Run once when the seeds change, and commit what it wrote."""
import os

here = os.path.dirname(os.path.abspath(__file__))
folder = os.path.join(here, 'corpus', 'event_store')
KEY = bytes([0x5A, 0xC3, 0x96, 0x2D])

HEAD = '<?xml version="1.0" encoding="utf-8"?>\n<main>\n'
TAIL = '</main>\n'


def store(*events):
    return HEAD + ''.join('  <event %s/>\n' % e for e in events) + TAIL


def encipher(text):
    data = text.encode()
    return b'SECF' + bytes(b ^ KEY[i % 4] for i, b in enumerate(data))


every_kind = store(
    'id="1" event_type="0" is_old="0" unique_name="tellafriend" is_done="1" '
    'finish_time="1700000000"',
    'id="2" event_type="0" is_old="1" unique_name="subscribe" is_done="0"',
    'id="3" event_type="1" is_old="1" unique_name="MoneyCant" is_done="0"',
    'id="4" event_type="1" is_old="0" unique_name="first_blood" is_done="1"',
    'id="5" event_type="2" is_old="0" unique_name="" is_done="0" stars="12"',
    'id="6" event_type="3" is_old="0" unique_name="spring_sale" is_done="0" '
    'action="open_shop"',
    'id="7" event_type="4" is_old="0" unique_name="share" is_done="0" '
    'finish_time="1700007200"',
    'id="8" event_type="0" is_old="0" unique_name="rateme" is_done="0"')

seeds = {
    'every-kind.xml': every_kind.encode(),
    'enciphered.xml': encipher(every_kind),
    'taken-id.xml': store(
        'id="3" event_type="0" unique_name="tellafriend" is_done="1" is_old="0"',
        'id="3" event_type="3" unique_name="intruder" is_done="0" is_old="0"',
        'event_type="3" unique_name="no_id"',
        'event_type="3" unique_name="no_id_either"').encode(),
    'odd-numbers.xml': store(
        'id="4294967295" event_type="2" stars="99999999999999"',
        'id="-1" event_type="0" unique_name="subscribe" is_done="7" '
        'finish_time="-99999999999"',
        'id="0x10" event_type="1" unique_name="Sniper_2" is_done="1e9"',
        'id="9" event_type="77" unique_name="strange"',
        'id="10" event_type="1" unique_name="NoSuchAchievement" is_done="1"',
        'id="11" event_type="3" unique_name="two words" action="open shop"').encode(),
    'cut.xml': every_kind.encode()[:len(every_kind) // 2],
    'empty-main.xml': (HEAD + TAIL).encode(),
    'tag-only.xml': b'SECF',
    'blank.xml': b'  \n\t ',
}

os.makedirs(folder, exist_ok=True)
for name, data in seeds.items():
    with open(os.path.join(folder, name), 'wb') as out:
        out.write(data)
print('seeds written to', folder)
