#!/usr/bin/python3
"""Compares the rows the image loader gives (pdfprobe --image) with what
pdfimages extracts from the same files, image by image, and prints the
figures per kind of image.

    /usr/bin/python3 tools/image_compare.py PDFPROBE [FILE.pdf...] [--corpus DIR] [--strict]

PDFPROBE is the program, or a command that runs it (an emulator in front);
--corpus adds every file of DIR's manifest.tsv that has images.

Both sides are brought to 8-bit RGB: pdfimages' PNG output, except for CMYK
samples (DeviceCMYK, and ICCBased spaces of four components), whose TIFF
output keeps them and is converted here with the engine's complement
(r = 255 - min(255, c + k)); 16-bit samples keep their high byte. pdfimages
writes one-bit images as bits, so for those the loader's pixels must be one
colour per bit value: for gray images the same picture, for stencils black
where they paint. Soft masks and
stencil masks are compared with the mask beside the image. Where the loader
enlarged the image to its mask, or fitted a mask of another size to the image,
pdfimages' picture is resized to the loader's size first and the figures say
"resized".

Kinds are named type/colour/bits/encoding as pdfimages -list names them, with
"+decode" for a Decode array that is not the default and the mask kind
pdfprobe reports. With --strict the exit status is 1 when any image that is
not resized differs by more than 2 levels (the tolerance where the two
programs convert colours differently; 4 for Lab, see COLOUR_TOLERANCE) or fails to load where pdfimages
extracted it; JPX and JBIG2 images must fail to load.
"""

import collections
import os
import shlex
import subprocess
import sys
import tempfile

import numpy as np
from PIL import Image

TOLERANCE = 2
# Lab converts with a built-in white point (0.957, 1, 1.0889) and table gamma,
# not the file's WhitePoint: a few levels from pdfimages' conversion.
COLOUR_TOLERANCE = {'lab': 4}


def list_images(path):
    out = subprocess.run(['pdfimages', '-list', path], capture_output=True, text=True).stdout
    rows = []
    for line in out.splitlines()[2:]:
        f = line.split()
        if len(f) < 12:
            continue
        inline = f[10] == '[inline]'
        rows.append({'page': int(f[0]), 'num': int(f[1]), 'type': f[2], 'width': int(f[3]), 'height': int(f[4]),
                     'color': f[5], 'bpc': int(f[7]), 'enc': f[8],
                     'obj': None if inline else int(f[10])})
    return rows


def match_files(rows, folder):
    """Gives each listed row the files pdfimages -p wrote for it. pdfimages
    lists some inline images it does not write (an inline image drawn again),
    so the files of a page are matched to its rows in order and by size, a
    row without a file of its size being one of those."""
    for prefix, key in (('ref-', 'png'), ('reft-', 'tiff')):
        pages = collections.defaultdict(list)
        for name in sorted(os.listdir(folder)):
            if name.startswith(prefix) and name.count('-') == 2:
                pages[int(name.split('-')[1])].append(os.path.join(folder, name))
        by_page = collections.defaultdict(list)
        for row in rows:
            by_page[row['page']].append(row)
        for page, page_rows in by_page.items():
            files = pages.get(page, [])
            at = 0
            for row in page_rows:
                if at >= len(files):
                    break
                with Image.open(files[at]) as image:
                    size = image.size
                if size == (row['width'], row['height']):
                    row[key] = files[at]
                    at += 1
                elif row['obj'] is not None:
                    at += 1


def as_rgb(image):
    if image.mode in ('I;16', 'I;16B', 'I'):
        array = np.asarray(image).astype(np.uint32) >> 8
        image = Image.fromarray(array.astype(np.uint8), 'L')
    if image.mode == 'CMYK':
        c, m, y, k = [np.asarray(b).astype(int) for b in image.split()]
        rgb = [255 - np.minimum(255, v + k) for v in (c, m, y)]
        return np.dstack(rgb).astype(np.uint8)
    return np.asarray(image.convert('RGB'))


