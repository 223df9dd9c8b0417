#!/usr/bin/env python3
"""Writes the C++ table of HTML5 named character references from html.entities.html5.

Only the names written with their semicolon are emitted (the legacy forms without one are the
same references); the table is sorted byte-wise so the decoder can search it.
"""
import html.entities
import sys


def c_bytes(text: str) -> str:
    # Octal escapes never swallow a following character, unlike \x.
    return "".join(
        chr(b) if (0x30 <= b <= 0x39 or 0x41 <= b <= 0x5A or 0x61 <= b <= 0x7A or b == 0x3B)
        else "\\%03o" % b
        for b in text.encode("utf-8"))


def main() -> None:
    out_path = sys.argv[1]
    names = sorted((n for n in html.entities.html5 if n.endswith(";")),
                   key=lambda n: n.encode("utf-8"))
    lines = [
        "// Generated from Python's html.entities.html5; do not edit.",
        '#include "lang/entities.hpp"',
        "",
        "namespace tvk310_exporter::lang {",
        "",
        "const NamedReference NAMED_REFERENCES[] = {",
    ]
    for name in names:
        lines.append('    {"%s", "%s"},' % (c_bytes(name), c_bytes(html.entities.html5[name])))
    lines += [
        "};",
        "const std::size_t NAMED_REFERENCE_COUNT = %d;" % len(names),
        "",
        "}  // namespace tvk310_exporter::lang",
        "",
    ]
    with open(out_path, "w", encoding="ascii", newline="\n") as f:
        f.write("\n".join(lines))


if __name__ == "__main__":
    main()
