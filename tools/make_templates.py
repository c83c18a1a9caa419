#!/usr/bin/python3
"""Writes the shipped templates into data/Templates/<TemplatesDir>/.

Every product family of data/System/SizeTypes.ini that names a templates folder gets ready designs
a user starts from: texts with placeholder values (and for some several records, one per person,
guest or disc) over one of the product's own backgrounds, sometimes a picture from data/Graphics.
The files are written exactly as the program saves a design (sections, keys and their order,
numbers, CR LF line ends, UTF-8), so that opening and saving a template changes nothing.

All templates place their texts by layout (key TextPlacement=Layout): line breaks kept, words
wrapped to the box, the block at the top, in the middle or at the bottom of its box.

Lengths are millimetres from the copy's top-left corner. Element positions are multiples of
0.25 mm: the program keeps them as single-precision numbers, which hold those exactly.

    tools/make_templates.py                 # rewrites every template
    tools/make_templates.py --out /tmp/t    # elsewhere
    tools/make_templates.py --list          # names, products and backgrounds
"""

import argparse
import configparser
import os
import shutil
import struct
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CATALOGUE = os.path.join(ROOT, "data", "System", "SizeTypes.ini")
TEMPLATES_DIR = os.path.join(ROOT, "data", "Templates")
GRAPHICS_DIR = os.path.join(ROOT, "data", "Graphics")

WHITE = 16777215  # a text background of white is transparent


# ----------------------------------------------------------------------------------------------
# The catalogue

class SizeType:
    def __init__(self, name, section):
        self.name = name
        self.width = float(section.get("width", "0").replace(",", "."))
        self.height = float(section.get("height", "0").replace(",", "."))
        self.templates_dir = section.get("templatesdir", "").strip()
        types = [t.strip() for t in section.get("patterntypes", "").split(";")]
        bitmaps = [b.strip() for b in section.get("bitmaps", "").split(";")]
        self.backgrounds = dict(zip((t.lower() for t in types), bitmaps))
        self.type_names = dict(zip((t.lower() for t in types), types))


def read_catalogue(path):
    ini = configparser.ConfigParser(interpolation=None, strict=False)
    ini.optionxform = str.lower
    with open(path, encoding="utf-8-sig") as f:
        ini.read_file(f)
    return {name: SizeType(name, ini[name]) for name in ini.sections()}


# ----------------------------------------------------------------------------------------------
# Elements

def escape(text):
    """Line breaks (CR LF in the program) are kept in one file line as "#NEWLINE#"."""
    assert "\r" not in text
    return text.replace("\n", "#NEWLINE#")


def colour(hex_rgb):
    """'#RRGGBB' -> the 0x00BBGGRR value of the files."""
    v = int(hex_rgb.lstrip("#"), 16)
    r, g, b = (v >> 16) & 255, (v >> 8) & 255, v & 255
    return r | (g << 8) | (b << 16)


class Text:
    def __init__(self, name, box, text, font="DejaVu Serif", size=12, color="#000000", style="",
                 align="Center", layout="Center", back=None, angle=0):
        self.name, self.box, self.text = name, box, text
        self.font, self.size, self.color, self.style = font, size, color, style
        self.align, self.layout, self.back, self.angle = align, layout, back, angle
        assert align in ("Left", "Right", "Center") and layout in ("Top", "Center", "Bottom"), name
        assert set(style) <= set("biu"), name

    def keys(self, text):
        return [
            ("ClassType", "TTextElement"),
            ("Text", escape(text)),
            ("DataColumn", ""),
            ("FontName", self.font),
            ("FontSize", str(self.size)),
            ("TextAngle", str(self.angle)),
            ("TextColor", str(colour(self.color))),
            ("TextBColor", str(colour(self.back) if self.back else WHITE)),
            ("FontStylesB", "1" if "b" in self.style else "0"),
            ("FontStylesI", "1" if "i" in self.style else "0"),
            ("FontStylesU", "1" if "u" in self.style else "0"),
            ("Alignment", self.align),
            ("Layout", self.layout),
        ]


class Picture:
    def __init__(self, name, box, file):
        self.name, self.box, self.file = name, box, file
        assert os.path.isfile(os.path.join(GRAPHICS_DIR, file)), file

    def keys(self, _text=None):
        # "$" is the application folder; the Windows version separates folders with "\".
        return [("ClassType", "TGraphElement"), ("FileName", "$Graphics\\" + self.file),
                ("Stretch", "1"), ("Center", "1")]


class Barcode:
    """A barcode, kept in a section of our own ("Element_<name>"), which the Windows version skips.

    `data` may hold fields of the records' texts ("{EAN}") when `fields` is set; `contact` makes a
    contact card of its parts instead (each a fixed text or fields), in the order of CONTACT_KEYS.
    """
    CONTACT_KEYS = ["Name", "Organisation", "Title", "Phone", "Mobile", "Email", "Web", "Address"]

    def __init__(self, name, box, symbology, data="", fields=False, contact=None, error_level=0,
                 show_text=True, color="#000000"):
        self.name, self.box, self.symbology, self.data = name, box, symbology, data
        self.fields, self.contact, self.error_level = fields, contact or {}, error_level
        self.show_text, self.color = show_text, color
        assert set(self.contact) <= set(self.CONTACT_KEYS), name

    def keys(self, _text=None):
        keys = [("ClassType", "TBarcodeElement"), ("StackIndex", str(self.stack_index)),
                ("Symbology", self.symbology), ("Data", escape(self.data))]
        if self.fields:
            keys.append(("Fields", "1"))
        if self.contact:
            keys.append(("ContactCard", "1"))
            keys += [("Contact" + k, escape(self.contact[k])) for k in self.CONTACT_KEYS if self.contact.get(k)]
        if self.error_level:
            keys.append(("ErrorCorrection", str(self.error_level)))
        keys += [("ShowText", "1" if self.show_text else "0"), ("QuietZones", "1"), ("Rotation", "0"),
                 ("BarColor", str(colour(self.color))), ("BackColor", str(WHITE))]
        return keys


# ----------------------------------------------------------------------------------------------
# Writing a design as the program saves one

def number(v):
    """A double as the program writes it: up to 15 significant digits, no trailing zeros."""
    return "%.15g" % v


def single(v):
    """An element length: stored as a single-precision number, written as a double."""
    return struct.unpack("<f", struct.pack("<f", v))[0]


