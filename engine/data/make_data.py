#!/usr/bin/python3
"""Makes the engine's built-in font data: the substitute font programs for the
standard 14 fonts, the tables of the standard encodings, the glyph list and the
standard font names and widths.

Run with Debian's Python (it sees fontTools and reportlab):
    /usr/bin/python3 engine/data/make_data.py          # writes the .cpp files here
    /usr/bin/python3 engine/data/make_data.py --check  # exit 1 if they differ

Sources (all from Debian packages, see the README's "Built-in data"):
  fonts-liberation2   Liberation Sans, Serif and Mono, regular and italic (OFL 1.1)
  fonts-dejavu-core   DejaVu Sans and Serif, for the Symbol and Dingbats sets
  python3-reportlab   the standard encodings and the standard 14 fonts' widths
  aglfn               the Adobe Glyph List and its ZapfDingbats list
"""

import io
import os
import sys

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.recordingPen import DecomposingRecordingPen
from fontTools.pens.t2CharStringPen import T2CharStringPen
from fontTools.pens.transformPen import TransformPen
from fontTools.ttLib import TTFont

from reportlab.pdfbase._fontdata_enc_macexpert import MacExpertEncoding
from reportlab.pdfbase._fontdata_enc_macroman import MacRomanEncoding
from reportlab.pdfbase._fontdata_enc_standard import StandardEncoding
from reportlab.pdfbase._fontdata_enc_symbol import SymbolEncoding
from reportlab.pdfbase._fontdata_enc_winansi import WinAnsiEncoding
from reportlab.pdfbase._fontdata_enc_zapfdingbats import ZapfDingbatsEncoding
import reportlab.pdfbase._fontdata_widths_courier as w_courier
import reportlab.pdfbase._fontdata_widths_courierbold as w_courierbold
import reportlab.pdfbase._fontdata_widths_courierboldoblique as w_courierboldoblique
import reportlab.pdfbase._fontdata_widths_courieroblique as w_courieroblique
import reportlab.pdfbase._fontdata_widths_helvetica as w_helvetica
import reportlab.pdfbase._fontdata_widths_helveticabold as w_helveticabold
import reportlab.pdfbase._fontdata_widths_helveticaboldoblique as w_helveticaboldoblique
import reportlab.pdfbase._fontdata_widths_helveticaoblique as w_helveticaoblique
import reportlab.pdfbase._fontdata_widths_symbol as w_symbol
import reportlab.pdfbase._fontdata_widths_timesbold as w_timesbold
import reportlab.pdfbase._fontdata_widths_timesbolditalic as w_timesbolditalic
import reportlab.pdfbase._fontdata_widths_timesitalic as w_timesitalic
import reportlab.pdfbase._fontdata_widths_timesroman as w_timesroman
import reportlab.pdfbase._fontdata_widths_zapfdingbats as w_zapfdingbats

HERE = os.path.dirname(os.path.abspath(__file__))
LIBERATION = '/usr/share/fonts/truetype/liberation2/'
DEJAVU = '/usr/share/fonts/truetype/dejavu/'
AGL = '/usr/share/aglfn/glyphlist.txt'
AGL_DINGBATS = '/usr/share/aglfn/zapfdingbats.txt'

# The standard 14 fonts in their canonical numbering, with their widths.
STANDARD_FONTS = [
    ('Courier', w_courier), ('Courier-Bold', w_courierbold),
    ('Courier-BoldOblique', w_courierboldoblique), ('Courier-Oblique', w_courieroblique),
    ('Helvetica', w_helvetica), ('Helvetica-Bold', w_helveticabold),
    ('Helvetica-BoldOblique', w_helveticaboldoblique),
    ('Helvetica-Oblique', w_helveticaoblique), ('Times-Roman', w_timesroman),
    ('Times-Bold', w_timesbold), ('Times-Italic', w_timesitalic),
    ('Times-BoldItalic', w_timesbolditalic), ('Symbol', w_symbol),
    ('ZapfDingbats', w_zapfdingbats),
]

