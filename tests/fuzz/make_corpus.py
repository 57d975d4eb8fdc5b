#!/usr/bin/env python3
"""make_corpus.py FOLDER -- writes the bitmap fuzzer's seed corpus: small
24-bit images the reader takes (padded rows, longer headers, a colour table,
odd biSizeImage values) and malformed files it must refuse (cut short, lying
headers, other depths, compression, huge claims). Deterministic; the broken
start-up test also uses these files."""

import os
import struct
import sys


def bitmap(width=4, height=1, bits=24, compression=0, header=40, table=0,
           size_image=None, off_bits=None, pixels=None, mark=b"BM", keep=None,
           file_size=None):
    """The bytes of one file; pixels default to a counting pattern of the
    exact padded length."""
    stride = (width * 3 + 3) // 4 * 4 if width > 0 else 0
    if pixels is None:
        count = stride * abs(height) if 0 < abs(height) < 4096 else 12
        pixels = bytes((i * 7 + 1) & 0xFF for i in range(count))
    start = 14 + header + table
    total = start + len(pixels)
    out = mark + struct.pack("<IHHI", file_size if file_size is not None else total, 0, 0,
                             off_bits if off_bits is not None else start)
    out += struct.pack("<IiiHHIIiiII", header, width, height, 1, bits, compression,
                       len(pixels) if size_image is None else size_image, 2835, 2835,
                       table // 4, 0)
    out += b"\xee" * (start - len(out))
    out += pixels
    return out if keep is None else out[:keep]


def seeds():
    """Name and bytes of every seed."""
    good = {
        "four_by_one": bitmap(),
        "eight_by_eight": bitmap(8, 8),
        "padded_five_by_three": bitmap(5, 3),
        "padded_one_by_one": bitmap(1, 1),
        "header_108": bitmap(4, 4, header=108),
        "header_124": bitmap(4, 4, header=124),
        "colour_table": bitmap(4, 2, table=16),
        "size_image_zero": bitmap(6, 2, size_image=0),
        "size_image_short": bitmap(4, 2, size_image=6),
        "size_image_larger": bitmap(4, 1, pixels=bytes(range(18))),
        "trailing_partial_group": bitmap(4, 1, pixels=bytes(range(14))),
        "file_size_wrong": bitmap(4, 2, file_size=7),
        "square_32": bitmap(32, 32),
    }
    bad = {
        "empty": b"",
        "mark_only": b"BM",
        "wrong_mark": bitmap(mark=b"MB"),
        "ends_in_file_header": bitmap(keep=10),
        "ends_in_info_header": bitmap(keep=30),
        "ends_in_pixels": bitmap(8, 8, keep=54 + 100),
        "ends_in_row_padding": bitmap(5, 2, keep=54 + 30),
        "off_bits_past_end": bitmap(off_bits=1000),
        "off_bits_inside_headers": bitmap(off_bits=20),
        "off_bits_wraps": bitmap(off_bits=0xFFFFFFF0, size_image=0x20),
        "claims_4_gib": bitmap(size_image=0xFFFFFFF0),
        "claims_huge_sides": bitmap(30000, 30000, pixels=bytes(12)),
        "width_times_three_wraps": bitmap(0x2AAAAAAB, 1, pixels=bytes(12)),
        "height_beyond_textures": bitmap(4, 40000, pixels=bytes(12)),
        "zero_width": bitmap(0, 4, pixels=bytes(12)),
        "zero_height": bitmap(4, 0, pixels=bytes(12)),
        "negative_width": bitmap(-4, 1, pixels=bytes(12)),
        "top_down": bitmap(4, -1),
        "eight_bits": bitmap(4, 1, bits=8, table=1024),
        "thirty_two_bits": bitmap(4, 1, bits=32, pixels=bytes(16)),
        "run_length_8": bitmap(4, 1, bits=8, compression=1, pixels=b"\x04\x01\x00\x01"),
        "bit_fields": bitmap(4, 1, compression=3),
    }
    return [("ok_" + k, v) for k, v in good.items()] + [("bad_" + k, v) for k, v in bad.items()]


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_corpus.py FOLDER")
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    for name, data in seeds():
        with open(os.path.join(folder, name + ".bmp"), "wb") as out:
            out.write(data)


if __name__ == "__main__":
    main()
