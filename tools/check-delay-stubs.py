#!/usr/bin/env python3
"""Checks a linker map for delay-load stubs the linker dropped.

    check-delay-stubs.py <map file>

A function of a delay-loaded system library is bound by its stub on the
first call: the function's import slot starts out holding the stub's
address. When no code names the stub (a call made straight through the
import slot), the 32-bit x86 linker drops the stub's code, and the slot
holds zero: the first call jumps to address 0. The map lists what the linker
dropped; no code of a delay-load library (cmake/VornexDelayLoad.cmake) may
be among it.
"""

import re
import sys


def dropped_stubs(map_text):
    """(section, library member) pairs of delay-load code the link dropped."""
    match = re.search(r"^Discarded input sections\s*$(.*?)^Memory Configuration", map_text, re.S | re.M)
    if not match:
        return None
    found = []
    # A section's name may stand on a line of its own, its address, size
    # and input file on the next.
    lines = match.group(1).replace("\n                ", " ").splitlines()
    for line in lines:
        fields = line.split()
        if len(fields) >= 4 and fields[0].startswith(".text") and "_delay.a(" in fields[3]:
            found.append((fields[0], fields[3]))
    return found


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    with open(sys.argv[1], encoding="utf-8", errors="replace") as f:
        found = dropped_stubs(f.read())
    if found is None:
        sys.exit("%s: no list of discarded sections: not a GNU ld map file" % sys.argv[1])
    for section, member in found:
        print("dropped delay-load stub: %s of %s" % (section, member))
    if found:
        sys.exit(1)
    print("%s: every delay-load stub the program uses is linked" % sys.argv[1])


if __name__ == "__main__":
    main()
