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

With --family NAME the face gets that family name (name IDs 1 and 16, the
full name 4 and the PostScript name 6; the unique ID 3 follows). The program
asks for its faces under names no desktop font has, so that a face of the
same family installed on the desktop can never be drawn instead of them;
a modified copy must not carry a name its licence reserves either. A
CFF-based font keeps its PostScript name, which has to match the name inside
its CFF table.

With --names-only nothing but the names changes: for faces that are bundled
as they come and only get their private family name.

Usage: prepare-font.py SOURCE TARGET [--family NAME] [--semibold | --names-only]
"""
import argparse
import struct

DROPPED = {b"EBDT", b"EBLC", b"EBSC", b"BDF "}

FAMILY, STYLE, UNIQUE_ID, FULL_NAME, POSTSCRIPT_NAME = 1, 2, 3, 4, 6
TYPOGRAPHIC_FAMILY, TYPOGRAPHIC_STYLE = 16, 17


def checksum(data: bytes) -> int:
    data = data + b"\0" * (-len(data) % 4)
    return sum(struct.unpack(f">{len(data) // 4}I", data)) & 0xFFFFFFFF


def encode_name(platform: int, text: str) -> bytes:
    return text.encode("utf-16-be") if platform in (0, 3) else text.encode("latin-1")


def decode_name(platform: int, data: bytes) -> str:
    return data.decode("utf-16-be") if platform in (0, 3) else data.decode("latin-1")


def name_records(name_table: bytes):
    """(platform, encoding, language, name ID, text bytes) of every record."""
    count, storage_start = struct.unpack_from(">HH", name_table, 2)
    for i in range(count):
        platform, encoding, language, name_id, length, offset = struct.unpack_from(">6H", name_table, 6 + 12 * i)
        yield platform, encoding, language, name_id, name_table[storage_start + offset:storage_start + offset + length]


def english_name(name_table: bytes, *wanted: int) -> str:
    """The Windows US-English name of the first of the wanted IDs present."""
    found = {name_id: text for platform, _, language, name_id, text in name_records(name_table)
             if platform == 3 and language == 0x409}
    for name_id in wanted:
        if name_id in found:
            return found[name_id].decode("utf-16-be")
    raise ValueError(f"no English name {wanted}")


def rename(name_table: bytes, family: str | None, style: str | None, keep_postscript_name: bool) -> bytes:
    """Rewrites the family and style names and the names made of them."""
    old_family = english_name(name_table, TYPOGRAPHIC_FAMILY, FAMILY)
    old_postscript = english_name(name_table, POSTSCRIPT_NAME)
    new_family = family or old_family
    new_style = style or english_name(name_table, TYPOGRAPHIC_STYLE, STYLE)
    new_postscript = old_postscript if keep_postscript_name else f"{new_family}-{new_style}".replace(" ", "")

    def renamed(name_id: int, text: str) -> str:
        if name_id == TYPOGRAPHIC_FAMILY:
            return new_family
        if name_id == FAMILY:
            # A style-linked family name ("Tahoma Semibold") keeps its tail.
            return new_family + text[len(old_family):] if text.startswith(old_family) else new_family
        if name_id in (STYLE, TYPOGRAPHIC_STYLE) and style:
            return style
        if name_id == FULL_NAME:
            # The full name keeps its own form ("Tahoma" for the regular face)
            # unless the style changes.
            if text.startswith(old_family) and not style:
                return new_family + text[len(old_family):]
            return f"{new_family} {new_style}"
        if name_id == POSTSCRIPT_NAME:
            return new_postscript
        if name_id == UNIQUE_ID and family:
            return text.replace(old_postscript, new_postscript).replace(old_family, new_family)
        return text

    records = []
    storage = b""
    for platform, encoding, language, name_id, data in name_records(name_table):
        text = encode_name(platform, renamed(name_id, decode_name(platform, data)))
        records.append(struct.pack(">6H", platform, encoding, language, name_id, len(text), len(storage)))
        storage += text
    count = len(records)
    return struct.pack(">HHH", 0, count, 6 + 12 * count) + b"".join(records) + storage


def prepare(source: bytes, semibold: bool = False, family: str | None = None, names_only: bool = False) -> bytes:
    version, count = struct.unpack_from(">IH", source, 0)
    tables = {}
    for i in range(count):
        tag, _, offset, length = struct.unpack_from(">4sIII", source, 12 + 16 * i)
        if names_only or tag not in DROPPED:
            tables[tag] = bytearray(source[offset:offset + length])

    if not names_only:
        os2 = tables[b"OS/2"]
        selection = struct.unpack_from(">H", os2, 62)[0]
        selection &= ~0x80
        if semibold:
            selection &= ~0x20  # not BOLD
            struct.pack_into(">H", os2, 4, 600)  # usWeightClass
            head = tables[b"head"]
            struct.pack_into(">H", head, 44, struct.unpack_from(">H", head, 44)[0] & ~0x1)  # macStyle bold
        struct.pack_into(">H", os2, 62, selection)
    if family or semibold:
        tables[b"name"] = bytearray(rename(bytes(tables[b"name"]), family, "Semibold" if semibold else None,
                                           keep_postscript_name=b"CFF " in tables or b"CFF2" in tables))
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


def main() -> None:
    parser = argparse.ArgumentParser(description="Writes a copy of a font ready to be bundled.")
    parser.add_argument("source")
    parser.add_argument("target")
    parser.add_argument("--family", help="the family name the copy gets")
    changes = parser.add_mutually_exclusive_group()
    changes.add_argument("--semibold", action="store_true", help="mark and name the face as semibold")
    changes.add_argument("--names-only", action="store_true", help="change nothing but the names")
    arguments = parser.parse_args()
    if arguments.family is not None and not arguments.family.strip():
        parser.error("--family needs a name")
    with open(arguments.source, "rb") as source:
        font = prepare(source.read(), arguments.semibold, arguments.family, arguments.names_only)
    with open(arguments.target, "wb") as target:
        target.write(font)


if __name__ == "__main__":
    main()
