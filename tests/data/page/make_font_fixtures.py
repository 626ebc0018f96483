#!/usr/bin/python3
"""Writes the small font programs that the font tests read, and the seeds of
the font fuzz target (font_seeds/: a font dictionary, a line "%%PROGRAM" and a
program). Every glyph is a plain box drawn here; nothing comes from another
font.

    /usr/bin/python3 tests/data/page/make_font_fixtures.py
"""

import os

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.t2CharStringPen import T2CharStringPen
from fontTools.pens.ttGlyphPen import TTGlyphPen

HERE = os.path.dirname(os.path.abspath(__file__))
NAMES = ['.notdef', 'space', 'A', 'B', 'a', 'Euro']
WIDTHS = {'.notdef': 500, 'space': 250, 'A': 600, 'B': 700, 'a': 450, 'Euro': 550}


def box(pen, width, height):
    pen.moveTo((50, 0))
    pen.lineTo((50, height))
    pen.lineTo((width - 50, height))
    pen.lineTo((width - 50, 0))
    pen.closePath()


def truetype(path, cmap_entries, ps_name):
    """A TrueType font of box glyphs; cmap_entries: (platform, encoding, {code: name})."""
    builder = FontBuilder(2048, isTTF=True)
    builder.setupGlyphOrder(NAMES)
    builder.setupCharacterMap({})
    glyphs = {}
    for name in NAMES:
        pen = TTGlyphPen(None)
        if name != 'space':
            box(pen, WIDTHS[name] * 2048 // 1000, 1400 if name != 'a' else 1000)
        glyphs[name] = pen.glyph()
    builder.setupGlyf(glyphs)
    builder.setupHorizontalMetrics({n: (WIDTHS[n] * 2048 // 1000, 100) for n in NAMES})
    builder.setupHorizontalHeader(ascent=1800, descent=-400)
    builder.setupNameTable({'familyName': ps_name, 'styleName': 'Regular'})
    builder.setupOS2()
    builder.setupPost()
    from fontTools.ttLib.tables._c_m_a_p import cmap_format_4
    tables = []
    for platform, encoding, mapping in cmap_entries:
        sub = cmap_format_4(4)
        sub.platformID, sub.platEncID, sub.language = platform, encoding, 0
        sub.cmap = mapping
        tables.append(sub)
    builder.font['cmap'].tables = tables
    builder.save(path)


def cff(path, ps_name):
    builder = FontBuilder(1000, isTTF=False)
    builder.setupGlyphOrder(NAMES)
    builder.setupCharacterMap({})
    charstrings = {}
    for name in NAMES:
        pen = T2CharStringPen(WIDTHS[name], None)
        if name != 'space':
            box(pen, WIDTHS[name], 700 if name != 'a' else 500)
        charstrings[name] = pen.getCharString()
    builder.setupCFF(ps_name, {'FullName': ps_name}, charstrings, {})
    with open(path, 'wb') as out:
        builder.font['CFF '].cff.compile(out, builder.font)


def main():
    # A symbolic font: its (3,0) charmap puts the codes at 0xF000 + code.
    truetype(os.path.join(HERE, 'symbol_cmap.ttf'),
             [(3, 0, {0xF041: 'A', 0xF042: 'B', 0xF020: 'space'})], 'BoxSymbol')
    # A plain font with a (3,1) Unicode charmap.
    truetype(os.path.join(HERE, 'unicode_cmap.ttf'),
             [(3, 1, {0x20: 'space', 0x41: 'A', 0x42: 'B', 0x61: 'a', 0x20AC: 'Euro'})],
             'BoxUnicode')
    cff(os.path.join(HERE, 'boxes.cff'), 'BoxCFF')
    write_seeds()


def write_seeds():
    seeds = os.path.join(HERE, 'font_seeds')
    os.makedirs(seeds, exist_ok=True)

    def program(name):
        with open(os.path.join(HERE, name), 'rb') as f:
            return f.read()

    def descriptor(key, flags):
        return '/FontDescriptor << /Flags %d /FontBBox [0 -200 1000 800] /%s 5 0 R >>' % (
            flags, key)

    entries = {
        'type1_standard': ('<< /Type /Font /Subtype /Type1 /BaseFont /Times-BoldItalic '
                           '/Encoding /WinAnsiEncoding >>', b''),
        'type1_differences': ('<< /Type /Font /Subtype /Type1 /BaseFont /Arial,Bold /FirstChar 65 '
                              '/LastChar 70 /Widths [500 600 700 800 900 1000] /Encoding << '
                              '/BaseEncoding /MacRomanEncoding /Differences [65 /Euro /uni0416 '
                              '-3 /a1 300 /space] >> >>', b''),
        'cff_embedded': ('<< /Type /Font /Subtype /Type1 /BaseFont /ABCDEF+BoxCFF %s '
                         '/Encoding << /Differences [65 /B /A /Euro] >> >>'
                         % descriptor('FontFile3', 4), program('boxes.cff')),
        'truetype_symbolic': ('<< /Type /Font /Subtype /TrueType /BaseFont /BoxSymbol %s >>'
                              % descriptor('FontFile2', 4), program('symbol_cmap.ttf')),
        'truetype_unicode': ('<< /Type /Font /Subtype /TrueType /BaseFont /BoxUnicode %s '
                             '/Encoding /WinAnsiEncoding /FirstChar 32 /LastChar 66 /Widths '
                             '[250 0 0 0] >>' % descriptor('FontFile2', 32 | 0x10000),
                             program('unicode_cmap.ttf')),
    }
    for name, (dict_text, data) in entries.items():
        with open(os.path.join(seeds, name), 'wb') as out:
            out.write(dict_text.encode('ascii'))
            if data:
                out.write(b'\n%%PROGRAM\n' + data)


if __name__ == '__main__':
    main()