# Other names under which the standard fonts appear, by canonical index.
ALIASES = {
    0: ['Courier', 'CourierNew', 'CourierNewPSMT'],
    1: ['Courier,Bold', 'Courier-Bold', 'CourierBold', 'CourierNew,Bold', 'CourierNew-Bold',
        'CourierNewBold', 'CourierNewPS-BoldMT'],
    2: ['Courier,BoldItalic', 'Courier-BoldOblique', 'CourierBoldItalic',
        'CourierNew,BoldItalic', 'CourierNew-BoldItalic', 'CourierNewBoldItalic',
        'CourierNewPS-BoldItalicMT'],
    3: ['Courier,Italic', 'Courier-Oblique', 'CourierItalic', 'CourierNew,Italic',
        'CourierNew-Italic', 'CourierNewItalic', 'CourierNewPS-ItalicMT'],
    4: ['Arial', 'ArialMT', 'Helvetica'],
    5: ['Arial,Bold', 'Arial-Bold', 'Arial-BoldMT', 'ArialBold', 'Helvetica,Bold',
        'Helvetica-Bold', 'HelveticaBold'],
    6: ['Arial,BoldItalic', 'Arial-BoldItalic', 'Arial-BoldItalicMT', 'ArialBoldItalic',
        'Helvetica,BoldItalic', 'Helvetica-BoldItalic', 'Helvetica-BoldOblique',
        'HelveticaBoldItalic'],
    7: ['Arial,Italic', 'Arial-Italic', 'Arial-ItalicMT', 'ArialItalic', 'Helvetica,Italic',
        'Helvetica-Italic', 'Helvetica-Oblique', 'HelveticaItalic'],
    8: ['Times-Roman', 'TimesNewRoman', 'TimesNewRomanPS', 'TimesNewRomanPSMT'],
    9: ['Times-Bold', 'TimesBold', 'TimesNewRoman,Bold', 'TimesNewRoman-Bold',
        'TimesNewRomanBold', 'TimesNewRomanPS-Bold', 'TimesNewRomanPS-BoldMT'],
    10: ['Times-Italic', 'TimesItalic', 'TimesNewRoman,Italic', 'TimesNewRoman-Italic',
         'TimesNewRomanItalic', 'TimesNewRomanPS-Italic', 'TimesNewRomanPS-ItalicMT'],
    11: ['Times-BoldItalic', 'TimesBoldItalic', 'TimesNewRoman,BoldItalic',
         'TimesNewRoman-BoldItalic', 'TimesNewRomanBoldItalic', 'TimesNewRomanPS-BoldItalic',
         'TimesNewRomanPS-BoldItalicMT'],
    12: ['Symbol'],
    13: ['ZapfDingbats'],
}


def read_glyph_list(path):
    names = {}
    for line in open(path, encoding='ascii'):
        if line.startswith('#') or ';' not in line:
            continue
        name, codes = line.strip().split(';')[:2]
        names[name] = int(codes.split()[0], 16)
    return names


GLYPH_LIST = read_glyph_list(AGL)
DINGBATS_LIST = read_glyph_list(AGL_DINGBATS)


def mac_roman_extended():
    """MacRomanEncoding with the further Mac OS Roman characters."""
    table = list(MacRomanEncoding)
    for code, name in [(0xAD, 'notequal'), (0xB0, 'infinity'), (0xB2, 'lessequal'),
                       (0xB3, 'greaterequal'), (0xB6, 'partialdiff'), (0xB7, 'summation'),
                       (0xB8, 'product'), (0xB9, 'pi'), (0xBA, 'integral'), (0xBD, 'Omega'),
                       (0xC3, 'radical'), (0xC5, 'approxequal'), (0xC6, 'Delta'),
                       (0xD7, 'lozenge'), (0xF0, 'apple'), (0xDB, 'Euro')]:
        table[code] = name
    return table


SYMBOL = list(SymbolEncoding)
SYMBOL[0xA0] = 'Euro'
ENCODINGS = [  # in FontEncodingId order 1-6
    ('WinAnsi', list(WinAnsiEncoding)), ('MacRoman', mac_roman_extended()),
    ('MacExpert', list(MacExpertEncoding)), ('Standard', list(StandardEncoding)),
    ('Symbol', SYMBOL), ('ZapfDingbats', list(ZapfDingbatsEncoding)),
]


def agl_unicode(name):
    return GLYPH_LIST.get(name, 0) if name else 0


