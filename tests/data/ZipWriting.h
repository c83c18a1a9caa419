/*
 * Builds zip files for tests. WriteZip writes named byte entries to a file, and XlsxEntries
 * supplies the entries of a minimal one-sheet .xlsx package for it to write. In that package each
 * part is found through relationships: the root relationships name the workbook, and the
 * workbook's relationships name the sheet and, only when their bytes are given, the shared strings
 * and styles. Callers may rename entries or rewrite targets in the list before writing it.
 */
#pragma once

#include <QByteArray>
#include <QString>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

#include <utility>
#include <vector>

namespace DataTest {

// One entry of a zip container a test writes: its name and bytes.
using ZipEntry = std::pair<QString, QByteArray>;

// Writes a zip container of the entries, deflated (or stored, for an uncompressed `mimetype` as
// OpenDocument files have it first). Returns false when it cannot be written.
inline bool WriteZip(const QString &fileName, const std::vector<ZipEntry> &entries) {
    QuaZip zip(fileName);
    // If the archive cannot be created, the function returns false before any entry is written.
    if (!zip.open(QuaZip::mdCreate)) return false;
    for (const auto &[name, bytes] : entries) {
        QuaZipFile file(&zip);
        // Only an entry named exactly "mimetype" is stored, with method 0 and level 0. Every other
        // entry is deflated at zlib's default level.
        const bool stored = name == QLatin1String("mimetype");
        if (!file.open(QIODevice::WriteOnly, QuaZipNewInfo(name), nullptr, 0, stored ? 0 : Z_DEFLATED,
                       stored ? 0 : Z_DEFAULT_COMPRESSION))
            return false;
        if (file.write(bytes) != bytes.size()) return false;
        file.close();
        // The entry's error is checked after close, because finishing the compressed stream
        // happens there.
        if (file.getZipError() != UNZ_OK) return false;
    }
    zip.close();
    // Closing writes the archive's central directory, and the error from that step decides the
    // result.
    return zip.getZipError() == UNZ_OK;
}

// A minimal .xlsx workbook of one sheet named `sheetName` whose sheet part is `sheetXml` (the
// <worksheet> document), with optional shared strings and styles parts.
inline std::vector<ZipEntry> XlsxEntries(const QByteArray &sheetXml, const QByteArray &sharedStrings = {},
                                         const QByteArray &styles = {}, const QByteArray &sheetName = "Sheet1",
                                         const QByteArray &workbookPr = {}) {
    // Only workbook.xml uses these namespaces. The sheet and shared strings bring their own.
    const QByteArray ns = R"(xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main")";
    const QByteArray rns = R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships")";
    const QByteArray rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
    // rId1 is always the worksheet. rId2 and rId3 are added only for non-empty parts, so passing
    // styles without shared strings gives relationships rId1 and rId3 only.
    QByteArray workbookRels = "<?xml version=\"1.0\"?><Relationships "
                              "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                              "<Relationship Id=\"rId1\" Type=\"" +
                              rel + "worksheet\" Target=\"worksheets/sheet1.xml\"/>";
    if (!sharedStrings.isEmpty())
        workbookRels += "<Relationship Id=\"rId2\" Type=\"" + rel + "sharedStrings\" Target=\"sharedStrings.xml\"/>";
    if (!styles.isEmpty())
        workbookRels += "<Relationship Id=\"rId3\" Type=\"" + rel + "styles\" Target=\"styles.xml\"/>";
    workbookRels += "</Relationships>";
    // Only the workbook gets an Override content type. Every other part falls back to the Default
    // for the xml extension.
    std::vector<ZipEntry> entries{
        {QStringLiteral("[Content_Types].xml"),
         "<?xml version=\"1.0\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
         "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
         "<Override PartName=\"/xl/workbook.xml\" "
         "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/></Types>"},
        {QStringLiteral("_rels/.rels"), "<?xml version=\"1.0\"?><Relationships "
                                        "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                                        "<Relationship Id=\"rId1\" Type=\"" +
                                            rel + "officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
        {QStringLiteral("xl/workbook.xml"), "<?xml version=\"1.0\"?><workbook " + ns + " " + rns + ">" + workbookPr +
                                                "<sheets><sheet name=\"" + sheetName +
                                                "\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
        {QStringLiteral("xl/_rels/workbook.xml.rels"), workbookRels},
        {QStringLiteral("xl/worksheets/sheet1.xml"), sheetXml},
    };
    // These use the same emptiness tests as the relationships, so each listed relationship has its
    // part and no part is left unlisted.
    if (!sharedStrings.isEmpty()) entries.emplace_back(QStringLiteral("xl/sharedStrings.xml"), sharedStrings);
    if (!styles.isEmpty()) entries.emplace_back(QStringLiteral("xl/styles.xml"), styles);
    return entries;
}

}  // namespace DataTest
