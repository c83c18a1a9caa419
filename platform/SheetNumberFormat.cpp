#include "platform/SheetNumberFormat.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string_view>
#include <utility>

namespace DataFiles {

namespace NumberFormatCode {

// One piece of a section's code.
enum class TPiece : unsigned char { Literal, Digit, Comma, Point, Exponent, General, Elapsed, Clock };
struct TItem {
    TPiece piece;
    QString text;           // Literal: the text
    char16_t code = 0;      // Digit: '0', '#' or '?'; Elapsed, Clock: 'h', 'm' or 's'
    int width = 0;          // Exponent, Elapsed, Clock: the fewest digits shown
    bool plusSign = false;  // Exponent: "E+" shows the sign of positive exponents too
};

// What a section shows: only its text, the number as "General" does (within the section's text), the
// number by its digit placeholders, a date or time, or an elapsed time.
enum class TKind : unsigned char { Literal, General, Number, Date, Elapsed };

struct TSection {
    TKind kind = TKind::Literal;
    std::vector<TItem> items;
    bool grouping = false;
    int thousandsScale = 0;
    int percent = 0;
    bool date = false;
    bool time = false;
};

namespace {

// Decimals beyond these are noise of the binary form; a code asking for more shows no more.
constexpr int kMaxDecimals = 30;

bool IsDateCode(QChar c) {
    switch (c.toLower().unicode()) {
    case u'd':
    case u'm':
    case u'y':
    case u'h':
    case u's': return true;
    default: return false;
    }
}

void AddLiteral(std::vector<TItem> &items, const QString &text) {
    if (text.isEmpty()) return;
    if (!items.empty() && items.back().piece == TPiece::Literal)
        items.back().text += text;
    else
        items.push_back({TPiece::Literal, text});
}

// A bracketed part: a currency symbol "[$€-407]" is text, an elapsed unit "[h]", "[mm]" a piece;
// colours, conditions and a language alone ("[$-409]") show nothing.
void AddBracket(TSection &section, QStringView inside) {
    if (inside.startsWith(u'$')) {
        const qsizetype dash = inside.indexOf(u'-');
        AddLiteral(section.items, inside.mid(1, dash < 0 ? -1 : dash - 1).toString());
        return;
    }
    const QString lower = inside.toString().toLower();
    if (!lower.isEmpty() &&
        (lower.count(u'h') == lower.size() || lower.count(u'm') == lower.size() || lower.count(u's') == lower.size())) {
        section.items.push_back({TPiece::Elapsed, {}, lower[0].unicode(), static_cast<int>(lower.size())});
        section.kind = TKind::Elapsed;
    }
}

// The run of one date code letter at `at` ("yyyy", "mm"), its length.
qsizetype RunLength(QStringView code, qsizetype at) {
    qsizetype end = at + 1;
    while (end < code.size() && code[end].toLower() == code[at].toLower()) ++end;
    return end - at;
}

// Reads one section of a code into its pieces, and which kind of section it is.
TSection ReadSection(QStringView code) {
    TSection section;
    bool hasDigits = false;
    bool hasFraction = false;
    bool hasGeneral = false;
    bool hasText = false;
    bool hasDateCode = false;
    // The date code letters in order, for telling minutes from months.
    QString dateCodes;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code[i];
        if (c == u'"') {
            const qsizetype close = code.indexOf(u'"', i + 1);
            const qsizetype end = close < 0 ? code.size() : close;
            AddLiteral(section.items, code.mid(i + 1, end - i - 1).toString());
            i = end;
        } else if (c == u'\\' || c == u'!') {
            if (i + 1 < code.size()) AddLiteral(section.items, QString(code[++i]));
        } else if (c == u'_' || c == u'*') {
            // Room for a character's width, and a fill: nothing in text.
            ++i;
        } else if (c == u'[') {
            const qsizetype close = code.indexOf(u']', i + 1);
            const qsizetype end = close < 0 ? code.size() : close;
            AddBracket(section, code.mid(i + 1, end - i - 1));
            i = end;
        } else if (c == u'0' || c == u'#' || c == u'?') {
            section.items.push_back({TPiece::Digit, {}, c.unicode()});
            hasDigits = true;
        } else if (c == u'.') {
            section.items.push_back({TPiece::Point, {}});
        } else if (c == u',') {
            section.items.push_back({TPiece::Comma, {}});
        } else if (c == u'%') {
            ++section.percent;
            AddLiteral(section.items, QStringLiteral("%"));
        } else if (c == u'/' && hasDigits) {
            hasFraction = true;
        } else if ((c == u'E' || c == u'e') && i + 1 < code.size() && (code[i + 1] == u'+' || code[i + 1] == u'-')) {
            TItem exponent{TPiece::Exponent, {}, 0, 0, code[i + 1] == u'+'};
            i += 2;
            while (i < code.size() && (code[i] == u'0' || code[i] == u'#' || code[i] == u'?')) {
                ++exponent.width;
                ++i;
            }
            --i;
            section.items.push_back(exponent);
        } else if (code.mid(i, 7).compare(u"General", Qt::CaseInsensitive) == 0) {
            section.items.push_back({TPiece::General, {}});
            hasGeneral = true;
            i += 6;
        } else if (c == u'@') {
            section.items.push_back({TPiece::General, {}});
            hasText = true;
        } else if (code.mid(i, 5).compare(u"AM/PM", Qt::CaseInsensitive) == 0 ||
                   code.mid(i, 3).compare(u"A/P", Qt::CaseInsensitive) == 0) {
            hasDateCode = true;
            section.time = true;
            i += code[i + 1] == u'/' ? 2 : 4;
        } else if (IsDateCode(c)) {
            hasDateCode = true;
            const qsizetype run = RunLength(code, i);
            const char16_t letter = c.toLower().unicode();
            dateCodes += QChar(letter);
            section.items.push_back({TPiece::Clock, {}, letter, static_cast<int>(run)});
            i += run - 1;
        } else {
            AddLiteral(section.items, QString(c));
        }
    }