def unicode_tables():
    adob = [agl_unicode(n) for n in StandardEncoding]
    armn = [agl_unicode(n) for n in MacRomanEncoding]
    lat1 = [0] * 256
    for code in range(32, 256):
        if code in (0x7F, 0x81, 0x8D, 0x8F, 0x90, 0x9D):
            lat1[code] = 0x2022
        elif code == 0xA0:
            lat1[code] = 0x20
        elif code == 0xAD:
            lat1[code] = 0x2D
        else:
            lat1[code] = ord(bytes([code]).decode('cp1252'))
    adbe = [agl_unicode(n) for n in MacExpertEncoding]
    # Symbol without the extension pieces, the sans-serif signs, aleph and Euro;
    # the serif signs take their standard characters.
    serif_signs = {'registerserif': 0xAE, 'copyrightserif': 0xA9, 'trademarkserif': 0x2122}
    left_out = set([0xA0, 0xBD, 0xBE, 0xC0, 0xE2, 0xE3, 0xE4, 0xF4] + list(range(0xE6, 0xF0)) +
                   list(range(0xF6, 0xFF)))
    symb = [0] * 256
    for code, name in enumerate(SYMBOL):
        if code not in left_out:
            symb[code] = serif_signs.get(name) or agl_unicode(name)
    assert sum(1 for v in symb if v) == 162
    return [('ADOB', adob), ('armn', armn), ('lat1', lat1), ('ADBE', adbe),
            ('symb', symb)]


# Symbol glyphs that the glyph list gives private-use values, by the character
# that draws them.
SYMBOL_PIECES = {
    'arrowvertex': 0x23D0, 'arrowhorizex': 0x2500, 'registersans': 0xAE,
    'copyrightsans': 0xA9, 'trademarksans': 0x2122, 'registerserif': 0xAE,
    'copyrightserif': 0xA9, 'trademarkserif': 0x2122, 'radicalex': 0x203E,
    'parenlefttp': 0x239B, 'parenleftex': 0x239C, 'parenleftbt': 0x239D,
    'parenrighttp': 0x239E, 'parenrightex': 0x239F, 'parenrightbt': 0x23A0,
    'bracketlefttp': 0x23A1, 'bracketleftex': 0x23A2, 'bracketleftbt': 0x23A3,
    'bracketrighttp': 0x23A4, 'bracketrightex': 0x23A5, 'bracketrightbt': 0x23A6,
    'bracelefttp': 0x23A7, 'braceleftmid': 0x23A8, 'braceleftbt': 0x23A9, 'braceex': 0x23AA,
    'bracerighttp': 0x23AB, 'bracerightmid': 0x23AC, 'bracerightbt': 0x23AD,
    'integralex': 0x23AE, 'integraltp': 0x2320, 'integralbt': 0x2321,
}

# One program per substitute role: source faces, the widths its glyphs take,
# our own name and the glyph set.
ROLES = [
    ('VizezoMono', ['LiberationMono-Regular.ttf'], w_courier),
    ('VizezoMono-Italic', ['LiberationMono-Italic.ttf'], w_courieroblique),
    ('VizezoSans', ['LiberationSans-Regular.ttf'], w_helvetica),
    ('VizezoSans-Italic', ['LiberationSans-Italic.ttf'], w_helveticaoblique),
    ('VizezoSerif', ['LiberationSerif-Regular.ttf'], w_timesroman),
    ('VizezoSerif-Italic', ['LiberationSerif-Italic.ttf'], w_timesitalic),
    ('VizezoSymbol', ['DejaVuSans.ttf', 'DejaVuSerif.ttf', 'DejaVuMathTeXGyre.ttf'], w_symbol),
    ('VizezoDingbats', ['DejaVuSans.ttf', 'DejaVuSerif.ttf', 'DejaVuMathTeXGyre.ttf'],
     w_zapfdingbats),
]
# Program of each slot of the built-in mapper (its own order of the 14 fonts).
SLOT_PROGRAMS = [0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 7]


def latin_glyph_names(widths):
    names = set(widths.widths)
    for _, table in ENCODINGS[:2] + ENCODINGS[3:4]:
        names.update(n for n in table if n)
    return sorted(names)


def source_paths(files):
    return [(LIBERATION if f.startswith('Liberation') else DEJAVU) + f for f in files]


