#!/usr/bin/env python3
"""Makes the codec test fixtures in this folder.

Encoded streams come from Ghostscript (LZW) or from zlib after a predictor is
applied here; the expected bytes are what qpdf --filtered-stream-data gives for
each stream wrapped in a one-object PDF. JPEGs come from cjpeg (baseline,
progressive, grey) and Ghostscript's jpegcmyk device (CMYK, stripped of its
ICC profile with jpegtran). Run from anywhere; needs python3, qpdf, gs,
cjpeg and jpegtran.
"""
import os
import random
import subprocess
import sys
import tempfile
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
CORPUS = os.path.join(HERE, '..', '..', '..', '..', 'shared', 'corpus')


def write(name, data):
    with open(os.path.join(HERE, name), 'wb') as f:
        f.write(data)


def qpdf_decode(raw, dict_text):
    """The bytes qpdf decodes from raw under the given stream dictionary."""
    body = b'%PDF-1.4\n'
    offsets = []
    objects = [
        b'<< /Type /Catalog /Pages 2 0 R >>',
        b'<< /Type /Pages /Kids [] /Count 0 >>',
        b'<< ' + dict_text.encode() + b' /Length %d >>\nstream\n' % len(raw) + raw + b'\nendstream',
    ]
    for i, obj in enumerate(objects):
        offsets.append(len(body))
        body += b'%d 0 obj\n' % (i + 1) + obj + b'\nendobj\n'
    xref = len(body)
    body += b'xref\n0 %d\n0000000000 65535 f \n' % (len(objects) + 1)
    for off in offsets:
        body += b'%010d 00000 n \n' % off
    body += b'trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n' % (len(objects) + 1, xref)
    with tempfile.NamedTemporaryFile(suffix='.pdf', delete=False) as f:
        f.write(body)
        path = f.name
    try:
        out = subprocess.run(['qpdf', '--show-object=3', '--filtered-stream-data', path],
                             capture_output=True, check=True)
        return out.stdout
    finally:
        os.unlink(path)


def gs_lzw(data, early_change):
    with tempfile.TemporaryDirectory() as tmp:
        src = os.path.join(tmp, 'src.bin')
        dst = os.path.join(tmp, 'dst.lzw')
        with open(src, 'wb') as f:
            f.write(data)
        ps = ('/in (%s) (r) file def /out (%s) (w) file << /EarlyChange %d >> /LZWEncode filter def '
              '{ in 4096 string readstring exch out exch writestring not {exit} if } loop out closefile'
              % (src, dst, early_change))
        subprocess.run(['gs', '-q', '-dNOSAFER', '-dBATCH', '-dNODISPLAY', '-c', ps], check=True)
        with open(dst, 'rb') as f:
            return f.read()


