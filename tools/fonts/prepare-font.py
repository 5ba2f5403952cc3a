#!/usr/bin/env python3
"""Writes a copy of a TrueType/OpenType font ready to be bundled:

- drops the embedded bitmap strikes (EBDT, EBLC, EBSC, "BDF "): the Tahoma
  look-alike carries strikes for a few small sizes whose bold glyphs are the
  regular ones, so bold text at 11 and 16 px came out regular; the outlines
  are right at every size;
- clears USE_TYPO_METRICS (bit 7 of OS/2 fsSelection), so that Qt spaces
  lines by the ascent and descent the window layouts were made for
  (usWinAscent + usWinDescent, e.g. 13 px per line for Tahoma at 11 px)
  instead of the shorter typographic ones.

With --semibold the face is also marked and named as a semibold weight
(600, not bold). The Tahoma look-alike's bold face has the right advance
widths but outlines hardly heavier than the regular ones. Qt thickens the
outlines of a face below weight 700 when bold is asked for, and a semibold
face is the nearest match to bold: so bold text gets heavy strokes and keeps
the bold widths.

Usage: prepare-font.py SOURCE TARGET [--semibold]
"""
import struct
import sys

DROPPED = {b"EBDT", b"EBLC", b"EBSC", b"BDF "}


def checksum(data: bytes) -> int:
    data = data + b"\0" * (-len(data) % 4)
    return sum(struct.unpack(f">{len(data) // 4}I", data)) & 0xFFFFFFFF


def encode_name(platform: int, text: str) -> bytes:
    return text.encode("utf-16-be") if platform in (0, 3) else text.encode("latin-1")


def name_of(name_table: bytes, wanted: int) -> str:
    count = struct.unpack_from(">H", name_table, 2)[0]
    storage_start = struct.unpack_from(">H", name_table, 4)[0]
    for i in range(count):
        platform, _, language, name_id, length, offset = struct.unpack_from(">6H", name_table, 6 + 12 * i)
        if name_id == wanted and platform == 3 and language == 0x409:
            return name_table[storage_start + offset:storage_start + offset + length].decode("utf-16-be")
    raise ValueError(f"no English name {wanted}")


def rename_style(name_table: bytes, style: str) -> bytes:
    """Rewrites the style, full and PostScript names; the family stays."""
    _, count, _ = struct.unpack_from(">HHH", name_table, 0)
    storage_start = struct.unpack_from(">H", name_table, 4)[0]
    family = name_of(name_table, 1)
    replaced = {2: style, 4: f"{family} {style}", 6: f"{family}-{style}".replace(" ", ""), 17: style}
    records = []
    storage = b""
    for i in range(count):
        platform, encoding, language, name_id, length, offset = struct.unpack_from(">6H", name_table, 6 + 12 * i)
        if name_id in replaced:
            text = encode_name(platform, replaced[name_id])
        else:
            text = name_table[storage_start + offset:storage_start + offset + length]
        records.append(struct.pack(">6H", platform, encoding, language, name_id, len(text), len(storage)))
        storage += text
    return struct.pack(">HHH", 0, count, 6 + 12 * count) + b"".join(records) + storage


def prepare(source: bytes, semibold: bool = False) -> bytes:
    version, count = struct.unpack_from(">IH", source, 0)
    tables = {}
    for i in range(count):
        tag, _, offset, length = struct.unpack_from(">4sIII", source, 12 + 16 * i)
        if tag not in DROPPED:
            tables[tag] = bytearray(source[offset:offset + length])

    os2 = tables[b"OS/2"]
    selection = struct.unpack_from(">H", os2, 62)[0]
    selection &= ~0x80
    if semibold:
        selection &= ~0x20  # not BOLD
        struct.pack_into(">H", os2, 4, 600)  # usWeightClass
        head = tables[b"head"]
        struct.pack_into(">H", head, 44, struct.unpack_from(">H", head, 44)[0] & ~0x1)  # macStyle bold
        tables[b"name"] = bytearray(rename_style(bytes(tables[b"name"]), "Semibold"))
    struct.pack_into(">H", os2, 62, selection)
    struct.pack_into(">I", tables[b"head"], 8, 0)  # checkSumAdjustment, set last

    count = len(tables)
    power = 1
    while power * 2 <= count:
        power *= 2
    entry_selector = power.bit_length() - 1
    header = struct.pack(">IHHHH", version, count, power * 16, entry_selector, count * 16 - power * 16)

    directory = b""
    body = b""
    offset = 12 + 16 * count
    for tag in sorted(tables):
        data = bytes(tables[tag])
        directory += struct.pack(">4sIII", tag, checksum(data), offset + len(body), len(data))
        body += data + b"\0" * (-len(data) % 4)
    font = bytearray(header + directory + body)

    head_offset = next(struct.unpack_from(">I", font, 12 + 16 * i + 8)[0]
                       for i in range(count) if font[12 + 16 * i:16 + 16 * i] == b"head")
    struct.pack_into(">I", font, head_offset + 8, (0xB1B0AFBA - checksum(bytes(font))) & 0xFFFFFFFF)
    return bytes(font)


if __name__ == "__main__":
    arguments = sys.argv[1:]
    semibold = arguments[2:] == ["--semibold"]
    if len(arguments) != 2 and not semibold:
        sys.exit(__doc__)
    with open(arguments[0], "rb") as source, open(arguments[1], "wb") as target:
        target.write(prepare(source.read(), semibold))