class Template:
    def __init__(self, folder, file, size_type, pattern_type, elements, records=None):
        self.folder, self.file = folder, file
        self.size_type, self.pattern_type = size_type, pattern_type
        self.elements, self.records = elements, records or []

    def check(self, catalogue):
        where = "%s/%s" % (self.folder, self.file)
        st = catalogue.get(self.size_type)
        if st is None:
            sys.exit("%s: no size type %s" % (where, self.size_type))
        if st.templates_dir != self.folder:
            sys.exit("%s: %s keeps its templates in %r" % (where, self.size_type, st.templates_dir))
        bitmap = st.backgrounds.get(self.pattern_type.lower())
        if bitmap is None:
            sys.exit("%s: %s has no design %s" % (where, self.size_type, self.pattern_type))
        if bitmap.lower() == "null":
            sys.exit("%s: %s is a plain face; templates stand on a background" % (where, self.pattern_type))
        self.pattern_type = st.type_names[self.pattern_type.lower()]
        w, h = self.sides(st)
        names = set()
        for e in self.elements:
            if e.name.lower() in names:
                sys.exit("%s: two elements named %s" % (where, e.name))
            names.add(e.name.lower())
            x, y, ew, eh = e.box
            for v in e.box:
                if v * 4 != int(v * 4):
                    sys.exit("%s: %s: %r is not a multiple of 0.25 mm" % (where, e.name, v))
            if x < 0 or y < 0 or ew <= 0 or eh <= 0 or x + ew > w or y + eh > h:
                sys.exit("%s: %s lies outside the %g x %g mm copy" % (where, e.name, w, h))
        texts = [e.name for e in self.elements if isinstance(e, Text)]
        for r in self.records:
            unknown = set(r) - set(texts)
            if unknown:
                sys.exit("%s: records name no text element %s" % (where, ", ".join(sorted(unknown))))
        self.bitmap = bitmap

    def orientation(self, st):
        # The background picture of one copy is as wide as the copy: a wide product lies landscape.
        return 1 if st.width > st.height else 0

    def sides(self, st):
        small, large = min(st.width, st.height), max(st.width, st.height)
        return (large, small) if self.orientation(st) == 1 else (small, large)

    def record_values(self, record):
        return [record.get(e.name, e.text) for e in self.elements if isinstance(e, Text)]

    def content(self, catalogue):
        st = catalogue[self.size_type]
        w, h = self.sides(st)
        sections = [("Pattern options", [
            ("Width", number(w)), ("Height", number(h)), ("Orientation", str(self.orientation(st))),
            ("PatternSizeType", st.name), ("PatternType", self.pattern_type),
            ("ExtDataFile", ""), ("ExtDataTable", ""),
            ("UserColumns", "0"), ("UserRows", "0"),
            ("UserSpaceX", "0"), ("UserSpaceY", "0"), ("UserLeft", "0"), ("UserTop", "0"),
            ("TextPlacement", "Layout"),
        ])]
        # The element texts show the first record.
        first = self.records[0] if self.records else {}
        for index, e in enumerate(self.elements):
            e.stack_index = index
            x, y, ew, eh = e.box
            keys = [("Left", number(single(x))), ("Top", number(single(y))),
                    ("Width", number(single(ew))), ("Height", number(single(eh)))]
            keys += e.keys(first.get(e.name, getattr(e, "text", None)) if isinstance(e, Text) else None)
            prefix = "Element_" if isinstance(e, Barcode) else "PatternElement_"
            sections.append((prefix + e.name, keys))
        if len(self.records) >= 2:
            texts = [e.name for e in self.elements if isinstance(e, Text)]
            data = [("TextElements", "".join(n + "#NEWLINE#" for n in texts)),
                    ("RecordCount", str(len(self.records)))]
            for k, r in enumerate(self.records, 1):
                values = self.record_values(r)
                data.append(("Record%d" % k, "".join(escape(v) + "#NEWREC#" for v in values)))
            sections.append(("Data", data))
        out = []
        for name, keys in sections:
            out.append("[%s]\r\n" % name + "".join("%s=%s\r\n" % kv for kv in keys))
        return "\r\n".join(out).encode("utf-8")


# ----------------------------------------------------------------------------------------------
# The templates
#
# Fonts: DejaVu and Liberation (fonts-dejavu-core, fonts-liberation) and the URW fonts
# (fonts-urw-base35): C059 and P052 for classic serif titles and texts, Z003 for the handwritten
# names, URW Gothic for modern headings. A machine without one draws the text in its fallback.

SIGN = "." * 50


def signature(name, box, role, font="P052", size=10, color="#3c3228"):
    return Text(name, box, SIGN + "\n" + role, font, size, color, layout="Bottom")


