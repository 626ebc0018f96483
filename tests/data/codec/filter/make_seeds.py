#!/usr/bin/env python3
"""Makes the seed inputs of tests/core/codec/fuzz_filter_chain.cpp in seeds/.

Each seed is the target's header (filter count, chunk selector, then kind and
two parameter bytes per filter; see FilterEntry in the target) followed by
stream data that the chain decodes: zlib output, the codec fixtures of
tests/data/codec, and the CCITT image of a corpus file (through qpdf).
Run from anywhere; needs python3 and qpdf."""
import base64
import os
import subprocess
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
CODEC = os.path.join(HERE, '..')
CORPUS = os.path.join(HERE, '..', '..', '..', '..', '..', 'shared', 'corpus')

TEXT = b''.join(b'BT /F1 %d Tf (%d) Tj ET\n0 0 m %d %d l S\n' % (i % 13, i, i, i * 3 % 97)
                for i in range(300))


def fixture(name):
    with open(os.path.join(CODEC, name), 'rb') as f:
        return f.read()


def run_length(data):
    out = bytearray()
    for i in range(0, len(data), 100):
        piece = data[i:i + 100]
        out.append(len(piece) - 1)
        out += piece
    out += bytes([257 - 40, 0x41, 128])
    return bytes(out)


def ccitt():
    path = os.path.join(CORPUS, 'pypdf-sample-files', 'imagemagick-CCITTFaxDecode.pdf')
    return subprocess.run(['qpdf', '--show-object=8', '--raw-stream-data', path],
                          capture_output=True, check=True).stdout


def seed(name, filters, chunk, data):
    header = bytes([len(filters) - 1, chunk])
    for kind, p1, p2 in filters:
        header += bytes([kind, p1, p2])
    with open(os.path.join(HERE, 'seeds', name), 'wb') as f:
        f.write(header + data)


def main():
    os.makedirs(os.path.join(HERE, 'seeds'), exist_ok=True)
    seed('flate.bin', [(0, 0, 0)], 0, zlib.compress(TEXT))
    seed('lzw_ec1.bin', [(1, 0, 0)], 4, fixture('lzw_ec1.raw')[:3000])
    seed('lzw_ec0.bin', [(2, 0, 0)], 1, fixture('lzw_ec0.raw')[:3000])
    seed('a85_flate.bin', [(3, 0, 0), (0, 0, 0)], 5,
         base64.a85encode(zlib.compress(TEXT), wrapcol=70) + b'~>')
    seed('hex_runlength.bin', [(4, 0, 0), (5, 0, 0)], 2, run_length(TEXT[:900]).hex().encode() + b'>')
    # K -1, 16 columns, 16 rows.
    seed('ccitt.bin', [(6, 0x40, 2)], 3, ccitt())
    seed('flate_ccitt.bin', [(0, 0, 0), (6, 0x40, 2)], 0, zlib.compress(ccitt()))
    # Fax over fax: 1728-column white rows of one V0 code each (1 bits) decode
    # to 0xFF bytes, which are such rows again; the chain's bound ends it.
    seed('ccitt_ccitt.bin', [(6, 0, 0), (6, 0, 0)], 7, b'\xff' * 400)
    seed('dct.bin', [(7, 0, 0)], 6, fixture('jpeg_grey.jpg'))
    # Colors 3, 8 bits per component: PNG with 17 columns, TIFF with 23.
    seed('png.bin', [(8, 0x38, 16)], 7, fixture('png_c3_b8_w17.raw'))
    seed('tiff.bin', [(9, 0x38, 22)], 1, fixture('tiff_c3_b8_w23.raw'))


if __name__ == '__main__':
    main()
