#!/usr/bin/env python3
"""Writes the damaged and hostile fixtures of this folder: one small file per
kind of damage, each of which pdfinfo and qpdf open with a page count that the
tests compare with ours. Run it from anywhere; it writes beside itself.
The encrypted ones need qpdf and fix-qdf."""
import os
import re
import subprocess
import tempfile
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


class Writer:
    """PDF text with exact offsets."""

    def __init__(self, header=b"%PDF-1.7\n"):
        self.out = bytearray(header)
        self.offsets = {}
        self.compressed = {}

    def obj(self, num, body, gen=0):
        if isinstance(body, str):
            body = body.encode()
        self.offsets[num] = len(self.out)
        self.out += b"%d %d obj\n%s\nendobj\n" % (num, gen, body)

    def stream(self, num, data, extra=b""):
        self.obj(num, b"<< /Length %d %s >>\nstream\n%s\nendstream" % (len(data), extra, data))

    def objstm(self, num, objects, extra=b"", compress=True):
        pairs, bodies = b"", b""
        for index, (n, body) in enumerate(objects):
            pairs += b"%d %d " % (n, len(bodies))
            bodies += body.encode() + b"\n"
            self.compressed[n] = (num, index)
        data = pairs + bodies
        if compress:
            data = zlib.compress(data)
            extra += b" /Filter /FlateDecode"
        self.obj(num, b"<< /Type /ObjStm /N %d /First %d /Length %d%s >>\nstream\n%s\nendstream"
                 % (len(objects), len(pairs), len(data), extra, data))

    def xref_table(self, nums=None, eol=b" \n"):
        nums = sorted(nums if nums is not None else self.offsets)
        at = len(self.out)
        self.out += b"xref\n0 %d\n0000000000 65535 f%s" % (max(nums) + 1, eol)
        for n in range(1, max(nums) + 1):
            if n in self.offsets and n in nums:
                self.out += b"%010d 00000 n%s" % (self.offsets[n], eol)
            else:
                self.out += b"0000000000 00000 f%s" % eol
        return at

    def trailer(self, dict_text, xref):
        self.out += b"trailer\n%s\nstartxref\n%d\n%%%%EOF\n" % (dict_text.encode(), xref)

    def xref_stream_data(self, upto):
        data = b""
        for n in range(upto + 1):
            if n in self.offsets:
                data += bytes([1]) + self.offsets[n].to_bytes(4, "big") + b"\0\0"
            elif n in self.compressed:
                stream, index = self.compressed[n]
                data += bytes([2]) + stream.to_bytes(4, "big") + index.to_bytes(2, "big")
            else:
                data += bytes(7)
        return data

    def xref_stream(self, num, extra, data=None, filter_text=b"/Filter /FlateDecode", size=None):
        at = len(self.out)
        self.offsets[num] = at
        last = max(list(self.offsets) + list(self.compressed))
        if data is None:
            data = zlib.compress(self.xref_stream_data(last))
        size = last + 1 if size is None else size
        self.out += (b"%d 0 obj\n<< /Type /XRef /W [1 4 2] /Size %d /Length %d %s %s >>\nstream\n"
                     % (num, size, len(data), filter_text, extra.encode()))
        self.out += data + b"\nendstream\nendobj\n"
        return at

    def startxref(self, at):
        self.out += b"startxref\n%d\n%%%%EOF\n" % at

    def save(self, name):
        with open(os.path.join(HERE, name), "wb") as f:
            f.write(self.out)


def content(i):
    return b"BT /F1 24 Tf 72 700 Td (Page %d) Tj ET" % (i + 1)


def simple(pages=3, tree=None, page_extra="/MediaBox [0 0 300 400]", writer=None):
    """A catalogue (1), a page tree (2), pages from 3 on and their contents."""
    w = writer or Writer()
    w.obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
    kids = " ".join("%d 0 R" % (3 + i) for i in range(pages))
    w.obj(2, tree or "<< /Type /Pages /Count %d /Kids [%s] >>" % (pages, kids))
    for i in range(pages):
        w.obj(3 + i, "<< /Type /Page /Parent 2 0 R %s /Contents %d 0 R >>"
              % (page_extra, 3 + pages + i))
    for i in range(pages):
        w.stream(3 + pages + i, content(i))
    return w