def diplomas():
    gold_brown, ink = "#7a5418", "#2a2a3c"
    school = Template("Diplomas", "School diploma", "ptDiplomaPortrait", "ptDiplomaGold", [
        Text("Title", (30, 47, 150, 23), "DIPLOMA", "C059", 40, gold_brown, "b"),
        Text("Subtitle", (30, 71, 150, 8), "for outstanding achievement", "P052", 15, "#8a6420", "i"),
        Text("AwardedTo", (30, 89, 150, 7), "This diploma is awarded to", "P052", 13, ink),
        Text("Name", (25, 98, 160, 19), "Emily Johnson", "Z003", 36, "#1e2a5a"),
        Picture("Divider", (70, 118, 70, 10.5), "divider-flourish.svg"),
        Text("Reason", (27, 132, 156, 22),
             "pupil of class 4B, for excellent results in learning\nand exemplary conduct in the school year 2024/2025",
             "P052", 13, ink),
        Text("School", (30, 158, 150, 8), "Riverside Primary School", "P052", 14, gold_brown, "b"),
        Text("PlaceDate", (30, 167, 150, 7), "Springfield, 27 June 2025", "P052", 12, ink, "i"),
        signature("Signature1", (28, 208, 68, 15), "Class teacher"),
        signature("Signature2", (114, 208, 68, 15), "Head teacher"),
    ])

    green, red = "#1e5a32", "#a8282d"
    sports = Template("Diplomas", "Sports diploma", "ptDiplomaPortrait", "ptDiplomaLaurel", [
        Text("Title", (30, 43, 150, 23), "DIPLOMA", "C059", 40, green, "b"),
        Text("Place", (30, 70, 150, 14), "1st place", "P052", 28, red, "b"),
        Text("Event", (30, 86, 150, 8), "in the 100 metres sprint, girls under 14", "P052", 13, ink),
        Text("AwardedTo", (30, 102, 150, 7), "awarded to", "P052", 12, ink, "i"),
        Text("Name", (25, 110, 160, 19), "Anna Smith", "Z003", 36, "#1e2a46"),
        Text("Club", (30, 130, 150, 8), "Greenfield Athletics Club", "P052", 13, green),
        Text("Competition", (27, 146, 156, 15),
             "City Youth Athletics Championship 2025\nGreenfield Stadium, 14 June 2025", "P052", 12, ink),
        signature("Signature1", (28, 192, 68, 15), "Referee"),
        signature("Signature2", (114, 192, 68, 15), "Organiser"),
    ], records=[
        {},
        {"Place": "2nd place", "Name": "Olivia Brown", "Club": "Northside Running Club"},
        {"Place": "3rd place", "Name": "Chloé Martin", "Club": "Greenfield Athletics Club"},
    ])

    dark_green = "#1e5c3c"
    course = Template("Diplomas", "Course diploma", "ptDiplomaLandscape", "ptDiplomaGreenLandscape", [
        Text("Title", (50, 30, 197, 20.5), "DIPLOMA", "C059", 36, dark_green, "b"),
        Text("Subtitle", (50, 50, 197, 8), "of completion", "P052", 15, "#3c7850", "i"),
        Text("Certify", (50, 63, 197, 7), "This is to certify that", "P052", 12, ink),
        Text("Name", (45, 71, 207, 18), "Daniel Kowalski", "Z003", 34, "#1e2a46"),
        Text("Completed", (50, 91, 197, 7), "has successfully completed the course", "P052", 12, ink),
        Text("Course", (40, 99, 217, 11), "Web Design and Development", "P052", 20, dark_green, "b"),
        Text("Details", (50, 111, 197, 7), "120 hours of lectures and workshops, March \u2013 June 2025",
             "P052", 11, ink, "i"),
        Text("PlaceDate", (50, 120, 197, 7), "Oakridge Training Centre, London, 30 June 2025", "P052", 11, ink),
        signature("Signature1", (40, 148, 80, 15), "Course director"),
        signature("Signature2", (177, 148, 80, 15), "Instructor"),
    ])

    navy = "#1a3470"
    honour = Template("Diplomas", "Diploma of honour", "ptDiplomaPortrait", "ptDiplomaBlue", [
        Picture("Wreath", (87.5, 32, 35, 35), "laurel-wreath.svg"),
        Text("Title", (30, 70.5, 150, 16), "DIPLOMA OF HONOUR", "C059", 28, navy, "b"),
        Text("PresentedTo", (30, 96, 150, 7), "is presented to", "P052", 13, ink, "i"),
        Text("Name", (25, 105, 160, 19), "Margaret O'Brien", "Z003", 36, navy),
        Text("Reason", (27, 130, 156, 22),
             "in recognition of ten years of dedicated voluntary work\nfor the Harbour Town Community Library",
             "P052", 13, ink),
        Text("PlaceDate", (30, 158, 150, 7), "Harbour Town, 12 September 2025", "P052", 12, ink, "i"),
        signature("Signature1", (28, 200, 68, 15), "Chair of the Board"),
        signature("Signature2", (114, 200, 68, 15), "Library Director"),
    ])
    return [school, sports, course, honour]


def certificates():
    ink = "#2a2a3c"
    red, gold = "#8c141e", "#966e23"
    voucher = Template("Certificates", "Gift voucher", "ptCertificateA5Landscape", "ptCertificateRibbon", [
        Text("Title", (48, 21.5, 142, 17), "GIFT VOUCHER", "C059", 30, red, "b"),
        Text("Value", (48, 38.5, 142, 21.5), "\u20ac 50", "P052", 40, gold, "b"),
        Text("Treat", (48, 60, 142, 7), "for a relaxing massage of your choice", "P052", 12, ink, "i"),
        Text("PresentedTo", (48, 72, 142, 6), "presented to", "P052", 10, ink),
        Text("Name", (48, 78, 142, 15), "Sarah Miller", "Z003", 28, "#1e2a46"),
        Text("Shop", (48, 98, 142, 6), "Lotus Day Spa \u00b7 12 Rose Street, Bath \u00b7 01225 555 012", "P052", 9, ink),
        Text("Number", (50, 113, 60, 6), "No. 0001", "P052", 10, red, "b", align="Left"),
        Text("Valid", (112, 113, 76, 6), "valid until 31 December 2025", "P052", 10, ink, "i", align="Right"),
    ], records=[
        {},
        {"Name": "James Taylor", "Number": "No. 0002"},
        {"Name": "Hannah Wright", "Number": "No. 0003", "Value": "\u20ac 100",
         "Treat": "for a day of wellness for two"},
        {"Name": "Tomasz Nowak", "Number": "No. 0004"},
    ])

    brown = "#704a26"
    training = Template("Certificates", "Training certificate", "ptCertificateA5", "ptCertificateClassic", [
        Text("Title", (20, 34, 108, 13), "CERTIFICATE", "C059", 24, brown, "b"),
        Text("Subtitle", (20, 47, 108, 7), "of attendance", "P052", 12, "#8a6a40", "i"),
        Text("Certify", (20, 61, 108, 7), "This is to certify that", "P052", 11, ink),
        Text("Name", (17, 69, 114, 15), "Rebecca Hughes", "Z003", 26, "#1e2a46"),
        Text("Attended", (20, 85.5, 108, 7), "attended the training course", "P052", 11, ink),
        Text("Course", (17, 93, 114, 9), "First Aid at Work", "P052", 16, brown, "b"),
        Text("Details", (20, 103, 108, 13), "3 \u2013 5 March 2025, 24 hours\nNorthbridge Safety Academy",
             "P052", 11, ink),
        Text("PlaceDate", (20, 120, 108, 6), "Leeds, 5 March 2025", "P052", 10, ink, "i"),
        signature("Signature1", (21, 134, 50, 12), "Trainer", size=9),
        signature("Signature2", (77, 134, 50, 12), "Director", size=9),
    ])

    deep, light = "#0062a8", "#1e78be"
    swimming = Template("Certificates", "Swimming certificate", "ptCertificateA5", "ptCertificateAzure", [
        Text("Title", (16, 62, 116, 12), "CERTIFICATE", "URW Gothic", 24, deep, "b"),
        Text("Subtitle", (16, 74, 116, 7), "Learn to swim \u00b7 Level 2", "URW Gothic", 12, light),
        Text("AwardedTo", (16, 86, 116, 6), "awarded to", "DejaVu Sans", 9, "#505a64"),
        Text("Name", (14, 92, 120, 15), "Lucas Fischer", "Z003", 28, "#143264"),
        Text("Skills", (16, 109, 116, 16),
             "for swimming 25 metres of front crawl\nand backstroke and diving for a ring",
             "DejaVu Sans", 9, "#283c50"),
        Text("Date", (18, 130, 50, 15), "14 May 2025\n" + "." * 34 + "\nDate", "DejaVu Sans", 9, "#283c50",
             layout="Bottom"),
        Text("Signature", (80, 130, 50, 15), "." * 34 + "\nSwimming instructor", "DejaVu Sans", 9, "#283c50",
             layout="Bottom"),
    ], records=[
        {},
        {"Name": "Sophie Turner"},
        {"Name": "Noah Williams"},
    ])

    dark = "#28643c"
    member = Template("Certificates", "Membership certificate", "ptCertificateA5Landscape",
                      "ptCertificateGuilloche", [
        Text("Title", (40, 25, 130, 12), "CERTIFICATE OF MEMBERSHIP", "C059", 20, dark, "b"),
        Text("Club", (40, 38, 130, 8), "The Hilltop Rowing Club", "P052", 14, "#3c7850", "i"),
        Text("Confirms", (40, 51, 130, 6), "hereby confirms that", "P052", 10, ink),
        Text("Name", (40, 58, 130, 15), "William Carter", "Z003", 28, "#1e2a46"),
        Text("Since", (40, 75, 130, 6), "is a full member of the club since 1 April 2025", "P052", 10, ink),
        Text("Number", (40, 83, 130, 7), "Membership No. 2025-014", "P052", 11, dark, "b"),
        signature("Signature1", (42, 100, 58, 13), "President", size=9),
        signature("Signature2", (110, 100, 58, 13), "Secretary", size=9),
    ], records=[
        {},
        {"Name": "Isabel Moreno", "Number": "Membership No. 2025-015"},
        {"Name": "George Evans", "Number": "Membership No. 2025-016", "Since": "is a junior member of the club since 1 May 2025"},
    ])
    return [voucher, training, swimming, member]