def tiff_encode(data, colors, bpc, columns):
    row_bytes = (colors * bpc * columns + 7) // 8
    out = bytearray(data)
    mask = (1 << bpc) - 1
    for r in range(len(data) // row_bytes):
        row = out[r * row_bytes:(r + 1) * row_bytes]
        orig = bytes(row)
        samples = colors * columns

        def get(buf, s):
            if bpc == 16:
                return buf[2 * s] << 8 | buf[2 * s + 1]
            if bpc == 8:
                return buf[s]
            bit = s * bpc
            return (buf[bit >> 3] >> (8 - bpc - (bit & 7))) & mask

        def put(buf, s, v):
            if bpc == 16:
                buf[2 * s] = v >> 8
                buf[2 * s + 1] = v & 0xFF
            elif bpc == 8:
                buf[s] = v
            else:
                bit = s * bpc
                shift = 8 - bpc - (bit & 7)
                buf[bit >> 3] = (buf[bit >> 3] & ~(mask << shift) & 0xFF) | (v << shift)

        for s in range(colors, samples):
            put(row, s, (get(orig, s) - get(orig, s - colors)) & mask)
        out[r * row_bytes:(r + 1) * row_bytes] = row
    return bytes(out)


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def png_encode(data, colors, bpc, columns, tags):
    row_bytes = (colors * bpc * columns + 7) // 8
    bpp = (colors * bpc + 7) // 8
    out = bytearray()
    prev = bytes(row_bytes)
    for r in range(len(data) // row_bytes):
        row = data[r * row_bytes:(r + 1) * row_bytes]
        tag = tags[r % len(tags)]
        enc = bytearray(row_bytes)
        for i in range(row_bytes):
            a = row[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            pred = [0, a, b, (a + b) // 2, paeth(a, b, c)][tag]
            enc[i] = (row[i] - pred) & 0xFF
        out.append(tag)
        out += enc
        prev = row
    return bytes(out)


def image_bytes(rnd, size):
    # Smooth ramps with some noise, so that the predictors have work to do.
    return bytes((i * 7 + (i // 13) * 3 + rnd.randrange(4)) & 0xFF for i in range(size))


def make_streams():
    rnd = random.Random(20240601)
    alphabet = bytes(range(32, 96))
    lzw_src = bytes(rnd.choice(alphabet) for _ in range(9000))
    for ec in (0, 1):
        raw = gs_lzw(lzw_src, ec)
        out = qpdf_decode(raw, '/Filter /LZWDecode /DecodeParms << /EarlyChange %d >>' % ec)
        assert out == lzw_src, 'qpdf disagrees with gs on LZW EarlyChange %d' % ec
        write('lzw_ec%d.raw' % ec, raw)
        write('lzw_ec%d.out' % ec, out)

    for colors, bpc, columns in ((3, 8, 23), (1, 1, 37), (2, 2, 9), (3, 4, 5), (2, 16, 6)):
        row_bytes = (colors * bpc * columns + 7) // 8
        plain = bytearray(image_bytes(rnd, row_bytes * 11))
        pad = row_bytes * 8 - colors * bpc * columns  # qpdf writes padding bits as 0
        for r in range(11):
            plain[r * row_bytes + row_bytes - 1] &= (0xFF << pad) & 0xFF
        plain = bytes(plain)
        raw = zlib.compress(tiff_encode(plain, colors, bpc, columns))
        parms = '/Predictor 2 /Colors %d /BitsPerComponent %d /Columns %d' % (colors, bpc, columns)
        out = qpdf_decode(raw, '/Filter /FlateDecode /DecodeParms << %s >>' % parms)
        assert out == plain, 'qpdf disagrees with the TIFF encoder'
        name = 'tiff_c%d_b%d_w%d' % (colors, bpc, columns)
        write(name + '.raw', raw)
        write(name + '.out', out)

    for colors, bpc, columns, predictor in ((3, 8, 17, 15), (1, 16, 9, 12), (1, 1, 21, 10), (4, 8, 5, 14)):
        row_bytes = (colors * bpc * columns + 7) // 8
        plain = image_bytes(rnd, row_bytes * 12)
        raw = zlib.compress(png_encode(plain, colors, bpc, columns, [0, 1, 2, 3, 4, 4, 3, 2, 1]))
        parms = '/Predictor %d /Colors %d /BitsPerComponent %d /Columns %d' % (predictor, colors, bpc, columns)
        out = qpdf_decode(raw, '/Filter /FlateDecode /DecodeParms << %s >>' % parms)
        assert out == plain, 'qpdf disagrees with the PNG encoder'
        name = 'png_c%d_b%d_w%d' % (colors, bpc, columns)
        write(name + '.raw', raw)
        write(name + '.out', out)


def make_jpegs():
    width, height = 45, 29  # odd sizes: partial MCUs and unaligned rows
    rnd = random.Random(99)
    pixels = bytearray()
    for y in range(height):
        for x in range(width):
            inside = (x - 20) ** 2 + (y - 14) ** 2 < 100
            r = 255 if inside else x * 5
            g = y * 8
            b = (x * y) & 0xFF
            pixels += bytes(((r + rnd.randrange(8)) & 0xFF, g & 0xFF, b))
    ppm = b'P6\n%d %d\n255\n' % (width, height) + bytes(pixels)
    with tempfile.TemporaryDirectory() as tmp:
        src = os.path.join(tmp, 'src.ppm')
        with open(src, 'wb') as f:
            f.write(ppm)
        for name, args in (('baseline', []), ('progressive', ['-progressive']),
                           ('grey', ['-grayscale']), ('grey_progressive', ['-grayscale', '-progressive'])):
            out = subprocess.run(['cjpeg', '-quality', '85'] + args + [src], capture_output=True, check=True)
            write('jpeg_%s.jpg' % name, out.stdout)
        cmyk = os.path.join(tmp, 'cmyk.jpg')
        page = os.path.join(CORPUS, 'generated', 'tcpdf-examples', 'example_001.pdf')
        subprocess.run(['gs', '-q', '-dSAFER', '-dBATCH', '-dNOPAUSE', '-sDEVICE=jpegcmyk', '-r6',
                        '-dJPEGQ=75', '-dFirstPage=1', '-dLastPage=1', '-sOutputFile=' + cmyk, page],
                       check=True)
        out = subprocess.run(['jpegtran', '-copy', 'none', cmyk], capture_output=True, check=True)
        write('jpeg_cmyk.jpg', out.stdout)


if __name__ == '__main__':
    make_streams()
    make_jpegs()
    sys.exit(0)