def finish_table(w, root="1 0 R", extra=""):
    xref = w.xref_table()
    w.trailer("<< /Size %d /Root %s %s >>" % (max(w.offsets) + 1, root, extra), xref)
    return w


# --- page trees whose counts disagree with their kids -----------------------

def count_disagrees():
    # The root says 1; its kids hold 9 (an intermediate node says 2 of 4).
    w = Writer()
    w.obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
    w.obj(2, "<< /Type /Pages /Count 1 /Kids [3 0 R 20 0 R 4 0 R 5 0 R 6 0 R 7 0 R] >>")
    w.obj(20, "<< /Type /Pages /Parent 2 0 R /Count 2 /Kids [21 0 R 22 0 R 23 0 R 24 0 R] >>")
    for n in (3, 4, 5, 6, 7):
        w.obj(n, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 400] >>")
    for n in (21, 22, 23, 24):
        w.obj(n, "<< /Type /Page /Parent 20 0 R /MediaBox [0 0 500 600] >>")
    finish_table(w).save("count-disagrees.pdf")


# --- streams without their end ------------------------------------------------

def missing_endstream():
    # Page 2's content has no "endstream"; the object ends with "endobj".
    w = simple(3)
    text = bytes(w.out)
    i = text.index(b"(Page 2) Tj ET\nendstream")
    text = text.replace(b"(Page 2) Tj ET\nendstream", b"(Page 2) Tj ET")
    w.out = bytearray(text)
    # The table is written from offsets found afresh.
    fix_offsets(w)
    finish_table(w).save("missing-endstream.pdf")


def wrong_length_no_end():
    # A content stream whose Length is far too long, with neither "endstream"
    # nor "endobj" before the next object begins.
    w = Writer()
    w.obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
    w.obj(2, "<< /Type /Pages /Count 2 /Kids [3 0 R 4 0 R] >>")
    w.offsets[5] = len(w.out)
    w.out += b"5 0 obj\n<< /Length 5000 >>\nstream\n" + content(0) + b"\n"
    w.obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 400] /Contents 5 0 R >>")
    w.obj(4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 400] /Contents 6 0 R >>")
    w.stream(6, content(1))
    finish_table(w).save("wrong-length-no-end.pdf")


def fix_offsets(w):
    for m in re.finditer(rb"(?m)^(\d+) (\d+) obj", bytes(w.out)):
        w.offsets[int(m.group(1))] = m.start()


# --- cross-reference streams that cannot be read ------------------------------