def business_cards():
    gold, dark = "#966c22", "#3c2d14"
    classic = Template("BusinessCards", "Classic business card", "ptBusinessCards", "ptCardGoldCorner", [
        Text("Company", (8, 6, 50, 5), "WHITMORE & HALE", "P052", 8, gold, "b", align="Left"),
        Text("Name", (8, 15, 56, 7), "Jonathan Whitmore", "P052", 14, dark, "b", align="Left"),
        Text("Position", (8, 22, 56, 5), "Senior Partner", "P052", 9, gold, "i", align="Left"),
        Text("Contact", (8, 31, 70, 15),
             "14 King's Road, Cambridge CB2 1TN\n+44 1223 555 014\nj.whitmore@whitmorehale.co.uk",
             "P052", 8, dark, align="Left", layout="Bottom"),
    ], records=[
        {},
        {"Name": "Eleanor Hale", "Position": "Partner",
         "Contact": "14 King's Road, Cambridge CB2 1TN\n+44 1223 555 015\ne.hale@whitmorehale.co.uk"},
    ])

    graphite, accent = "#2c3036", "#00828c"
    modern = Template("BusinessCards", "Modern business card", "ptBusinessCards", "ptCardGraphite", [
        Text("Company", (7, 7, 45, 5), "STUDIO LIND", "URW Gothic", 8, accent, "b", align="Left"),
        Text("Name", (7, 17, 48, 7), "Maya Lindqvist", "URW Gothic", 14, graphite, "b", align="Left"),
        Text("Position", (7, 24, 48, 5), "UX designer", "URW Gothic", 9, "#646a72", align="Left"),
        Text("Contact", (7, 35, 48, 13), "+46 70 123 45 67\nmaya@studiolind.se\nwww.studiolind.se",
             "Liberation Sans", 8, graphite, align="Left", layout="Bottom"),
    ], records=[
        {},
        {"Name": "Erik Sandberg", "Position": "Art director",
         "Contact": "+46 70 765 43 21\nerik@studiolind.se\nwww.studiolind.se"},
    ])

    navy, blue = "#0a3c8c", "#1e78c8"
    company = Template("BusinessCards", "Company business card", "ptBusinessCards", "ptCardBlueWave", [
        Picture("Logo", (6, 5, 13, 13), "logo-round.svg"),
        Text("Company", (22, 5, 48, 7), "Bluewater Marine", "DejaVu Sans", 11, navy, "b", align="Left"),
        Text("Tagline", (22, 12, 48, 5), "Boat repairs \u00b7 Sailing school", "DejaVu Sans", 7, blue, align="Left"),
        Text("Name", (6, 22, 40, 6), "Peter O'Neill", "DejaVu Sans", 10, "#1e1e28", "b", align="Left"),
        Text("Position", (6, 28, 40, 5), "Workshop manager", "DejaVu Sans", 7, "#505a64", align="Left"),
        Text("Contact", (46, 21, 34, 14), "+353 91 555 012\npeter@bluewater.ie\nwww.bluewater.ie",
             "DejaVu Sans", 7, "#1e1e28", align="Right", layout="Top"),
    ])

    green, light = "#267838", "#5a8c50"
    garden = Template("BusinessCards", "Garden business card", "ptBusinessCards", "ptCardGreenStripes", [
        Text("Company", (20, 6, 60, 8), "Evergreen Gardens", "URW Bookman", 14, green, "b", align="Left"),
        Text("Tagline", (20, 14, 60, 5), "Garden design & care", "URW Bookman", 9, light, "i", align="Left"),
        Text("Name", (20, 25, 60, 6), "Tom Hawthorne", "DejaVu Sans", 10, "#1e281e", "b", align="Left"),
        Text("Position", (20, 31, 60, 5), "Head gardener", "DejaVu Sans", 8, "#46504a", align="Left"),
        Text("Contact", (20, 36, 60, 8.5), "+44 7700 900 123 \u00b7 tom@evergreen.co.uk", "DejaVu Sans", 7,
             "#1e281e", align="Left", layout="Bottom"),
        Text("Web", (20, 47.5, 60, 5), "www.evergreen-gardens.co.uk", "DejaVu Sans", 7, green, align="Left"),
    ])
    # A contact card in a QR code: a phone's camera adds the person to its contacts.
    contact = Template("BusinessCards", "Business card with contact code", "ptBusinessCards", "ptCardGraphite", [
        Text("Company", (7, 7, 45, 5), "NORTHWIND LTD", "URW Gothic", 8, accent, "b", align="Left"),
        Text("Name", (7, 16, 50, 7), "Charlotte Reid", "URW Gothic", 13, graphite, "b", align="Left"),
        Text("Position", (7, 23, 50, 5), "Product manager", "URW Gothic", 8, "#646a72", align="Left"),
        Text("Phone", (7, 34, 50, 4.5), "+44 161 555 0142", "Liberation Sans", 7, graphite, align="Left"),
        Text("Email", (7, 38.5, 50, 4.5), "charlotte.reid@northwind.example", "Liberation Sans", 7, graphite,
             align="Left"),
        Text("Web", (7, 43, 50, 4.5), "www.northwind.example", "Liberation Sans", 7, accent, align="Left"),
        Barcode("ContactCode", (58, 24, 22, 22), "QRCode", error_level=2, color=graphite, contact={
            "Name": "{Name}", "Organisation": "{Company}", "Title": "{Position}", "Phone": "{Phone}",
            "Email": "{Email}", "Web": "{Web}"}),
    ], records=[
        {},
        {"Name": "Ahmed Khan", "Position": "Software engineer", "Phone": "+44 161 555 0178",
         "Email": "ahmed.khan@northwind.example"},
    ])
    return [classic, modern, company, garden, contact]


