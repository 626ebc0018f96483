#!/usr/bin/python3
"""Writes reportlab_cjk.pdf beside this script: one page of text in reportlab's
CID fonts without programs, one per collection (Japan1, GB1, CNS1, Korea1) over
the predefined UCS-2 CMaps, and a Japan1 line in vertical writing. The corpus
has no CNS1 or Korea1 text of that kind.

    /usr/bin/python3 tests/data/page/cjk/make_reportlab_cjk.py

reportlab (python3-reportlab, BSD licence) names UniGB-UCS2-H for its CNS1
face; the file names UniCNS-UCS2-H, the CMap of that collection.
"""

import os

from reportlab.pdfbase import pdfmetrics
from reportlab.pdfbase.cidfonts import UnicodeCIDFont
from reportlab.pdfgen import canvas

HERE = os.path.dirname(os.path.abspath(__file__))

LINES = [
    ('HeiseiMin-W3', 'こんにちは世界、テスト。 A1.'),
    ('STSong-Light', '中文测试，你好。 A1.'),
    ('MSung-Light', '中文測試，你好。 A1.'),
    ('HYSMyeongJo-Medium', '한국어 시험입니다. A1.'),
]


def main():
    for face, _ in LINES:
        font = UnicodeCIDFont(face)
        if face == 'MSung-Light':
            font.encodingName = 'UniCNS-UCS2-H'
        pdfmetrics.registerFont(font)
    vertical = UnicodeCIDFont('HeiseiMin-W3', isVertical=True)
    vertical.name = vertical.fontName = 'HeiseiMin-W3-V'
    pdfmetrics.registerFont(vertical)

    page = canvas.Canvas(os.path.join(HERE, 'reportlab_cjk.pdf'), pageCompression=1, invariant=1)
    y = 800
    for face, text in LINES:
        page.setFont(face, 14)
        page.drawString(50, y, text)
        y -= 30
    page.setFont('HeiseiMin-W3-V', 14)
    page.drawString(300, 600, '縦書き「テスト」、ー。')
    page.save()


if __name__ == '__main__':
    main()
