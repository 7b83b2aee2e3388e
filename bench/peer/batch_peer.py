#!/usr/bin/env python3
"""kvx-crc-cli --batch written the way a script would: json.loads per line, the record built from
the field values with their defaults, binascii.crc_hqx (CRC-16/XMODEM) and one json.dumps answer
per line. tools/batch-peer-bench.py runs it beside the program on the same requests; on valid
requests it answers with the program's bytes, so the two can be compared before they are timed.
Errors are answered with a short message of its own."""

import binascii
import json
import sys

SIGNED, UNSIGNED = "signed", "unsigned"
SATURATED = 1 << 32
# How many characters of a text the window converts.
FIELD_TEXT_LIMIT = 69


def one_of(*values):
    return lambda value: value in values


def in_range(first, last, parity=None):
    return lambda value: first <= value <= last and (parity is None or value % 2 == parity)


def anything(_value):
    return True


# name: (conversion, accepts, offset, width, default, reset text, design text)
def srdo_fields(cob_id1, cob_id2):
    return {
        "direction": (SIGNED, in_range(0, 1), 0, 1, 1, "0x01", "0x01"),
        "refresh-time": (SIGNED, in_range(10, 65535), 1, 2, 0x19, "0x19", "0x19"),
        "srvt": (SIGNED, one_of(20), 3, 1, 0x14, "0x14", "0x14"),
        "cob-id1": (SIGNED, in_range(0x101, 0x17F, 1), 4, 4, cob_id1, hex_text(cob_id1),
                    hex_text(cob_id1)),
        "cob-id2": (SIGNED, in_range(0x102, 0x180, 0), 8, 4, cob_id2, hex_text(cob_id2),
                    hex_text(cob_id2)),
    }


def hex_text(value):
    return "0x%X" % value


PRESET = (UNSIGNED, anything, 6, 4, 0, "", "0x00")
# tab: (record length, constants as (offset, width, value), fields in record order)
TABS = {
    "srdo1": (23, [(12, 1, 2), (13, 1, 1), (14, 4, 0x61280120), (18, 1, 2), (19, 4, 0x61290120)],
              srdo_fields(0x101, 0x102)),
    "srdo2": (23, [(12, 1, 2), (13, 1, 1), (14, 4, 0x61260110), (18, 1, 2), (19, 4, 0x61270110)],
              srdo_fields(0x111, 0x112)),
    "position": (10, [(0, 1, 1), (1, 1, 1), (4, 1, 1), (5, 1, 1)], {
        "direction": (SIGNED, one_of(0, 8), 2, 2, 0, "0x00", "0x00"),
        "preset": PRESET,
    }),
    "speed": (21, [(0, 1, 7), (1, 1, 1), (4, 1, 1), (5, 1, 1), (10, 1, 4), (12, 1, 5),
                   (15, 1, 6), (18, 1, 7)], {
        "direction": (SIGNED, one_of(0, 8), 2, 2, 0, "0x0000", "0x00"),
        "preset": PRESET,
        "speed-source": (SIGNED, one_of(2), 11, 1, 2, "0x02", "0x02"),
        "integration-time": (SIGNED, one_of(100, 200), 13, 2, 100, "0x0064", "0x64"),
        "multiplier": (SIGNED, one_of(1), 16, 2, 1, "0x0001", "0x01"),
        "divisor": (SIGNED, one_of(1), 19, 2, 1, "0x0001", "0x01"),
    }),
}


def scan(text):
    """(magnitude, negative, whole text): a 0x prefix and hex digits, or blanks, a sign and
    decimal digits; reading stops at the first other character."""
    base, pos, negative, blanks = 10, 0, False, False
    if text.startswith("0x"):
        base, pos = 16, 2
    else:
        while pos < len(text) and text[pos] in " \t\n\v\f\r":
            pos += 1
        blanks = pos > 0
        if pos < len(text) and text[pos] in "+-":
            negative = text[pos] == "-"
            pos += 1
    first = pos
    magnitude = 0
    digits = "0123456789abcdef"[:base]
    while pos < len(text) and text[pos].lower() in digits and text[pos].isascii():
        magnitude = min(magnitude * base + int(text[pos], base), SATURATED)
        pos += 1
    return magnitude, negative, not blanks and first < pos == len(text)


def window_value(conversion, text):
    magnitude, negative, _ = scan(text[:FIELD_TEXT_LIMIT])
    if conversion == UNSIGNED:
        if magnitude >= SATURATED:
            return SATURATED - 1
        return (SATURATED - magnitude) % SATURATED if negative else magnitude
    if magnitude > (1 << 31) - (0 if negative else 1):
        return 0
    return -magnitude if negative else magnitude


def strict_value(conversion, text):
    magnitude, negative, whole = scan(text)
    if not whole:
        return None
    value = -magnitude if negative else magnitude
    low, high = (0, SATURATED - 1) if conversion == UNSIGNED else (-(1 << 31), (1 << 31) - 1)
    return value if low <= value <= high else None


def answer(line, lenient_by_default):
    request = json.loads(line)
    length, constants, fields = TABS[request["tab"]]
    lenient = request.get("lenient", lenient_by_default)
    texts = request.get("fields", {})
    if set(request) - {"tab", "fields", "lenient"} or set(texts) - set(fields):
        raise ValueError("not a request")
    record = bytearray(length)
    for offset, width, value in constants:
        record[offset:offset + width] = value.to_bytes(width, "little")
    reports = []
    for name, (conversion, accepts, offset, width, default, reset, design) in fields.items():
        text = texts.get(name, design)
        if lenient:
            value = window_value(conversion, text)
        else:
            value = strict_value(conversion, text)
            if value is None or not accepts(value):
                raise ValueError("%s %s: %s is refused" % (request["tab"], name, json.dumps(text)))
        report = {"name": name, "text": text, "value": value, "accepted": accepts(value)}
        if not report["accepted"]:
            report["reset"] = reset
            value = default
        record[offset:offset + width] = (value % SATURATED).to_bytes(4, "little")[:width]
        reports.append(report)
    signature = binascii.crc_hqx(bytes(record), 0)
    return {"tab": request["tab"], "hex": "0x%04X" % signature, "signature": signature,
            "record": record.hex(" ").upper(), "fields": reports}


def main():
    lenient_by_default = "--lenient" in sys.argv[1:]
    out = sys.stdout
    status = 0
    for line in sys.stdin:
        try:
            result = answer(line, lenient_by_default)
        except (ValueError, KeyError, TypeError, AttributeError) as error:
            result = {"error": str(error)}
            status = 1
        out.write(json.dumps(result, ensure_ascii=False, separators=(",", ":")))
        out.write("\n")
    return status


if __name__ == "__main__":
    sys.exit(main())