    if (section.kind == TKind::Elapsed || hasDateCode) {
        // "m" after an hour or before seconds counts minutes, else months.
        for (qsizetype k = 0; k < dateCodes.size(); ++k) {
            const char16_t letter = dateCodes[k].unicode();
            const bool minutes = letter == u'm' && ((k > 0 && dateCodes[k - 1] == u'h') ||
                                                    (k + 1 < dateCodes.size() && dateCodes[k + 1] == u's'));
            if (letter == u'h' || letter == u's' || minutes)
                section.time = true;
            else
                section.date = true;
        }
        if (section.kind != TKind::Elapsed) section.kind = TKind::Date;
        // Commas, points and digits of a date code are separators and fractions of a second.
        std::erase_if(section.items, [](const TItem &item) {
            return item.piece == TPiece::Comma || item.piece == TPiece::Digit || item.piece == TPiece::Point;
        });
        return section;
    }
    if (hasFraction) {
        section.items = {{TPiece::General, {}}};
        section.kind = TKind::General;
        return section;
    }
    if (!hasDigits) {
        // A comma or point outside a number is text.
        for (TItem &item : section.items) {
            if (item.piece == TPiece::Comma) item = {TPiece::Literal, QStringLiteral(",")};
            if (item.piece == TPiece::Point) item = {TPiece::Literal, QStringLiteral(".")};
        }
        section.kind = hasGeneral || hasText ? TKind::General : TKind::Literal;
        return section;
    }
    section.kind = TKind::Number;
    // A comma between digits groups thousands; after them it divides by a thousand; else it is text.
    // A second point, or a point or "General" past the exponent, is text as well.
    std::vector<TItem> items;
    bool pointSeen = false;
    bool digitBefore = false;  // a digit, then only commas
    for (std::size_t k = 0; k < section.items.size(); ++k) {
        TItem &item = section.items[k];
        if (item.piece == TPiece::Comma) {
            const bool digitAfter = k + 1 < section.items.size() && section.items[k + 1].piece == TPiece::Digit;
            if (digitBefore && digitAfter && !pointSeen)
                section.grouping = true;
            else if (digitBefore)
                ++section.thousandsScale;
            else
                AddLiteral(items, QStringLiteral(","));
            continue;
        }
        if (item.piece == TPiece::Point) {
            if (pointSeen) item = {TPiece::Literal, QStringLiteral(".")};
            pointSeen = true;
        }
        digitBefore = item.piece == TPiece::Digit;
        if (item.piece == TPiece::Literal)
            AddLiteral(items, item.text);
        else
            items.push_back(std::move(item));
    }
    section.items = std::move(items);
    return section;
}

std::vector<TSection> ReadSections(QStringView code) {
    std::vector<TSection> sections;
    qsizetype start = 0;
    bool quoted = false;
    bool bracketed = false;
    for (qsizetype i = 0; i <= code.size(); ++i) {
        if (i < code.size()) {
            const QChar c = code[i];
            if (c == u'"') quoted = !quoted;
            if (quoted) continue;
            if (c == u'\\') {
                ++i;
                continue;
            }
            if (c == u'[') bracketed = true;
            if (c == u']') bracketed = false;
            if (c != u';' || bracketed) continue;
        }
        sections.push_back(ReadSection(code.mid(start, i - start)));
        start = i + 1;
    }
    return sections;
}

// The 15 significant digits a spreadsheet keeps of a finite value, and the power of ten of the first.
struct TSignificant {
    QByteArray digits;
    int exponent = 0;
};

TSignificant Significant(double value) {
    // "d.dddddddddddddde+XX"; std::to_chars is several times faster than the other ways.
    std::array<char, 40> buffer{};
    const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                       std::chars_format::scientific, 14);
    const std::string_view text(buffer.data(), static_cast<std::size_t>(written.ptr - buffer.data()));
    const std::size_t e = text.find('e');
    TSignificant significant;
    significant.digits = QByteArray(text.data(), 1) + QByteArray(text.data() + 2, static_cast<qsizetype>(e - 2));
    const char *sign = text.data() + e + 1;
    std::from_chars(sign + 1, written.ptr, significant.exponent);
    if (*sign == '-') significant.exponent = -significant.exponent;
    return significant;
}

// The first `count` of the 15 significant digits of a positive finite value, rounded half away from
// zero.
TSignificant RoundedSignificant(double value, int count) {
    TSignificant significant = Significant(value);
    QByteArray &digits = significant.digits;
    const bool roundUp = digits[count] >= '5';
    digits.truncate(count);
    if (!roundUp) return significant;
    qsizetype at = count - 1;
    while (at >= 0 && digits[at] == '9') digits[at--] = '0';
    if (at >= 0) {
        ++digits[at];
    } else {
        digits = '1' + digits.left(count - 1);
        ++significant.exponent;
    }
    return significant;
}

// The digits of a non-negative value rounded half away from zero to `decimals` decimals, taken from
// the 15 significant digits a spreadsheet keeps (so that 2.675 rounds to 2.68 as it is shown, not to
// 2.67 as its binary form would): the integer digits ("0" for none) and exactly `decimals` more.
std::pair<QString, QString> RoundedDigits(double value, int decimals) {
    TSignificant significant = Significant(value);
    QByteArray &digits = significant.digits;
    // Where the decimal point falls within the digits.
    qsizetype point = significant.exponent + 1;
    if (point < 0) {
        digits.prepend(QByteArray(-point, '0'));
        point = 0;
    }
    if (digits.size() < point + decimals) digits.append(QByteArray(point + decimals - digits.size(), '0'));
    const qsizetype keep = point + decimals;
    const bool roundUp = keep < digits.size() && digits[keep] >= '5';
    digits.truncate(keep);
    if (roundUp) {
        qsizetype at = keep - 1;
        while (at >= 0 && digits[at] == '9') digits[at--] = '0';
        if (at >= 0) {
            ++digits[at];
        } else {
            digits.prepend('1');
            ++point;
        }
    }
    QString integer = QString::fromLatin1(digits.left(point));
    qsizetype firstDigit = 0;
    while (firstDigit < integer.size() - 1 && integer[firstDigit] == u'0') ++firstDigit;
    integer = integer.isEmpty() ? QStringLiteral("0") : integer.mid(firstDigit);
    return {integer, QString::fromLatin1(digits.mid(point))};
}

QString GroupThousands(const QString &digits, const QString &separator) {
    QString grouped;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0 && digits[i - 1].isDigit()) grouped += separator;
        grouped += digits[i];
    }
    return grouped;
}

