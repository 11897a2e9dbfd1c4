#!/usr/bin/env python3
"""Generate framework/core/UnicodeTablesData.inc from the Unicode 4.0.0 table.

Usage: gen_unicode_tables.py [UnicodeData-4.0.0.txt [UnicodeTablesData.inc]]

Both paths default to their places in the source tree. The output is checked
in, so the build never runs this script; run it by hand when the packing
changes and commit the result.

The tables hold, for every code point below LIMIT, the difference between its
simple lower-case (or upper-case) mapping and itself, in pages of 512 signed
16-bit deltas. A directory of page numbers per mapping points into one pool in
which each distinct page is stored once (page 0 is the all-zero page that
every block without cased characters shares). Directories and pool are
run-length packed; CUnicodeTables::build expands them.
"""

import os
import sys

LIMIT = 0x2FA1E  # one past the last CJK compatibility ideograph (U+2FA1D)
PAGE_SIZE = 512
DIRECTORY_SIZE = (LIMIT + PAGE_SIZE - 1) // PAGE_SIZE

# What the 4.0.0 table is known to contain; anything else means the wrong
# file was given or the parsing broke, and the tables would be silently wrong.
EXPECTED_LOWER_MAPPINGS = 754
EXPECTED_UPPER_MAPPINGS = 763
EXPECTED_MIN_DELTA = -8383
EXPECTED_MAX_DELTA = 743
EXPECTED_DIRECTORY_SIZE = 382

MAX_SHORT_RUN = 64
MAX_LONG_RUN = 16448

HERE = os.path.dirname(os.path.abspath(__file__))
CORE = os.path.dirname(HERE)
DEFAULT_INPUT = os.path.join(CORE, "data", "unicode", "UnicodeData-4.0.0.txt")
DEFAULT_OUTPUT = os.path.join(CORE, "UnicodeTablesData.inc")


def fail(message):
    sys.exit("gen_unicode_tables: error: " + message)


def read_mappings(path):
    """Return ({code: lower}, {code: upper}) from fields 13 and 12."""
    lower = {}
    upper = {}
    with open(path, encoding="ascii") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\r\n")
            if not line:
                continue
            fields = line.split(";")
            if len(fields) != 15:
                fail("%s:%d: expected 15 fields, found %d" % (path, number, len(fields)))
            code = int(fields[0], 16)
            if fields[12]:
                upper[code] = int(fields[12], 16)
            if fields[13]:
                lower[code] = int(fields[13], 16)
    return lower, upper


def delta_pages(mapping):
    """Split the deltas of one mapping into pages of PAGE_SIZE values."""
    deltas = [0] * (DIRECTORY_SIZE * PAGE_SIZE)
    for code, target in mapping.items():
        if code >= LIMIT:
            fail("U+%04X has a case mapping but lies beyond the tables' limit" % code)
        deltas[code] = target - code
    return [tuple(deltas[k * PAGE_SIZE:(k + 1) * PAGE_SIZE]) for k in range(DIRECTORY_SIZE)]


def pack_runs(values, width):
    """Run-length pack values of `width` bytes, most significant byte first.

    A run of one value whose first byte is below 0x80 needs no header; longer
    runs (or values starting with a byte that reads as a header) get a one-byte
    header for 1..64 repetitions or a two-byte header for 65..16448.
    """
    out = bytearray()
    i = 0
    while i < len(values):
        value = values[i]
        n = 1
        while i + n < len(values) and values[i + n] == value and n < MAX_LONG_RUN:
            n += 1
        encoded = value.to_bytes(width, "big")
        if n == 1 and encoded[0] < 0x80:
            pass
        elif n <= MAX_SHORT_RUN:
            out.append(0xC0 | (n - 1))
        else:
            extra = n - 65
            out.append(0x80 | (extra >> 8))
            out.append(extra & 0xFF)
        out += encoded
        i += n
    return bytes(out)


def unpack_runs(data, width, count):
    """The decoder, to prove that what is written reads back unchanged."""
    out = []
    pos = 0
    while pos < len(data):
        b = data[pos]
        if b < 0x80:
            n = 1
        elif b >= 0xC0:
            n = (b & 0x3F) + 1
            pos += 1
        else:
            n = (((b & 0x3F) << 8) | data[pos + 1]) + 65
            pos += 2
        out += [int.from_bytes(data[pos:pos + width], "big")] * n
        pos += width
    if len(out) != count:
        fail("packed data reads back as %d values instead of %d" % (len(out), count))
    return out


