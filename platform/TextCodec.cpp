/*
 * Converts between Unicode and legacy code pages through iconv, and guesses a text's code page
 * with uchardet. Convert is the single iconv loop that Decode and EncodeChecked build on.
 * EncodeChecked judges an encoding by decoding it back, and falls back to one character at a time
 * to find what did not fit. GuessCodePage weighs uchardet's name, ScriptOf's groups of related
 * code pages and MapsEveryByte. ForeignAsUtf8 and LettersBeyondAscii decide whether valid UTF-8
 * was really code-page text. Every iconv and uchardet handle lives only within one call, owned by
 * a wrapper that frees it.
 */
#include "platform/TextCodec.h"

#include <QSet>

#include <iconv.h>
#include <uchardet/uchardet.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Owns one iconv descriptor; iconv_open gives (iconv_t)-1 for an encoding pair it does not know,
// which Valid tests and the destructor skips.
class TIconvHandle {
public:
    TIconvHandle(const char *to, const char *from) : handle_(iconv_open(to, from)) {}
    ~TIconvHandle() {
        if (Valid()) iconv_close(handle_);
    }
    TIconvHandle(const TIconvHandle &) = delete;
    TIconvHandle &operator=(const TIconvHandle &) = delete;
    bool Valid() const { return handle_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t Get() const { return handle_; }

private:
    iconv_t handle_;
};

// Converts with iconv, replacing every sequence it cannot convert by `replacement` (already in the
// target encoding) and skipping `skipBytes` input bytes for it.
QByteArray Convert(const QByteArray &input, const char *to, const char *from, const QByteArray &replacement,
                   size_t skipBytes, bool *ok) {
    TIconvHandle cd(to, from);
    if (!cd.Valid()) {
        *ok = false;
        return {};
    }
    *ok = true;
    QByteArray out;
    out.reserve(input.size() * 2 + 16);
    std::vector<char> buffer(4096);
    char *in = const_cast<char *>(input.constData());
    size_t inLeft = static_cast<size_t>(input.size());
    // Converts through a 4096-byte buffer, appending whatever each call produced before looking at
    // its error.
    while (inLeft > 0) {
        char *outPtr = buffer.data();
        size_t outLeft = buffer.size();
        size_t rc = iconv(cd.Get(), &in, &inLeft, &outPtr, &outLeft);
        out.append(buffer.data(), static_cast<qsizetype>(buffer.size() - outLeft));
        if (rc == static_cast<size_t>(-1)) {
            // E2BIG only means the buffer filled; its output is already appended, so the
            // conversion goes on from where it stopped.
            if (errno == E2BIG) continue;
            // EILSEQ or EINVAL: an unmappable or cut sequence.
            out.append(replacement);
            // At least one byte is skipped, so that the loop always advances even with skipBytes
            // 0, and never past the input's end: skipBytes 0 with 5 bytes left skips 1.
            size_t skip = std::min(std::max<size_t>(skipBytes, 1), inLeft);
            in += skip;
            inLeft -= skip;
            // Returns the descriptor to its initial shift state, so that nothing of the bad
            // sequence carries into the next call.
            iconv(cd.Get(), nullptr, nullptr, nullptr, nullptr);
        }
    }
    return out;
}

class TDetector {
public:
    TDetector() : handle_(uchardet_new()) {}
    ~TDetector() { uchardet_delete(handle_); }
    TDetector(const TDetector &) = delete;
    TDetector &operator=(const TDetector &) = delete;
    // The charset uchardet names for the bytes, as iconv spells it; empty when it names none.
    QByteArray Charset(const QByteArray &bytes) {
        // A nonzero result is uchardet's failure; no name is then given.
        if (uchardet_handle_data(handle_, bytes.constData(), static_cast<size_t>(bytes.size())) != 0) return {};
        uchardet_data_end(handle_);
        QByteArray name(uchardet_get_charset(handle_));
        name = name.toUpper();
        // "WINDOWS-1250" becomes "CP1250" and "IBM852" becomes "CP852", the spelling the
        // candidates use.
        if (name.startsWith("WINDOWS-")) return "CP" + name.mid(8);
        if (name.startsWith("IBM")) return "CP" + name.mid(3);
        return name;
    }

private:
    uchardet_t handle_;
};

// The script a code page writes: code pages of one script are relatives, and uchardet often names
// an ISO or DOS relative of the Windows code page a short text was written in. 0: none of ours.
int ScriptOf(const QByteArray &codePage) {
    struct Relative {
        const char *name;
        int script;
    };
    // Scripts 1, 2 and 3 group the Central European, Cyrillic and Western code pages.
    static constexpr Relative relatives[] = {
        {"CP1250", 1},      {"ISO-8859-2", 1}, {"CP852", 1}, {"MAC-CENTRALEUROPE", 1}, {"CP1251", 2}, {"ISO-8859-5", 2},
        {"KOI8-R", 2},      {"CP866", 2},      {"CP855", 2}, {"MAC-CYRILLIC", 2},      {"CP1252", 3}, {"ISO-8859-1", 3},
        {"ISO-8859-15", 3}, {"CP437", 3},      {"CP850", 3},
    };
    for (const Relative &r : relatives)
        if (codePage.compare(r.name, Qt::CaseInsensitive) == 0) return r.script;
    return 0;
}

}  // namespace