// The text of a Number section for a non-negative value.
QString NumberText(const TSection &section, double value, const QLocale &locale) {
    std::vector<const TItem *> integerDigits;
    std::vector<const TItem *> fractionDigits;
    const TItem *exponent = nullptr;
    bool afterPoint = false;
    // Whether text stands between the integer placeholders ("000-00-0000"): each then takes a digit.
    bool literalInside = false;
    bool literalAfterDigit = false;
    for (const TItem &item : section.items) {
        if (item.piece == TPiece::Point) afterPoint = true;
        if (item.piece == TPiece::Exponent) exponent = &item;
        if (item.piece == TPiece::Literal && !integerDigits.empty()) literalAfterDigit = true;
        if (item.piece != TPiece::Digit || exponent) continue;
        if (!afterPoint && literalAfterDigit) literalInside = true;
        (afterPoint ? fractionDigits : integerDigits).push_back(&item);
    }

    value *= std::pow(100.0, section.percent);
    value /= std::pow(1000.0, section.thousandsScale);
    if (!std::isfinite(value)) return GeneralNumberText(value, locale);
    const int decimals = std::min(static_cast<int>(fractionDigits.size()), kMaxDecimals);
    const int integerPlaces = std::max(static_cast<int>(integerDigits.size()), 1);
    int power = 0;
    std::pair<QString, QString> digits;
    if (exponent) {
        // Engineering form ("##0.0E+0"): the exponent a multiple of the integer places.
        const bool engineering = integerDigits.size() > 1 && integerDigits.front()->code == u'#';
        const int step = engineering ? integerPlaces : 1;
        if (value != 0) {
            const int magnitude = Significant(value).exponent;
            power = engineering ? static_cast<int>(std::floor(magnitude / static_cast<double>(step))) * step
                                : magnitude - (integerPlaces - 1);
        }
        for (int attempt = 0; attempt < 2; ++attempt) {
            digits = RoundedDigits(value / std::pow(10.0, power), decimals);
            if (digits.first.size() <= integerPlaces) break;
            power += step;
        }
    } else {
        digits = RoundedDigits(value, decimals);
    }

    // The integer digits: at least as many as the placeholders from the first "0" or "?" on.
    QString integer = digits.first;
    qsizetype shownPlaces = 0;
    for (std::size_t k = 0; k < integerDigits.size(); ++k) {
        if (integerDigits[k]->code != u'#') {
            shownPlaces = static_cast<qsizetype>(integerDigits.size() - k);
            break;
        }
    }
    if (integer == u"0" && shownPlaces == 0) integer.clear();
    while (integer.size() < shownPlaces) {
        const TItem *place = integerDigits[integerDigits.size() - 1 - static_cast<std::size_t>(integer.size())];
        integer.prepend(place->code == u'?' ? u' ' : u'0');
    }
    if (section.grouping && !literalInside) integer = GroupThousands(integer, locale.groupSeparator());

    // The decimals: trailing zeros left out down to the last "0" placeholder.
    QString fraction = digits.second;
    qsizetype keptDecimals = 0;
    for (std::size_t k = 0; k < fractionDigits.size(); ++k)
        if (fractionDigits[k]->code == u'0') keptDecimals = static_cast<qsizetype>(k) + 1;
    while (fraction.size() > keptDecimals && fraction.endsWith(u'0')) fraction.chop(1);

    QString text;
    std::size_t integerAt = 0;
    std::size_t fractionAt = 0;
    bool pointDone = false;
    for (const TItem &item : section.items) {
        switch (item.piece) {
        case TPiece::Literal: text += item.text; break;
        case TPiece::Point:
            text += locale.decimalPoint();
            pointDone = true;
            break;
        case TPiece::Digit:
            if (!pointDone) {
                // Digits from the right, one a placeholder, the first placeholder taking the rest;
                // without text between the placeholders, the first one takes them all.
                const std::size_t fromRight = integerDigits.size() - 1 - integerAt;
                if (!literalInside) {
                    if (integerAt == 0) text += integer;
                } else if (integerAt == 0) {
                    text += integer.left(std::max<qsizetype>(integer.size() - static_cast<qsizetype>(fromRight), 0));
                } else {
                    const qsizetype at = integer.size() - 1 - static_cast<qsizetype>(fromRight);
                    if (at >= 0) text += integer[at];
                }
                ++integerAt;
            } else {
                if (fractionAt < static_cast<std::size_t>(fraction.size()))
                    text += fraction[static_cast<qsizetype>(fractionAt)];
                else if (item.code == u'?')
                    text += u' ';
                ++fractionAt;
            }
            break;
        case TPiece::Exponent: {
            text += u'E';
            if (power < 0)
                text += locale.negativeSign();
            else if (item.plusSign)
                text += locale.positiveSign();
            text += QString::number(std::abs(power)).rightJustified(std::max(item.width, 1), u'0');
            break;
        }
        case TPiece::General: text += GeneralNumberText(value, locale); break;
        default: break;
        }
    }
    return text;
}

