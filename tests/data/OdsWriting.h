#pragma once

#include "ZipWriting.h"

#include <QByteArray>

#include <vector>

namespace DataTest {

// The content.xml of an OpenDocument spreadsheet whose office:spreadsheet element holds `sheets`
// (table:table elements). Its automatic styles: table style "shown" and "hidden", the second hiding
// its sheet.
inline QByteArray OdsContent(const QByteArray &sheets) {
    return R"(<?xml version="1.0" encoding="UTF-8"?>)"
           R"(<office:document-content xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" )"
           R"(xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0" )"
           R"(xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" )"
           R"(xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" )"
           R"(xmlns:xlink="http://www.w3.org/1999/xlink" office:version="1.3">)"
           R"(<office:automatic-styles>)"
           R"(<style:style style:name="shown" style:family="table"><style:table-properties table:display="true"/>)"
           R"(</style:style>)"
           R"(<style:style style:name="hidden" style:family="table"><style:table-properties table:display="false"/>)"
           R"(</style:style>)"
           R"(</office:automatic-styles><office:body><office:spreadsheet>)" +
           sheets + "</office:spreadsheet></office:body></office:document-content>";
}

// The entries of an .ods file: its mimetype, a manifest whose file entries end with
// `manifestExtra`, and `content` as content.xml.
inline std::vector<ZipEntry> OdsEntries(const QByteArray &content, const QByteArray &manifestExtra = {},
                                        const QByteArray &mimeType = "application/vnd.oasis.opendocument.spreadsheet") {
    return {
        {QStringLiteral("mimetype"), mimeType},
        {QStringLiteral("META-INF/manifest.xml"),
         R"(<?xml version="1.0" encoding="UTF-8"?>)"
         R"(<manifest:manifest xmlns:manifest="urn:oasis:names:tc:opendocument:xmlns:manifest:1.0" )"
         R"(manifest:version="1.3"><manifest:file-entry manifest:full-path="/" manifest:media-type=")" +
             mimeType + R"("/>)" + manifestExtra + "</manifest:manifest>"},
        {QStringLiteral("content.xml"), content},
    };
}

}  // namespace DataTest
