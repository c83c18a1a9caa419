#include "platform/Barcode.h"

#include "platform/BarcodeLayout.h"

#include <algorithm>
#include <map>
#include <memory>
#include <utility>

#include <zint.h>

// Encoding through libzint. The data reaches it as UTF-8; the numbers of fixed length (EAN, UPC,
// ITF-14) are checked here first, because libzint pads a short number with zeros or takes it for
// another symbology (five digits given as EAN-13 become an EAN-5 add-on), where the user has simply
// typed a digit too few.

namespace {

struct TZintDelete {
    void operator()(zint_symbol *symbol) const { ZBarcode_Delete(symbol); }
};
using TZintSymbol = std::unique_ptr<zint_symbol, TZintDelete>;

// What libzint is given for the user's data, or why the data is refused before it.
struct TZintInput {
    int symbology = 0;
    int inputMode = UNICODE_MODE;
    QString data;
    TBarcodeError error = TBarcodeError::None;
    QString detail;
};

TZintInput Refused(TBarcodeError error, const QString &detail) {
    TZintInput input;
    input.error = error;
    input.detail = detail;
    return input;
}

bool AllDigits(QStringView text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

bool IsAscii(const QString &text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

// The check digit of a GS1 number (EAN, UPC, ITF-14): the digits weighted 3, 1, 3 ... from the
// right, and what makes their sum a multiple of ten.
QChar Gs1CheckDigit(QStringView digits) {
    int sum = 0;
    int weight = 3;
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        sum += (digits[i].unicode() - u'0') * weight;
        weight = 4 - weight;
    }
    return QChar(u'0' + (10 - sum % 10) % 10);
}

// A number of fixed length: the digits without the check digit (UPC-E also without its number
// system), and libzint's symbologies that add the check digit and that check a given one.
struct TFixedNumber {
    TSymbology symbology;
    int length;  // with the check digit
    int shortest;
    int adding, checking;
};

constexpr TFixedNumber kFixedNumbers[] = {
    {TSymbology::Ean13, 13, 12, BARCODE_EANX, BARCODE_EANX_CHK},
    {TSymbology::Ean8, 8, 7, BARCODE_EANX, BARCODE_EANX_CHK},
    {TSymbology::UpcA, 12, 11, BARCODE_UPCA, BARCODE_UPCA_CHK},
    {TSymbology::UpcE, 8, 6, BARCODE_UPCE, BARCODE_UPCE_CHK},
    // libzint takes no check digit for ITF-14: a given one is checked here and left off.
    {TSymbology::Itf14, 14, 13, BARCODE_ITF14, BARCODE_ITF14},
};

TZintInput FixedNumberInput(const TFixedNumber &number, const QString &data) {
    const char *name = SymbologyInfo(number.symbology).shownName;
    if (!AllDigits(data)) return Refused(TBarcodeError::InvalidCharacters, "Invalid character in data (digits only)");
    const auto length = int(data.size());
    if (length < number.shortest || length > number.length) {
        const QString digits = number.shortest == number.length - 1
                                   ? QString::number(number.shortest)
                                   : QStringLiteral("%1 or %2").arg(number.shortest).arg(number.length - 1);
        return Refused(TBarcodeError::WrongLength, QStringLiteral("%1 takes %2 digits, or %3 with the check digit")
                                                       .arg(QLatin1String(name), digits)
                                                       .arg(number.length));
    }
    // The number system of a UPC-E, given with it (7 digits, or 8 with the check digit), is 0 or
    // 1; libzint would silently print another as 0.
    if (number.symbology == TSymbology::UpcE && length >= 7 && data[0] != u'0' && data[0] != u'1')
        return Refused(TBarcodeError::InvalidCharacters, "UPC-E number system must be 0 or 1");
    TZintInput input;
    input.data = data;
    input.symbology = length == number.length ? number.checking : number.adding;
    if (number.symbology == TSymbology::Itf14 && length == number.length) {
        const QChar expected = Gs1CheckDigit(QStringView(data).first(length - 1));
        if (data.back() != expected)
            return Refused(TBarcodeError::WrongCheckDigit,
                           QStringLiteral("Invalid check digit '%1', expecting '%2'").arg(data.back()).arg(expected));
        input.data.chop(1);
    }
    return input;
}

bool IsCodabarStartStop(QChar c) {
    const char16_t u = c.toUpper().unicode();
    return u >= u'A' && u <= u'D';
}

// The data as libzint takes it for the symbology, or why it is refused.
TZintInput ZintInput(TSymbology symbology, const QString &data) {
    for (const TFixedNumber &number : kFixedNumbers)
        if (number.symbology == symbology) return FixedNumberInput(number, data);
    TZintInput input;
    input.data = data;
    switch (symbology) {
    case TSymbology::QrCode: input.symbology = BARCODE_QRCODE; break;
    case TSymbology::DataMatrix: input.symbology = BARCODE_DATAMATRIX; break;
    case TSymbology::Pdf417: input.symbology = BARCODE_PDF417; break;
    case TSymbology::Aztec: input.symbology = BARCODE_AZTEC; break;
    case TSymbology::Code128: input.symbology = BARCODE_CODE128; break;
    // Lower-case letters are printed as capitals, which is all Code 39 has.
    case TSymbology::Code39: input.symbology = BARCODE_CODE39; break;
    case TSymbology::Gs1128:
        // The application identifiers in brackets, "[01]0950...[17]261231", or in parentheses as
        // they are printed under the code, "(01)0950...".
        input.symbology = BARCODE_GS1_128;
        input.inputMode = GS1_MODE | (data.startsWith(u'(') ? GS1PARENS_MODE : 0);
        break;
    case TSymbology::Codabar:
        // Codabar begins and ends with one of the letters A to D, which scanners do not pass on.
        // Users type the number alone, so it gets A at both ends; data that has its own letters
        // at both ends keeps them.
        input.symbology = BARCODE_CODABAR;
        if (data.size() < 2 || !IsCodabarStartStop(data.front()) || !IsCodabarStartStop(data.back()))
            input.data = QChar(u'A') + data + QChar(u'A');
        break;
    default: break;
    }
    return input;
}

TBarcodeError ErrorOf(int zintError, TSymbology symbology) {
    const bool gs1 = symbology == TSymbology::Gs1128;
    switch (zintError) {
    case ZINT_ERROR_TOO_LONG: return TBarcodeError::TooLong;
    case ZINT_ERROR_INVALID_DATA: return gs1 ? TBarcodeError::InvalidGs1 : TBarcodeError::InvalidCharacters;
    case ZINT_ERROR_INVALID_CHECK: return gs1 ? TBarcodeError::InvalidGs1 : TBarcodeError::WrongCheckDigit;
    default: return TBarcodeError::Other;
    }
}

std::shared_ptr<TBarcodeLayout> Failed(TBarcodeError error, const QString &detail) {
    auto layout = std::make_shared<TBarcodeLayout>();
    layout->error = error;
    layout->detail = detail;
    return layout;
}

Qt::Alignment AlignmentOf(int zintAlign) {
    switch (zintAlign) {
    case 1: return Qt::AlignLeft;
    case 2: return Qt::AlignRight;
    default: return Qt::AlignHCenter;
    }
}

// The band of a linear code's bars: where most of its bars begin and end. Guard bars that reach
// lower and bearer bars around the band lie outside it.
std::pair<double, double> BarBand(const std::vector<QRectF> &bars) {
    std::map<std::pair<double, double>, int> counts;
    for (const QRectF &bar : bars) ++counts[{bar.top(), bar.bottom()}];
    const auto most = std::max_element(counts.begin(), counts.end(),
                                       [](const auto &a, const auto &b) { return a.second < b.second; });
    return most == counts.end() ? std::pair{0.0, 0.0} : most->first;
}

// libzint's vector output, already in modules (see the scale in Encode), as our layout.
void TakeVector(const zint_vector &vector, TBarcodeLayout &layout) {
    layout.size = QSizeF(vector.width, vector.height);
    // Colours other than the foreground (-1) are the coloured modules of symbologies we do not
    // offer; hexagons and circles likewise come only from symbologies (MaxiCode) and dot modes we
    // do not use.
    for (const zint_vector_rect *rect = vector.rectangles; rect; rect = rect->next)
        if (rect->colour == -1) layout.bars.emplace_back(rect->x, rect->y, rect->width, rect->height);
    for (const zint_vector_string *string = vector.strings; string; string = string->next) {
        TBarcodeText text;
        text.anchor = QPointF(string->x, string->y);
        text.fontSize = string->fsize;
        text.width = string->width;
        text.align = AlignmentOf(string->halign);
        text.text = QString::fromUtf8(reinterpret_cast<const char *>(string->text), string->length);
        layout.texts.push_back(std::move(text));
    }
    if (layout.linear) {
        std::tie(layout.bandTop, layout.bandBottom) = BarBand(layout.bars);
    } else {
        layout.path.setFillRule(Qt::WindingFill);
        for (const QRectF &bar : layout.bars) layout.path.addRect(bar);
    }
}

}  // namespace

TBarcode TBarcode::Encode(const QString &data, const TBarcodeOptions &options) {
    if (data.isEmpty()) return TBarcode(Failed(TBarcodeError::Empty, "No input data"));
    const TSymbologyInfo &info = SymbologyInfo(options.symbology);
    const TZintInput input = ZintInput(options.symbology, data);
    if (input.error != TBarcodeError::None) return TBarcode(Failed(input.error, input.detail));

    const TZintSymbol symbol(ZBarcode_Create());
    if (!symbol) return TBarcode(Failed(TBarcodeError::Other, "Out of memory"));
    symbol->symbology = input.symbology;
    symbol->input_mode = input.inputMode;
    // libzint's vectors count two units to a module at scale 1: at a half, one unit is one module.
    symbol->scale = 0.5F;
    symbol->show_hrt = info.linear && options.showText ? 1 : 0;
    symbol->output_options |= options.quietZones ? BARCODE_QUIET_ZONES : BARCODE_NO_QUIET_ZONES;
    // ITF-14's quiet zone is 10 modules at the least, and libzint gives exactly 10: once the
    // edges are rounded to device dots, one dot too few makes a reader refuse the symbol (a quiet
    // zone is what tells a whole ITF from a part of one). A module more keeps it whole.
    if (options.symbology == TSymbology::Itf14 && options.quietZones) symbol->whitespace_width = 1;
    if (options.errorLevel >= 1 && options.errorLevel <= info.errorLevels)
        // PDF417 counts its security levels from 0.
        symbol->option_1 = options.symbology == TSymbology::Pdf417 ? options.errorLevel - 1 : options.errorLevel;
    // Text beyond ASCII is marked as UTF-8 (ECI 26), so that a scanner reads back the very
    // characters; unmarked, each reader guesses a code page of its own.
    if (!info.linear && !IsAscii(input.data)) symbol->eci = 26;

    const QByteArray utf8 = input.data.toUtf8();
    int result = ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char *>(utf8.constData()),
                                 int(utf8.size()));
    const QString zintText = QString::fromUtf8(symbol->errtxt);
    if (result >= ZINT_ERROR) return TBarcode(Failed(ErrorOf(result, options.symbology), zintText));
    // libzint only warns of GS1 data that breaks the rules of its identifiers (a wrong check
    // digit, the 13th month), but shop scanners refuse such a code.
    if (options.symbology == TSymbology::Gs1128 && result == ZINT_WARN_NONCOMPLIANT)
        return TBarcode(Failed(TBarcodeError::InvalidGs1, zintText));
    result = ZBarcode_Buffer_Vector(symbol.get(), 0);
    if (result >= ZINT_ERROR || !symbol->vector)
        return TBarcode(Failed(TBarcodeError::Other, QString::fromUtf8(symbol->errtxt)));

    auto layout = std::make_shared<TBarcodeLayout>();
    layout->linear = info.linear;
    layout->humanText = info.linear ? QString::fromUtf8(reinterpret_cast<const char *>(symbol->text)) : QString();
    layout->foreground = options.foreground;
    layout->background = options.background;
    TakeVector(*symbol->vector, *layout);
    return TBarcode(std::move(layout));
}

TBarcodeError TBarcode::Error() const { return layout_ ? layout_->error : TBarcodeError::Empty; }

QString TBarcode::Detail() const { return layout_ ? layout_->detail : QString(); }

QString TBarcode::HumanText() const { return layout_ ? layout_->humanText : QString(); }

QSizeF TBarcode::Size() const { return Valid() ? layout_->size : QSizeF(); }