// The text of an Elapsed section: the hours, minutes or seconds the value counts, and the smaller
// units within them.
QString ElapsedText(const TSection &section, double value) {
    const auto seconds = static_cast<qint64>(std::llround(value * 86400.0));
    QString text;
    for (const TItem &item : section.items) {
        qint64 number = 0;
        switch (item.piece) {
        case TPiece::Literal: text += item.text; continue;
        case TPiece::Elapsed:
            number = item.code == u'h' ? seconds / 3600 : item.code == u'm' ? seconds / 60 : seconds;
            break;
        case TPiece::Clock:
            if (item.code == u'h')
                number = seconds / 3600 % 24;
            else if (item.code == u'm')
                number = seconds / 60 % 60;
            else if (item.code == u's')
                number = seconds % 60;
            else
                continue;
            break;
        default: continue;
        }
        text += QString::number(number).rightJustified(std::min(item.width, 2), u'0');
    }
    return text;
}

bool AllZero(QStringView text) {
    return std::none_of(text.begin(), text.end(), [](QChar c) { return c.isDigit() && c != u'0'; });
}

}  // namespace

}  // namespace NumberFormatCode

using namespace NumberFormatCode;

QString GeneralNumberText(double value, const QLocale &locale) {
    if (!std::isfinite(value)) return QStringLiteral("#NUM!");
    const double magnitude = std::fabs(value);
    const bool scientific = magnitude != 0 && (magnitude >= 1e11 || magnitude < 1e-9);
    if (locale.zeroDigit() != u"0") {
        // Digits of another script: the language's own conversion.
        QLocale shown = locale;
        shown.setNumberOptions(QLocale::OmitGroupSeparator);
        return scientific ? shown.toString(value, 'E', 5) : shown.toString(value, 'g', 11);
    }
    if (magnitude == 0) return QStringLiteral("0");
    // Rounded as the digits of the other formats are (half away from zero, from 15 digits), and
    // several times faster than the language's conversion: this is the form of most numbers of a sheet.
    const TSignificant rounded = RoundedSignificant(magnitude, scientific ? 6 : 11);
    QString digits = QString::fromLatin1(rounded.digits);
    const int exponent = rounded.exponent;
    QString text = value < 0 ? locale.negativeSign() : QString();
    const auto exponentText = [&](const QString &letter) {
        return letter + (exponent < 0 ? locale.negativeSign() : locale.positiveSign()) +
               QString::number(std::abs(exponent)).rightJustified(2, u'0');
    };
    if (scientific)
        return text + digits[0] + locale.decimalPoint() + digits.mid(1) + exponentText(locale.exponential());
    while (digits.size() > 1 && digits.endsWith(u'0')) digits.chop(1);
    if (exponent < -4 || exponent >= 11) {
        text += digits[0];
        if (digits.size() > 1) text += locale.decimalPoint() + digits.mid(1);
        return text + exponentText(locale.exponential());
    }
    if (exponent < 0) return text + u'0' + locale.decimalPoint() + QString(-exponent - 1, u'0') + digits;
    const qsizetype integerDigits = exponent + 1;
    if (digits.size() <= integerDigits) return text + digits + QString(integerDigits - digits.size(), u'0');
    return text + digits.left(integerDigits) + locale.decimalPoint() + digits.mid(integerDigits);
}