def build_program(ps_name, files, widths):
    fonts = [TTFont(p) for p in source_paths(files)]
    symbolic = ps_name in ('VizezoSymbol', 'VizezoDingbats')
    if ps_name == 'VizezoSymbol':
        names = sorted(set(n for n in SYMBOL if n))
        encoding = SYMBOL
    elif ps_name == 'VizezoDingbats':
        names = sorted(set(n for n in ZapfDingbatsEncoding if n))
        encoding = list(ZapfDingbatsEncoding)
    else:
        names = latin_glyph_names(widths)
        encoding = None

    def character(name):
        if name in DINGBATS_LIST and ps_name == 'VizezoDingbats':
            return DINGBATS_LIST[name]
        if name in SYMBOL_PIECES and symbolic:
            return SYMBOL_PIECES[name]
        if name == 'apple':
            return None
        return GLYPH_LIST.get(name)

    order = ['.notdef']
    charstrings = {}
    missing = []
    first = fonts[0]
    notdef_width = 500 if not symbolic else 250
    pen = T2CharStringPen(notdef_width, None)
    # An empty-box .notdef: a rectangle outline.
    pen.moveTo((50, 0)); pen.lineTo((450 if not symbolic else 200, 0))
    pen.lineTo((450 if not symbolic else 200, 700)); pen.lineTo((50, 700)); pen.closePath()
    charstrings['.notdef'] = pen.getCharString()
    for name in names:
        value = character(name)
        source = None
        if value is not None:
            for font in fonts:
                glyph = font.getBestCmap().get(value)
                if glyph:
                    source = (font, glyph)
                    break
        if not source and name == 'apple':
            source = None
        scale = 1000.0 / (source[0]['head'].unitsPerEm if source else first['head'].unitsPerEm)
        advance = source[0]['hmtx'][source[1]][0] * scale if source else 0
        width = widths.widths.get(name, int(round(advance)) if source else 500)
        pen = T2CharStringPen(width, None)
        if source:
            font, glyph = source
            dx = (width - advance) / 2.0 if symbolic else 0.0
            glyph_set = font.getGlyphSet()
            recording = DecomposingRecordingPen(glyph_set)
            glyph_set[glyph].draw(recording)
            recording.replay(TransformPen(pen, (scale, 0, 0, scale, dx, 0)))
        elif name != 'apple':  # a maker's logo: left empty
            missing.append(name)
        order.append(name)
        charstrings[name] = pen.getCharString()

    builder = FontBuilder(1000, isTTF=False)
    builder.setupGlyphOrder(order)
    builder.setupCharacterMap({})
    notice = first['name'].getDebugName(0) or ''
    builder.setupCFF(ps_name, {'FullName': ps_name, 'FamilyName': ps_name.split('-')[0],
                               'Weight': 'Regular', 'Notice': notice.replace('\n', ' '),
                               'version': '1.0'},
                     charstrings, {})
    top = builder.font['CFF '].cff.topDictIndex[0]
    if encoding:
        top.Encoding = [n if n else '.notdef' for n in encoding]
    if 'Italic' in ps_name:
        top.ItalicAngle = -12
    if ps_name.startswith('VizezoMono'):
        top.isFixedPitch = 1
    out = io.BytesIO()
    builder.font['CFF '].cff.compile(out, builder.font)
    return out.getvalue(), missing


def c_bytes(data):
    """The bytes as string literal lines: printable characters as themselves,
    the rest as three-digit octal escapes."""
    lines = []
    line = ''
    for b in data:
        c = chr(b)
        if 32 <= b < 127 and c not in '\\"?':
            line += c
        else:
            line += '\\%03o' % b
        if len(line) >= 96:
            lines.append('    "' + line + '"')
            line = ''
    if line:
        lines.append('    "' + line + '"')
    return '\n'.join(lines)


def c_string(text):
    return '"' + text.replace('\\', '\\\\').replace('"', '\\"') + '"'


HEADER = '// Made by engine/data/make_data.py; do not edit.\n\n'


def programs_source(programs):
    out = [HEADER, '#include "engine/data/builtin_font_programs.h"\n\nnamespace vz {\n\n'
           'namespace {\n\n']
    for i, (name, data) in enumerate(programs):
        out.append('// %s: %d bytes\nconst char kProgram%d[%d] =\n%s;\n\n'
                   % (name, len(data), i, len(data) + 1, c_bytes(data)))
    out.append('}  // namespace\n\nconst BuiltinFontProgram kBuiltinFontPrograms[14] = {\n')
    for slot, program in enumerate(SLOT_PROGRAMS):
        out.append('    {reinterpret_cast<const uint8_t*>(kProgram%d), sizeof(kProgram%d) - 1},\n'
                   % (program, program))
    out.append('};\n\nconst char* const kBuiltinProgramNames[8] = {\n')
    for name, _ in programs:
        out.append('    %s,\n' % c_string(name))
    out.append('};\n\n}  // namespace vz\n')
    return ''.join(out)