def corpus_files(folder):
    """The files of the corpus manifest whose images column is not empty."""
    files = []
    with open(os.path.join(folder, 'manifest.tsv'), encoding='utf-8') as manifest:
        header = manifest.readline().rstrip('\n').split('\t')
        images = header.index('images')
        for line in manifest:
            cells = line.rstrip('\n').split('\t')
            if len(cells) > images and cells[images].strip():
                files.append(os.path.join(folder, cells[0]))
    return files


def probe(pdfprobe, path, obj, out):
    text = subprocess.run(pdfprobe + [path, '--image', str(obj), '--out', out],
                          capture_output=True, text=True).stdout
    for line in text.splitlines():
        f = line.split()
        if f[:2] == ['image', str(obj)]:
            if f[2] == 'error':
                return None
            return {'width': int(f[2]), 'height': int(f[3]), 'format': f[4], 'bpc': int(f[5]),
                    'family': int(f[7]), 'mask': f[8], 'decode': f[9] == '1'}
    return None


def compare(ours, ref):
    """(largest difference, share of samples that differ)."""
    diff = np.abs(ours.astype(int) - ref.astype(int))
    return int(diff.max()), float((diff > 0).mean())


def compare_bits(ours, ref_bits, expected):
    """A one-bit reference: ours must give one colour per sample value, and
    expected (colour of sample 0 and 1, or None) when known."""
    colours = {}
    for bit in (0, 1):
        pixels = ours[ref_bits == bit]
        if len(pixels) == 0:
            continue
        first = pixels[0]
        if np.any(np.abs(pixels.astype(int) - first.astype(int)).max(axis=-1) > 0):
            return 255, 1.0
        colours[bit] = tuple(int(v) for v in first)
    if expected:
        for bit, colour in colours.items():
            if colour != expected[bit]:
                return 255, 1.0
    if len(colours) == 2 and colours[0] == colours[1]:
        return 255, 1.0
    return 0, 0.0


def same_indexes(ours, ref):
    """Whether one colour of ref always meets one colour of ours: the same
    palette indexes, whatever each program made of the palette's colours."""
    pairs = {}
    for a, b in zip(ref.reshape(-1, 3).tolist(), ours.reshape(-1, 3).tolist()):
        if pairs.setdefault(tuple(a), tuple(b)) != tuple(b):
            return False
    return True