TSheetNumberFormat::TSheetNumberFormat(const QString &code)
    : general_(code.isEmpty() || code.compare(u"General", Qt::CaseInsensitive) == 0) {
    if (!general_) sections_ = ReadSections(code);
}

TSheetNumberFormat::~TSheetNumberFormat() = default;
TSheetNumberFormat::TSheetNumberFormat(const TSheetNumberFormat &other) = default;
TSheetNumberFormat::TSheetNumberFormat(TSheetNumberFormat &&other) noexcept = default;
TSheetNumberFormat &TSheetNumberFormat::operator=(const TSheetNumberFormat &other) = default;
TSheetNumberFormat &TSheetNumberFormat::operator=(TSheetNumberFormat &&other) noexcept = default;

QString TSheetNumberFormat::Text(double value, TDateSystem system, const QLocale &locale) const {
    if (general_ || !std::isfinite(value)) return GeneralNumberText(value, locale);
    // The section for the value, and whether the sign is left to the caller (the only section).
    const TSection *section = &sections_[0];
    bool minusSign = false;
    if (value < 0 && sections_.size() >= 2)
        section = &sections_[1];
    else if (value == 0 && sections_.size() >= 3)
        section = &sections_[2];
    else if (value < 0)
        minusSign = true;
    const double magnitude = std::fabs(value);
    QString text;
    switch (section->kind) {
    case TKind::Literal:
        for (const TItem &item : section->items) text += item.text;
        return text;
    case TKind::Date: {
        const std::optional<QDateTime> dateTime = SerialDateTime(value, system);
        if (!dateTime) return GeneralNumberText(value, locale);
        if (section->date && section->time) return SheetDateTimeText(*dateTime, locale);
        if (section->date) return SheetDateText(dateTime->date(), locale);
        return SheetTimeText(dateTime->time(), locale);
    }
    case TKind::Elapsed: text = ElapsedText(*section, magnitude); break;
    case TKind::General:
    case TKind::Number: text = NumberText(*section, magnitude, locale); break;
    }
    // A negative number shown as zero ("0.00" for -0.001) takes no minus sign.
    if (minusSign && !AllZero(text)) text.prepend(locale.negativeSign());
    return text;
}

