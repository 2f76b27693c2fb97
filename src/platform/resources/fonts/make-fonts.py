#!/usr/bin/env python3
"""Rebuilds the embedded font subsets from the free fonts of the Debian packages
fonts-dejavu-core, fonts-noto-core, fonts-noto-color-emoji and fonts-droid-fallback
(python3-fonttools does the subsetting).

The subsets hold every character the sources under src/ draw (literal text, \\uXXXX
escapes and QChar(0x...) values, the language tables included) plus printable ASCII and
Latin-1 for names typed by the user. Each subset is renamed to a "Velmora" family of its
own, so it never shadows a fuller system font of the original name.

  python3 src/platform/resources/fonts/make-fonts.py [FONT_ROOT]

FONT_ROOT defaults to /usr/share/fonts/truetype (an extracted package tree works too).
"""
import io
import pathlib
import re
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

HERE = pathlib.Path(__file__).resolve().parent
SRC = HERE.parents[2]
FONT_ROOT = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else '/usr/share/fonts/truetype')

BASE = set(range(0x20, 0x7F)) | set(range(0xA0, 0x100))
INVISIBLE = {0x200B, 0x2029, 0xFE0F, 0xFEFF}


def used_codepoints():
    cps = set()
    files = [p for p in SRC.rglob('*') if p.suffix in ('.cpp', '.h', '.txt')]
    for p in files:
        text = p.read_text(encoding='utf-8', errors='replace')
        cps.update(ord(ch) for ch in text if ord(ch) > 0x7E)
        cps.update(int(m, 16) for m in re.findall(r'\\u([0-9a-fA-F]{4})', text))
        cps.update(int(m, 16) for m in re.findall(r'\\U([0-9a-fA-F]{8})', text))
        cps.update(int(m, 16) for m in re.findall(r'QChar\(0x([0-9a-fA-F]+)\)', text))
    # Control characters are data (separators, escapes), never drawn.
    cps = {c for c in cps if c >= 0x20 and not 0x7F <= c < 0xA0}
    return cps - INVISIBLE - {0xFFFD}


def is_cjk(c):
    return 0x2E80 <= c <= 0x9FFF or 0xF900 <= c <= 0xFAFF or 0xFF00 <= c <= 0xFFEF


def cmap_of(path):
    return set(TTFont(path).getBestCmap().keys())


def write_subset(source, family, style, codepoints, out_name):
    # The source's timestamp is kept, so a rebuild changes only the faces whose characters changed.
    font = TTFont(source, recalcTimestamp=False)
    options = subset.Options()
    options.layout_features = ['*']
    options.name_IDs = [0, 1, 2, 3, 4, 5, 6, 13, 14, 16, 17]
    options.notdef_outline = True
    options.glyph_names = False
    sub = subset.Subsetter(options)
    sub.populate(unicodes=sorted(codepoints & set(font.getBestCmap().keys())))
    sub.subset(font)
    full = f'{family} {style}' if style != 'Regular' else family
    ps = (family + '-' + style).replace(' ', '')
    for rec in font['name'].names:
        value = {1: family, 2: style, 4: full, 6: ps, 16: family, 17: style}.get(rec.nameID)
        if value is None and rec.nameID == 3:
            value = f'{ps};subset'
        if value is not None:
            rec.string = value
    buf = io.BytesIO()
    font.save(buf)
    (HERE / out_name).write_bytes(buf.getvalue())
    print(f'{out_name}: {len(codepoints & set(TTFont(source).getBestCmap().keys()))} characters, '
          f'{len(buf.getvalue())} bytes')


def main():
    used = used_codepoints()
    dejavu = FONT_ROOT / 'dejavu'
    noto = FONT_ROOT / 'noto'
    sans = dejavu / 'DejaVuSans.ttf'
    text_cps = (used | BASE) - {c for c in used if is_cjk(c)}
    sans_cmap = cmap_of(sans)
    write_subset(sans, 'Velmora Sans', 'Regular', text_cps, 'VelmoraSans-Regular.ttf')
    write_subset(dejavu / 'DejaVuSans-Bold.ttf', 'Velmora Sans', 'Bold', text_cps, 'VelmoraSans-Bold.ttf')
    write_subset(dejavu / 'DejaVuSansMono.ttf', 'Velmora Mono', 'Regular', text_cps, 'VelmoraMono-Regular.ttf')
    write_subset(dejavu / 'DejaVuSansMono-Bold.ttf', 'Velmora Mono', 'Bold', text_cps, 'VelmoraMono-Bold.ttf')

    # What the text faces lack comes from the symbol faces, in this order.
    rest = text_cps - sans_cmap
    for source, family, out in [
        (noto / 'NotoSansSymbols-Regular.ttf', 'Velmora Symbols', 'VelmoraSymbols-Regular.ttf'),
        (noto / 'NotoSansSymbols2-Regular.ttf', 'Velmora Symbols Two', 'VelmoraSymbolsTwo-Regular.ttf'),
        (noto / 'NotoSansMath-Regular.ttf', 'Velmora Math', 'VelmoraMath-Regular.ttf'),
        (noto / 'NotoColorEmoji.ttf', 'Velmora Emoji', 'VelmoraEmoji-Regular.ttf'),
    ]:
        take = rest & cmap_of(source)
        if take:
            write_subset(source, family, 'Regular', take, out)
            rest -= take
    cjk = {c for c in used if is_cjk(c)}
    droid = FONT_ROOT / 'droid' / 'DroidSansFallbackFull.ttf'
    write_subset(droid, 'Velmora CJK', 'Regular', cjk | {0x3000, 0x3001, 0x3002}, 'VelmoraCJK-Regular.ttf')
    rest |= cjk - cmap_of(droid)
    if rest:
        print('no face has: ' + ' '.join('U+%04X' % c for c in sorted(rest)), file=sys.stderr)
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
