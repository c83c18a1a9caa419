/*
 * Turns one XML part of a zip package into a stream of start-tag, end-tag and text tokens, for
 * readers that pull them one at a time through Next. Bytes arrive through the package stream's
 * device into a growing buffer; begin_ and end_ mark the unread window, and Fill compacts, grows
 * and refills it. name_, text_ and attribute values are views into that buffer, so they hold only
 * until the next call that reads. open_ counts open elements and openNames_ holds their names, so
 * end tags can be matched. Namespace declarations on the root are kept for Prefixed.
 */
#include "platform/ZipXmlScanner.h"

#include <QIODevice>

#include <algorithm>
#include <array>
#include <cstring>

namespace DataFiles {

namespace {

// The first size of the buffer, and the longest piece in which ReadText hands back text that has
// no '<' in it.
constexpr std::size_t kChunk = std::size_t{256} * 1024;
// A tag or comment longer than this is no part of a workbook; text longer comes in pieces.
constexpr std::size_t kMaxMarkup = std::size_t{64} * 1024 * 1024;
// Workbook parts nest their elements a dozen deep; a file nesting thousands means to exhaust the stack
// of a reader that descends with it.
constexpr std::size_t kMaxDepth = 1000;

// Only the four white-space bytes XML allows between markup.
inline bool IsXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The bytes that end a name in a tag, looked up rather than compared one by one: names are most of
// a sheet's bytes.
constexpr std::array<bool, 256> kNameEnds = [] {
    // Each of the eight listed bytes is marked; every other byte, including each byte of a UTF-8
    // name, continues a name.
    std::array<bool, 256> ends{};
    for (const char c : std::string_view(" \t\n\r=/><")) ends[static_cast<unsigned char>(c)] = true;
    return ends;
}();

// UTF-8 text as it is: plain ASCII, the common case, without a converter.
void AppendUtf8(std::string_view bytes, QString &out) {
    if (bytes.empty()) return;
    // Bytes below 0x80 mean the same in Latin-1 as in UTF-8, so an all-ASCII piece can be appended
    // without decoding.
    const bool ascii = std::all_of(bytes.begin(), bytes.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii)
        out.append(QLatin1StringView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    else
        out.append(QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

// Where a piece of text may end at the end of what is read so far: not inside an entity reference
// or a UTF-8 sequence.
std::size_t SafeCut(std::string_view text) {
    // Example: "ab&am" has no ';' after its last '&', so the cut moves to 2 and the '&' waits for
    // the next fill.
    std::size_t cut = text.size();
    const std::size_t amp = text.rfind('&');
    if (amp != std::string_view::npos && text.find(';', amp) == std::string_view::npos) cut = amp;
    std::size_t lead = cut;
    while (lead > 0 && cut - lead < 4 && (static_cast<unsigned char>(text[lead - 1]) & 0xC0) == 0x80) --lead;
    if (lead > 0 && static_cast<unsigned char>(text[lead - 1]) >= 0xC0) {
        const auto first = static_cast<unsigned char>(text[lead - 1]);
        const std::size_t length = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : 2;
        // Example: "x" E2 82 with cut 3: lead stops at 1, E2 announces 3 bytes, 0 + 3 > 3 is false
        // but 1 - 1 + 3 = 3... traced as lead - 1 = 1, 1 + 3 = 4 > 3, so the cut becomes 1 and E2
        // 82 wait for the rest.
        if (lead - 1 + length > cut) cut = lead - 1;
    }
    return cut;
}

}  // namespace

// buffer_ starts at kChunk bytes; limit_ is what the package allows this entry to unpack to.
TZipXmlScanner::TZipXmlScanner(const TZipPackage &package, const QString &entry)
    : stream_(package, entry), device_(stream_.Xml().device()), limit_(package.EntryLimit()), buffer_(kChunk) {}

void TZipXmlScanner::Fail(const QString &what) const { stream_.Fail(what); }

// Returns true when new bytes were added to the window; false once the device has nothing more,
// after which every later call returns false at once.
bool TZipXmlScanner::Fill() {
    if (ended_) return false;
    // Moves the unread bytes to the front, so offsets taken relative to begin_ stay valid across a
    // fill.
    if (begin_ > 0) {
        std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
        end_ -= begin_;
        begin_ = 0;
    }
    if (end_ == buffer_.size()) {
        // Doubling only happens when one unbroken token fills the whole window, so the buffer
        // stops growing past kMaxMarkup.
        if (buffer_.size() >= kMaxMarkup) Fail(QStringLiteral("is damaged: a tag of it is far too long"));
        buffer_.resize(buffer_.size() * 2);
    }
    const qint64 got = device_->read(buffer_.data() + end_, static_cast<qint64>(buffer_.size() - end_));
    if (got > 0) {
        passed_ += got;
        end_ += static_cast<std::size_t>(got);
        return true;
    }
    ended_ = true;
    if (got < 0) {
        // The bounded device ends a part past its limit the way it ends a damaged one.
        if (passed_ >= limit_) Fail(QStringLiteral("is larger than it can be (a damaged or hostile file)"));
        Fail(QStringLiteral("is damaged and cannot be unpacked"));
    }
    return false;
}

// Returns the needle's offset from begin_, or npos when the input ends without it; fills as
// needed.
std::size_t TZipXmlScanner::Find(std::size_t from, std::string_view needle) {
    for (;;) {
        const std::string_view data(buffer_.data() + begin_, end_ - begin_);
        const std::size_t at = data.find(needle, from);
        if (at != std::string_view::npos) return at;
        // Resumes the search where a needle split across the old end could start. Example: needle
        // "]]>" in 10 bytes resumes at 8.
        from = data.size() >= needle.size() ? data.size() - needle.size() + 1 : 0;
        if (!Fill()) return std::string_view::npos;
    }
}

// Reads the next token, parsing each start tag's attributes and matching each end tag against its
// start.
TZipXmlScanner::Token TZipXmlScanner::Next() { return Advance(true); }

TZipXmlScanner::Token TZipXmlScanner::Advance(bool withAttributes) {
    // A self-closing tag gives a start token first, then this synthetic end token on the following
    // call.
    if (closeNext_) {
        closeNext_ = false;
        --open_;
        return token_ = Token::EndElement;
    }
    cdata_ = false;
    for (;;) {
        // End is an error while an element is still open or before any root has been seen.
        if (begin_ == end_ && !Fill()) {
            if (open_ > 0 || !rootSeen_) Fail(QStringLiteral("is damaged: it ends early"));
            return token_ = Token::End;
        }
        if (buffer_[begin_] != '<') {
            if (ReadText()) return token_ = Token::Text;
            continue;
        }
        // Fills until the prefix could fit or input ends; a shorter window then simply fails the
        // comparison.
        const auto startsWith = [this](std::string_view prefix) {
            while (end_ - begin_ < prefix.size() && Fill()) {
            }
            return std::string_view(buffer_.data() + begin_, end_ - begin_).substr(0, prefix.size()) == prefix;
        };
        if (startsWith("</")) return ReadEndTag(withAttributes);
        if (startsWith("<![CDATA[")) {
            const std::size_t close = Find(9, "]]>");
            if (close == std::string_view::npos) Fail(QStringLiteral("is damaged: it ends early"));
            if (open_ == 0) Fail(QStringLiteral("is damaged: it holds text outside its root element"));
            text_ = std::string_view(buffer_.data() + begin_ + 9, close - 9);
            cdata_ = true;
            begin_ += close + 3;
            return token_ = Token::Text;
        }
        if (startsWith("<!DOCTYPE"))
            Fail(QStringLiteral("declares a document type of its own, which no workbook does"));
        if (startsWith("<!--") || startsWith("<?")) {
            // startsWith has already made at least two bytes available here.
            const bool comment = buffer_[begin_ + 1] == '!';
            const std::size_t close = comment ? Find(4, "-->") : Find(2, "?>");
            if (close == std::string_view::npos) Fail(QStringLiteral("is damaged: it ends early"));
            begin_ += close + (comment ? 3 : 2);
            continue;
        }
        if (startsWith("<!")) Fail(QStringLiteral("is damaged: it holds markup no workbook has"));
        // The root is always parsed fully, even while skipping, so its namespace declarations are
        // recorded.
        if (withAttributes || !rootSeen_) {
            ReadStartTag(withAttributes);
        } else {
            bool empty = false;
            std::size_t length = 0;
            // Zero means the tag is not yet whole in the window; fill and scan it again from its
            // '<'.
            while ((length = SkipStartTag(empty)) == 0)
                if (!Fill()) Fail(QStringLiteral("is damaged: it ends early"));
            begin_ += length;
            // Skipped elements keep no names, so their end tags are counted but not matched.
            Open({}, false);
            closeNext_ = empty;
        }
        return token_ = Token::StartElement;
    }
}

// Returns true only for a non-empty piece of text inside the root; white space outside it is
// consumed and skipped.
bool TZipXmlScanner::ReadText() {
    std::size_t at = 0;
    for (;;) {
        const std::string_view data(buffer_.data() + begin_, end_ - begin_);
        at = data.find('<');
        if (at != std::string_view::npos) break;
        // A long text comes in pieces rather than growing the buffer.
        if (data.size() >= kChunk || !Fill()) {
            // At end of input all that is left is text; otherwise the piece stops before a split
            // reference or UTF-8 sequence.
            at = ended_ ? end_ - begin_ : SafeCut(std::string_view(buffer_.data() + begin_, end_ - begin_));
            break;
        }
    }
    text_ = std::string_view(buffer_.data() + begin_, at);
    begin_ += at;
    if (open_ > 0) return !text_.empty();
    // Outside the root element only white space may stand, and a byte order mark before it.
    std::string_view rest = text_;
    // A UTF-8 byte order mark is accepted only before the root element.
    if (!rootSeen_ && rest.substr(0, 3) == "\xEF\xBB\xBF") rest.remove_prefix(3);
    if (!std::all_of(rest.begin(), rest.end(), IsXmlSpace))
        Fail(QStringLiteral("is damaged: it holds text outside its root element"));
    return false;
}

// With check false, as when skipping, only depth is checked, not the name.
TZipXmlScanner::Token TZipXmlScanner::ReadEndTag(bool check) {
    const std::size_t close = Find(2, ">");
    if (close == std::string_view::npos) Fail(QStringLiteral("is damaged: it ends early"));
    std::string_view name(buffer_.data() + begin_ + 2, close - 2);
    while (!name.empty() && IsXmlSpace(name.back())) name.remove_suffix(1);
    if (open_ == 0 || (check && openNames_[open_ - 1] != name))
        Fail(QStringLiteral("is damaged: its elements do not close in the order they open"));
    --open_;
    name_ = name;
    begin_ += close + 1;
    return token_ = Token::EndElement;
}

void TZipXmlScanner::ReadStartTag(bool withAttributes) {
    const bool root = !rootSeen_;
    std::size_t length = 0;
    bool empty = false;
    // The root's attributes are always collected, whatever withAttributes says.
    while ((length = ParseStartTag(withAttributes || root, empty)) == 0)
        if (!Fill()) Fail(QStringLiteral("is damaged: it ends early"));
    begin_ += length;
    if (root) {
        for (const auto &[attribute, value] : attributes_) {
            // A bare xmlns declares the default namespace, stored with an empty prefix.
            if (attribute == "xmlns")
                namespaces_.emplace_back(value, std::string());
            else if (attribute.substr(0, 6) == "xmlns:")
                namespaces_.emplace_back(value, attribute.substr(6));
        }
    }
    Open(name_, true);
    closeNext_ = empty;
}

// A fast scan for the end of a start tag that collects nothing, returning the tag's length or zero
// when more bytes are needed.
std::size_t TZipXmlScanner::SkipStartTag(bool &empty) {
    const char *const start = buffer_.data() + begin_;
    const char *const stop = buffer_.data() + end_;
    const auto find = [](const char *from, char c, const char *to) {
        return static_cast<const char *>(std::memchr(from, c, static_cast<std::size_t>(to - from)));
    };
    const char *p = start + 1;
    const char *close = find(p, '>', stop);
    if (close == nullptr) return 0;
    // Values in apostrophes, rare in workbooks, the careful way.
    if (find(p, '\'', close) != nullptr) return ParseStartTag(false, empty);
    // A '>' inside a value in quotes does not end the tag.
    while (const char *quote = find(p, '"', close)) {
        const char *const endQuote = find(quote + 1, '"', stop);
        if (endQuote == nullptr) return 0;
        p = endQuote + 1;
        if (endQuote > close) {
            close = find(p, '>', stop);
            if (close == nullptr) return 0;
            if (find(p, '\'', close) != nullptr) return ParseStartTag(false, empty);
        }
    }
    if (close == start + 1 || (close == start + 2 && start[1] == '/'))
        Fail(QStringLiteral("is damaged: a tag of it is malformed"));
    // A '/' just before '>' marks a self-closing tag.
    empty = close[-1] == '/';
    return static_cast<std::size_t>(close + 1 - start);
}

// Sets name_ and, if withAttributes, fills attributes_ with raw undecoded values; returns the
// tag's length including '>', or zero when the tag runs past the window.
std::size_t TZipXmlScanner::ParseStartTag(bool withAttributes, bool &empty) {
    const char *const start = buffer_.data() + begin_;
    const char *const stop = buffer_.data() + end_;
    const auto malformed = [this] { Fail(QStringLiteral("is damaged: a tag of it is malformed")); };
    const auto nameEnd = [stop](const char *p) {
        while (p < stop && !kNameEnds[static_cast<unsigned char>(*p)]) ++p;
        return p;
    };
    const auto skipSpace = [stop](const char *p) {
        while (p < stop && IsXmlSpace(*p)) ++p;
        return p;
    };
    const char *p = nameEnd(start + 1);
    if (p == stop) return 0;
    if (p == start + 1) malformed();
    name_ = std::string_view(start + 1, static_cast<std::size_t>(p - start - 1));
    attributes_.clear();
    // Attribute by attribute: a value may hold a '>', so the tag's end is found only past them.
    for (;;) {
        p = skipSpace(p);
        if (p == stop) return 0;
        if (*p == '>') {
            empty = false;
            return static_cast<std::size_t>(p + 1 - start);
        }
        if (*p == '/') {
            if (p + 1 == stop) return 0;
            if (p[1] != '>') malformed();
            empty = true;
            return static_cast<std::size_t>(p + 2 - start);
        }
        const char *const attributeStart = p;
        p = nameEnd(p);
        const std::string_view attribute(attributeStart, static_cast<std::size_t>(p - attributeStart));
        p = skipSpace(p);
        if (p == stop) return 0;
        if (attribute.empty() || *p != '=') malformed();
        p = skipSpace(p + 1);
        if (p == stop) return 0;
        if (*p != '"' && *p != '\'') malformed();
        // The value ends at the next copy of whichever quote opened it, so the other quote may
        // appear inside.
        const auto *close = static_cast<const char *>(std::memchr(p + 1, *p, static_cast<std::size_t>(stop - p - 1)));
        if (close == nullptr) return 0;
        if (withAttributes)
            attributes_.emplace_back(attribute, std::string_view(p + 1, static_cast<std::size_t>(close - p - 1)));
        p = close + 1;
    }
}

// keepName false leaves an existing slot untouched, since no end tag at that depth will be
// compared while skipping.
void TZipXmlScanner::Open(std::string_view name, bool keepName) {
    if (open_ == 0 && rootSeen_) Fail(QStringLiteral("is damaged: it holds more than one root element"));
    // The depth check comes before the push, so at most kMaxDepth elements are ever open.
    if (open_ >= kMaxDepth) Fail(QStringLiteral("is damaged: its elements nest deeper than any workbook's"));
    // openNames_ only grows; slots past open_ are reused by later elements at the same depth.
    if (open_ == openNames_.size())
        openNames_.emplace_back(name);
    else if (keepName)
        openNames_[open_].assign(name);
    ++open_;
    rootSeen_ = true;
}

// Compares the qualified name literally, prefix included; an absent attribute and an empty one
// both give an empty view.
std::string_view TZipXmlScanner::Attribute(std::string_view qualifiedName) const {
    for (const auto &[attribute, value] : attributes_)
        if (attribute == qualifiedName) return value;
    return {};
}

QString TZipXmlScanner::AttributeText(std::string_view qualifiedName) const {
    QString text;
    Decode(Attribute(qualifiedName), text);
    return text;
}

void TZipXmlScanner::AppendText(QString &out) const {
    if (cdata_)
        AppendUtf8(text_, out);
    else
        Decode(text_, out);
}

// Copies raw text to out, replacing the five predefined entities and numeric character references.
void TZipXmlScanner::Decode(std::string_view raw, QString &out) const {
    std::size_t from = 0;
    while (from < raw.size()) {
        const std::size_t amp = raw.find('&', from);
        AppendUtf8(raw.substr(from, amp == std::string_view::npos ? std::string_view::npos : amp - from), out);
        if (amp == std::string_view::npos) break;
        const std::size_t semicolon = raw.find(';', amp);
        // At most eleven bytes between '&' and ';', enough for "#x10FFFF" or "#1114111".
        if (semicolon == std::string_view::npos || semicolon - amp > 12)
            Fail(QStringLiteral("is damaged: a reference to a character is malformed"));
        const std::string_view name = raw.substr(amp + 1, semicolon - amp - 1);
        from = semicolon + 1;
        if (name == "lt") {
            out.append(QLatin1Char('<'));
        } else if (name == "gt") {
            out.append(QLatin1Char('>'));
        } else if (name == "amp") {
            out.append(QLatin1Char('&'));
        } else if (name == "quot") {
            out.append(QLatin1Char('"'));
        } else if (name == "apos") {
            out.append(QLatin1Char('\''));
        } else if (name.size() > 1 && name[0] == '#') {
            const bool hex = name[1] == 'x';
            const std::string_view digits = name.substr(hex ? 2 : 1);
            char32_t code = 0;
            bool valid = !digits.empty();
            for (const char c : digits) {
                int digit = -1;
                if (c >= '0' && c <= '9')
                    digit = c - '0';
                else if (hex && c >= 'a' && c <= 'f')
                    digit = c - 'a' + 10;
                else if (hex && c >= 'A' && c <= 'F')
                    digit = c - 'A' + 10;
                // Checking the bound before each multiply keeps code from overflowing: at most
                // 0x10FFFF times 16 plus 15.
                if (digit < 0 || code > 0x10FFFF) valid = false;
                if (!valid) break;
                code = code * (hex ? 16 : 10) + static_cast<char32_t>(digit);
            }
            if (!valid || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
                Fail(QStringLiteral("is damaged: a reference to a character is malformed"));
            // Example: "&#x1F600;" gives 0x1F600, appended as the pair D83D DE00.
            if (QChar::requiresSurrogates(code)) {
                out.append(QChar(QChar::highSurrogate(code)));
                out.append(QChar(QChar::lowSurrogate(code)));
            } else {
                out.append(QChar(static_cast<char16_t>(code)));
            }
        } else {
            Fail(QStringLiteral("is damaged: it refers to an entity XML does not define"));
        }
    }
}

// Call right after a StartElement; reads past that element's matching end without collecting
// attributes or checking names.
void TZipXmlScanner::SkipElement() {
    const std::size_t outer = open_ - 1;
    while (open_ > outer)
        if (Advance(false) == Token::End) break;
}

// Returns "prefix:localName" for the first root declaration of uri, the bare local name for a
// default declaration, or an empty string when the root never declared uri.
std::string TZipXmlScanner::Prefixed(std::string_view uri, std::string_view localName) const {
    for (const auto &[declared, prefix] : namespaces_) {
        if (declared != uri) continue;
        if (prefix.empty()) return std::string(localName);
        std::string name = prefix;
        name += ':';
        name += localName;
        return name;
    }
    return {};
}

}  // namespace DataFiles