namespace TextCodec {

bool IsValidUtf8(QByteArrayView bytes) {
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        // Most text is ASCII: skip it eight bytes at a time.
        if (i + 8 <= n) {
            uint64_t word;
            std::memcpy(&word, p + i, 8);
            // No high bit in any of the eight bytes: all eight are ASCII.
            if ((word & 0x8080808080808080ull) == 0) {
                i += 8;
                continue;
            }
        }
        unsigned char c = p[i];
        int extra;
        unsigned int cp;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        // The sequence must end inside the input: with 2 bytes, a lead byte 0xC3 at index 1 needs
        // index 2, so the text is refused.
        if (i + extra >= n) return false;
        for (int k = 1; k <= extra; ++k) {
            unsigned char cc = p[i + k];
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Overlong forms, surrogates and values beyond Unicode are not UTF-8.
        if ((extra == 1 && cp < 0x80) || (extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000) ||
            (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)
            return false;
        i += extra + 1;
    }
    return true;
}

QString Decode(const QByteArray &bytes, const char *codePage) {
    if (bytes.isEmpty()) return {};
    bool ok = false;
    // Each byte iconv cannot map becomes U+FFFD (given in UTF-8) and is skipped alone.
    QByteArray utf8 = Convert(bytes, "UTF-8", codePage, QByteArray("\xEF\xBF\xBD"), 1, &ok);
    // An unknown code page decodes as Latin-1, which gives a character for every byte.
    if (!ok) return QString::fromLatin1(bytes);
    return QString::fromUtf8(utf8);
}

TEncoded EncodeChecked(const QString &text, const char *codePage) {
    TEncoded result;
    if (text.isEmpty()) return result;
    const auto noteUnfit = [&result](const QString &piece) {
        if (!result.unfit.contains(piece)) result.unfit += piece;
    };
    bool ok = false;
    // Unmappable input is dropped, with no replacement, so that decoding the result back equals
    // the text only when every character was encoded.
    QByteArray whole = Convert(text.toUtf8(), codePage, "UTF-8", QByteArray(), 0, &ok);
    if (!ok) {
        result.bytes = text.toLatin1();
        for (const QChar c : text)
            if (c.unicode() > 0xFF) noteUnfit(c);
        return result;
    }
    if (Decode(whole, codePage) == text) {
        result.bytes = std::move(whole);
        return result;
    }
    // Some character has no place in the code page: convert one character at a time.
    for (qsizetype i = 0; i < text.size();) {
        // A surrogate pair is one character and is converted together; a high surrogate at the
        // very end is taken alone.
        qsizetype len = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        QString piece = text.mid(i, len);
        QByteArray converted = Convert(piece.toUtf8(), codePage, "UTF-8", QByteArray(), 0, &ok);
        if (converted.isEmpty() || Decode(converted, codePage) != piece) {
            result.bytes.append('?');
            noteUnfit(piece);
        } else {
            result.bytes.append(converted);
        }
        i += len;
    }
    return result;
}

QByteArray Encode(const QString &text, const char *codePage) { return EncodeChecked(text, codePage).bytes; }

QString DecodeUtf8OrCodePage(const QByteArray &bytes, const char *codePage) {
    QByteArray data = bytes;
    // The byte-order mark is dropped so that it does not become U+FEFF at the start of the text.
    if (data.startsWith("\xEF\xBB\xBF")) data.remove(0, 3);
    if (IsValidUtf8(data)) return QString::fromUtf8(data);
    return Decode(data, codePage);
}

bool MapsEveryByte(const QByteArray &bytes, const char *codePage) {
    return !Decode(bytes, codePage).contains(QChar::ReplacementCharacter);
}

// uchardet's own name is tried first, then the first candidate of its script, and either is kept
// only when it maps every byte. For example, a name ISO-8859-2 with candidates CP1250 and CP1251
// gives CP1250 through script 1.
QByteArray GuessCodePage(const QByteArray &bytes, const QList<QByteArray> &candidates, const QByteArray &tieBreak) {
    const QByteArray named = TDetector().Charset(bytes);
    const auto fits = [&bytes](const QByteArray &codePage) { return MapsEveryByte(bytes, codePage.constData()); };
    const auto sameName = [&named](const QByteArray &c) { return c.compare(named, Qt::CaseInsensitive) == 0; };
    auto found = std::find_if(candidates.cbegin(), candidates.cend(), sameName);
    if (found == candidates.cend() && ScriptOf(named) != 0)
        found = std::find_if(candidates.cbegin(), candidates.cend(),
                             [&named](const QByteArray &c) { return ScriptOf(c) == ScriptOf(named); });
    if (found != candidates.cend() && fits(*found)) return *found;
    if (fits(tieBreak)) return tieBreak;
    found = std::find_if(candidates.cbegin(), candidates.cend(), fits);
    return found != candidates.cend() ? *found : tieBreak;
}

bool ForeignAsUtf8(const QByteArray &bytes, const QList<QByteArray> &codePages) {
    if (codePages.isEmpty()) return false;
    // Each character beyond ASCII once: a long text has few different ones.
    QSet<char32_t> seen;
    // Only the distinct characters beyond ASCII are kept, so that each code page is asked about
    // each character once.
    for (const char32_t c : QString::fromUtf8(bytes).toUcs4())
        if (c >= 0x80) seen.insert(c);
    if (seen.isEmpty()) return false;
    QList<char32_t> characters(seen.cbegin(), seen.cend());
    QString unfitInAll = QString::fromUcs4(characters.constData(), characters.size());
    // Each code page is given only the characters the ones before it could not hold; what remains
    // at the end fits in none of them.
    for (const QByteArray &codePage : codePages) {
        if (unfitInAll.isEmpty()) break;
        unfitInAll = EncodeChecked(unfitInAll, codePage.constData()).unfit;
    }
    return !unfitInAll.isEmpty();
}

bool LettersBeyondAscii(const QByteArray &bytes, const char *codePage) {
    const QString text = Decode(bytes, codePage);
    // A U+FFFD left by an unmapped byte is not a letter, so this check also requires that every
    // byte is mapped.
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80 || c.isLetter(); });
}

bool Utf8ByChance(const QByteArray &bytes, const char *codePage, const QList<QByteArray> &codePages) {
    return ForeignAsUtf8(bytes, codePages) && LettersBeyondAscii(bytes, codePage);
}

}  // namespace TextCodec
