#!/usr/bin/python3
"""Compares the text that pdfprobe --text gives for the corpus's pages with
what pdftotext -raw extracts, as multisets of characters.

Both sides are put in compatibility normal form (NFKC, so that a ligature
glyph counts as its letters) and white space is left out; order does not
matter. A page's score is the number of characters both sides share divided
by the larger of the two counts, so that missing and extra characters both
lower it.

Pages where pdfprobe writes U+FFFD (a code its font gives no Unicode value
for: the page's fonts carry no Unicode mapping) are counted, not judged.
Pages without any text on either side are left out. A few pages differ for reasons outside text extraction; they
are listed in KNOWN_DIFFERENCES with the reason, reported, and not failed.

usage: text_check.py --probe PDFPROBE [--corpus DIR] [--max-pages N]
                     [--threshold 0.98] [--jobs N] [--check] [--verbose]
Prints one line per file: pages judged, pages without a mapping, the lowest
score, the characters judged and those matched.
With --check the exit status is 1 when a judged page scores below the
threshold, or when pdfprobe fails on a page that pdftotext reads.
"""

import argparse
import collections
import concurrent.futures
import csv
import os
import subprocess
import sys
import unicodedata

UNMAPPED = "\ufffd"

# (file, page): why pdftotext and the engine see different characters there.
KNOWN_DIFFERENCES = {
    ("generated/tcpdf-examples/example_024.pdf", 1):
        "optional content in marked content: the engine shows both layers, pdftotext hides the "
        "print-only one",
}
for page in (8, 15, 16, 21):
    KNOWN_DIFFERENCES[("debian/ipadic-common/ipadic-ja.pdf", page)] = (
        "LCIRCLE10 names its glyphs a16-a19, which the glyph list maps to dingbats; pdftotext "
        "takes the codes as Latin-1")


def characters(text):
    counts = collections.Counter()
    for char in unicodedata.normalize("NFKC", text):
        if char.isspace() or unicodedata.category(char) == "Cc":
            continue
        counts[char] += 1
    return counts


def run(command):
    try:
        done = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                              timeout=120)
    except subprocess.TimeoutExpired:
        return None
    if done.returncode != 0:
        return None
    return done.stdout.decode("utf-8", "replace")


def reference_text(path, page, password):
    command = ["pdftotext", "-q", "-raw", "-f", str(page), "-l", str(page)]
    if password:
        command += ["-upw", password]
    return run(command + [path, "-"])


def probe_text(probe, path, page, password):
    command = probe + [path, "--text", str(page)]
    if password:
        command += ["--password", password]
    out = run(command)
    if out is None:
        return None
    # The first two lines report the load result and the page count.
    lines = out.split("\n")
    for header in ("result ", "pages "):
        if lines and lines[0].startswith(header):
            lines.pop(0)
    return "\n".join(lines)


def judge_page(probe, path, page, password):
    """(state, score, reference count, matched, missing, extra) of one page."""
    reference = reference_text(path, page, password)
    ours = probe_text(probe, path, page, password)
    if reference is None:
        return ("noreference", 0.0, 0, 0, None, None)
    if ours is None:
        return ("error", 0.0, 0, 0, None, None)
    if UNMAPPED in ours:
        return ("unmapped", 0.0, 0, 0, None, None)
    want = characters(reference)
    got = characters(ours)
    total = max(sum(want.values()), sum(got.values()))
    if total == 0:
        return ("empty", 1.0, 0, 0, None, None)
    matched = sum((want & got).values())
    return ("judged", matched / total, total, matched, want - got, got - want)


def corpus_files(corpus):
    with open(os.path.join(corpus, "manifest.tsv"), newline="") as manifest:
        for row in csv.DictReader(manifest, delimiter="\t"):
            if not row["pages"]:
                continue
            password = row["user_password"]
            if row["encrypted"] == "aes-256" or password == "(unknown)":
                continue
            yield row["path"], int(row["pages"]), password


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--probe", required=True,
                        help="the pdfprobe program, with an emulator in front if need be")
    parser.add_argument("--corpus", default=os.path.join(os.path.dirname(__file__), "..", "..",
                                                         "shared", "corpus"))
    parser.add_argument("--max-pages", type=int, default=0, help="pages per file (0: all)")
    parser.add_argument("--threshold", type=float, default=0.98)
    parser.add_argument("--jobs", type=int, default=4)
    parser.add_argument("--check", action="store_true")
    parser.add_argument("--verbose", action="store_true")
    args = parser.parse_args()
    probe = args.probe.split()

    files = list(corpus_files(args.corpus))
    results = collections.defaultdict(list)
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        futures = {}
        for name, pages, password in files:
            count = pages if args.max_pages <= 0 else min(pages, args.max_pages)
            for page in range(1, count + 1):
                future = pool.submit(judge_page, probe, os.path.join(args.corpus, name), page,
                                     password)
                futures[future] = (name, page)
        for future in concurrent.futures.as_completed(futures):
            name, page = futures[future]
            results[name].append((page,) + future.result())

    failed = []
    known = []
    crashed = []
    print("file judged unmapped lowest characters matched")
    for name in sorted(results):
        pages = sorted(results[name])
        judged = [p for p in pages if p[1] == "judged"]
        unmapped = [p for p in pages if p[1] == "unmapped"]
        errors = [p for p in pages if p[1] == "error"]
        if not judged and not unmapped and not errors:
            continue
        lowest = min((p[2] for p in judged), default=1.0)
        chars = sum(p[3] for p in judged)
        matched = sum(p[4] for p in judged)
        note = " errors %d" % len(errors) if errors else ""
        crashed += [(name, p[0]) for p in errors]
        print("%s %d %d %.4f %d %d%s" % (name, len(judged), len(unmapped), lowest, chars,
                                         matched, note))
        for page, state, score, total, _, missing, extra in judged:
            if score < args.threshold:
                reason = KNOWN_DIFFERENCES.get((name, page))
                (known if reason else failed).append((name, page, score, reason))
            if args.verbose and score < 1.0:
                print("  page %d %.4f missing %s extra %s" % (
                    page, score, "".join(sorted(missing.elements()))[:80],
                    "".join(sorted(extra.elements()))[:80]))
    for name, page, score, reason in known:
        print("known difference: %s page %d (%.4f): %s" % (name, page, score, reason))
    for name, page, score, _ in failed:
        print("below %.2f: %s page %d (%.4f)" % (args.threshold, name, page, score))
    for name, page in crashed:
        print("pdfprobe failed where pdftotext did not: %s page %d" % (name, page))
    return 1 if args.check and (failed or crashed) else 0


if __name__ == "__main__":
    sys.exit(main())
