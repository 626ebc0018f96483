#!/usr/bin/env python3
"""Writes the large hostile files that bench/hostile.sh times, into the folder
given (default: the current one):

  pages-40000.pdf        a flat page tree of 40,000 pages
  kids-100000.pdf        one Pages node with 100,000 kids
  outline-20000.pdf      20,000 outline items pointing into a 20,000-page tree
  flate-over-flate.pdf   50 streams of Flate over Flate, each a few kilobytes
                         that would inflate to 1 GiB
  streams-64x64mib.pdf   64 streams, each Flate of 64 MiB of zeros
"""
import os
import sys
import zlib


class Writer:
    def __init__(self, path):
        self.f = open(path, "wb")
        self.at = 0
        self.offsets = {}
        self.put(b"%PDF-1.7\n%\xe2\xe3\xcf\xd3\n")

    def put(self, data):
        self.f.write(data)
        self.at += len(data)

    def obj(self, num, body):
        self.offsets[num] = self.at
        self.put(b"%d 0 obj\n" % num + body + b"\nendobj\n")

    def stream(self, num, data, extra=b""):
        self.obj(num, b"<< /Length %d %s >>\nstream\n" % (len(data), extra) + data + b"\nendstream")

    def finish(self, root=1, extra=b""):
        size = max(self.offsets) + 1
        xref = self.at
        rows = [b"xref\n0 %d\n0000000000 65535 f \n" % size]
        for n in range(1, size):
            if n in self.offsets:
                rows.append(b"%010d 00000 n \n" % self.offsets[n])
            else:
                rows.append(b"0000000000 00000 f \n")
        self.put(b"".join(rows))
        self.put(b"trailer\n<< /Size %d /Root %d 0 R %s >>\nstartxref\n%d\n%%%%EOF\n"
                 % (size, root, extra, xref))
        self.f.close()


def flat_pages(path, pages, outline=False):
    """Catalogue 1, Pages 2, pages from 3 on; with outline, items after them."""
    w = Writer(path)
    first_item = 3 + pages + 1
    catalog = b"<< /Type /Catalog /Pages 2 0 R"
    if outline:
        catalog += b" /Outlines %d 0 R" % (first_item - 1)
    w.obj(1, catalog + b" >>")
    kids = b" ".join(b"%d 0 R" % (3 + i) for i in range(pages))
    w.obj(2, b"<< /Type /Pages /Count %d /Kids [%s] >>" % (pages, kids))
    for i in range(pages):
        w.obj(3 + i, b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 %d 792] >>" % (400 + i % 200))
    if outline:
        w.obj(first_item - 1, b"<< /Type /Outlines /First %d 0 R /Last %d 0 R /Count %d >>"
              % (first_item, first_item + pages - 1, pages))
        for i in range(pages):
            links = b""
            if i > 0:
                links += b" /Prev %d 0 R" % (first_item + i - 1)
            if i + 1 < pages:
                links += b" /Next %d 0 R" % (first_item + i + 1)
            # From the last page to the first, so that no lookup is lucky.
            w.obj(first_item + i, b"<< /Title (Item %d) /Parent %d 0 R%s /Dest [%d 0 R /Fit] >>"
                  % (i + 1, first_item - 1, links, 3 + pages - 1 - i))
    w.finish()


def deflate_zeros(total, chunk=1 << 24):
    """Deflate of total zero bytes, made without holding them."""
    z = zlib.compressobj(9)
    zeros = bytes(chunk)
    out = []
    left = total
    while left:
        n = min(left, chunk)
        out.append(z.compress(zeros if n == chunk else bytes(n)))
        left -= n
    out.append(z.flush())
    return b"".join(out)


def streams_file(path, count, data, filters):
    w = Writer(path)
    w.obj(1, b"<< /Type /Catalog /Pages 2 0 R >>")
    w.obj(2, b"<< /Type /Pages /Count 1 /Kids [3 0 R] >>")
    w.obj(3, b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>")
    for i in range(count):
        w.stream(4 + i, data, b"/Filter " + filters)
    w.finish()


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "."
    os.makedirs(out, exist_ok=True)
    flat_pages(os.path.join(out, "pages-40000.pdf"), 40000)
    flat_pages(os.path.join(out, "kids-100000.pdf"), 100000)
    flat_pages(os.path.join(out, "outline-20000.pdf"), 20000, outline=True)
    inner = deflate_zeros(1 << 30)
    streams_file(os.path.join(out, "flate-over-flate.pdf"), 50, zlib.compress(inner, 9),
                 b"[/FlateDecode /FlateDecode]")
    streams_file(os.path.join(out, "streams-64x64mib.pdf"), 64, deflate_zeros(64 << 20),
                 b"/FlateDecode")


if __name__ == "__main__":
    main()
