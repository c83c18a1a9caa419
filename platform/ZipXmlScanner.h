#pragma once

#include "platform/ZipXmlStream.h"

#include <QString>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace DataFiles {

// One XML entry of a zip container read fast, for the parts that hold a sheet's cells. QXmlStreamReader
// reads some 40 MB a second, and the part of a sheet of a million rows is close to a gigabyte of XML: this
// scanner hands out names, attributes and text as views of the inflated UTF-8 bytes, and decodes only
// what the caller asks for. It checks what the reading depends on (tags close in the order they opened,
// one root element, only XML's five entities and character references, no document type declaration)
// and knows no namespaces beyond the root element's: names are the qualified names the file writes, and
// Prefixed() makes one from a namespace the root declares.
//
// Views stay valid until the next call that moves on.
class TZipXmlScanner {
public:
    enum class Token { StartElement, EndElement, Text, End };

    // Throws EDataError naming the file and the part when it is missing or cannot be opened.
    TZipXmlScanner(const TZipPackage &package, const QString &entry);

    // The next start tag, end tag or piece of text (a long text may come in pieces); End at the end of
    // the document. An empty element's start tag is followed by its end tag. Throws EDataError naming
    // the file and the part for malformed XML, a document type declaration or a part past its size limit.
    Token Next();
    // The qualified name of the current start or end tag.
    std::string_view Name() const { return name_; }
    // The raw value of an attribute of the current start tag (entities not yet replaced), or empty.
    std::string_view Attribute(std::string_view qualifiedName) const;
    // An attribute's value decoded.
    QString AttributeText(std::string_view qualifiedName) const;
    // Appends the current piece of text, decoded.
    void AppendText(QString &out) const;
    // Skips the element whose start tag was just read, children and all, without decoding them or
    // checking their names.
    void SkipElement();
    // How deep the scanner is: 1 inside the root element, and so on.
    std::size_t Depth() const { return open_; }

    // The qualified name of `localName` in the namespace `uri` as the root element declares it
    // ("table:table-cell"), or empty when the root declares no prefix for it.
    std::string Prefixed(std::string_view uri, std::string_view localName) const;

    [[noreturn]] void Fail(const QString &what) const;

private:
    Token Advance(bool withAttributes);
    // Makes more bytes available after those kept from `begin_` on; false at the end of the part.
    bool Fill();
    // Where `needle` starts at or after begin_ + `from`, as an offset from begin_, reading on as needed;
    // npos when the part ends first.
    std::size_t Find(std::size_t from, std::string_view needle);
    // Takes the text up to the next tag; false when there is none to hand out.
    bool ReadText();
    // `check`: whether the tag must close the element opened last (not checked while skipping).
    Token ReadEndTag(bool check);
    void ReadStartTag(bool withAttributes);
    // The length of the start tag at begin_, or 0 when it runs past the bytes read so far.
    std::size_t ParseStartTag(bool withAttributes, bool &empty);
    // The same for a tag that is skipped: only where it ends and whether it is empty.
    std::size_t SkipStartTag(bool &empty);
    void Decode(std::string_view raw, QString &out) const;
    // Enters an element; its name is kept to check its end tag against unless it is skipped.
    void Open(std::string_view name, bool keepName);

    TZipXmlStream stream_;
    QIODevice *device_;
    qint64 limit_;
    qint64 passed_ = 0;
    bool ended_ = false;

    std::vector<char> buffer_;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;

    Token token_ = Token::End;
    std::string_view name_;
    std::string_view text_;
    bool cdata_ = false;
    std::vector<std::pair<std::string_view, std::string_view>> attributes_;
    bool closeNext_ = false;

    // The names of the open elements; the first `open_` are in use.
    std::vector<std::string> openNames_;
    std::size_t open_ = 0;
    bool rootSeen_ = false;
    // The root element's namespace declarations: uri, prefix.
    std::vector<std::pair<std::string, std::string>> namespaces_;
};

}  // namespace DataFiles
