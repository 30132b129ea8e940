#!/usr/bin/python3
"""Writes the window's Windows icon from the XPM that the Qt window compiles
in, so that both show one picture: a 32 x 32 icon of 16 colours with a
transparency mask, the XPM's colours exactly, its "None" transparent.

    xpm_to_ico.py INPUT.xpm OUTPUT.ico
"""
import re
import struct
import sys

SIZE = 32


class XpmError(Exception):
    pass


def read_xpm(path):
    """The rows of pixels, each an RGB integer or None for transparent."""
    with open(path, encoding='ascii') as xpm:
        strings = re.findall(r'"([^"]*)"', xpm.read())
    if not strings:
        raise XpmError(f'{path}: no XPM strings')
    try:
        width, height, count, chars = map(int, strings[0].split()[:4])
    except ValueError:
        raise XpmError(f'{path}: the first string is not "WIDTH HEIGHT COLOURS CHARS"')
    if (width, height) != (SIZE, SIZE):
        raise XpmError(f'{path}: the picture is {width} x {height}, not {SIZE} x {SIZE}')
    colours = {}
    for number, line in enumerate(strings[1:1 + count], start=1):
        key, words = line[:chars], line[chars:].split()
        if 'c' not in words[:-1]:
            raise XpmError(f'{path}: colour {number} ("{line}") has no "c" value')
        value = words[words.index('c') + 1]
        if value.lower() == 'none':
            colours[key] = None
        elif re.fullmatch(r'#[0-9A-Fa-f]{6}', value):
            colours[key] = int(value[1:], 16)
        else:
            raise XpmError(f'{path}: colour {number} is "{value}", not #RRGGBB or None')
    rows = strings[1 + count:1 + count + height]
    if len(rows) != height:
        raise XpmError(f'{path}: {len(rows)} rows of pixels, not {height}')
    pixels = []
    for y, row in enumerate(rows):
        if len(row) != width * chars:
            raise XpmError(f'{path}: row {y} has {len(row)} characters, not {width * chars}')
        keys = [row[x:x + chars] for x in range(0, len(row), chars)]
        for x, key in enumerate(keys):
            if key not in colours:
                raise XpmError(f'{path}: row {y}, column {x}: "{key}" is no colour of the picture')
        pixels.append([colours[key] for key in keys])
    return pixels


def ico(pixels):
    """The .ico file: one 4-bit image, its colour rows and its mask bottom up."""
    # Black comes first: a transparent pixel is black in the colour image,
    # so that the screen shows through the mask unchanged.
    palette = [0]
    for row in pixels:
        for pixel in row:
            if pixel is not None and pixel not in palette:
                palette.append(pixel)
    if len(palette) > 16:
        raise XpmError(f'{len(palette) - 1} colours and black do not fit 16')
    index = {colour: i for i, colour in enumerate(palette)}
    colour_rows = b''
    mask_rows = b''
    for row in reversed(pixels):
        nibbles = [0 if pixel is None else index[pixel] for pixel in row]
        colour_rows += bytes(nibbles[x] << 4 | nibbles[x + 1] for x in range(0, SIZE, 2))
        bits = 0
        for pixel in row:
            bits = bits << 1 | (pixel is None)
        mask_rows += bits.to_bytes(SIZE // 8, 'big')
    palette += [0] * (16 - len(palette))
    image = (struct.pack('<IiiHHIIiiII', 40, SIZE, 2 * SIZE, 1, 4, 0,
                         len(colour_rows) + len(mask_rows), 0, 0, 16, 0) +
             b''.join(struct.pack('<BBBB', c & 0xFF, c >> 8 & 0xFF, c >> 16, 0)
                      for c in palette) +
             colour_rows + mask_rows)
    return (struct.pack('<HHH', 0, 1, 1) +
            struct.pack('<BBBBHHII', SIZE, SIZE, 16, 0, 1, 4, len(image), 6 + 16) +
            image)


def main():
    if len(sys.argv) != 3:
        sys.exit('usage: xpm_to_ico.py INPUT.xpm OUTPUT.ico')
    try:
        data = ico(read_xpm(sys.argv[1]))
    except (OSError, XpmError) as error:
        sys.exit(f'xpm_to_ico.py: {error}')
    with open(sys.argv[2], 'wb') as output:
        output.write(data)


if __name__ == '__main__':
    main()
