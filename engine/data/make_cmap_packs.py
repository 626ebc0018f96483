#!/usr/bin/python3
"""Makes the predefined CJK CMap packs: the code-to-CID records of the CMaps
each pack lists and the CID-to-Unicode tables of supplement 0.

    /usr/bin/python3 engine/data/make_cmap_packs.py          # writes cmap_pack_*.cpp here
    /usr/bin/python3 engine/data/make_cmap_packs.py --check  # exit 1 if they differ

Source: poppler-data's copies of the published Adobe CMap files
(/usr/share/poppler/cMap/Adobe-*/, BSD-3-Clause). Only the CMap files are read,
never the package's cidToUnicode files.

A record holds only the mappings that differ from the record it is based on;
where the published file maps fewer codes than that base (so that the base
would add mappings the file does not have), the record is stored whole.
"""

import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
CMAP_DIR = '/usr/share/poppler/cMap/'

# Pack: collection number, CID count of supplement 0, records (name, base).
PACKS = [
    ('GB1', 1, 7717, [
        ('GB-EUC-H', None), ('GB-EUC-V', 'GB-EUC-H'), ('GBpc-EUC-H', None),
        ('GBpc-EUC-V', 'GBpc-EUC-H'), ('GBK-EUC-H', None), ('GBK-EUC-V', 'GBK-EUC-H'),
        ('GBKp-EUC-H', 'GBK-EUC-H'), ('GBKp-EUC-V', 'GBKp-EUC-H'), ('GBK2K-H', 'GBK-EUC-H'),
        ('GBK2K-V', 'GBK2K-H'), ('UniGB-UCS2-H', None), ('UniGB-UCS2-V', 'UniGB-UCS2-H'),
        ('UniGB-UTF16-H', None), ('UniGB-UTF16-V', 'UniGB-UTF16-H')]),
    ('CNS1', 2, 14099, [
        ('B5pc-H', None), ('B5pc-V', 'B5pc-H'), ('HKscs-B5-H', None),
        ('HKscs-B5-V', 'HKscs-B5-H'), ('ETen-B5-H', None), ('ETen-B5-V', 'ETen-B5-H'),
        ('ETenms-B5-H', 'ETen-B5-H'), ('ETenms-B5-V', 'ETenms-B5-H'), ('CNS-EUC-H', None),
        ('CNS-EUC-V', None), ('UniCNS-UCS2-H', None), ('UniCNS-UCS2-V', 'UniCNS-UCS2-H'),
        ('UniCNS-UTF16-H', None), ('UniCNS-UTF16-V', 'UniCNS-UTF16-H')]),
    ('Japan1', 3, 8284, [
        ('83pv-RKSJ-H', None), ('90ms-RKSJ-H', None), ('90ms-RKSJ-V', '90ms-RKSJ-H'),
        ('90msp-RKSJ-H', '90ms-RKSJ-H'), ('90msp-RKSJ-V', '90msp-RKSJ-H'), ('90pv-RKSJ-H', None),
        ('Add-RKSJ-H', None), ('Add-RKSJ-V', 'Add-RKSJ-H'), ('EUC-H', None), ('EUC-V', 'EUC-H'),
        ('Ext-RKSJ-H', 'Add-RKSJ-H'), ('Ext-RKSJ-V', 'Ext-RKSJ-H'), ('H', None), ('V', 'H'),
        ('UniJIS-UCS2-H', None), ('UniJIS-UCS2-V', 'UniJIS-UCS2-H'),
        ('UniJIS-UCS2-HW-H', 'UniJIS-UCS2-H'), ('UniJIS-UCS2-HW-V', 'UniJIS-UCS2-HW-H'),
        ('UniJIS-UTF16-H', None), ('UniJIS-UTF16-V', 'UniJIS-UTF16-H')]),
    ('Korea1', 4, 9333, [
        ('KSC-EUC-H', None), ('KSC-EUC-V', 'KSC-EUC-H'), ('KSCms-UHC-H', 'KSC-EUC-H'),
        ('KSCms-UHC-V', 'KSCms-UHC-H'), ('KSCms-UHC-HW-H', None),
        ('KSCms-UHC-HW-V', 'KSCms-UHC-HW-H'), ('KSCpc-EUC-H', 'KSC-EUC-H'),
        ('UniKS-UCS2-H', None), ('UniKS-UCS2-V', 'UniKS-UCS2-H'), ('UniKS-UTF16-H', 'UniKS-UCS2-H'),
        ('UniKS-UTF16-V', 'UniKS-UTF16-H')]),
]

