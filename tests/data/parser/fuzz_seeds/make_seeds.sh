#!/usr/bin/env bash
# Rebuilds the seeds of tests/core/parser/fuzz_document.cpp: small files copied
# from the parser and crypto fixtures, qpdf forms of them (object streams,
# linearized, RC4 and AES with user password "user"), and a few written here:
# a damaged file to rebuild, a nested page tree with inheritance, an outline
# with actions and named destinations and an update section (Prev), and a
# hybrid file (XRefStm) with a predicted cross-reference stream.
set -euo pipefail
cd "$(dirname "$0")"
cp ../base.pdf ../objstm.pdf ../linearized.pdf .
cp ../../crypto/rc4-40.pdf ../../crypto/aes-128-objstm.pdf ../../crypto/parts-plain.pdf .
qpdf --allow-weak-crypto --encrypt user owner 128 --use-aes=n -- ../base.pdf rc4-128-outline.pdf
qpdf --object-streams=generate --encrypt user owner 128 --use-aes=y -- ../base.pdf aes-128-outline-objstm.pdf
qpdf --object-streams=generate --compress-streams=y --linearize ../../crypto/parts-plain.pdf \
  parts-linearized-objstm.pdf
python3 - <<'PY'
import zlib

# No cross-reference table and a wrong stream Length: rebuilt.
d = open("../base.pdf", "rb").read()
d = d[:d.index(b"xref")].replace(b"/Length 28", b"/Length 5")
open("damaged.pdf", "wb").write(d + b"trailer\n<< /Size 10 /Root 1 0 R >>\n%%EOF\n")

objs = {
    1: b"<< /Type /Catalog /Pages 2 0 R /Outlines 8 0 R /Names << /Dests 12 0 R >> /Dests << /old [4 0 R /Fit] >> >>",
    2: b"<< /Type /Pages /Count 3 /Kids [3 0 R 5 0 R] /MediaBox [0 0 300 400] /Rotate 90 /Resources << >> >>",
    3: b"<< /Type /Pages /Parent 2 0 R /Count 2 /Kids [4 0 R 6 0 R] /CropBox [10 10 200 300] >>",
    4: b"<< /Type /Page /Parent 3 0 R /Contents [7 0 R 7 0 R] >>",
    5: b"<< /Type /Page /Parent 2 0 R /Rotate -270 /MediaBox [0 0 50.5 60] /Contents 7 0 R >>",
    6: b"<< /Type /Page /Parent 3 0 R /UserUnit 2 >>",
    8: b"<< /Type /Outlines /First 9 0 R /Last 11 0 R /Count 3 >>",
    9: b"<< /Title (One\\tA) /Parent 8 0 R /Next 11 0 R /First 10 0 R /Last 10 0 R /A << /S /GoTo /D (named) >> >>",
    10: b"<< /Title <FEFF0054005700D6> /Parent 9 0 R /Dest /old >>",
    11: b"<< /Title (Three) /Parent 8 0 R /Prev 9 0 R /A << /S /GoToR /F (x.pdf) /D [2 /XYZ 0 0 0] >> >>",
    12: b"<< /Kids [13 0 R] >>",
    13: b"<< /Limits [(a) (z)] /Names [(named) << /D [5 0 R /Fit] >> (other) [6 0 R /FitH 3]] >>",
}
content = zlib.compress(b"0 0 1 rg 10 10 100 100 re f\n" * 4)
out = bytearray(b"%PDF-1.5\n%\xe2\xe3\xcf\xd3\n")
off = {}
for n in sorted(objs):
    off[n] = len(out)
    out += b"%d 0 obj\n%s\nendobj\n" % (n, objs[n])
off[7] = len(out)
out += b"7 0 obj\n<< /Length %d /Filter [/FlateDecode] >>\nstream\n" % len(content) + content + b"\nendstream\nendobj\n"

def xref(nums, size, extra):
    global out
    x = len(out)
    out += b"xref\n0 1\n0000000000 65535 f \n"
    for n in nums:
        out += b"%d 1\n%010d 00000 n \n" % (n, off[n])
    out += b"trailer\n<< /Size %d /Root 1 0 R /ID [<0011> <2233>] %s >>\nstartxref\n%d\n%%%%EOF\n" % (size, extra, x)
    return x

x1 = xref(sorted(off), 14, b"")
off[6] = len(out)
out += b"6 0 obj\n<< /Type /Page /Parent 3 0 R /Contents 14 0 R >>\nendobj\n"
body = b"0 0 m 10 10 l S".hex().encode() + b">"
off[14] = len(out)
out += b"14 0 obj\n<< /Length %d /Filter /ASCIIHexDecode >>\nstream\n" % len(body) + body + b"\nendstream\nendobj\n"
xref([6, 14], 15, b"/Prev %d" % x1)
open("features-update.pdf", "wb").write(out)

out = bytearray(b"%PDF-1.5\n")
off = {}
def obj(n, body):
    off[n] = len(out)
    out.extend(b"%d 0 obj\n" % n + body + b"\nendobj\n")
obj(1, b"<< /Type /Catalog /Pages 2 0 R >>")
o2 = b"<< /Type /Pages /Count 1 /Kids [3 0 R] >>"
o3 = b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 99 99] /Contents 4 0 R >>"
head = b"2 0 3 %d " % (len(o2) + 1)
data = zlib.compress(head + o2 + b"\n" + o3)
obj(5, b"<< /Type /ObjStm /N 2 /First %d /Filter /FlateDecode /Length %d >>\nstream\n" % (len(head), len(data)) + data + b"\nendstream")
c = b"BT ET"
obj(4, b"<< /Length %d >>\nstream\n" % len(c) + c + b"\nendstream")
rows = [bytes([2]) + (5).to_bytes(2, "big") + bytes([0]), bytes([2]) + (5).to_bytes(2, "big") + bytes([1])]
pred, prev = b"", bytes(4)
for r in rows:
    pred += b"\x02" + bytes((a - b) & 255 for a, b in zip(r, prev))
    prev = r
sd = zlib.compress(pred)
obj(6, b"<< /Type /XRef /Size 7 /W [1 2 1] /Index [2 2] /Filter /FlateDecode /DecodeParms << /Predictor 12 /Columns 4 >> /Length %d >>\nstream\n" % len(sd) + sd + b"\nendstream")
x = len(out)
out += b"xref\n0 2\n0000000000 65535 f \n%010d 00000 n \n4 3\n" % off[1]
for n in (4, 5, 6):
    out += b"%010d 00000 n \n" % off[n]
out += b"trailer\n<< /Size 7 /Root 1 0 R /XRefStm %d >>\nstartxref\n%d\n%%%%EOF\n" % (off[6], x)
open("hybrid.pdf", "wb").write(out)
PY