def xref_stream_file(name, mutate):
    """Pages in an object stream, a cross-reference stream damaged by mutate."""
    w = Writer()
    w.obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
    w.objstm(10, [(2, "<< /Type /Pages /Count 3 /Kids [3 0 R 4 0 R 5 0 R] >>"),
                  (3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 400] /Contents 6 0 R >>"),
                  (4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 400] /Contents 7 0 R >>"),
                  (5, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 400] /Contents 8 0 R >>")])
    for i in range(3):
        w.stream(6 + i, content(i))
    mutate(w)
    w.save(name)


def damaged_xref_streams():
    def unknown_filter(w):
        w.startxref(w.xref_stream(11, "/Root 1 0 R", filter_text=b"/Filter /NoSuchDecode"))

    def bad_data(w):
        data = bytearray(zlib.compress(w.xref_stream_data(11)))
        for k in range(2, len(data) - 4):
            data[k] ^= 0x5A
        w.startxref(w.xref_stream(11, "/Root 1 0 R", data=bytes(data)))

    def wrong_widths(w):
        # Entries written three bytes wide under a W that says seven.
        rows = b""
        for n in range(12):
            if n in w.offsets:
                rows += bytes([1]) + (w.offsets[n] & 0xFFFF).to_bytes(2, "big")
            else:
                rows += bytes(3)
        w.startxref(w.xref_stream(11, "/Root 1 0 R", data=zlib.compress(rows)))

    def bad_prev(value):
        def mutate(w):
            w.startxref(w.xref_stream(11, "/Root 1 0 R /Prev %d" % value))
        return mutate

    xref_stream_file("xref-stream-unknown-filter.pdf", unknown_filter)
    xref_stream_file("xref-stream-bad-data.pdf", bad_data)
    xref_stream_file("xref-stream-wrong-widths.pdf", wrong_widths)
    xref_stream_file("xref-stream-prev-negative.pdf", bad_prev(-40))
    xref_stream_file("xref-stream-prev-past-end.pdf", bad_prev(99999999))


def undecodable_object_stream():
    # The document information sits in an object stream that cannot be
    # decoded; the pages are elsewhere and stay.
    w = Writer()
    w.obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
    w.objstm(10, [(2, "<< /Type /Pages /Count 2 /Kids [3 0 R 4 0 R] >>"),
                  (3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 400] >>"),
                  (4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 400] >>")])
    w.objstm(12, [(9, "<< /Title (lost) >>")])
    text = bytes(w.out)
    at = w.offsets[12]
    start = text.index(b"stream\n", at) + 7
    damaged = bytearray(text)
    for k in range(start + 2, start + 12):
        damaged[k] ^= 0xFF
    w.out = damaged
    w.startxref(w.xref_stream(13, "/Root 1 0 R /Info 9 0 R"))
    w.save("object-stream-undecodable.pdf")


# --- classic tables that do not hold --------------------------------------------

def offsets_elsewhere():
    # The entries of the page tree and a page point at other objects.
    w = simple(3)
    w.offsets[2], w.offsets[4] = w.offsets[6], w.offsets[1]
    finish_table(w).save("offset-names-other-object.pdf")


def overlapping_subsections():
    # A second subsection restates objects 2-4 one object off.
    w = simple(3)
    at = len(w.out)
    w.out += b"xref\n0 %d\n0000000000 65535 f \n" % (max(w.offsets) + 1)
    for n in range(1, max(w.offsets) + 1):
        w.out += b"%010d 00000 n \n" % w.offsets[n]
    w.out += b"2 3\n"
    for n in (3, 4, 5):
        w.out += b"%010d 00000 n \n" % w.offsets[n]
    w.trailer("<< /Size %d /Root 1 0 R >>" % (max(w.offsets) + 1), at)
    w.save("overlapping-subsections.pdf")


def damaged_end_of_line():
    # One entry lost a byte of its end of line; another has one too many.
    for name, damage in (("xref-entry-short.pdf", b" \n"), ("xref-entry-long.pdf", b" \r\r\n")):
        w = simple(4)
        xref = len(w.out)
        w.out += b"xref\n0 %d\n0000000000 65535 f \n" % (max(w.offsets) + 1)
        for n in range(1, max(w.offsets) + 1):
            eol = damage[1:] if n == 2 and len(damage) == 2 else damage if n == 2 else b" \n"
            w.out += b"%010d 00000 n%s" % (w.offsets[n], eol)
        w.trailer("<< /Size %d /Root 1 0 R >>" % (max(w.offsets) + 1), xref)
        w.save(name)


def junk_before_header():
    # 2000 bytes before "%PDF-"; the offsets count from the header.
    w = simple(2)
    finish_table(w)
    junk = (b"junk line before the header\n" * 80)[:2000]
    with open(os.path.join(HERE, "junk-before-header.pdf"), "wb") as f:
        f.write(junk + bytes(w.out))


def startxref_not_a_number():
    w = simple(2)
    xref = w.xref_table()
    w.out += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\nnotanumber\n%%%%EOF\n" % (
        max(w.offsets) + 1)
    w.save("startxref-not-a-number.pdf")


def byte_flips():
    # Bytes of the table and of the trailer's offsets changed, the objects
    # left intact.
    w = finish_table(simple(3))
    data = bytearray(w.out)
    xref = bytes(data).rindex(b"\nxref\n") + 1
    for k in range(xref + 30, len(data) - 60, 7):
        data[k] ^= 0x21
    with open(os.path.join(HERE, "byte-flips.pdf"), "wb") as f:
        f.write(data)


# --- page boxes ---------------------------------------------------------------------

def page_boxes():
    boxes = ["", "/MediaBox 7", "/MediaBox []", "/MediaBox [0 0 1e400 792]",
             "/MediaBox [0 0 5000000 5000000]", "/MediaBox [0 0 0 0]",
             "/MediaBox [0 0 300 400] /CropBox [500 500 700 700]",
             "/MediaBox [0 0 300 400] /CropBox [0 0 0 0]"]
    w = Writer()
    w.obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
    kids = " ".join("%d 0 R" % (3 + i) for i in range(len(boxes)))
    w.obj(2, "<< /Type /Pages /Count %d /Kids [%s] >>" % (len(boxes), kids))
    for i, box in enumerate(boxes):
        w.obj(3 + i, "<< /Type /Page /Parent 2 0 R %s >>" % box)
    finish_table(w).save("page-boxes.pdf")


# --- object streams rewritten by an update --------------------------------------

def updated_object_stream():
    # The update rewrites object stream 10 with a new text for object 6.
    w = Writer()
    w.obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
    w.obj(2, "<< /Type /Pages /Count 1 /Kids [3 0 R] >>")
    w.obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 400] /Info 6 0 R >>")
    w.objstm(10, [(6, "(old text)")])
    first = w.xref_stream(11, "/Root 1 0 R")
    w.startxref(first)
    w.objstm(10, [(6, "(new text)")])
    w.startxref(w.xref_stream(12, "/Root 1 0 R /Prev %d" % first))
    w.save("updated-object-stream.pdf")


# --- encrypted streams whose Length is wrong ------------------------------------

def encrypted_wrong_length():
    """qpdf's plain, RC4 and AES forms of one file, each with its content
    stream's Length three bytes short; the plain one is the oracle for the
    decrypted bytes."""
    with tempfile.TemporaryDirectory() as tmp:
        for name, crypt in (("plain", []),
                            ("rc4", ["--allow-weak-crypto", "--encrypt", "", "owner", "128",
                                     "--use-aes=n", "--"]),
                            ("aes", ["--encrypt", "", "owner", "128", "--use-aes=y", "--"])):
            out = os.path.join(tmp, name + ".pdf")
            subprocess.run(["qpdf", "--qdf", "--object-streams=disable", "--compress-streams=n"]
                           + crypt + [os.path.join(HERE, "..", "base.pdf"), out], check=True)
            data = open(out, "rb").read()
            # The stream's Length is an object of its own.
            data = re.sub(rb"(?m)^(\d+ 0 obj\n)(\d+)\n",
                          lambda m: m.group(1) + b"%d\n" % (int(m.group(2)) - 3), data)
            with open(os.path.join(HERE, "stream-length-short-%s.pdf" % name), "wb") as f:
                f.write(data)


def revision2_long_key():
    """Revision 2 with an Encrypt /Length of 4096: the key stays 40 bits."""
    plain = finish_table(simple(1))
    with tempfile.TemporaryDirectory() as tmp:
        src = os.path.join(tmp, "src.pdf")
        with open(src, "wb") as f:
            f.write(plain.out)
        enc = os.path.join(tmp, "enc.pdf")
        subprocess.run(["qpdf", "--allow-weak-crypto", "--qdf", "--object-streams=disable",
                        "--encrypt", "user", "owner", "40", "--", src, enc], check=True)
        data = open(enc, "rb").read()
        data = re.sub(rb"/Length 40\b", b"/Length 4096", data)
        fixed = os.path.join(tmp, "fixed.pdf")
        with open(fixed, "wb") as f:
            f.write(data)
        out = subprocess.run(["fix-qdf", fixed], check=True, capture_output=True).stdout
    with open(os.path.join(HERE, "rc4-revision2-length-4096.pdf"), "wb") as f:
        f.write(out)


# --- large objects (seeds for the document fuzz target) ---------------------

def large_objects():
    # A page dictionary with thousands of keys, and an Info title far longer
    # than any real one: the costs of key lookup and string growth.
    w = simple(pages=1, page_extra="/MediaBox [0 0 300 400] " +
               " ".join("/K%d %d" % (i, i) for i in range(4000)))
    w.obj(20, "<< /Title (%s) >>" % ("x" * 200000))
    finish_table(w, extra="/Info 20 0 R").save("large-objects.pdf")


if __name__ == "__main__":
    large_objects()
    count_disagrees()
    missing_endstream()
    wrong_length_no_end()
    damaged_xref_streams()
    undecodable_object_stream()
    offsets_elsewhere()
    overlapping_subsections()
    damaged_end_of_line()
    junk_before_header()
    startxref_not_a_number()
    byte_flips()
    page_boxes()
    updated_object_stream()
    encrypted_wrong_length()
    revision2_long_key()
