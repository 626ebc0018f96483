#!/usr/bin/env python3
"""Remakes the CCITT fax fixtures of this folder.

Two bilevel images: "text" (a page of a corpus PDF rendered by Ghostscript at
50 dpi and cropped to 261 x 161) and "runs" (2900 x 40, from make_runs.py:
long runs, single-pixel runs, edges moving from row to row). For each:
  NAME_ref.tif            Deflate-compressed reference rows (tiffcp -c zip)
  NAME_g3.tif ...         tiffcp -c g3, g3:fill, g3:2d, g3:2d:fill, g4
  NAME_ps_*.bin           bare CCITTFaxEncode output of Ghostscript's
                          PostScript filter, for parameter sets TIFF cannot
                          hold (the parameters are in the file name and in
                          the test's table)
  seeds/*.bin             inputs for tests/core/codec/fuzz_fax.cpp: its
                          5-byte parameter header, then fax data
Needs gs, tiffcp and tiffcrop (libtiff-tools)."""
import os
import struct
import subprocess
import tempfile
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
CORPUS = os.path.join(HERE, "..", "..", "..", "..", "..", "shared", "corpus")
PAGE_PDF = os.path.join(CORPUS, "generated", "ghostscript", "bash-man.pdf")

TIFF_VARIANTS = [("g3", "g3"), ("g3fill", "g3:fill"), ("g32d", "g3:2d"),
                 ("g32dfill", "g3:2d:fill"), ("g4", "g4")]

# name, K, EndOfLine, EncodedByteAlign
PS_VARIANTS = [("ps_g4eol", -1, True, False), ("ps_g4align", -1, False, True),
               ("ps_g4eolalign", -1, True, True), ("ps_1d", 0, False, False),
               ("ps_2deolalign", 3, True, True)]


def run(*args, cwd=None):
    subprocess.run(args, check=True, cwd=cwd)


def read_strip(path):
    """Width, height and the uncompressed rows of a one-strip bilevel TIFF."""
    data = open(path, "rb").read()
    order = "<" if data[:2] == b"II" else ">"
    (ifd,) = struct.unpack(order + "I", data[4:8])
    (count,) = struct.unpack(order + "H", data[ifd:ifd + 2])
    tags = {}
    for i in range(count):
        tag, kind, n, value = struct.unpack(order + "HHII", data[ifd + 2 + 12 * i:ifd + 14 + 12 * i])
        if kind == 3 and n == 1:
            value = struct.unpack(order + "HH", data[ifd + 10 + 12 * i:ifd + 14 + 12 * i])[0]
        tags[tag] = value
    strip = data[tags[273]:tags[273] + tags[279]]
    if tags[259] == 8:
        strip = zlib.decompress(strip)
    return tags[256], tags[257], strip


def ps_encode(raw, width, height, k, eol, align, out):
    with tempfile.TemporaryDirectory() as tmp:
        open(os.path.join(tmp, "in.raw"), "wb").write(raw)
        stride = (width + 7) // 8
        ps = f"""/infile (in.raw) (r) file def
/outfile (out.bin) (w) file << /K {k} /Columns {width} /Rows {height}
  /EndOfLine {str(eol).lower()} /EncodedByteAlign {str(align).lower()} /BlackIs1 true >>
  /CCITTFaxEncode filter def
/buf {stride} string def
{{ infile buf readstring exch outfile exch writestring not {{ exit }} if }} loop
outfile closefile
"""
        open(os.path.join(tmp, "enc.ps"), "w").write(ps)
        run("gs", "-q", "-dNODISPLAY", "-dNOPAUSE", "-dBATCH", "-dNOSAFER", "enc.ps", cwd=tmp)
        os.replace(os.path.join(tmp, "out.bin"), out)


def write_seed(name, data, k, eol, align, width, height):
    mode = {-1: 0, 0: 1, 1: 2, 4: 3}[k] | (4 if eol else 0) | (8 if align else 0)
    header = bytes([mode, width >> 8, width & 255, height >> 8, height & 255])
    open(os.path.join(HERE, "seeds", name + ".bin"), "wb").write(header + data)


def tiff_strip(path):
    data = open(path, "rb").read()
    (ifd,) = struct.unpack("<I", data[4:8])
    (count,) = struct.unpack("<H", data[ifd:ifd + 2])
    tags = {}
    for i in range(count):
        tag, kind, n, value = struct.unpack("<HHII", data[ifd + 2 + 12 * i:ifd + 14 + 12 * i])
        if kind == 3 and n == 1:
            value &= 0xFFFF
        tags[tag] = value
    return data[tags[273]:tags[273] + tags[279]]


SEEDS = [("text_g4", "text_g4.tif", -1, False, False), ("text_g32dfill", "text_g32dfill.tif", 1, True, True),
         ("text_ps_1d", "text_ps_1d.bin", 0, False, False), ("runs_g4", "runs_g4.tif", -1, False, False)]


def make_seeds():
    os.makedirs(os.path.join(HERE, "seeds"), exist_ok=True)
    for name, file, k, eol, align in SEEDS:
        image = file.split("_")[0]
        width, height, _ = read_strip(os.path.join(HERE, image + "_ref.tif"))
        path = os.path.join(HERE, file)
        data = tiff_strip(path) if file.endswith(".tif") else open(path, "rb").read()
        write_seed(name, data, k, eol, align, width, height)


def make(name, source):
    run("tiffcp", "-r", "100000", "-c", "zip", source, os.path.join(HERE, name + "_ref.tif"))
    for suffix, scheme in TIFF_VARIANTS:
        run("tiffcp", "-r", "100000", "-c", scheme, source,
            os.path.join(HERE, f"{name}_{suffix}.tif"))
    width, height, raw = read_strip(os.path.join(HERE, name + "_ref.tif"))
    for suffix, k, eol, align in PS_VARIANTS:
        ps_encode(raw, width, height, k, eol, align, os.path.join(HERE, f"{name}_{suffix}.bin"))


def main():
    with tempfile.TemporaryDirectory() as tmp:
        page = os.path.join(tmp, "page.tif")
        run("gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=tiffg4", "-r50",
            "-dFirstPage=2", "-dLastPage=2", "-sOutputFile=" + page, PAGE_PDF)
        plain = os.path.join(tmp, "plain.tif")
        run("tiffcp", "-c", "none", page, plain)
        text = os.path.join(tmp, "text.tif")
        run("tiffcrop", "-U", "px", "-z", "40,40,300,200", plain, text)
        make("text", text)
        runs = os.path.join(tmp, "runs.tif")
        run("python3", os.path.join(HERE, "make_runs.py"), runs)
        make("runs", runs)
    make_seeds()


if __name__ == "__main__":
    main()
