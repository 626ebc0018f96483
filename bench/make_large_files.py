#!/usr/bin/env python3
"""Writes the large PDF files of bench/scale.sh into a folder.

    make_large_files.py FOLDER [NAME ...]

Without names every file is written:
  flat-N.pdf        a page tree whose root holds all N pages (N = 1000, 10000, 100000)
  balanced-N.pdf    the same pages under a tree of fan-out 10
  xref-1m.pdf       a classic cross-reference table of 1,000,000 entries (ten pages)
  objstm-50k.pdf    50,000 objects in object streams, found through a stream
                    cross-reference section (a balanced tree of 45,000 pages)
  rebuild-10mb.pdf  10 MB of pages with their own content, without the
                    cross-reference table and startxref (opening must rebuild)
  flate-200mb.pdf   200 MB of Flate-compressed image streams, one per page

The files are made the same way on every run (no randomness), so figures from
two runs compare.
"""

import os
import sys
import zlib

CONTENT = b"0.2 0.4 0.8 rg 72 72 468 648 re f\n"


class Writer:
    """Collects numbered objects and writes them with a cross-reference table
    (classic, stream, or none)."""

    def __init__(self):
        self.objects = {}
        self.next_number = 1

    def reserve(self):
        number = self.next_number
        self.next_number += 1
        return number

    def put(self, number, body):
        self.objects[number] = body

    def add(self, body):
        number = self.reserve()
        self.put(number, body)
        return number

    def write(self, path, root, xref="table"):
        size = self.next_number
        offsets = [0] * size
        with open(path, "wb") as out:
            out.write(b"%PDF-1.5\n%\xe2\xe3\xcf\xd3\n")
            for number in sorted(self.objects):
                offsets[number] = out.tell()
                out.write(b"%d 0 obj\n" % number)
                out.write(self.objects[number])
                out.write(b"\nendobj\n")
            trailer = b"<< /Size %d /Root %d 0 R >>" % (size, root)
            if xref == "none":
                out.write(b"trailer\n" + trailer + b"\n%%EOF\n")
                return
            start = out.tell()
            if xref == "table":
                rows = [b"xref\n0 %d\n" % size, b"0000000000 65535 f \n"]
                for number in range(1, size):
                    if number in self.objects:
                        rows.append(b"%010d 00000 n \n" % offsets[number])
                    else:
                        rows.append(b"0000000000 00000 f \n")
                out.write(b"".join(rows))
                out.write(b"trailer\n" + trailer + b"\n")
            out.write(b"startxref\n%d\n%%%%EOF\n" % start)


def stream(dictionary, data):
    return b"<< %s /Length %d >>\nstream\n%s\nendstream" % (dictionary, len(data), data)


def page_dict(parent, contents):
    return (b"<< /Type /Page /Parent %d 0 R /MediaBox [0 0 612 792] /Contents %d 0 R >>"
            % (parent, contents))