def to_15_bits(delta):
    # Keeping bit 15 clear means a delta never starts with a byte that the
    # decoder would take for a run header, so single deltas need none.
    return delta & 0x7FFF


def c_bytes(name, data):
    lines = ["constexpr unsigned char %s[%d] = {" % (name, len(data))]
    for start in range(0, len(data), 16):
        chunk = data[start:start + 16]
        lines.append("    " + ", ".join("0x%02X" % b for b in chunk) + ",")
    lines.append("};")
    return "\n".join(lines)


def main(argv):
    if len(argv) > 3:
        fail("usage: gen_unicode_tables.py [UnicodeData.txt [output.inc]]")
    input_path = argv[1] if len(argv) > 1 else DEFAULT_INPUT
    output_path = argv[2] if len(argv) > 2 else DEFAULT_OUTPUT

    lower, upper = read_mappings(input_path)
    if len(lower) != EXPECTED_LOWER_MAPPINGS:
        fail("%d lower-case mappings, expected %d" % (len(lower), EXPECTED_LOWER_MAPPINGS))
    if len(upper) != EXPECTED_UPPER_MAPPINGS:
        fail("%d upper-case mappings, expected %d" % (len(upper), EXPECTED_UPPER_MAPPINGS))
    deltas = [t - c for c, t in lower.items()] + [t - c for c, t in upper.items()]
    if min(deltas) != EXPECTED_MIN_DELTA or max(deltas) != EXPECTED_MAX_DELTA:
        fail("deltas range over %d..%d, expected %d..%d"
             % (min(deltas), max(deltas), EXPECTED_MIN_DELTA, EXPECTED_MAX_DELTA))
    if DIRECTORY_SIZE != EXPECTED_DIRECTORY_SIZE:
        fail("%d directory entries, expected %d" % (DIRECTORY_SIZE, EXPECTED_DIRECTORY_SIZE))

    lower_pages = delta_pages(lower)
    upper_pages = delta_pages(upper)

    # Page 0 is the zero page so that the directories are mostly zeros and
    # pack to a few bytes; other pages are numbered as they first appear.
    pool = [tuple([0] * PAGE_SIZE)]
    numbers = {pool[0]: 0}
    directories = []
    for pages in (lower_pages, upper_pages):
        directory = []
        for page in pages:
            if page not in numbers:
                numbers[page] = len(pool)
                pool.append(page)
            directory.append(numbers[page])
        directories.append(directory)
    if len(pool) > 256:
        fail("%d distinct pages do not fit one-byte page numbers" % len(pool))

    pool_values = [to_15_bits(d) for page in pool for d in page]
    packed_lower = pack_runs(directories[0], 1)
    packed_upper = pack_runs(directories[1], 1)
    packed_pool = pack_runs(pool_values, 2)

    if unpack_runs(packed_lower, 1, DIRECTORY_SIZE) != directories[0] \
            or unpack_runs(packed_upper, 1, DIRECTORY_SIZE) != directories[1] \
            or unpack_runs(packed_pool, 2, len(pool_values)) != pool_values:
        fail("packed data does not read back unchanged")

    text = "\n".join([
        "// Generated by framework/core/tools/gen_unicode_tables.py from",
        "// framework/core/data/unicode/UnicodeData-4.0.0.txt. Do not edit; rerun the script.",
        "//",
        "// %d distinct pages; packed sizes: lower directory %d bytes, upper directory %d bytes,"
        % (len(pool), len(packed_lower), len(packed_upper)),
        "// page pool %d bytes." % len(packed_pool),
        "",
        "constexpr int32_t unicodeTablesLimit = 0x%X;" % LIMIT,
        "constexpr int32_t unicodeTablesPageCount = %d;" % len(pool),
        "",
        c_bytes("packedLowerDirectory", packed_lower),
        "",
        c_bytes("packedUpperDirectory", packed_upper),
        "",
        c_bytes("packedPagePool", packed_pool),
        "",
    ])
    with open(output_path, "w", encoding="ascii", newline="\n") as f:
        f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
