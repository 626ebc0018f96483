#!/usr/bin/python3
"""Makes the Japan1 vertical-writing table: for the CIDs that Japanese
vertical writing reaches, the transform that turns the horizontal character a
font without a program draws into the vertical form.

    /usr/bin/python3 engine/data/make_japan1_vertical.py          # writes japan1_vertical.cpp here
    /usr/bin/python3 engine/data/make_japan1_vertical.py --check  # exit 1 if it differs

Sources: the Japan1 CMaps of the predefined pack (poppler-data's copies of the
published Adobe CMap files, BSD-3-Clause, read as make_cmap_packs.py reads
them) and Unicode's VerticalOrientation.txt and UnicodeData.txt (Debian's
unicode-data package, /usr/share/unicode/, Unicode License).

How it is derived:
- A vertical form is a CID that a "-V" CMap of the pack gives a code in place
  of the "-H" CMap's CID, where that horizontal CID is then no longer reached
  by the "-V" CMap at all (a replacement; arrows and box-drawing pieces that
  the vertical CMaps only swap among themselves are real characters of their
  own). CIDs from 8284 on lie beyond supplement 0, where the CID-to-Unicode
  table ends: a font without a program has nothing to draw for them.
- The character drawn is the CID's Unicode value. Where that is an arrow
  other than the horizontal CID's (a right arrow whose vertical form is the
  down arrow), it already points the vertical way and needs nothing.
- Its vertical orientation says how: R and Tr (rotated) get a quarter turn
  clockwise; Tu (upright, moved) gets a shift: small kana 0.1 em right and up,
  the ideographic and fullwidth comma and full stop 0.6 em right and up (from
  the lower left of the em to the upper right), the sound marks 0.6 em right.
  Other Tu characters (the squared words) and U characters keep their
  horizontal form.
- The backslash CIDs (Unicode U+005C), which fonts without a program draw
  with the slash since Japanese system fonts show the yen sign there, are
  mirrored about the 0.43 em advance of the proportional slash.
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import make_cmap_packs  # noqa: E402

UNICODE_DIR = '/usr/share/unicode/'
SUPPLEMENT0 = 8284

# Matrices in 1/127: (t0, t1, t2, t3) the 2 x 2 part, (t4, t5) the offset in em/127.
QUARTER_TURN = (0, -127, 127, 0, 17, 127)
MIRROR = (-127, 0, 0, 127, 55, 0)
SMALL_KANA_SHIFT = (127, 0, 0, 127, 13, 13)
PUNCTUATION_SHIFT = (127, 0, 0, 127, 76, 76)
SOUND_MARK_SHIFT = (127, 0, 0, 127, 76, 0)


def unicode_ranges(name, field):
    """{code point: value} of a semicolon-separated UCD file's field."""
    values = {}
    for line in open(os.path.join(UNICODE_DIR, name), encoding='utf-8'):
        line = line.split('#')[0].strip()
        if not line:
            continue
        parts = [p.strip() for p in line.split(';')]
        if '..' in parts[0]:
            first, last = (int(x, 16) for x in parts[0].split('..'))
        else:
            first = last = int(parts[0], 16)
        for c in range(first, last + 1):
            values[c] = parts[field]
    return values


def japan1_records():
    return next(records for pack, _, _, records in make_cmap_packs.PACKS if pack == 'Japan1')


def vertical_forms():
    """{vertical-form CID of supplement 0: the horizontal CIDs it replaces}."""
    forms = {}
    for name, _ in japan1_records():
        if not name.endswith('V'):
            continue
        vertical = make_cmap_packs.read_cmap('Japan1', name)
        horizontal = make_cmap_packs.read_cmap('Japan1', name[:-1] + 'H')
        reached = set(vertical.values())
        for code, cid in vertical.items():
            before = horizontal.get(code)
            if before is not None and before != cid and before not in reached and cid < SUPPLEMENT0:
                forms.setdefault(cid, set()).add(before)
    return forms


def transforms():
    unicode = make_cmap_packs.read_unicode('Japan1', SUPPLEMENT0)
    orientation = unicode_ranges('VerticalOrientation.txt', 1)
    names = unicode_ranges('UnicodeData.txt', 1)
    category = unicode_ranges('UnicodeData.txt', 2)
    table = {}
    for cid, replaced in sorted(vertical_forms().items()):
        u = unicode[cid]
        if not u:
            continue
        if 'ARROW' in names.get(u, '') and any(unicode[h] != u for h in replaced):
            continue
        kind = orientation.get(u, 'R')
        if kind in ('R', 'Tr'):
            table[cid] = QUARTER_TURN
        elif kind == 'Tu':
            shift = {'Lo': SMALL_KANA_SHIFT, 'Po': PUNCTUATION_SHIFT, 'Sk': SOUND_MARK_SHIFT}
            if category.get(u) in shift:
                table[cid] = shift[category[u]]
    for cid, u in enumerate(unicode):
        if u == 0x5C:
            table[cid] = MIRROR
    return sorted(table.items())


def source():
    rows = transforms()
    out = ['// Made by engine/data/make_japan1_vertical.py; do not edit.\n\n',
           '#include "engine/data/japan1_vertical.h"\n\nnamespace vz {\n\n',
           'const Japan1VerticalTransform kJapan1VerticalTransforms[] = {\n']
    for cid, t in rows:
        out.append('    {%d, {%s}},\n' % (cid, ', '.join(str(v) for v in t)))
    out.append('};\n\nconst int32_t kJapan1VerticalTransformCount = %d;\n\n' % len(rows))
    out.append('}  // namespace vz\n')
    return ''.join(out)


def main():
    text = source()
    path = os.path.join(HERE, 'japan1_vertical.cpp')
    if '--check' in sys.argv[1:]:
        try:
            same = open(path, encoding='ascii').read() == text
        except OSError:
            same = False
        if not same:
            sys.stderr.write('out of date: japan1_vertical.cpp\n')
            return 1
        return 0
    with open(path, 'w', encoding='ascii') as out:
        out.write(text)
    return 0


if __name__ == '__main__':
    sys.exit(main())