TOKEN = re.compile(rb'<[0-9A-Fa-f\s]*>|/[^\s/<>\[\]()%]+|\[|\]|[^\s/<>\[\]()%]+')


def tokens(path):
    text = open(path, 'rb').read()
    text = re.sub(rb'%[^\r\n]*', b'', text)
    text = re.sub(rb'\([^)]*\)', b'()', text)
    return TOKEN.findall(text)


def code_of(token):
    if token.startswith(b'<'):
        return int(re.sub(rb'\s', b'', token[1:-1]) or b'0', 16)
    return int(token)


def read_cmap(collection, name, cache={}):
    """The published file's mappings, its usecmap base's included: {code: CID}."""
    key = (collection, name)
    if key in cache:
        return cache[key]
    words = tokens(os.path.join(CMAP_DIR, 'Adobe-' + collection, name))
    mapping = {}
    i = 0
    while i < len(words):
        w = words[i]
        if w == b'usecmap':
            mapping.update(read_cmap(collection, words[i - 1][1:].decode()))
        elif w == b'begincidchar':
            i += 1
            while words[i] != b'endcidchar':
                mapping[code_of(words[i])] = int(words[i + 1])
                i += 2
        elif w == b'begincidrange':
            i += 1
            while words[i] != b'endcidrange':
                first, last, cid = code_of(words[i]), code_of(words[i + 1]), int(words[i + 2])
                for c in range(first, last + 1):
                    mapping[c] = cid + c - first
                i += 3
        i += 1
    cache[key] = mapping
    return mapping


def read_unicode(collection, count):
    """CID -> UCS-2 value from the Adobe-<collection>-UCS2 CMap, for CIDs below
    count. Values of more than one UTF-16 unit keep their first unit unless it
    is a surrogate (then 0)."""
    words = tokens(os.path.join(CMAP_DIR, 'Adobe-' + collection, 'Adobe-%s-UCS2' % collection))
    table = [0] * count

    def unit(token):
        digits = re.sub(rb'\s', b'', token[1:-1])
        value = int(digits[:4] or b'0', 16)
        return 0 if 0xD800 <= value <= 0xDFFF else value

    i = 0
    while i < len(words):
        if words[i] == b'beginbfchar':
            i += 1
            while words[i] != b'endbfchar':
                cid = code_of(words[i])
                if cid < count:
                    table[cid] = unit(words[i + 1])
                i += 2
        elif words[i] == b'beginbfrange':
            i += 1
            while words[i] != b'endbfrange':
                first, last = code_of(words[i]), code_of(words[i + 1])
                if words[i + 2] == b'[':
                    j = i + 3
                    for cid in range(first, last + 1):
                        if cid < count:
                            table[cid] = unit(words[j])
                        j += 1
                    i = j + 1
                else:
                    start = unit(words[i + 2])
                    for cid in range(first, min(last, count - 1) + 1):
                        table[cid] = start + cid - first if start else 0
                    i += 3
        i += 1
    return table


def runs(items):
    """Sorted (code, CID) pairs as runs (first, last, CID) of consecutive codes
    with consecutive CIDs."""
    out = []
    for code, cid in items:
        if out and code == out[-1][1] + 1 and cid == out[-1][2] + code - out[-1][0]:
            out[-1][1] = code
        else:
            out.append([code, code, cid])
    return out