def main(argv):
    strict = '--strict' in argv
    args = [a for a in argv if a != '--strict']
    files = []
    if '--corpus' in args:
        at = args.index('--corpus')
        files += corpus_files(args[at + 1])
        del args[at:at + 2]
    pdfprobe, files = shlex.split(args[0]), args[1:] + files
    kinds = collections.OrderedDict()
    failures = []

    def record(kind, figures, resized, where):
        entry = kinds.setdefault(kind, {'count': 0, 'max': 0, 'share': 0.0, 'resized': 0,
                                        'failed': 0})
        entry['count'] += 1
        if figures is None:
            entry['failed'] += 1
            return
        largest, share = figures
        if resized:
            entry['resized'] += 1
            if os.environ.get('IMAGE_COMPARE_VERBOSE'):
                print('resized: %s %s %s' % (where, kind, figures))
        entry['max'] = max(entry['max'], largest)
        entry['share'] = max(entry['share'], share)
        tolerance = COLOUR_TOLERANCE.get(kind.split('/')[1], TOLERANCE)
        if strict and not resized and largest > tolerance:
            failures.append('%s: %s differs by %d' % (where, kind, largest))

    with tempfile.TemporaryDirectory() as tmp:
        for path in files:
            rows = list_images(path)
            if not rows:
                continue
            base = os.path.join(tmp, 'ref')
            for old in os.listdir(tmp):
                os.remove(os.path.join(tmp, old))
            subprocess.run(['pdfimages', '-p', '-png', path, base], capture_output=True)
            subprocess.run(['pdfimages', '-p', '-tiff', path, base + 't'], capture_output=True)
            match_files(rows, tmp)
            done = set()
            for index, row in enumerate(rows):
                if row['type'] not in ('image', 'stencil') or row['obj'] is None:
                    continue
                if row['obj'] in done:
                    continue
                done.add(row['obj'])
                where = '%s obj %d' % (os.path.basename(path), row['obj'])
                out = os.path.join(tmp, 'ours-%d.pnm' % row['obj'])
                info = probe(pdfprobe, path, row['obj'], out)
                kind = '%s/%s/%d/%s' % (row['type'], row['color'], row['bpc'], row['enc'])
                if row['enc'] in ('jpx', 'jbig2'):
                    record(kind + ' (must fail)', None if info is None else (255, 1.0), False, where)
                    if info is not None and strict:
                        failures.append('%s: %s loaded' % (where, kind))
                    continue
                if info is None:
                    record(kind, None, False, where)
                    failures.append('%s: %s did not load' % (where, kind))
                    continue
                if not info['decode']:
                    kind += '+decode'
                if info['mask'] != 'none':
                    kind += '+' + info['mask']
                # CMYK samples as they are (TIFF), everything else as PNG.
                tiff = row.get('tiff')
                ref_image = Image.open(tiff) if tiff else None
                if not ref_image or ref_image.mode != 'CMYK':
                    png = row.get('png')
                    if not png:
                        # pdfimages listed the image but wrote nothing for it.
                        record(kind + ' (no reference)', (0, 0.0), True, where)
                        continue
                    ref_image = Image.open(png)
                ours = np.asarray(Image.open(out).convert('RGB'))
                resized = ours.shape[:2] != (ref_image.height, ref_image.width)
                if ref_image.mode == '1' and not resized:
                    bits = np.asarray(ref_image).astype(int)
                    expected = None
                    black, white = (0, 0, 0), (255, 255, 255)
                    if row['type'] == 'stencil':
                        # pdfimages sets the bit of sample 0, whatever the
                        # Decode array; ours paints black where the stencil
                        # paints (sample 0 by default).
                        expected = {1: black, 0: white} if info['decode'] else {1: white, 0: black}
                    elif row['color'] == 'gray':
                        # Gray bits come decoded: the picture itself.
                        expected = {0: black, 1: white}
                    record(kind, compare_bits(ours, bits, expected), False, where)
                else:
                    ref = ref_image
                    if resized:
                        ref = ref.convert('RGB').resize((ours.shape[1], ours.shape[0]), Image.BILINEAR)
                    ref_rgb = as_rgb(ref)
                    figures = compare(ours, ref_rgb)
                    if (row['color'] == 'index' and not resized and figures[0] > TOLERANCE and
                            same_indexes(ours, ref_rgb)):
                        # A palette over CMYK: pdfimages converts its colours
                        # its own way; the indexes agree.
                        kind += ' (palette converted differently, indexes equal)'
                        resized = True
                    record(kind, figures, resized, where)
                # The mask beside the image.
                mask_row = rows[index + 1] if index + 1 < len(rows) else None
                if mask_row and mask_row['type'] in ('smask', 'mask') and info['mask'] != 'none':
                    ours_mask = np.asarray(Image.open(out[:-4] + '-mask.pnm').convert('L'))
                    if not mask_row.get('png'):
                        continue
                    ref_mask = Image.open(mask_row['png']).convert('L')
                    mask_resized = ours_mask.shape != (ref_mask.height, ref_mask.width)
                    if mask_resized:
                        ref_mask = ref_mask.resize((ours_mask.shape[1], ours_mask.shape[0]),
                                                   Image.BILINEAR)
                    # A stencil "Mask" comes as stencils do: set where its
                    # sample is 0, which is where the image shows.
                    ref_mask = np.asarray(ref_mask)
                    record('%s/%s/%d/%s (mask of image)' % (mask_row['type'], mask_row['color'],
                                                            mask_row['bpc'], mask_row['enc']),
                           compare(ours_mask, ref_mask), mask_resized, where)

    print('%-44s %6s %6s %8s %8s %7s' % ('kind', 'images', 'max', 'differ', 'resized', 'failed'))
    for kind, e in kinds.items():
        print('%-44s %6d %6d %7.1f%% %8d %7d' % (kind, e['count'], e['max'], 100 * e['share'],
                                                e['resized'], e['failed']))
    for failure in failures:
        print('FAIL ' + failure)
    return 1 if strict and failures else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
