#!/usr/bin/env python3
"""Writes a workbook of generated people for the benchmarks: a header row and ROWS records of five
columns (a running number, a name, a city, a date, an amount), as .xlsx or .ods (by the output's
extension), the way spreadsheet programs store them: shared strings and styles in an .xlsx, value
types and displayed texts in an .ods. Only the standard library: no spreadsheet program needed.

    tools/make_workbook.py ROWS OUTPUT.xlsx|OUTPUT.ods
"""
import sys
import zipfile

NAMES = ["Anna", "Bartosz", "Celina", "Dariusz", "Ewa", "Filip", "Grazyna", "Henryk", "Irena", "Jan"]
CITIES = ["Krakow", "Lodz", "Gdansk", "Poznan", "Wroclaw", "Lublin", "Opole"]


def record(i):
    """The values of record i: number, name, city, date serial (from 2000-01-01), amount."""
    return i, "%s %d" % (NAMES[i % len(NAMES)], i), CITIES[i % len(CITIES)], 36526 + i % 9000, (i % 100000) / 4


def xlsx(rows, path):
    strings = ["Number", "Name", "City", "Date", "Amount"] + CITIES
    index = {s: n for n, s in enumerate(strings)}
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("[Content_Types].xml",
                   '<?xml version="1.0" encoding="UTF-8"?>'
                   '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
                   '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
                   '<Default Extension="xml" ContentType="application/xml"/>'
                   '<Override PartName="/xl/workbook.xml" ContentType="application/'
                   'vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/></Types>')
        rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
        z.writestr("_rels/.rels",
                   '<?xml version="1.0" encoding="UTF-8"?>'
                   '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
                   '<Relationship Id="rId1" Type="%sofficeDocument" Target="xl/workbook.xml"/></Relationships>' % rel)
        z.writestr("xl/workbook.xml",
                   '<?xml version="1.0" encoding="UTF-8"?>'
                   '<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" '
                   'xmlns:r="%s"><sheets><sheet name="People" sheetId="1" r:id="rId1"/></sheets></workbook>'
                   % rel.rstrip("/"))
        z.writestr("xl/_rels/workbook.xml.rels",
                   '<?xml version="1.0" encoding="UTF-8"?>'
                   '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
                   '<Relationship Id="rId1" Type="%sworksheet" Target="worksheets/sheet1.xml"/>'
                   '<Relationship Id="rId2" Type="%ssharedStrings" Target="sharedStrings.xml"/>'
                   '<Relationship Id="rId3" Type="%sstyles" Target="styles.xml"/></Relationships>' % (rel, rel, rel))
        z.writestr("xl/styles.xml",
                   '<?xml version="1.0" encoding="UTF-8"?>'
                   '<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">'
                   '<cellXfs count="3"><xf numFmtId="0"/><xf numFmtId="14" applyNumberFormat="1"/>'
                   '<xf numFmtId="4" applyNumberFormat="1"/></cellXfs></styleSheet>')
        with z.open("xl/worksheets/sheet1.xml", "w", force_zip64=True) as sheet:
            sheet.write(b'<?xml version="1.0" encoding="UTF-8"?>'
                        b'<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>')
            sheet.write(('<row r="1">%s</row>' % "".join(
                '<c r="%s1" t="s"><v>%d</v></c>' % ("ABCDE"[c], c) for c in range(5))).encode())
            chunk = []
            for i in range(1, rows + 1):
                number, name, city, date, amount = record(i)
                r = i + 1
                chunk.append('<row r="%d"><c r="A%d"><v>%d</v></c><c r="B%d" t="inlineStr"><is><t>%s</t></is></c>'
                             '<c r="C%d" t="s"><v>%d</v></c><c r="D%d" s="1"><v>%d</v></c>'
                             '<c r="E%d" s="2"><v>%s</v></c></row>'
                             % (r, r, number, r, name, r, index[city], r, date, r, repr(amount)))
                if len(chunk) == 10000:
                    sheet.write("".join(chunk).encode())
                    chunk = []
            sheet.write(("".join(chunk) + "</sheetData></worksheet>").encode())
        z.writestr("xl/sharedStrings.xml",
                   '<?xml version="1.0" encoding="UTF-8"?>'
                   '<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">%s</sst>'
                   % "".join("<si><t>%s</t></si>" % s for s in strings))


def ods(rows, path):
    ns = ('xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
          'xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" '
          'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"')

    def text(value):
        return '<table:table-cell office:value-type="string"><text:p>%s</text:p></table:table-cell>' % value

    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr(zipfile.ZipInfo("mimetype"), "application/vnd.oasis.opendocument.spreadsheet",
                   compress_type=zipfile.ZIP_STORED)
        z.writestr("META-INF/manifest.xml",
                   '<?xml version="1.0" encoding="UTF-8"?>'
                   '<manifest:manifest xmlns:manifest="urn:oasis:names:tc:opendocument:xmlns:manifest:1.0">'
                   '<manifest:file-entry manifest:full-path="/" '
                   'manifest:media-type="application/vnd.oasis.opendocument.spreadsheet"/>'
                   '<manifest:file-entry manifest:full-path="content.xml" manifest:media-type="text/xml"/>'
                   '</manifest:manifest>')
        with z.open("content.xml", "w", force_zip64=True) as content:
            content.write(('<?xml version="1.0" encoding="UTF-8"?><office:document-content %s><office:body>'
                           '<office:spreadsheet><table:table table:name="People">' % ns).encode())
            content.write(("<table:table-row>%s</table:table-row>"
                           % "".join(text(h) for h in ["Number", "Name", "City", "Date", "Amount"])).encode())
            chunk = []
            for i in range(1, rows + 1):
                number, name, city, date, amount = record(i)
                year, month, day = serial_date(date)
                chunk.append('<table:table-row><table:table-cell office:value-type="float" office:value="%d">'
                             '<text:p>%d</text:p></table:table-cell>%s%s'
                             '<table:table-cell office:value-type="date" office:date-value="%04d-%02d-%02d">'
                             '<text:p>%02d.%02d.%04d</text:p></table:table-cell>'
                             '<table:table-cell office:value-type="float" office:value="%s">'
                             '<text:p>%s</text:p></table:table-cell></table:table-row>'
                             % (number, number, text(name), text(city), year, month, day, day, month, year,
                                repr(amount), "{:,.2f}".format(amount)))
                if len(chunk) == 10000:
                    content.write("".join(chunk).encode())
                    chunk = []
            content.write(("".join(chunk) + '<table:table-row table:number-rows-repeated="%d">'
                           '<table:table-cell table:number-columns-repeated="1024"/></table:table-row>'
                           '</table:table></office:spreadsheet></office:body></office:document-content>'
                           % (1048576 - rows - 1)).encode())


def serial_date(serial):
    import datetime
    d = datetime.date(1899, 12, 30) + datetime.timedelta(days=serial)
    return d.year, d.month, d.day


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    rows, path = int(sys.argv[1]), sys.argv[2]
    if path.endswith(".xlsx"):
        xlsx(rows, path)
    elif path.endswith(".ods"):
        ods(rows, path)
    else:
        sys.exit("the output must end in .xlsx or .ods")


if __name__ == "__main__":
    main()