def encode(mapping):
    """(kind, words, count) for the short codes and for the long codes."""
    short = sorted((c, v) for c, v in mapping.items() if c < 0x10000)
    long_ = sorted((c, v) for c, v in mapping.items() if c >= 0x10000)
    result = []
    short_runs = runs(short)
    if not short:
        result.append((0, [], 0))
    elif len(short_runs) * 3 < len(short) * 2:
        result.append((2, [w for r in short_runs for w in r], len(short_runs)))
    else:
        result.append((1, [w for p in short for w in p], len(short)))
    # Long ranges never cross a high half.
    long_runs = []
    for first, last, cid in runs(long_):
        while first >> 16 != last >> 16:
            split = (first | 0xFFFF)
            long_runs.append([first, split, cid])
            cid += split + 1 - first
            first = split + 1
        long_runs.append([first, last, cid])
    if not long_:
        result.append((0, [], 0))
    elif len(long_runs) * 4 < len(long_) * 3:
        result.append((2, [w for f, l, c in long_runs for w in (f >> 16, f & 0xFFFF, l & 0xFFFF, c)],
                       len(long_runs)))
    else:
        result.append((1, [w for c, v in long_ for w in (c >> 16, c & 0xFFFF, v)], len(long_)))
    return result


def c_words(words):
    """16-bit words as a little-endian byte string literal."""
    data = b''.join(bytes((w & 0xFF, w >> 8)) for w in words)
    lines, line = [], ''
    for b in data:
        c = chr(b)
        piece = c if 32 <= b < 127 and c not in '\\"?' else '\\%03o' % b
        # An octal escape must not run into a following digit.
        if line.endswith(tuple('\\%03o' % x for x in range(256))) and c.isdigit() and len(piece) == 1:
            piece = '\\%03o' % b
        line += piece
        if len(line) >= 96:
            lines.append('    "' + line + '"')
            line = ''
    if line:
        lines.append('    "' + line + '"')
    return '\n'.join(lines) if lines else '    ""'


HEADER = '// Made by engine/data/make_cmap_packs.py; do not edit.\n\n'


def pack_source(pack, number, cid_count, records):
    mappings = {name: read_cmap(pack, name) for name, _ in records}
    index = {name: i for i, (name, _) in enumerate(records)}
    out = [HEADER, '#include "engine/data/cmap_packs.h"\n\nnamespace vz {\n\nnamespace {\n\n']
    table_rows = []
    for i, (name, base) in enumerate(records):
        full = mappings[name]
        own = full
        offset = 0
        if base:
            base_map = mappings[base]
            # Walk the base chain's whole effect: a base record resolves
            # through its own bases to its file's full mapping.
            if all(c in full for c in base_map):
                own = {c: v for c, v in full.items() if base_map.get(c) != v}
                offset = index[base] - i
        (kind, words, count), (lkind, lwords, lcount) = encode(own)
        ident = 'k%s%d' % (pack, i)
        out.append('// %s: %d codes%s\n' % (name, len(own), (' over ' + base) if offset else ''))
        out.append('alignas(2) const char %sShort[] =\n%s;\n' % (ident, c_words(words)))
        out.append('alignas(2) const char %sLong[] =\n%s;\n\n' % (ident, c_words(lwords)))
        table_rows.append('    {"%s", %d, Words(%sShort), %d, %d, Words(%sLong), %d, %d},\n'
                          % (name, kind, ident, count, lkind, ident, lcount, offset))
    unicode = read_unicode(pack, cid_count)
    out.append('alignas(2) const char kUnicode[] =\n%s;\n\n' % c_words(unicode))
    out.append('const uint16_t* Words(const char* bytes) {\n'
               '  return reinterpret_cast<const uint16_t*>(bytes);\n}\n\n')
    out.append('}  // namespace\n\n')
    out.append('const PredefinedCMap* Get%sCMaps(int32_t* count) {\n' % pack)
    out.append('  static const PredefinedCMap kRecords[%d] = {\n' % len(records))
    out.extend('  ' + row for row in table_rows)
    out.append('  };\n  *count = %d;\n  return kRecords;\n}\n\n' % len(records))
    out.append('const uint16_t* Get%sCidToUnicode(int32_t* count) {\n'
               '  *count = %d;\n  return Words(kUnicode);\n}\n\n' % (pack, cid_count))
    out.append('}  // namespace vz\n')
    return ''.join(out)


def main():
    check = '--check' in sys.argv[1:]
    differ = []
    for pack, number, cid_count, records in PACKS:
        file_name = 'cmap_pack_%s.cpp' % pack.lower()
        text = pack_source(pack, number, cid_count, records)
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
