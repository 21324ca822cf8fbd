#!/usr/bin/env python3
"""Writes the main window's toolbar icons (16 x 16, 32-bit with alpha) from the pixel art below.

Run from this folder: python3 make_toolbar_icons.py. Each picture is 16 rows of 16 characters;
'.' is transparent and every other character names a colour of PALETTE.
"""
import struct

PALETTE = {
    'k': (0, 0, 0), 'g': (128, 128, 128), 'l': (192, 192, 192), 'w': (255, 255, 255),
    'b': (0, 0, 160), 'c': (64, 160, 255), 'r': (200, 0, 0), 'y': (240, 200, 0),
    'n': (0, 140, 0), 'o': (230, 120, 0), 'd': (96, 64, 0),
}

ICONS = {
    # Scope monitor: a screen with a trace.
    'ScopeMonitor.ico': [
        '................', 'kkkkkkkkkkkkkkkk', 'kggggggggggggggk', 'kgkkkkkkkkkkkkgk',
        'kgkkkkkkkkknkkgk', 'kgkkkkkkkknknkgk', 'kgknkkkkknkkkngk', 'kgkknkkknkkkkkgk',
        'kgkkknknkkkkkkgk', 'kgkkkknkkkkkkkgk', 'kgkkkkkkkkkkkkgk', 'kggggggggggggggk',
        'kkkkkkkkkkkkkkkk', '.....kkkkkk.....', '...kkkkkkkkkk...', '................'],
    # Not on top: a pin lying down.
    'NotOnTop.ico': [
        '................', '................', '................', '..........kk....',
        '.........krrk...', '........krrrrk..', 'kkkkkkkkkrrrrrk.', '........krrrrk..',
        '.........krrk...', '..........kk....', '................', '................',
        '................', '................', '................', '................'],
    # On top: the pin stuck in.
    'OnTop.ico': [
        '.....kkkkkk.....', '.....krrrrk.....', '......krrk......', '......krrk......',
        '......krrk......', '....kkrrrrkk....', '...krrrrrrrrk...', '...kkkkkkkkkk...',
        '.......kk.......', '.......kk.......', '.......kk.......', '.......kk.......',
        '.......k........', '.......k........', '................', '................'],
    # Audio options: a loudspeaker.
    'AudioOptions.ico': [
        '................', '.......kk.......', '......kgk...k...', '.....kggk....k..',
        'kkkkkgggk.k...k.', 'klllkgggk..k..k.', 'klllkgggk..k..k.', 'klllkgggk..k..k.',
        'klllkgggk..k..k.', 'kkkkkgggk.k...k.', '.....kggk....k..', '......kgk...k...',
        '.......kk.......', '................', '................', '................'],
    # Reset to program defaults: a turning arrow.
    'ResetDefaults.ico': [
        '................', '.....rrrrrr.....', '...rr......rr...', '..r..........r..',
        '.r............r.', '.r............r.', 'r..............r', 'r..............r',
        'r..............r', 'r.........r....r', '.r.......rrr..r.', '.r......rrrrr.r.',
        '..r.......r..r..', '...rr.....rr....', '.....rrrrr......', '................'],
    # Help: a question mark.
    'Help.ico': [
        '................', '.....bbbbbb.....', '....bbbbbbbb....', '...bbb....bbb...',
        '...bbb....bbb...', '..........bbb...', '.........bbb....', '........bbb.....',
        '.......bbb......', '.......bbb......', '.......bbb......', '................',
        '.......bbb......', '.......bbb......', '................', '................'],
    # Load configuration: an open folder.
    'LoadConfig.ico': [
        '................', '................', '.kkkk...........', 'kyyyyk..........',
        'kyyyyykkkkkkk...', 'kyyyyyyyyyyyk...', 'kyyyykkkkkkkkkkk', 'kyyykoooooooooko',
        'kyykoooooooook..', 'kykoooooooook...', 'kkoooooooook....', 'kkkkkkkkkkk.....',
        '................', '................', '................', '................'],
    # Options: a check list.
    'Options.ico': [
        '................', '.kkkkkkkkkkkkk..', '.kwwwwwwwwwwwk..', '.kwnwwkkkkkkwk..',
        '.kwwnwwwwwwwwk..', '.kwnwwkkkkkkwk..', '.kwwnwwwwwwwwk..', '.kwnwwkkkkkkwk..',
        '.kwwwwwwwwwwwk..', '.kwnwwkkkkkkwk..', '.kwwnwwwwwwwwk..', '.kwwwwwwwwwwwk..',
        '.kkkkkkkkkkkkk..', '................', '................', '................'],
    # Resize from compact to the remembered custom size: a frame with a corner arrow.
    'SizeCompactToCustom.ico': [
        '................', 'kkkkkkkkkkkkkk..', 'kbbbbbbbbbbbbk..', 'kwwwwwwwwwwwwk..',
        'kwwwwwwwwwwwwk..', 'kkkkkkkkkkkkkk..', '................', '.........n......',
        '.........nn.....', '.........nnn....', '.........nnnn...', '.........nnnnn..',
        '................', '................', '................', '................'],
    # Resize to full size: a frame with a downward arrow.
    'SizeToFull.ico': [
        'kkkkkkkkkkkkkkkk', 'kbbbbbbbbbbbbbbk', 'kwwwwwwwwwwwwwwk', 'kwwwwwwnnwwwwwwk',
        'kwwwwwwnnwwwwwwk', 'kwwwwwwnnwwwwwwk', 'kwwwwwwnnwwwwwwk', 'kwwwwwwnnwwwwwwk',
        'kwwwnnnnnnnnwwwk', 'kwwwwnnnnnnwwwwk', 'kwwwwwnnnnwwwwwk', 'kwwwwwwnnwwwwwwk',
        'kwwwwwwwwwwwwwwk', 'kwwwwwwwwwwwwwwk', 'kkkkkkkkkkkkkkkk', '................'],
    # Resize to compact: a frame with an upward arrow.
    'SizeToCompact.ico': [
        'kkkkkkkkkkkkkkkk', 'kbbbbbbbbbbbbbbk', 'kwwwwwwwwwwwwwwk', 'kwwwwwwrrwwwwwwk',
        'kwwwwwrrrrwwwwwk', 'kwwwwrrrrrrwwwwk', 'kwwwrrrrrrrrwwwk', 'kwwwwwwrrwwwwwwk',
        'kwwwwwwrrwwwwwwk', 'kwwwwwwrrwwwwwwk', 'kwwwwwwrrwwwwwwk', 'kwwwwwwrrwwwwwwk',
        'kwwwwwwwwwwwwwwk', 'kwwwwwwwwwwwwwwk', 'kkkkkkkkkkkkkkkk', '................'],
    # Save configuration: a diskette.
    'SaveConfig.ico': [
        'kkkkkkkkkkkkkkk.', 'kbbwwwwwwwwwbbbk', 'kbbwwwwwwwwwbbbk', 'kbbwwwwwwwwwbbbk',
        'kbbwwwwwwwwwbbbk', 'kbbbbbbbbbbbbbbk', 'kbbbbbbbbbbbbbbk', 'kbbblllllllllbbk',
        'kbbblllllllllbbk', 'kbbblkklllllbbbk', 'kbbblkklllllbbbk', 'kbbblkklllllbbbk',
        'kbbblllllllllbbk', 'kkkkkkkkkkkkkkkk', '................', '................'],
    # Select device: the amplifier's front panel.
    'SelectDevice.ico': [
        '................', '................', '................', 'kkkkkkkkkkkkkkkk',
        'klllllllllllllk.', 'klkkklllllkkklk.', 'klknklllllknklk.', 'klkkklllllkkklk.',
        'klllllllllllllk.', 'klggllggllggllk.', 'klllllllllllllk.', 'kkkkkkkkkkkkkkkk',
        '.kk..........kk.', '................', '................', '................'],
    # Configure Dialbank: a knob with its marker.
    'ConfigDialbank.ico': [
        '................', '.....kkkkkk.....', '...kkggggggkk...', '..kgggggrggggk..',
        '.kggggggrgggggk.', '.kggggggrgggggk.', 'kgggggggrggggggk', 'kggggggggggggggk',
        'kggggggggggggggk', 'kggggggggggggggk', '.kggggggggggggk.', '.kggggggggggggk.',
        '..kgggggggggk...', '...kkggggggkk...', '.....kkkkkk.....', '................'],
}


def icon_bytes(rows):
    assert len(rows) == 16 and all(len(r) == 16 for r in rows), rows
    pixels = bytearray()
    for row in reversed(rows):  # bottom-up
        for ch in row:
            if ch == '.':
                pixels += bytes((0, 0, 0, 0))
            else:
                r, g, b = PALETTE[ch]
                pixels += bytes((b, g, r, 255))
    mask = bytes(4 * 16)  # AND mask, 32-bit rows; alpha decides
    header = struct.pack('<IiiHHIIiiII', 40, 16, 32, 1, 32, 0, len(pixels) + len(mask), 0, 0, 0, 0)
    image = header + bytes(pixels) + mask
    directory = struct.pack('<HHH', 0, 1, 1)
    entry = struct.pack('<BBBBHHII', 16, 16, 0, 0, 1, 32, len(image), 6 + 16)
    return directory + entry + image


for name, rows in ICONS.items():
    with open(name, 'wb') as out:
        out.write(icon_bytes(rows))