def white_labels():
    ink = "#1e2332"
    address = Template("WhiteLabels", "Address labels", "ptLabel63x38", "ptLabelAddress", [
        Text("Name", (17, 8.5, 40.5, 6.25), "Mr John Appleby", "DejaVu Sans", 9, ink, "b", align="Left",
             layout="Bottom"),
        Text("Street", (17, 16.5, 40.5, 6.25), "27 Orchard Lane", "DejaVu Sans", 9, ink, align="Left",
             layout="Bottom"),
        Text("Town", (17, 24.5, 40.5, 6.25), "Oxford OX2 6JD", "DejaVu Sans", 9, ink, align="Left",
             layout="Bottom"),
    ], records=[
        {},
        {"Name": "Ms Clara Jensen", "Street": "Vestergade 14", "Town": "8000 Aarhus, DENMARK"},
        {"Name": "Mr Paweł Zieliński", "Street": "ul. Lipowa 5", "Town": "30-702 Kraków, POLAND"},
        {"Name": "Mrs Helen Brooks", "Street": "3 Church Street", "Town": "York YO1 8BE"},
        {"Name": "Dr Marco Rossi", "Street": "Via Roma 21", "Town": "50123 Firenze, ITALY"},
    ])

    jam_red, leaf = "#a01e32", "#38823c"
    jam = Template("WhiteLabels", "Jam jar labels", "ptLabel70x37", "ptLabelLeaves", [
        Text("Product", (5, 4, 60, 12), "Strawberry Jam", "Z003", 24, jam_red),
        Text("Note", (5, 16, 60, 6), "homemade with love", "P052", 9, leaf, "i"),
        Text("Date", (22, 26, 44, 5.5), "June 2025 \u00b7 250 g", "P052", 8, "#464646", layout="Bottom"),
    ], records=[
        {},
        {"Product": "Plum Jam", "Date": "August 2025 \u00b7 250 g"},
        {"Product": "Apricot Jam", "Date": "July 2025 \u00b7 250 g"},
        {"Product": "Blackcurrant Jam", "Date": "July 2025 \u00b7 250 g"},
    ])

    orange = "#c8561a"
    badges = Template("WhiteLabels", "Name badges", "ptLabel105x57", "ptLabelBanner", [
        Text("Hello", (6, 2, 93, 7), "HELLO, MY NAME IS", "URW Gothic", 12, "#ffffff", "b"),
        Text("Name", (5, 19, 95, 16), "Charlotte Reid", "DejaVu Sans", 26, "#282828", "b"),
        Text("Role", (5, 36, 95, 7), "Product manager \u00b7 Northwind Ltd", "DejaVu Sans", 11, orange),
        Text("Event", (5, 44.5, 95, 6), "Tech Summit 2025 \u00b7 Manchester", "DejaVu Sans", 8, "#646464",
             layout="Bottom"),
    ], records=[
        {},
        {"Name": "Ahmed Khan", "Role": "Software engineer \u00b7 Brightside"},
        {"Name": "Julia Nowicka", "Role": "Data analyst \u00b7 Northwind Ltd"},
        {"Name": "Sam Patel", "Role": "Speaker \u00b7 Open Cloud Foundation"},
    ])

    navy = "#28509a"
    folders = Template("WhiteLabels", "Folder labels", "ptLabel70x37", "ptLabelFrame", [
        Text("Title", (7, 7, 56, 10), "INVOICES", "DejaVu Sans", 16, navy, "b"),
        Text("Period", (7, 17, 56, 7), "January \u2013 June 2025", "DejaVu Sans", 10, ink),
        Text("Note", (7, 25, 56, 6), "Box 1 \u00b7 Accounts", "DejaVu Sans", 8, "#646e82"),
    ], records=[
        {},
        {"Period": "July \u2013 December 2025", "Note": "Box 2 \u00b7 Accounts"},
        {"Title": "CONTRACTS", "Period": "2023 \u2013 2025", "Note": "Box 3 \u00b7 Legal"},
        {"Title": "BANK", "Period": "Statements 2025", "Note": "Box 4 \u00b7 Accounts"},
    ])
    # Shelf labels whose EAN-13 comes from the records' EAN column; the number under the bars is
    # that column's text, so the code itself shows none.
    products = Template("WhiteLabels", "Product labels with EAN-13", "ptLabel70x37", "ptLabelFrame", [
        Text("Product", (6, 4.5, 58, 7), "Organic Honey 250 g", "DejaVu Sans", 10, navy, "b"),
        Text("Price", (6, 11.5, 58, 5.5), "£ 4.95", "DejaVu Sans", 9, ink),
        Barcode("Code", (15, 17, 40, 11), "EAN-13", "{EAN}", fields=True, show_text=False),
        Text("EAN", (15, 28, 40, 4.5), "5012345678900", "DejaVu Sans Mono", 7, ink),
    ], records=[
        {},
        {"Product": "Wildflower Honey 500 g", "Price": "£ 7.50", "EAN": "5012345678917"},
        {"Product": "Rapeseed Oil 1 l", "Price": "£ 3.20", "EAN": "5012345678924"},
        {"Product": "Oat Biscuits 200 g", "Price": "£ 2.10", "EAN": "5012345678931"},
    ])
    return [address, jam, badges, folders, products]


