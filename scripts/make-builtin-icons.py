#!/usr/bin/env python3
"""Writes the program's 81 built-in file-type pictures (16 x 16 SVG) and their
resource file into src/gui/shell/builtin/. Each picture is a shape, a colour
and at most three letters; run again after changing the table."""
import pathlib

OUT = pathlib.Path(__file__).resolve().parent.parent / "src/gui/shell/builtin"

# number: (shape, colour, label)
PICTURES = {
    0: ("gear", "#5b6b7a", ""),        # settings files
    1: ("page", "#7a7a7a", "INI"),
    2: ("folder", "#e8b53a", ""),      # folders
    3: ("folder", "#5a8fd6", ""),
    4: ("folder", "#6bb05a", ""),
    5: ("folder", "#c0504d", ""),
    6: ("monitor", "#3a7bd5", ""),     # screen savers
    7: ("monitor", "#444444", ">_"),
    8: ("page", "#2f6fb0", "TXT"),
    9: ("page", "#9b59b6", "MD"),
    10: ("page", "#9aa5b1", ""),       # any other file
    11: ("page", "#d35400", "HTM"),
    12: ("page", "#16a085", "XML"),
    13: ("page", "#7f8c8d", "CSV"),
    14: ("page", "#c0392b", "RTF"),
    15: ("page", "#1f7a4d", "RUL"),    # search rules
    16: ("page", "#8e44ad", "INF"),
    17: ("lines", "#3d5a80", ""),      # logs and language files
    18: ("page", "#2c3e50", "TEX"),
    19: ("page", "#27ae60", "PY"),
    20: ("box", "#a0522d", "CAB"),     # cabinets
    21: ("page", "#f39c12", "JS"),     # scripts
    22: ("page", "#34495e", "SH"),
    23: ("image", "#2e86c1", ""),
    24: ("image", "#28b463", "PNG"),
    25: ("image", "#cb4335", "JPG"),
    26: ("image", "#af7ac5", "GIF"),
    27: ("image", "#17a589", "SVG"),
    28: ("arrow", "#2471a3", ""),      # shortcuts
    29: ("note", "#2471a3", ""),
    30: ("note", "#c0392b", ""),
    31: ("film", "#424949", ""),
    32: ("film", "#b03a2e", ""),
    33: ("box", "#7d6608", "ZIP"),
    34: ("box", "#6c3483", "RAR"),     # rar archives
    35: ("box", "#1e8449", "7Z"),
    36: ("disc", "#85929e", ""),       # disc images
    37: ("envelope", "#d4ac0d", ""),   # mail
    38: ("page", "#c0392b", "PDF"),
    39: ("page", "#e74c3c", "SWF"),
    40: ("cylinder", "#2874a6", ""),   # databases
    41: ("page", "#95a5a6", "BAK"),
    42: ("page", "#5d6d7e", "TMP"),
    43: ("key", "#b7950b", ""),        # keys
    44: ("lock", "#566573", ""),
    45: ("globe", "#2e86c1", ""),
    46: ("chip", "#1c2833", ""),
    47: ("image", "#e67e22", "ICO"),   # icons
    48: ("page", "#6c3483", "TTF"),
    49: ("page", "#2b579a", "DOC"),    # word processing
    50: ("page", "#217346", "XLS"),    # spreadsheets
    51: ("page", "#a4373a", "MDB"),    # desktop databases
    52: ("page", "#d24726", "PPT"),    # presentations
    53: ("page", "#b7472a", "PPS"),
    54: ("route", "#1e8449", ""),      # tracks and routes
    55: ("page", "#0e6655", "GPX"),
    56: ("chip", "#616a6b", "01"),     # binary data
    57: ("cup", "#b9770e", ""),        # java
    58: ("page", "#7b241c", "RES"),
    59: ("blank", "#b2babb", ""),      # no extension
    60: ("page", "#4a235a", "PHP"),    # server pages
    61: ("page", "#1f618d", "CSS"),
    62: ("page", "#196f3d", "SQL"),
    63: ("box", "#b9770e", "JAR"),
    64: ("page", "#922b21", "BDS"),
    65: ("page", "#a04000", "BPG"),
    66: ("page", "#7e5109", "BPR"),
    67: ("page", "#6e2c00", "GRP"),
    68: ("page", "#283593", "C"),
    69: ("page", "#1a237e", "C++"),
    70: ("page", "#4e342e", "DCU"),
    71: ("page", "#00695c", "DFM"),
    72: ("page", "#558b2f", "DPK"),
    73: ("page", "#33691e", "DPR"),
    74: ("page", "#6a1b9a", "H"),
    75: ("page", "#bf360c", "PAS"),
    76: ("page", "#37474f", "WML"),
    77: ("page", "#00838f", "XSD"),
    78: ("page", "#00695c", "XSL"),
    79: ("page", "#ad1457", "BPK"),
    80: ("page", "#263238", "EXE"),
}

