#!/usr/bin/python3
"""Writes image_kinds.pdf, one page of image XObjects of every kind the image
comparison covers beyond the corpus (each depth of Gray, RGB, CMYK and
Indexed, Lab, ICCBased, Decode arrays, JPEG through ASCII85, CCITT fax, stencil
masks, colour keys, soft masks larger and smaller than their image), and the
seeds of the image fuzz target (image_seeds/: an image dictionary, a line
"%%DATA" and its bytes, optionally a line "%%STREAM" and a second stream the
first names as 5 0 R). Every picture is a pattern computed here.

    /usr/bin/python3 tests/data/page/make_image_fixtures.py
"""

import base64
import io
import os
import zlib

from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))


def samples(width, height, components, bits, seed=0):
    """A smooth pattern of samples packed MSB first, rows padded to bytes."""
    top = (1 << bits) - 1
    rows = []
    for y in range(height):
        acc, count, row = 0, 0, bytearray()
        for x in range(width):
            for c in range(components):
                value = ((x * 7 + y * 5 + c * 11 + seed) * top // (width * 7 + height * 5 + 30)) % (top + 1)
                if bits == 16:
                    row += bytes([value >> 8, value & 0xFF])
                    continue
                acc = (acc << bits) | value
                count += bits
                if count == 8:
                    row.append(acc)
                    acc, count = 0, 0
        if count:
            row.append(acc << (8 - count))
        rows.append(bytes(row))
    return b''.join(rows)


def jpeg(mode, width, height):
    picture = Image.new(mode, (width, height))
    bands = len(mode)
    picture.putdata([tuple((x * 9 + y * 4 + b * 60) % 256 for b in range(bands)) if bands > 1
                     else (x * 9 + y * 4) % 256 for y in range(height) for x in range(width)])
    out = io.BytesIO()
    picture.save(out, 'JPEG', quality=90)
    return out.getvalue()


def fax(width, height):
    """Group 4 and 1-D group 3 codings of a two-level pattern."""
    picture = Image.new('1', (width, height))
    picture.putdata([255 if ((x // 5 + y // 3) % 3) else 0 for y in range(height) for x in range(width)])
    codings = {}
    for name in ('group4', 'group3'):
        out = io.BytesIO()
        picture.save(out, 'TIFF', compression=name)
        tiff = Image.open(io.BytesIO(out.getvalue()))
        offsets, counts = tiff.tag_v2[273], tiff.tag_v2[279]
        data = out.getvalue()
        codings[name] = b''.join(data[o:o + n] for o, n in zip(offsets, counts))
    return codings


# A header-only profile: the engine and the comparison tools both take the
# alternate space for it.
FAKE_ICC = b'\0' * 128


class Pdf:
    def __init__(self):
        self.objects = {}

    def add(self, num, body):
        self.objects[num] = body

    def stream(self, num, entries, data):
        self.objects[num] = (b'<< ' + entries.encode() + b' /Length %d >>\nstream\n' % len(data) +
                             data + b'\nendstream')

    def write(self, path):
        out = bytearray(b'%PDF-1.5\n%\xe2\xe3\xcf\xd3\n')
        offsets = {}
        for num in sorted(self.objects):
            body = self.objects[num]
            offsets[num] = len(out)
            out += b'%d 0 obj\n' % num + (body if isinstance(body, bytes) else body.encode()) + b'\nendobj\n'
        size = max(self.objects) + 1
        xref = len(out)
        out += b'xref\n0 %d\n0000000000 65535 f \n' % size
        for num in range(1, size):
            out += b'%010d 00000 n \n' % offsets[num] if num in offsets else b'0000000000 65535 f \n'
        out += b'trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n' % (size, xref)
        with open(path, 'wb') as f:
            f.write(out)


def image_kinds():
    """(dictionary entries, data, extra objects) per image; extra objects are
    (number, entries, data) streams the image names."""
    w, h = 24, 16
    kinds = []

    def add(entries, data, extra=()):
        kinds.append((entries, data, list(extra)))

    def flate(entries, data, extra=()):
        add(entries + ' /Filter /FlateDecode', zlib.compress(data), extra)

    size = '/Width %d /Height %d' % (w, h)
    for bits in (1, 2, 4, 8, 16):
        flate('%s /ColorSpace /DeviceGray /BitsPerComponent %d' % (size, bits), samples(w, h, 1, bits))
    for bits in (1, 2, 4, 8, 16):
        flate('%s /ColorSpace /DeviceRGB /BitsPerComponent %d' % (size, bits), samples(w, h, 3, bits, 3))
    for bits in (8, 16):
        add('%s /ColorSpace /DeviceCMYK /BitsPerComponent %d' % (size, bits), samples(w, h, 4, bits, 5))
    palette = bytes(b for i in range(256) for b in ((i * 37) % 256, (i * 91) % 256, 255 - i))
    for bits in (1, 2, 4, 8):
        top = (1 << bits) - 1
        flate('%s /ColorSpace [/Indexed /DeviceRGB %d <%s>] /BitsPerComponent %d'
              % (size, top, palette[:3 * (top + 1)].hex(), bits), samples(w, h, 1, bits, 1))
    add('%s /ColorSpace [/Lab << /WhitePoint [0.9505 1 1.089] /Range [-100 100 -100 100] >>] '
        '/BitsPerComponent 8' % size, samples(w, h, 3, 8, 2))
    for n, alternate in ((1, 'DeviceGray'), (3, 'DeviceRGB'), (4, 'DeviceCMYK')):
        flate('%s /ColorSpace [/ICCBased 30%d 0 R] /BitsPerComponent 8' % (size, n),
              samples(w, h, n, 8, n), [(300 + n, '/N %d /Alternate /%s' % (n, alternate), FAKE_ICC)])
    # Decode arrays.
    flate('%s /ColorSpace /DeviceGray /BitsPerComponent 8 /Decode [1 0]' % size, samples(w, h, 1, 8))
    flate('%s /ColorSpace /DeviceGray /BitsPerComponent 1 /Decode [1 0]' % size, samples(w, h, 1, 1))
    flate('%s /ColorSpace /DeviceGray /BitsPerComponent 4 /Decode [0.2 0.8]' % size, samples(w, h, 1, 4))
    flate('%s /ColorSpace /DeviceRGB /BitsPerComponent 8 /Decode [1 0 0 1 1 0]' % size,
          samples(w, h, 3, 8, 4))
    flate('%s /ColorSpace /DeviceRGB /BitsPerComponent 16 /Decode [1 0 1 0 1 0]' % size,
          samples(w, h, 3, 16, 4))
    flate('%s /ColorSpace [/Indexed /DeviceRGB 15 <%s>] /BitsPerComponent 4 /Decode [15 0]'
          % (size, palette[:48].hex()), samples(w, h, 1, 4, 6))
    # JPEG, through ASCII85 too, and CCITT fax.
    gray_jpeg, rgb_jpeg, cmyk_jpeg = jpeg('L', w, h), jpeg('RGB', w, h), jpeg('CMYK', w, h)
    add('%s /ColorSpace /DeviceGray /BitsPerComponent 8 /Filter /DCTDecode' % size, gray_jpeg)
    add('%s /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter [/ASCII85Decode /DCTDecode]' % size,
        base64.a85encode(rgb_jpeg) + b'~>')
    add('%s /ColorSpace /DeviceCMYK /BitsPerComponent 8 /Filter /DCTDecode /Decode [1 0 1 0 1 0 1 0]'
        % size, cmyk_jpeg)
    codings = fax(w, h)
    add('%s /ColorSpace /DeviceGray /BitsPerComponent 1 /Filter /CCITTFaxDecode '
        '/DecodeParms << /K -1 /Columns %d /Rows %d /BlackIs1 true >>' % (size, w, h), codings['group4'])
    add('%s /ImageMask true /Filter /CCITTFaxDecode /DecodeParms << /K 0 /Columns %d /Rows %d '
        '/EncodedByteAlign false >>' % (size, w, h), codings['group3'])
    # Stencil masks, colour keys, a stencil Mask and soft masks.
    flate('%s /ImageMask true' % size, samples(w, h, 1, 1, 2))
    flate('%s /ImageMask true /Decode [1 0]' % size, samples(w, h, 1, 1, 2))
    flate('%s /ColorSpace /DeviceRGB /BitsPerComponent 8 /Mask [0 120 0 255 0 255]' % size,
          samples(w, h, 3, 8, 7))
    flate('%s /ColorSpace /DeviceGray /BitsPerComponent 1 /Mask [0 0]' % size, samples(w, h, 1, 1))
    flate('%s /ColorSpace /DeviceRGB /BitsPerComponent 8 /Mask 310 0 R' % size, samples(w, h, 3, 8, 8),
          [(310, size + ' /ImageMask true /Filter /FlateDecode', zlib.compress(samples(w, h, 1, 1, 9)))])
    for num, (mw, mh) in ((311, (w, h)), (312, (2 * w, 2 * h)), (313, (w // 2, h // 2))):
        flate('%s /ColorSpace /DeviceRGB /BitsPerComponent 8 /SMask %d 0 R' % (size, num),
              samples(w, h, 3, 8, num), [(num, '/Width %d /Height %d /ColorSpace /DeviceGray '
                                          '/BitsPerComponent 8 /Filter /FlateDecode' % (mw, mh),
                                          zlib.compress(samples(mw, mh, 1, 8, 4)))])
    return kinds


def write_fixture(kinds):
    pdf = Pdf()
    pdf.add(1, '<< /Type /Catalog /Pages 2 0 R >>')
    pdf.add(2, '<< /Type /Pages /Kids [3 0 R] /Count 1 >>')
    names = ' '.join('/Im%d %d 0 R' % (i, 10 + i) for i in range(len(kinds)))
    content = ''.join('q 20 0 0 14 %d %d cm /Im%d Do Q\n' % (10 + (i % 8) * 24, 10 + (i // 8) * 18, i)
                      for i in range(len(kinds)))
    pdf.add(3, '<< /Type /Page /Parent 2 0 R /MediaBox [0 0 210 %d] /Contents 4 0 R '
               '/Resources << /XObject << %s >> >> >>' % (30 + (len(kinds) // 8 + 1) * 18, names))
    pdf.stream(4, '', content.encode())
    for i, (entries, data, extra) in enumerate(kinds):
        pdf.stream(10 + i, '/Type /XObject /Subtype /Image ' + entries, data)
        for num, extra_entries, extra_data in extra:
            pdf.stream(num, extra_entries, extra_data)
    pdf.write(os.path.join(HERE, 'image_kinds.pdf'))


def write_seeds(kinds):
    folder = os.path.join(HERE, 'image_seeds')
    os.makedirs(folder, exist_ok=True)
    for name in os.listdir(folder):
        os.remove(os.path.join(folder, name))
    for i, (entries, data, extra) in enumerate(kinds):
        seed = b'<< ' + entries.encode() + b' >>\n%%DATA\n' + data
        if extra:
            num, extra_entries, extra_data = extra[0]
            seed = seed.replace(b'%d 0 R' % num, b'5 0 R')
            seed += b'\n%%STREAM\n<< ' + extra_entries.encode() + b' >>\n%%DATA\n' + extra_data
        with open(os.path.join(folder, 'kind_%02d' % i), 'wb') as f:
            f.write(seed)


if __name__ == '__main__':
    all_kinds = image_kinds()
    write_fixture(all_kinds)
    write_seeds(all_kinds)