def build_tree(writer, leaves, fan_out, put=None):
    """Puts pages (a list of callables taking the parent's number and giving a
    body) under a page tree; returns the root's number. fan_out 0: flat."""
    put = put or writer.put
    root = writer.reserve()

    def node(number, parent, items):
        # items: page makers; split into at most fan_out subtrees.
        if not fan_out or len(items) <= fan_out:
            kids = []
            for make in items:
                kid = writer.reserve()
                put(kid, make(number))
                kids.append(kid)
            count = len(items)
        else:
            share = -(-len(items) // fan_out)
            kids = []
            count = 0
            for first in range(0, len(items), share):
                kid = writer.reserve()
                kids.append(kid)
                node(kid, number, items[first:first + share])
            count = len(items)
        parent_entry = b" /Parent %d 0 R" % parent if parent else b""
        refs = b" ".join(b"%d 0 R" % k for k in kids)
        put(number, b"<< /Type /Pages%s /Count %d /Kids [%s] >>" % (parent_entry, count, refs))

    node(root, 0, leaves)
    return root


def page_tree_file(path, pages, fan_out):
    writer = Writer()
    catalog = writer.reserve()
    content = writer.add(stream(b"", CONTENT))
    root = build_tree(writer, [lambda parent: page_dict(parent, content)] * pages, fan_out)
    writer.put(catalog, b"<< /Type /Catalog /Pages %d 0 R >>" % root)
    writer.write(path, catalog)


def xref_million(path):
    writer = Writer()
    catalog = writer.reserve()
    content = writer.add(stream(b"", CONTENT))
    root = build_tree(writer, [lambda parent: page_dict(parent, content)] * 10, 0)
    writer.put(catalog, b"<< /Type /Catalog /Pages %d 0 R >>" % root)
    while writer.next_number < 1000000:
        writer.add(b"%d" % writer.next_number)
    writer.write(path, catalog)


def object_streams(path, pages=45000, per_stream=100):
    """Every page and page-tree node lives in an object stream; the
    cross-reference data is a stream."""
    writer = Writer()
    catalog = writer.reserve()
    content = writer.add(stream(b"", CONTENT))
    packed = {}
    root = build_tree(writer, [lambda parent: page_dict(parent, content)] * pages, 10,
                      put=lambda number, body: packed.__setitem__(number, body))
    writer.put(catalog, b"<< /Type /Catalog /Pages %d 0 R >>" % root)

    where = {}  # object number -> (stream number, index)
    numbers = sorted(packed)
    for first in range(0, len(numbers), per_stream):
        group = numbers[first:first + per_stream]
        holder = writer.reserve()
        header, bodies, offset = [], [], 0
        for index, number in enumerate(group):
            header.append(b"%d %d" % (number, offset))
            bodies.append(packed[number])
            offset += len(packed[number]) + 1
            where[number] = (holder, index)
        head = b" ".join(header) + b"\n"
        data = zlib.compress(head + b"\n".join(bodies), 6)
        writer.put(holder, stream(b"/Type /ObjStm /N %d /First %d /Filter /FlateDecode"
                                  % (len(group), len(head)), data))

    # Write the plain objects, then the cross-reference stream after them.
    xref_number = writer.reserve()
    size = writer.next_number
    offsets = {}
    with open(path, "wb") as out:
        out.write(b"%PDF-1.5\n%\xe2\xe3\xcf\xd3\n")
        for number in sorted(writer.objects):
            offsets[number] = out.tell()
            out.write(b"%d 0 obj\n%s\nendobj\n" % (number, writer.objects[number]))
        offsets[xref_number] = out.tell()
        rows = bytearray()
        for number in range(size):
            if number in where:
                holder, index = where[number]
                rows += bytes([2]) + holder.to_bytes(4, "big") + index.to_bytes(2, "big")
            elif number in offsets:
                rows += bytes([1]) + offsets[number].to_bytes(4, "big") + bytes(2)
            else:
                rows += bytes([0]) + bytes(4) + b"\xff\xff"
        data = zlib.compress(bytes(rows), 6)
        out.write(b"%d 0 obj\n" % xref_number)
        out.write(stream(b"/Type /XRef /Size %d /W [1 4 2] /Root %d 0 R /Filter /FlateDecode"
                         % (size, catalog), data))
        out.write(b"\nendobj\nstartxref\n%d\n%%%%EOF\n" % offsets[xref_number])


def rebuild_file(path, target=10 * 1000 * 1000, content_size=5000):
    """Pages with their own uncompressed content; no cross-reference data."""
    writer = Writer()
    catalog = writer.reserve()
    line = b"1 0 0 1 0 0 cm 0.5 g 10 10 20 20 re f\n"
    body = line * (content_size // len(line))
    count = target // (len(body) + 200)
    contents = [writer.add(stream(b"", body)) for _ in range(count)]
    makers = [lambda parent, c=c: page_dict(parent, c) for c in contents]
    root = build_tree(writer, makers, 10)
    writer.put(catalog, b"<< /Type /Catalog /Pages %d 0 R >>" % root)
    writer.write(path, catalog, xref="none")


def image_rows(width, height):
    """Image-like RGB rows: ramps and flat areas with a little noise."""
    seed = 12345
    rows = []
    for y in range(height):
        row = bytearray(width * 3)
        for x in range(0, width, 1):
            flat = ((x // 64) + (y // 64)) % 3 == 0
            seed = (seed * 1103515245 + 12345) & 0xFFFFFFFF
            noise = 0 if flat or (x & 3) else (seed >> 16) & 7
            base = x * 3
            for c in range(3):
                row[base + c] = 200 if flat else (x * (c + 1) + y * (3 - c) + noise) & 0xFF
        rows.append(bytes(row))
    return b"".join(rows)


def flate_file(path, target=200 * 1000 * 1000):
    """Image streams of about 2 MB of Flate data each, on one page each."""
    width, height = 1024, 2048
    plain = image_rows(width, 256) * (height // 256)
    data = zlib.compress(plain, 6)
    count = -(-target // len(data))
    writer = Writer()
    catalog = writer.reserve()
    makers = []
    for _ in range(count):
        image = writer.add(stream(b"/Type /XObject /Subtype /Image /Width %d /Height %d "
                                  b"/ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /FlateDecode"
                                  % (width, height), data))
        content = writer.add(stream(b"", b"q 612 0 0 792 0 0 cm /Im0 Do Q\n"))
        makers.append(lambda parent, image=image, content=content: (
            b"<< /Type /Page /Parent %d 0 R /MediaBox [0 0 612 792] /Contents %d 0 R "
            b"/Resources << /XObject << /Im0 %d 0 R >> >> >>" % (parent, content, image)))
    root = build_tree(writer, makers, 0)
    writer.put(catalog, b"<< /Type /Catalog /Pages %d 0 R >>" % root)
    writer.write(path, catalog)


def all_files():
    files = {}
    for pages in (1000, 10000, 100000):
        files["flat-%d.pdf" % pages] = lambda p, n=pages: page_tree_file(p, n, 0)
        files["balanced-%d.pdf" % pages] = lambda p, n=pages: page_tree_file(p, n, 10)
    files["xref-1m.pdf"] = xref_million
    files["objstm-50k.pdf"] = object_streams
    files["rebuild-10mb.pdf"] = rebuild_file
    files["flate-200mb.pdf"] = flate_file
    return files


def main(argv):
    if len(argv) < 2:
        sys.stderr.write(__doc__)
        return 2
    folder = argv[1]
    files = all_files()
    names = argv[2:] or list(files)
    for name in names:
        if name not in files:
            sys.stderr.write("unknown file %s\n" % name)
            return 2
    os.makedirs(folder, exist_ok=True)
    for name in names:
        files[name](os.path.join(folder, name))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