def cd_labels():
    # A disc of 117 mm with a hole of 41 mm: the texts keep to the ring between them, above the
    # hole, below it and at its sides.
    ink = "#23232d"
    album = Template("CDLabels", "Music album", "ptCDLabel117", "ptCDWhite", [
        Text("Artist", (25, 13, 67, 7), "THE NORTHERN LIGHTS", "DejaVu Sans", 11, "#2d4664", "b"),
        Text("Album", (20, 21, 77, 12), "Songs from the Harbour", "P052", 18, ink, "i"),
        Text("Tracks1", (9, 41, 26, 35),
             "1 Morning Tide\n2 Salt and Stone\n3 Lantern Bay\n4 The Long Pier\n5 Gulls",
             "DejaVu Sans", 8, ink, align="Right"),
        Text("Tracks2", (82, 41, 26, 35),
             "6 Fog Horn\n7 Nets at Dawn\n8 Old Harbour\n9 Sea Glass\n10 Homeward",
             "DejaVu Sans", 8, ink, align="Left"),
        Text("Year", (35, 84, 47, 7), "2025", "P052", 12, "#2d4664", "b"),
        Text("Label", (25, 92, 67, 6), "Harbour Records \u00b7 HR 014", "DejaVu Sans", 7, "#5a5a64"),
    ])

    photos = Template("CDLabels", "Holiday photos", "ptCDLabel117", "ptCDRainbow", [
        Text("Title", (22, 10, 73, 17), "Holiday 2025", "Z003", 30, "#1e1e46"),
        Text("Place", (22, 27, 73, 7), "Croatia \u00b7 Split and Hvar", "DejaVu Sans", 10, "#1e1e46", "b"),
        Text("Content", (25, 82, 67, 14), "Photos\n12 \u2013 26 July 2025", "DejaVu Sans", 10, "#1e1e46"),
        Text("Disc", (35, 97, 47, 6), "Disc 1 of 2", "DejaVu Sans", 8, "#323250"),
    ], records=[
        {},
        {"Content": "Videos\n12 \u2013 26 July 2025", "Disc": "Disc 2 of 2"},
    ])

    pale, lavender = "#fcf0c4", "#dcd2f5"
    night = Template("CDLabels", "Lullabies", "ptCDLabel117", "ptCDNight", [
        Text("Title", (21, 12, 54, 16), "Lullabies", "Z003", 30, pale),
        Text("Subtitle", (21, 28, 54, 6), "songs for sweet dreams", "P052", 10, lavender, "i"),
        Text("Tracks1", (9, 41, 26, 35),
             "1 Hush, Little One\n2 Silver Moon\n3 Counting Stars\n4 Sleepy Sheep\n5 Goodnight",
             "DejaVu Sans", 8, lavender, align="Right"),
        Text("Tracks2", (82, 41, 26, 35),
             "6 Rock-a-bye\n7 Twinkle\n8 Soft Rain\n9 The Owl's Song\n10 Sweet Dreams",
             "DejaVu Sans", 8, lavender, align="Left"),
        Text("Artist", (25, 84, 67, 12), "sung by Clara Moon\nwith the Starlight Strings", "P052", 9, pale),
    ])

    backup = Template("CDLabels", "Data backup", "ptCDLabel117", "ptCDWhite", [
        Text("Title", (25, 12, 67, 10), "BACKUP", "DejaVu Sans", 18, "#1e4682", "b"),
        Text("Content", (20, 22, 77, 11), "Family photos", "DejaVu Sans", 13, ink),
        Text("Disc", (9, 48, 26, 21), "DISC\n1 of 3", "DejaVu Sans", 11, "#1e4682", "b", align="Right"),
        Text("Date", (82, 48, 26, 21), "burned\n30 June 2025", "DejaVu Sans", 8, ink, align="Left"),
        Text("Details", (25, 83, 67, 14), "2015 \u2013 2017\nJPEG and RAW files", "DejaVu Sans", 9, ink),
    ], records=[
        {},
        {"Disc": "DISC\n2 of 3", "Details": "2018 \u2013 2020\nJPEG and RAW files"},
        {"Disc": "DISC\n3 of 3", "Details": "2021 \u2013 2025\nJPEG files and videos"},
    ])
    return [album, photos, night, backup]


def cardboard():
    brown, ink = "#46321e", "#2d2823"
    courses = [
        ("Starter", "Smoked salmon with dill cream\nand rye crackers"),
        ("Soup", "Roasted tomato soup with basil"),
        ("Main course", "Slow-cooked beef in red wine\nwith potato gratin and green beans"),
        ("Dessert", "Lemon tart with raspberries\nand vanilla ice cream"),
    ]
    menu_elements = [
        Text("Title", (30, 28, 150, 30), "Menu", "Z003", 60, brown),
        Picture("Divider", (65, 60, 80, 12), "divider-flourish.svg"),
        Text("Occasion", (25, 75, 160, 8), "Wedding of Anna & James \u00b7 14 June 2025", "P052", 13, ink, "i"),
    ]
    y = 98
    for k, (course, dish) in enumerate(courses, 1):
        menu_elements.append(Text("Course%d" % k, (40, y, 130, 7), course.upper(), "P052", 12, "#8c6428", "b"))
        menu_elements.append(Text("Dish%d" % k, (30, y + 7, 150, 14), dish, "P052", 13, ink))
        y += 32
    menu_elements.append(Picture("Divider2", (80, y + 2, 50, 7.5), "divider-flourish.svg"))
    menu_elements.append(Text("Drinks", (30, y + 14, 150, 14),
                              "Coffee, tea and petits fours\nSelected wines from Burgundy", "P052", 12, ink, "i"))
    menu = Template("CardboardA4", "Dinner menu", "ptCardboardA4Portrait", "ptCardboardLinen", menu_elements)

    pieces = [
        ("Wolfgang Amadeus Mozart", "Eine kleine Nachtmusik, K. 525"),
        ("Antonio Vivaldi", "Spring from The Four Seasons"),
        ("Edward Elgar", "Serenade for Strings in E minor"),
        ("Antonín Dvořák", "Serenade for Strings in E major (excerpts)"),
    ]
    programme_elements = [
        Text("Title", (25, 26, 160, 26), "Spring Concert", "Z003", 48, "#3c2d46"),
        Text("Ensemble", (25, 53, 160, 9), "Westfield Chamber Orchestra", "C059", 16, "#5a3c64", "b"),
        Text("When", (25, 63, 160, 8), "Saturday, 26 April 2025, 7 pm \u00b7 St Mary's Church", "P052", 12, ink, "i"),
        Picture("Divider", (70, 76, 70, 10.5), "divider-flourish.svg"),
        Text("Heading", (40, 93, 130, 8), "PROGRAMME", "C059", 14, "#5a3c64", "b"),
    ]
    y = 106
    for k, (composer, piece) in enumerate(pieces, 1):
        programme_elements.append(Text("Piece%d" % k, (25, y, 160, 14), composer + "\n" + piece, "P052", 13, ink))
        y += 19
        if k == 2:
            programme_elements.append(Text("Interval", (40, y, 130, 7), "\u2013 interval \u2013", "P052", 11,
                                           "#5a3c64", "i"))
            y += 11
    programme_elements += [
        Text("Performers", (25, 204, 160, 22), "Conductor: Helen Marsh\nSoloist: David Chen, violin",
             "P052", 13, ink),
        Text("Admission", (25, 250, 160, 14), "Admission free \u00b7 donations welcome\nwww.westfield-orchestra.org",
             "P052", 11, "#5a3c64"),
    ]
    programme = Template("CardboardA4", "Concert programme", "ptCardboardA4Portrait", "ptCardboardIvory",
                         programme_elements)

    grey = "#32323c"
    thanks = Template("CardboardA4", "Certificate of appreciation", "ptCardboardA4Portrait", "ptCardboardMarble", [
        Picture("Ribbon", (35, 30, 140, 45.5), "banner-ribbon.svg"),
        Text("Banner", (55, 41, 100, 15), "THANK YOU", "C059", 24, "#ffffff", "b"),
        Text("Title", (20, 85, 170, 15), "Certificate of Appreciation", "C059", 26, grey, "b"),
        Text("PresentedTo", (30, 110, 150, 8), "presented to", "P052", 14, grey, "i"),
        Text("Name", (20, 120, 170, 21), "Dr Alice Morgan", "Z003", 40, "#1e2a5a"),
        Text("Reason", (25, 146, 160, 24),
             "with heartfelt thanks for twenty-five years\nof caring for the patients of St Luke's Hospital",
             "P052", 14, grey),
        Text("PlaceDate", (30, 176, 150, 8), "Bristol, 1 October 2025", "P052", 12, grey, "i"),
        signature("Signature1", (22, 206, 66, 15), "Hospital Director", size=11, color=grey),
        signature("Signature2", (122, 206, 66, 15), "Chair of the Trust", size=11, color=grey),
        Picture("Seal", (90, 226, 30, 38), "seal-gold-ribbon.svg"),
    ])
    return [menu, programme, thanks]


