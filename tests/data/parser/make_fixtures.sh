#!/usr/bin/env bash
# Rebuilds the parser fixtures: a small three-page file with an outline
# (base.pdf, written here), and qpdf's linearized and object-stream forms of it.
set -euo pipefail
cd "$(dirname "$0")"
python3 - <<'PY'
objs = {
    1: "<< /Type /Catalog /Pages 2 0 R /Outlines 6 0 R >>",
    2: "<< /Type /Pages /Count 3 /Kids [3 0 R 4 0 R 5 0 R] >>",
    3: "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 9 0 R >>",
    4: "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 9 0 R >>",
    5: "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 9 0 R >>",
    6: "<< /Type /Outlines /First 7 0 R /Last 8 0 R /Count 2 >>",
    7: "<< /Title (First) /Parent 6 0 R /Next 8 0 R /Dest [3 0 R /Fit] >>",
    8: "<< /Title (Third) /Parent 6 0 R /Prev 7 0 R /Dest [5 0 R /Fit] >>",
}
content = b"0 0 1 rg 10 10 100 100 re f\n"
out = bytearray(b"%PDF-1.4\n")
offsets = {}
for n, body in objs.items():
    offsets[n] = len(out)
    out += b"%d 0 obj\n%s\nendobj\n" % (n, body.encode())
offsets[9] = len(out)
out += b"9 0 obj\n<< /Length %d >>\nstream\n%s\nendstream\nendobj\n" % (len(content), content)
xref = len(out)
out += b"xref\n0 10\n0000000000 65535 f \n"
for n in range(1, 10):
    out += b"%010d 00000 n \n" % offsets[n]
out += b"trailer\n<< /Size 10 /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % xref
open("base.pdf", "wb").write(out)
PY
qpdf --linearize base.pdf linearized.pdf
qpdf --object-streams=generate --compress-streams=y base.pdf objstm.pdf
qpdf --linearize --object-streams=generate base.pdf linearized-objstm.pdf