QString FormatNumber(double value, const QString &code, TDateSystem system, const QLocale &locale) {
    return TSheetNumberFormat(code).Text(value, system, locale);
}

QString BuiltInNumberFormatCode(int id) {
    switch (id) {
    case 1: return QStringLiteral("0");
    case 2: return QStringLiteral("0.00");
    case 3: return QStringLiteral("#,##0");
    case 4: return QStringLiteral("#,##0.00");
    case 5: return QStringLiteral("\"$\"#,##0_);(\"$\"#,##0)");
    case 6: return QStringLiteral("\"$\"#,##0_);[Red](\"$\"#,##0)");
    case 7: return QStringLiteral("\"$\"#,##0.00_);(\"$\"#,##0.00)");
    case 8: return QStringLiteral("\"$\"#,##0.00_);[Red](\"$\"#,##0.00)");
    case 9: return QStringLiteral("0%");
    case 10: return QStringLiteral("0.00%");
    case 11: return QStringLiteral("0.00E+00");
    case 12: return QStringLiteral("# ?/?");
    case 13: return QStringLiteral("# ?\?/??");
    case 14: return QStringLiteral("m/d/yyyy");
    case 15: return QStringLiteral("d-mmm-yy");
    case 16: return QStringLiteral("d-mmm");
    case 17: return QStringLiteral("mmm-yy");
    case 18: return QStringLiteral("h:mm AM/PM");
    case 19: return QStringLiteral("h:mm:ss AM/PM");
    case 20: return QStringLiteral("h:mm");
    case 21: return QStringLiteral("h:mm:ss");
    case 22: return QStringLiteral("m/d/yyyy h:mm");
    case 37: return QStringLiteral("#,##0_);(#,##0)");
    case 38: return QStringLiteral("#,##0_);[Red](#,##0)");
    case 39: return QStringLiteral("#,##0.00_);(#,##0.00)");
    case 40: return QStringLiteral("#,##0.00_);[Red](#,##0.00)");
    case 45: return QStringLiteral("mm:ss");
    case 46: return QStringLiteral("[h]:mm:ss");
    case 47: return QStringLiteral("mm:ss.0");
    case 48: return QStringLiteral("##0.0E+0");
    case 49: return QStringLiteral("@");
    default: break;
    }
    // The formats of East Asian languages are dates.
    if ((id >= 27 && id <= 36) || (id >= 50 && id <= 58)) return QStringLiteral("m/d/yyyy");
    return QStringLiteral("General");
}

}  // namespace DataFiles