def a4():
    navy, ink = "#16305c", "#222226"
    letter = Template("A4", "Letterhead", "ptA4PlainPaper", "ptA4Letterhead", [
        Text("Company", (18, 6, 110, 9), "Northwind Consulting", "DejaVu Sans", 18, "#ffffff", "b", align="Left"),
        Text("Tagline", (18, 15, 110, 6), "Management \u00b7 Strategy \u00b7 Finance", "DejaVu Sans", 9, "#c8e1eb",
             align="Left"),
        Text("Sender", (128, 5, 64, 15), "12 Harbour Street\nBristol BS1 4RN\n+44 117 496 0123",
             "DejaVu Sans", 8, "#ffffff", align="Right"),
        Text("Recipient", (25, 45, 85, 24), "Ms Jane Doe\nAcme Ltd\n45 Market Square\nLeeds LS1 6DT",
             "Liberation Serif", 12, ink, align="Left", layout="Top"),
        Text("Date", (115, 45, 70, 6), "Bristol, 3 March 2025", "Liberation Serif", 12, ink, align="Right",
             layout="Top"),
        Text("Subject", (25, 82, 160, 7), "Proposal for the quarterly review", "Liberation Serif", 12, ink, "b",
             align="Left", layout="Top"),
        Text("Body", (25, 94, 160, 80),
             "Dear Ms Doe,\n\n"
             "thank you for your letter of 24 February and for the time you gave us last week. As agreed, "
             "we send you our proposal for the quarterly review of your sales and purchasing processes.\n\n"
             "The review would take three weeks and start in April. Our team would work on your premises two "
             "days a week and present the findings to your board at the end of June. The enclosed schedule "
             "lists the steps, the people involved and the costs.\n\n"
             "We would be glad to discuss the proposal with you at any time.",
             "Liberation Serif", 12, ink, align="Left", layout="Top"),
        Text("Closing", (25, 178, 90, 34), "Yours sincerely,\n\n\nJohn Smith\nManaging Director",
             "Liberation Serif", 12, ink, align="Left", layout="Top"),
        Text("Footer", (18, 280, 174, 9),
             "Northwind Consulting Ltd \u00b7 Registered in England No. 01234567\n"
             "www.northwind-consulting.co.uk \u00b7 info@northwind-consulting.co.uk",
             "DejaVu Sans", 7, "#5a6478", align="Left", layout="Top"),
    ])

    blue, mid = "#0a4696", "#146ebe"
    festival = Template("A4", "Summer festival poster", "ptA4Portrait", "ptA4Waves", [
        Text("Title", (15, 60, 180, 20), "SUMMER FESTIVAL", "DejaVu Sans", 40, blue, "b"),
        Text("Where", (15, 81, 180, 11), "in Riverside Park", "DejaVu Sans", 20, mid),
        Text("Date", (15, 104, 180, 14), "Saturday, 12 July 2025", "DejaVu Sans", 26, "#1e1e28", "b"),
        Text("Time", (15, 118, 180, 10), "from 2 pm till late", "DejaVu Sans", 18, "#1e1e28"),
        Text("Programme", (20, 138, 170, 58),
             "Live music on two stages\nFood stalls and a farmers' market\nGames and face painting for children\n"
             "Fireworks at 10 pm",
             "DejaVu Sans", 20, "#28323c"),
        Text("Organiser", (10, 212, 190, 18),
             "Free entry \u00b7 organised by the Riverside Residents' Association\nwww.riverside-festival.org",
             "DejaVu Sans", 14, mid),
    ])

    wine, ink2 = "#761a2c", "#3c2828"
    invitation = Template("A4", "Anniversary invitation", "ptA4Portrait", "ptA4Ornament", [
        Text("Title", (30, 52, 150, 28), "Invitation", "Z003", 54, wine),
        Text("Invite", (30, 92, 150, 18), "We warmly invite you to celebrate\nour Golden Wedding Anniversary",
             "P052", 16, ink2),
        Text("Names", (25, 116, 160, 20), "Margaret & Robert Ellis", "Z003", 34, wine),
        Text("When", (30, 148, 150, 28),
             "Saturday, 20 September 2025, at 6 pm\nThe Old Mill Restaurant\nMill Lane 3, York",
             "P052", 15, ink2),
        Picture("Divider", (75, 190, 60, 9), "divider-flourish.svg"),
        Text("Reply", (30, 228, 150, 14), "Kindly reply by 1 September\n+44 1904 555 123",
             "P052", 12, ink2, "i"),
    ])

    gold_dark, black = "#96702a", "#262428"
    award = Template("A4", "Certificate of appreciation", "ptA4Landscape", "ptA4LandscapeFrame", [
        Text("Title", (40, 35, 217, 20), "Certificate of Appreciation", "C059", 34, black, "b"),
        Text("PresentedTo", (60, 63, 177, 8), "is presented to", "P052", 14, black, "i"),
        Text("Name", (45, 73, 207, 21), "Thomas Becker", "Z003", 40, gold_dark),
        Text("Reason", (45, 99, 207, 20),
             "for outstanding commitment and a valuable contribution\nto the success of the Riverside Charity Run 2025",
             "P052", 14, black),
        Text("PlaceDate", (60, 124, 177, 8), "Riverside, 21 September 2025", "P052", 12, black, "i"),
        signature("Signature1", (45, 150, 75, 15), "Race director", size=11, color=black),
        signature("Signature2", (177, 150, 75, 15), "Chair of the charity", size=11, color=black),
    ], records=[
        {},
        {"Name": "Priya Sharma"},
        {"Name": "Lukas Novák"},
    ])
    return [letter, festival, invitation, award]