PAGE = '<path d="M3 0.5h7l3.5 3.5v11.5h-10.5z" fill="#ffffff" stroke="#6b6b6b"/>' \
       '<path d="M10 0.5v3.5h3.5" fill="#e6e6e6" stroke="#6b6b6b"/>'


def label(text, colour):
    size = 7 if len(text) <= 2 else 5.6
    return (f'<rect x="0" y="8" width="16" height="8" rx="1" fill="{colour}"/>'
            f'<text x="8" y="14.6" font-family="DejaVu Sans Condensed, DejaVu Sans, sans-serif" '
            f'font-weight="bold" font-size="{size}" text-anchor="middle" fill="#ffffff">{text}</text>')


def body(shape, c, text):
    if shape == "page":
        return PAGE + (label(text, c) if text else
                       f'<rect x="5" y="5" width="6" height="1" fill="{c}"/>'
                       f'<rect x="5" y="8" width="6" height="1" fill="{c}"/>'
                       f'<rect x="5" y="11" width="4" height="1" fill="{c}"/>')
    if shape == "blank":
        return ('<path d="M3 0.5h10.5v15h-10.5z" fill="#ffffff" stroke="#8a8a8a" '
                f'stroke-dasharray="2 1"/><circle cx="8" cy="8" r="2" fill="{c}"/>')
    if shape == "lines":
        return PAGE + "".join(f'<rect x="4.5" y="{y}" width="7" height="1" fill="{c}"/>'
                              for y in (4, 6, 8, 10, 12)) + \
            f'<rect x="4.5" y="4" width="1.5" height="9" fill="{c}" opacity="0.5"/>'
    if shape == "folder":
        return (f'<path d="M0.5 3.5h5l1.5 1.5h8.5v9.5h-15z" fill="{c}" stroke="#6b5a1e"/>'
                '<path d="M0.5 6.5h15" stroke="#ffffff" stroke-opacity="0.6"/>')
    if shape == "gear":
        teeth = "".join(f'<rect x="7" y="0.5" width="2" height="3.5" fill="{c}" '
                        f'transform="rotate({a} 8 8)"/>' for a in range(0, 360, 45))
        return teeth + f'<circle cx="8" cy="8" r="5" fill="{c}"/><circle cx="8" cy="8" r="2" fill="#ffffff"/>'
    if shape == "monitor":
        extra = (f'<text x="8" y="9.5" font-family="DejaVu Sans Mono, monospace" font-size="5" '
                 f'text-anchor="middle" fill="#7CFC00">{text}</text>' if text else
                 '<circle cx="6" cy="6" r="1.5" fill="#ffffff"/><circle cx="10" cy="8" r="1" fill="#ffffff"/>')
        return (f'<rect x="0.5" y="1.5" width="15" height="10" rx="1" fill="{c}" stroke="#222222"/>'
                f'<rect x="6" y="12" width="4" height="2" fill="#555555"/>'
                f'<rect x="3.5" y="14" width="9" height="1.5" fill="#555555"/>' + extra)
    if shape == "box":
        return (f'<path d="M1.5 4.5l6.5-3 6.5 3v8l-6.5 3-6.5-3z" fill="{c}" stroke="#3b2a14"/>'
                '<path d="M1.5 4.5l6.5 3 6.5-3M8 7.5v8" stroke="#3b2a14" fill="none"/>'
                + (f'<text x="8" y="13" font-family="DejaVu Sans, sans-serif" font-weight="bold" '
                   f'font-size="4.5" text-anchor="middle" fill="#ffffff">{text}</text>' if text else ""))
    if shape == "image":
        return (f'<rect x="0.5" y="2.5" width="15" height="11" fill="#ffffff" stroke="{c}"/>'
                f'<path d="M1 13l4.5-5 3 3 2-2 4.5 4z" fill="{c}"/>'
                '<circle cx="11.5" cy="5.5" r="1.5" fill="#f4d03f"/>'
                + (f'<rect x="0.5" y="2.5" width="{3 + 3 * len(text)}" height="5" fill="{c}"/>'
                   f'<text x="1.5" y="6.6" font-family="DejaVu Sans, sans-serif" font-weight="bold" '
                   f'font-size="4.5" fill="#ffffff">{text}</text>' if text else ""))
    if shape == "arrow":
        return (f'<rect x="0.5" y="0.5" width="15" height="15" rx="2" fill="#ffffff" stroke="{c}"/>'
                f'<path d="M4 12c0-5 3-7 7-7v-3l4 4.5-4 4.5v-3c-3 0-5 1-7 4z" fill="{c}"/>')
    if shape == "note":
        return (f'<path d="M6 3v8.5" stroke="{c}" stroke-width="1.5"/>'
                f'<path d="M6 2.5l8-2v9" stroke="{c}" stroke-width="1.5" fill="none"/>'
                f'<ellipse cx="4" cy="12" rx="2.5" ry="2" fill="{c}"/>'
                f'<ellipse cx="12" cy="10" rx="2.5" ry="2" fill="{c}"/>')
    if shape == "film":
        holes = "".join(f'<rect x="{x}" y="2.5" width="1.5" height="1.5" fill="#ffffff"/>'
                        f'<rect x="{x}" y="12" width="1.5" height="1.5" fill="#ffffff"/>'
                        for x in (2, 5.5, 9, 12.5))
        return (f'<rect x="0.5" y="1.5" width="15" height="13" fill="{c}"/>' + holes +
                '<path d="M6 5.5v5l4.5-2.5z" fill="#ffffff"/>')
    if shape == "disc":
        return (f'<circle cx="8" cy="8" r="7.5" fill="{c}" stroke="#4d5656"/>'
                '<path d="M8 0.5a7.5 7.5 0 0 1 7.5 7.5h-4.5a3 3 0 0 0-3-3z" fill="#d6eaf8"/>'
                '<circle cx="8" cy="8" r="2" fill="#ffffff" stroke="#4d5656"/>')
    if shape == "envelope":
        return (f'<rect x="0.5" y="3.5" width="15" height="10" fill="#ffffff" stroke="{c}"/>'
                f'<path d="M0.5 3.5l7.5 6 7.5-6" fill="none" stroke="{c}" stroke-width="1.5"/>')
    if shape == "cylinder":
        return (f'<path d="M2 3v10c0 1.5 2.7 2.5 6 2.5s6-1 6-2.5v-10z" fill="{c}"/>'
                '<ellipse cx="8" cy="3" rx="6" ry="2.5" fill="#aed6f1" stroke="#1b4f72"/>'
                '<path d="M2 7.5c0 1.5 2.7 2.5 6 2.5s6-1 6-2.5" fill="none" stroke="#aed6f1"/>')
    if shape == "key":
        return (f'<circle cx="5" cy="8" r="4" fill="{c}"/><circle cx="4" cy="8" r="1.3" fill="#ffffff"/>'
                f'<rect x="8" y="7" width="7.5" height="2" fill="{c}"/>'
                f'<rect x="12" y="9" width="1.5" height="3" fill="{c}"/><rect x="14" y="9" width="1.5" height="2" fill="{c}"/>')
    if shape == "lock":
        return (f'<path d="M4.5 7v-2.5a3.5 3.5 0 0 1 7 0v2.5" fill="none" stroke="{c}" stroke-width="2"/>'
                f'<rect x="2.5" y="7" width="11" height="8.5" rx="1" fill="#f1c40f" stroke="{c}"/>'
                f'<rect x="7.25" y="9.5" width="1.5" height="3.5" fill="{c}"/>')
    if shape == "globe":
        return (f'<circle cx="8" cy="8" r="7" fill="#d6eaf8" stroke="{c}"/>'
                f'<ellipse cx="8" cy="8" rx="3" ry="7" fill="none" stroke="{c}"/>'
                f'<path d="M1 8h14M2 4.5h12M2 11.5h12" stroke="{c}"/>')
    if shape == "chip":
        pins = "".join(f'<rect x="{x}" y="0.5" width="1" height="2.5" fill="#7f8c8d"/>'
                       f'<rect x="{x}" y="13" width="1" height="2.5" fill="#7f8c8d"/>'
                       for x in (4, 7.5, 11))
        return (pins + f'<rect x="2.5" y="3" width="11" height="10" rx="1" fill="{c}"/>' +
                (f'<text x="8" y="10.2" font-family="DejaVu Sans Mono, monospace" font-weight="bold" '
                 f'font-size="5.5" text-anchor="middle" fill="#58d68d">{text}</text>' if text else
                 '<circle cx="5" cy="6" r="1" fill="#ffffff"/>'))
    if shape == "route":
        return ('<rect x="0.5" y="0.5" width="15" height="15" rx="2" fill="#eafaf1" stroke="#7dcea0"/>'
                f'<path d="M3 13c2-5 8-2 10-9" fill="none" stroke="{c}" stroke-width="1.8" '
                'stroke-dasharray="2.5 1.2"/>'
                '<circle cx="3" cy="13" r="1.7" fill="#c0392b"/><circle cx="13" cy="4" r="1.7" fill="#2471a3"/>')
    if shape == "cup":
        return (f'<path d="M3 7h8v4.5c0 2-1.5 3.5-4 3.5s-4-1.5-4-3.5z" fill="{c}"/>'
                f'<path d="M11 8.5h1.5a1.5 1.5 0 0 1 0 3h-1.5" fill="none" stroke="{c}" stroke-width="1.3"/>'
                '<path d="M5 5c-1-1.5 1-2 0-4M8 5c-1-1.5 1-2 0-4" fill="none" stroke="#e74c3c" stroke-width="1"/>')
    raise ValueError(shape)


def main():
    assert sorted(PICTURES) == list(range(81))
    seen = set()
    for number, entry in PICTURES.items():
        assert entry not in seen, f"picture {number} repeats {entry}"
        seen.add(entry)
    OUT.mkdir(parents=True, exist_ok=True)
    files = []
    for number, (shape, colour, text) in PICTURES.items():
        name = f"{number:02d}.svg"
        (OUT / name).write_text(
            '<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16" viewBox="0 0 16 16">'
            + body(shape, colour, text) + "</svg>\n")
        files.append(name)
    qrc = ['<RCC>', '  <qresource prefix="/builtin-icons">']
    qrc += [f'    <file>{name}</file>' for name in files]
    qrc += ['  </qresource>', '</RCC>', '']
    (OUT / "BuiltInIcons.qrc").write_text("\n".join(qrc))


if __name__ == "__main__":
    main()
