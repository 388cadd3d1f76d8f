#!/usr/bin/env python3
"""Writes a bitmap font's glyphs 0 to 255 as a C++ table for glBitmap, from a BDF font (read from
a file, or converted from an X server's PCF font by the program given with --pcf2bdf).

Each glyph's rows are written bottom row first, as glBitmap reads them, every row padded to four
bytes: GL's default unpack alignment, which the programs never change. Code points the font does
not have are blank glyphs with the font's usual advance.

    glyphs_from_bdf.py [--pcf2bdf PROGRAM] FONT OUTPUT SYMBOL
"""

import argparse
import subprocess
import sys


def read_bdf(text):
    glyphs = {}
    default_advance = None
    lines = iter(text.splitlines())
    for line in lines:
        words = line.split()
        if words[:1] == ["FONTBOUNDINGBOX"]:
            default_advance = int(words[1])
        if words[:1] != ["STARTCHAR"]:
            continue
        code = advance = box = None
        for line in lines:
            words = line.split()
            if words[0] == "ENCODING":
                code = int(words[1])
            elif words[0] == "DWIDTH":
                advance = int(words[1])
            elif words[0] == "BBX":
                box = [int(w) for w in words[1:5]]
            elif words[0] == "BITMAP":
                break
        rows = []
        for line in lines:
            if line.strip() == "ENDCHAR":
                break
            rows.append(bytes.fromhex(line.strip()))
        if code is not None and 0 <= code <= 255 and box is not None:
            glyphs[code] = (box, advance, rows)
    if default_advance is None:
        sys.exit("no FONTBOUNDINGBOX in the font")
    return glyphs, default_advance


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--pcf2bdf")
    parser.add_argument("font")
    parser.add_argument("output")
    parser.add_argument("symbol")
    args = parser.parse_args()

    if args.pcf2bdf:
        text = subprocess.run([args.pcf2bdf, args.font], check=True, capture_output=True).stdout
    else:
        with open(args.font, "rb") as f:
            text = f.read()
    glyphs, default_advance = read_bdf(text.decode("latin-1"))
    if ord("0") not in glyphs:
        sys.exit(f"{args.font}: no glyphs in 0 to 255")

    entries = []
    data = []
    for code in range(256):
        if code in glyphs:
            (width, height, xoff, yoff), advance, rows = glyphs[code]
        else:
            width, height, xoff, yoff, advance, rows = 0, 0, 0, 0, default_advance, []
        stride = ((width + 7) // 8 + 3) // 4 * 4
        offset = len(data)
        for row in reversed(rows):
            data.extend(row[:stride].ljust(stride, b"\0"))
        # The glyph's origin is its box's lower-left corner moved by the box's offset.
        entries.append(f"    {{{width}, {height}, {-xoff}, {-yoff}, {advance}, {offset}}},  // {code}")

    out = [
        f"// Generated at build time from {args.font} by glyphs_from_bdf.py. Do not edit.",
        "",
        f"const BitmapGlyph {args.symbol}Glyphs[256] = {{",
        *entries,
        "};",
        "",
        f"const unsigned char {args.symbol}Bits[] = {{",
    ]
    for i in range(0, len(data), 16):
        out.append("    " + ", ".join(f"0x{b:02x}" for b in data[i:i + 16]) + ",")
    out += ["};", ""]
    with open(args.output, "w") as f:
        f.write("\n".join(out))


if __name__ == "__main__":
    main()