def encodings_source():
    out = [HEADER, '#include "engine/data/encoding_tables.h"\n\nnamespace vz {\n\n']
    out.append('const char* const kEncodingGlyphNames[6][224] = {\n')
    for name, table in ENCODINGS:
        out.append('    {  // %s\n' % name)
        cells = [c_string(n) if n else 'nullptr' for n in table[32:]]
        for i in range(0, 224, 8):
            out.append('        ' + ', '.join(cells[i:i + 8]) + ',\n')
        out.append('    },\n')
    out.append('};\n\n')
    for tag, table in unicode_tables():
        out.append('const uint16_t kUnicodeTable%s[256] = {\n' % tag)
        for i in range(0, 256, 12):
            out.append('    ' + ', '.join('0x%04X' % v for v in table[i:i + 12]) + ',\n')
        out.append('};\n\n')
    out.append('}  // namespace vz\n')
    return ''.join(out)


def glyph_list_source():
    # The dingbat names (a1 ... a191) join the list; no name is in both.
    names = dict(GLYPH_LIST)
    assert not set(names) & set(DINGBATS_LIST)
    names.update(DINGBATS_LIST)
    entries = sorted(names.items(), key=lambda item: item[0].encode('ascii'))
    out = [HEADER, '#include "engine/data/glyph_list.h"\n\nnamespace vz {\n\n',
           'const GlyphListEntry kGlyphList[%d] = {\n' % len(entries)]
    for name, value in entries:
        assert value <= 0xFFFF, name
        out.append('    {%s, 0x%04X},\n' % (c_string(name), value))
    out.append('};\n\nconst int32_t kGlyphListCount = %d;\n\n}  // namespace vz\n'
               % len(entries))
    return ''.join(out)


def standard_fonts_source():
    aliases = sorted(((name, index) for index, names in ALIASES.items() for name in names),
                     key=lambda item: item[0].encode('ascii'))
    assert len(aliases) == 77, len(aliases)
    out = [HEADER, '#include "engine/data/standard_font_tables.h"\n\nnamespace vz {\n\n',
           'const char* const kStandardFontNames[14] = {\n']
    for name, _ in STANDARD_FONTS:
        out.append('    %s,\n' % c_string(name))
    out.append('};\n\nconst StandardFontAlias kStandardFontAliases[77] = {\n')
    for name, index in aliases:
        out.append('    {%s, %d},\n' % (c_string(name), index))
    out.append('};\n\n')
    for i, (name, module) in enumerate(STANDARD_FONTS):
        entries = sorted(module.widths.items(), key=lambda item: item[0].encode('ascii'))
        out.append('// %s\nconst StandardGlyphWidth kWidths%d[] = {\n' % (name, i))
        for glyph, width in entries:
            out.append('    {%s, %d},\n' % (c_string(glyph), width))
        out.append('};\n\n')
    out.append('const StandardWidthTable kStandardFontWidths[14] = {\n')
    for i, _ in enumerate(STANDARD_FONTS):
        out.append('    {kWidths%d, sizeof(kWidths%d) / sizeof(kWidths%d[0])},\n' % (i, i, i))
    out.append('};\n\n}  // namespace vz\n')
    return ''.join(out)


def main():
    check = '--check' in sys.argv[1:]
    programs = []
    for name, files, widths in ROLES:
        data, missing = build_program(name, files, widths)
        if missing:
            sys.stderr.write('%s: no outline for %s\n' % (name, ' '.join(missing)))
        programs.append((name, data))
    outputs = {
        'builtin_font_programs.cpp': programs_source(programs),
        'encoding_tables.cpp': encodings_source(),
        'glyph_list.cpp': glyph_list_source(),
        'standard_font_tables.cpp': standard_fonts_source(),
    }
    differ = []
    for file_name, text in outputs.items():
        path = os.path.join(HERE, file_name)
        if check:
            try:
                same = open(path, encoding='ascii').read() == text
            except OSError:
                same = False
            if not same:
                differ.append(file_name)
        else:
            with open(path, 'w', encoding='ascii') as out:
                out.write(text)
    if differ:
        sys.stderr.write('out of date: %s\n' % ' '.join(differ))
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