def other():
    pink, ink = "#b43c6e", "#3c2832"
    wedding = Template("Other", "Wedding invitation", "ptInvitationDL", "ptInvitationFloral", [
        Text("Families", (10, 50, 79, 7), "Together with their families", "P052", 11, ink, "i"),
        Text("Couple", (10, 59, 79, 46), "Sophie\n&\nDaniel", "Z003", 32, pink),
        Text("Request", (10, 108, 79, 13),
             "request the pleasure of your company\nat the celebration of their marriage", "P052", 9, ink),
        Text("When", (10, 125, 79, 13), "Saturday, 6 September 2025\nat three o'clock in the afternoon",
             "P052", 10, ink, "b"),
        Text("Where", (10, 141, 79, 13), "St Andrew's Church\nOak Lane, Chester", "P052", 10, ink),
        Text("Reply", (10, 160, 79, 12), "Reception to follow\nRSVP by 1 August", "P052", 9, pink, "i"),
    ])

    gold, dark = "#96702a", "#32281e"
    gala = Template("Other", "Gala invitation", "ptInvitationDL", "ptInvitationElegant", [
        Text("Title", (12, 45, 75, 15), "You are invited", "Z003", 26, gold),
        Text("Guest", (12, 63, 75, 8), "Dear Mr and Mrs Carter,", "P052", 12, dark, "i"),
        Text("Occasion", (12, 75, 75, 22), "to a Gala Dinner\ncelebrating 25 years of\nHarper & Lowe Architects",
             "P052", 12, dark),
        Text("When", (12, 103, 75, 13), "Friday, 14 November 2025\nat 7 pm", "P052", 12, dark, "b"),
        Text("Where", (12, 121, 75, 13), "The Grand Hotel, Ballroom\n1 King's Parade, Brighton", "P052", 11, dark),
        Text("Reply", (12, 160, 75, 12), "Black tie\nRSVP by 31 October", "P052", 9, gold, "i"),
    ], records=[
        {},
        {"Guest": "Dear Ms Patel,"},
        {"Guest": "Dear Dr and Mr Lindholm,"},
        {"Guest": "Dear Professor Okafor,"},
    ])

    green, rose = "#3c6e3c", "#a0326e"
    garden = Template("Other", "Garden bookmark", "ptBookmark", "ptBookmarkFloral", [
        Text("Title", (21, 22, 27, 28), "Happy\nreading", "Z003", 22, rose),
        Text("Quote", (21, 70, 27, 60), "\u201cA book is a garden carried in the pocket.\u201d", "P052", 12, green, "i"),
        Text("Source", (21, 131, 27, 10), "Chinese proverb", "P052", 8, "#505a50"),
        Text("Owner", (21, 185, 27, 14), "This book\nbelongs to Lily", "P052", 8, "#505a50", layout="Bottom"),
    ])

    school = Template("Other", "School bookmark", "ptBookmark", "ptBookmarkStripes", [
        Text("Belongs", (4, 46, 42, 12), "This book\nbelongs to", "URW Gothic", 10, "#3c3c46"),
        Text("Name", (3, 59, 44, 11), "Oliver", "DejaVu Sans", 18, "#1e64b4", "b"),
        Text("Class", (4, 70, 42, 6), "Class 3B", "URW Gothic", 10, "#3c3c46"),
        Text("Tip", (5, 100, 40, 36), "Read every day,\neven if it is just\nten pages!", "DejaVu Sans", 11,
             "#c8323c", "b"),
        Text("School", (4, 163, 42, 12), "Oakwood\nPrimary School", "URW Gothic", 9, "#3c3c46", layout="Bottom"),
    ], records=[
        {},
        {"Name": "Mia", "Class": "Class 3B"},
        {"Name": "Noah", "Class": "Class 4A"},
        {"Name": "Ava", "Class": "Class 2C"},
    ])
    return [wedding, gala, garden, school]


def all_templates():
    return diplomas() + certificates() + business_cards() + white_labels() + cd_labels() + cardboard() + a4() + other()


# ----------------------------------------------------------------------------------------------

def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--out", default=TEMPLATES_DIR, help="output folder (default: data/Templates)")
    ap.add_argument("--list", action="store_true", help="list the templates instead of writing them")
    args = ap.parse_args()

    catalogue = read_catalogue(CATALOGUE)
    templates = all_templates()
    for t in templates:
        t.check(catalogue)
    folders = sorted({st.templates_dir for st in catalogue.values() if st.templates_dir})
    empty = [f for f in folders if not any(t.folder == f for t in templates)]
    if empty:
        sys.exit("no templates for: " + ", ".join(empty))
    if args.list:
        for t in templates:
            print("%-14s %-30s %-26s %s" % (t.folder, t.file, t.size_type, t.bitmap))
        return
    seen = set()
    for t in templates:
        folder = os.path.join(args.out, t.folder)
        if folder not in seen:
            # The folder holds exactly what this script makes.
            if os.path.isdir(folder):
                shutil.rmtree(folder)
            os.makedirs(folder)
            seen.add(folder)
        path = os.path.join(folder, t.file + ".tqp")
        with open(path, "wb") as f:
            f.write(t.content(catalogue))
        print("%-14s %-30s %6d bytes" % (t.folder, t.file + ".tqp", os.path.getsize(path)))


if __name__ == "__main__":
    main()
