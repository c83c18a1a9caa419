/*
 * Implements the barcode element of a pattern: its file properties, its setters, the symbol it
 * caches for drawing, and the check of every record's codes before a run. The kProperties table
 * ties file keys to getters and setters, so reading and writing a pattern file go through the
 * element's own methods. Each setter stores its value and calls SetChanged only when the value
 * differs, then notifies. Setters that touch the data, the fields switch or the contact parts also
 * recompute shownData_ from the pattern's current field values. Symbol() encodes shownData_ with
 * the current options on demand and keeps the result until either of them changes; Draw paints
 * that symbol or an error box.
 */
#include "patterns/BarcodeElement.h"

#include "patterns/Pattern.h"
#include "patterns/PatternFileKeys.h"
#include "settings/LanguageStrings.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {
using namespace ElementProperty;
using B = TBarcodeElement;

// The symbology by the name files give it (letter case ignored); a name this program does not know
// leaves the element's own, and the file's text is kept and written back.
constexpr TElementProperty SymbologyRow() {
    TElementProperty row{&PatternKeys::Symbology, TPropertyFormat::Text};
    row.text = [](const TElement &e) {
        return QString::fromLatin1(SymbologyInfo(static_cast<const B &>(e).Symbology()).fileName);
    };
    row.setText = [](TElement &e, const QString &name) {
        if (const std::optional<TSymbology> s = SymbologyByFileName(name)) static_cast<B &>(e).SetSymbology(*s);
    };
    return row;
}

// Part is a template parameter, so each instantiation's lambdas need no capture and still know
// which contact part they read and write.
template <TContactPart Part> constexpr TElementProperty ContactRow(const QString &key) {
    TElementProperty row{&key, TPropertyFormat::Lines};
    row.text = [](const TElement &e) { return static_cast<const B &>(e).ContactPart(Part); };
    row.setText = [](TElement &e, const QString &text) { static_cast<B &>(e).SetContactPart(Part, text); };
    return WhenSet(row);
}

// The element's whole file form: one row per key, with the eight contact parts each given their
// own key.
constexpr TElementProperty kProperties[] = {
    SymbologyRow(),
    Row<&B::Data, &B::SetData>(PatternKeys::BarcodeData, TPropertyFormat::Lines),
    WhenSet(Row<&B::HasFields, &B::SetHasFields>(PatternKeys::Fields, TPropertyFormat::Bool)),
    WhenSet(Row<&B::IsContactCard, &B::SetContactCard>(PatternKeys::ContactCard, TPropertyFormat::Bool)),
    ContactRow<TContactPart::Name>(PatternKeys::ContactName),
    ContactRow<TContactPart::Organisation>(PatternKeys::ContactOrganisation),
    ContactRow<TContactPart::Title>(PatternKeys::ContactTitle),
    ContactRow<TContactPart::Phone>(PatternKeys::ContactPhone),
    ContactRow<TContactPart::Mobile>(PatternKeys::ContactMobile),
    ContactRow<TContactPart::Email>(PatternKeys::ContactEmail),
    ContactRow<TContactPart::Web>(PatternKeys::ContactWeb),
    ContactRow<TContactPart::Address>(PatternKeys::ContactAddress),
    WhenSet(Row<&B::ErrorLevel, &B::SetErrorLevel>(PatternKeys::ErrorCorrection, TPropertyFormat::Integer)),
    Row<&B::ShowText, &B::SetShowText>(PatternKeys::ShowText, TPropertyFormat::Bool, 1),
    Row<&B::QuietZones, &B::SetQuietZones>(PatternKeys::QuietZones, TPropertyFormat::Bool, 1),
    Row<&TElement::Angle, &TElement::SetAngle>(PatternKeys::Rotation, TPropertyFormat::Integer),
    Row<&B::Color, &B::SetColor>(PatternKeys::BarColor, TPropertyFormat::Colour),
    Row<&B::BackColor, &B::SetBackColor>(PatternKeys::BackColor, TPropertyFormat::Colour, kWhite),
    WhenSet(Row<&B::Transparent, &B::SetTransparent>(PatternKeys::Transparent, TPropertyFormat::Bool)),
};

// Printers and the pictures of a run have at least this many dots a millimetre (150 dpi); the
// screen has fewer. Bars are made whole dots only there: on the screen that would change the code's
// size with the zoom.
constexpr double kPrinterPixelsPerMm = 150 / 25.4;

// Returns whether the field changed. Callers call SetChanged only then, but they notify in either
// case.
template <typename T> bool Store(T &field, const T &value) {
    if (field == value) return false;
    field = value;
    return true;
}

QString Expand(const QString &text, const TTextFields::TValues &values) {
    return TTextFields(text).Expand(values, false);
}

// The vCard 3.0 escapes of a value: "\\", ",", ";" and line breaks.
QString VCardValue(const QString &value) {
    // "A;B" becomes "A\;B". A CRLF counts as one break, like a lone CR or LF, and is written as a
    // literal backslash followed by n.
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c == QLatin1Char('\\') || c == QLatin1Char(',') || c == QLatin1Char(';')) {
            out += QLatin1Char('\\');
            out += c;
        } else if (c == QLatin1Char('\r')) {
            if (i + 1 < value.size() && value.at(i + 1) == QLatin1Char('\n')) ++i;
            out += QStringLiteral("\\n");
        } else if (c == QLatin1Char('\n')) {
            out += QStringLiteral("\\n");
        } else {
            out += c;
        }
    }
    return out;
}

// " Main St \r\n\r\nTown" gives "Main St" and "Town": the line breaks are unified, each line is
// trimmed, and empty lines are dropped.
QStringList Lines(const QString &text) {
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines;
    for (const QString &line : t.split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        if (!trimmed.isEmpty()) lines << trimmed;
    }
    return lines;
}

// A crossed box with the reason, in the box: a code that cannot be made is never drawn as some
// other code a scanner would read.
void DrawErrorMark(QPainter &painter, const QRectF &box, const QString &reason) {
    // save and restore keep the clip, pen and font from leaking into later drawing. The pen is a
    // fortieth of the shorter side, at least 1: a 200 by 80 box gets 2. The rectangle is inset by
    // half the pen so the stroke stays inside the box. The font is min(80/6, 200/10), so 13
    // pixels.
    painter.save();
    const QColor red(0xC0, 0x10, 0x10);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(box, QColor(0xFF, 0xEE, 0xEE));
    const double pen = std::max(1.0, std::min(box.width(), box.height()) / 40);
    painter.setPen(QPen(red, pen));
    const QRectF inner = box.adjusted(pen / 2, pen / 2, -pen / 2, -pen / 2);
    painter.drawRect(inner);
    painter.drawLine(inner.topLeft(), inner.bottomRight());
    painter.drawLine(inner.topRight(), inner.bottomLeft());
    QFont font(TTextElement::DefaultFontName());
    font.setPixelSize(std::max(1, static_cast<int>(std::min(box.height() / 6, box.width() / 10))));
    painter.setFont(font);
    const QRectF textBox = box.adjusted(pen * 3, pen * 3, -pen * 3, -pen * 3);
    QPainterPath clip;
    clip.addRect(box);
    painter.setClipPath(clip, Qt::IntersectClip);
    // A band three font heights tall is painted over the cross so the wrapped reason stays
    // readable. The clip keeps the band and any text that spills over inside the box.
    painter.fillRect(
        QRectF(textBox.left(), textBox.center().y() - font.pixelSize() * 1.5, textBox.width(), font.pixelSize() * 3.0),
        QColor(0xFF, 0xEE, 0xEE));
    painter.drawText(textBox, Qt::AlignCenter | Qt::TextWordWrap, reason);
    painter.restore();
}

// An opaque colour gets alpha FF; otherwise alpha is 0 and the background drawn is fully
// transparent.
QRgb Rgb(uint32_t colorRef, bool opaque = true) {
    const uint32_t rgb = ColorRefToRgb(colorRef);
    return opaque ? (0xFF000000u | rgb) : (rgb & 0xFFFFFFu);
}
}  // namespace

TElementProperties TBarcodeElement::Properties() const { return kProperties; }

// With an empty name, the pattern chooses one for the element.
TBarcodeElement::TBarcodeElement(TPattern *pattern, const QString &name) : TElement(pattern, name) {
    if (name_.isEmpty()) pattern_->NameElement(this, QStringLiteral("rsNameOfBarcode"), QStringLiteral("Kod"));
    // A number every symbology of numbers takes (a valid EAN-13), so a new code shows at once.
    data_ = QStringLiteral("1234567890128");
    shownData_ = data_;
    Joined();
}

TBarcodeElement::~TBarcodeElement() = default;

// These options feed the encoder, and Symbol() compares them to decide whether the cached symbol
// still holds.
TBarcodeOptions TBarcodeValues::Options() const {
    TBarcodeOptions options;
    options.symbology = symbology_;
    options.errorLevel = errorLevel_;
    options.showText = showText_;
    options.quietZones = quietZones_;
    options.foreground = Rgb(color_);
    options.background = Rgb(backColor_, !transparent_);
    return options;
}

// With fields or a contact card, the shown data comes from the pattern's current record; otherwise
// it is the raw data. A notification is always sent.
void TBarcodeElement::Changed() {
    if (fields_ || contactCard_)
        ShowFields(pattern_->FieldValues());
    else
        shownData_ = data_;
    NotifyChanged();
}

// The error level is clamped even when the symbology did not change: a level of 3 under a
// symbology with 1 level becomes 1.
void TBarcodeElement::SetSymbology(TSymbology symbology) {
    if (Store(symbology_, symbology)) SetChanged();
    // A level of the symbology before may be none of this one's.
    errorLevel_ = std::clamp(errorLevel_, 0, SymbologyInfo(symbology_).errorLevels);
    Changed();
}

void TBarcodeElement::SetData(const QString &data) {
    if (Store(data_, data)) SetChanged();
    Changed();
}

void TBarcodeElement::SetHasFields(bool on) {
    if (Store(fields_, on)) SetChanged();
    Changed();
}

void TBarcodeElement::SetContactCard(bool on) {
    if (Store(contactCard_, on)) SetChanged();
    Changed();
}

void TBarcodeElement::SetContactPart(TContactPart part, const QString &text) {
    if (Store(contact_[static_cast<size_t>(part)], text)) SetChanged();
    Changed();
}

// 9 under a symbology with 3 levels is stored as 3. Only a notification follows, because the level
// does not change shownData_.
void TBarcodeElement::SetErrorLevel(int32_t level) {
    if (Store(errorLevel_, std::clamp(level, 0, SymbologyInfo(symbology_).errorLevels))) SetChanged();
    NotifyChanged();
}

void TBarcodeElement::SetShowText(bool show) {
    if (Store(showText_, show)) SetChanged();
    NotifyChanged();
}

void TBarcodeElement::SetQuietZones(bool on) {
    if (Store(quietZones_, on)) SetChanged();
    NotifyChanged();
}

void TBarcodeElement::SetColor(uint32_t color) {
    // The high byte is masked off before the comparison, so colours that differ only there count
    // as equal.
    if (Store(color_, color & 0xFFFFFFu)) SetChanged();
    NotifyChanged();
}

void TBarcodeElement::SetBackColor(uint32_t color) {
    if (Store(backColor_, color & 0xFFFFFFu)) SetChanged();
    NotifyChanged();
}

void TBarcodeElement::SetTransparent(bool transparent) {
    if (Store(transparent_, transparent)) SetChanged();
    NotifyChanged();
}

// 135 becomes 1.5 quarter turns, rounds to 2 and gives 180. -90 gives -1, then 3 after the fix-up,
// so 270. 400 gives 4, taken modulo 4, so 0.
void TBarcodeElement::SetAngle(int32_t angle) {
    // Quarter turns only: a code at another angle would not land on whole printer dots.
    int32_t turned = static_cast<int32_t>(std::lround(angle / 90.0)) % 4;
    if (turned < 0) turned += 4;
    if (Store(angle_, turned * 90)) SetChanged();
    NotifyChanged();
}

// The contact card comes before fields: each part is expanded, then the parts are composed into
// one vCard. Without either switch, the data is returned unexpanded.
QString TBarcodeValues::Expanded(const TTextFields::TValues &values) const {
    if (contactCard_) {
        TContactParts parts;
        for (size_t i = 0; i < kContactParts; ++i) parts[i] = Expand(contact_[i], values);
        return TBarcodeElement::ComposeContactCard(parts);
    }
    return fields_ ? Expand(data_, values) : data_;
}

// When the result equals what is shown already, nothing is notified, so repeated calls for the
// same record send nothing.
void TBarcodeElement::ShowFields(const TTextFields::TValues &values) {
    if (!fields_ && !contactCard_) return;
    QString shown = Expanded(values);
    if (shown == shownData_) return;
    shownData_ = std::move(shown);
    NotifyChanged();
}

// The cache fields are written from a const method, so they must be mutable. A change in either
// the shown data or the options forces a new encoding.
const TBarcode &TBarcodeElement::Symbol() const {
    const TBarcodeOptions options = Options();
    if (!symbolValid_ || symbolData_ != shownData_ || !(symbolOptions_ == options)) {
        symbol_ = TBarcode::Encode(shownData_, options);
        symbolData_ = shownData_;
        symbolOptions_ = options;
        symbolValid_ = true;
    }
    return symbol_;
}

// A valid symbol gives an empty text. The symbology's shown name fills the message, and the
// encoder's detail is appended for every error except Empty.
QString TBarcodeElement::ErrorText(const TBarcode &symbol, TSymbology symbology) {
    if (symbol.Valid()) return {};
    const QString name = QString::fromUtf8(SymbologyInfo(symbology).shownName);
    QString key;
    switch (symbol.Error()) {
    case TBarcodeError::None: return {};
    case TBarcodeError::Empty: key = QStringLiteral("fsBarcodeEmpty"); break;
    case TBarcodeError::InvalidCharacters: key = QStringLiteral("fsBarcodeCharacters"); break;
    case TBarcodeError::WrongLength: key = QStringLiteral("fsBarcodeLength"); break;
    case TBarcodeError::WrongCheckDigit: key = QStringLiteral("fsBarcodeCheckDigit"); break;
    case TBarcodeError::TooLong: key = QStringLiteral("fsBarcodeTooLong"); break;
    case TBarcodeError::InvalidGs1: key = QStringLiteral("fsBarcodeGs1"); break;
    case TBarcodeError::Other: key = QStringLiteral("fsBarcodeOther"); break;
    }
    QString text = LangString(key).arg(name);
    if (!symbol.Detail().isEmpty() && symbol.Error() != TBarcodeError::Empty)
        text += QStringLiteral(" (") + symbol.Detail() + QLatin1Char(')');
    return text;
}

// Each column name is added once, in the order it first appears. Contact parts are scanned when
// the element is a contact card; otherwise the data is scanned only when fields are on.
QStringList TBarcodeElement::FieldColumns(const std::function<bool(const QString &)> &hasColumn) const {
    QStringList columns;
    const auto add = [&](const QString &text) {
        for (const QString &name : TTextFields(text).ColumnNames(hasColumn))
            if (!columns.contains(name)) columns << name;
    };
    if (contactCard_) {
        for (const QString &part : contact_) add(part);
    } else if (fields_) {
        add(data_);
    }
    return columns;
}

// The values are assigned through the TBarcodeValues base. Changed() then recomputes shownData_,
// and the symbol cache notices the difference by itself.
void TBarcodeElement::Restore(uint64_t id, const TElementValues &values, const TBarcodeValues &barcodeValues) {
    RestoreValues(id, values);
    static_cast<TBarcodeValues &>(*this) = barcodeValues;
    Changed();
}

void TBarcodeElement::Draw(QPainter &painter, const QRect &deviceRect, const TDeviceMapping &mapping) const {
    const QRectF box(deviceRect);
    const TBarcode &symbol = Symbol();
    if (!symbol.Valid()) {
        DrawErrorMark(painter, box, ErrorText());
        return;
    }
    // Bars snap to whole dots only at about 5.9 pixels a millimetre or more; angle_ / 90 is a
    // quarter-turn count from 0 to 3.
    symbol.Draw(painter, box, angle_ / 90, mapping.PixelsPerMmX >= kPrinterPixelsPerMm);
}

QString TBarcodeElement::ComposeContactCard(const TContactParts &parts) {
    const auto part = [&parts](TContactPart p) { return parts[static_cast<size_t>(p)].trimmed(); };
    QStringList lines{QStringLiteral("BEGIN:VCARD"), QStringLiteral("VERSION:3.0")};
    // The structured name: the last word is taken as the family name ("Anna Maria Nowak").
    const QString name = part(TContactPart::Name);
    const qsizetype space = name.lastIndexOf(QLatin1Char(' '));
    const QString family = space < 0 ? name : name.mid(space + 1);
    const QString given = space < 0 ? QString() : name.left(space).trimmed();
    // A name without a blank becomes the family name alone: "Jan" gives "N:Jan;;;;".
    lines << QStringLiteral("N:") + VCardValue(family) + QLatin1Char(';') + VCardValue(given) + QStringLiteral(";;;");
    // FN is required; a card of an organisation alone is named after it.
    lines << QStringLiteral("FN:") + VCardValue(name.isEmpty() ? part(TContactPart::Organisation) : name);
    const std::pair<TContactPart, const char *> simple[] = {
        {TContactPart::Organisation, "ORG:"},          {TContactPart::Title, "TITLE:"},
        {TContactPart::Phone, "TEL;TYPE=WORK,VOICE:"}, {TContactPart::Mobile, "TEL;TYPE=CELL:"},
        {TContactPart::Email, "EMAIL;TYPE=INTERNET:"}, {TContactPart::Web, "URL:"},
    };
    // Empty parts write no line.
    for (const auto &[p, prefix] : simple)
        if (const QString value = part(p); !value.isEmpty()) lines << QLatin1String(prefix) + VCardValue(value);
    // The address as written, in lines: the first is the street, the others the place.
    if (const QStringList address = Lines(part(TContactPart::Address)); !address.isEmpty()) {
        // "Main St 1\nTown\nCountry" gives "ADR;TYPE=WORK:;;Main St 1;Town\, Country;;;".
        QStringList escaped;
        for (const QString &line : address.mid(1)) escaped << VCardValue(line);
        lines << QStringLiteral("ADR;TYPE=WORK:;;") + VCardValue(address.first()) + QLatin1Char(';') +
                     escaped.join(QStringLiteral("\\, ")) + QStringLiteral(";;;");
    }
    lines << QStringLiteral("END:VCARD");
    // Lines are joined with CRLF, and no break follows the last one.
    return lines.join(QStringLiteral("\r\n"));
}

// Returns nothing without barcode elements. Field items are set from 0 upward as the walk
// advances, while `record` is only the number the note is filed under.
std::vector<TRecordNote> BadRecordBarcodes(TPattern &pattern, const TRecordSpans &spans) {
    std::vector<const TBarcodeElement *> barcodes;
    for (const TElement *e : pattern.Elements())
        if (const TBarcodeElement *b = e->AsBarcode()) barcodes.push_back(b);
    if (barcodes.empty()) return {};
    // Each element's data is encoded once: records often repeat it (or hold no fields at all).
    QHash<QString, QString> reasons;
    TRecordNotes bad;
    // The item the pattern shows is back afterwards, also when the walk throws.
    struct KeepItem {
        TPattern &pattern;
        int64_t item;
        ~KeepItem() { pattern.SetFieldItem(item); }
    } keepItem{pattern, pattern.FieldItem()};
    int64_t walked = 0;
    WalkRunRecords(pattern, spans, [&](int record) {
        pattern.SetFieldItem(walked++);
        const TTextFields::TValues values = pattern.FieldValues();
        for (const TBarcodeElement *b : barcodes) {
            const QString data = b->Expanded(values);
            // The NUL separator keeps each element's results apart, since each element has its own
            // options; a record that repeats data already seen costs no new encoding.
            const QString key = b->Name() + QChar(0) + data;
            auto reason = reasons.constFind(key);
            if (reason == reasons.constEnd())
                reason = reasons.insert(
                    key, TBarcodeElement::ErrorText(TBarcode::Encode(data, b->Options()), b->Symbology()));
            // Valid codes leave an empty reason and add no note.
            if (!reason->isEmpty()) bad.Add(b->Name() + QStringLiteral(": ") + *reason, record);
        }
    });
    return std::move(bad).Finish();
}

// The two language keys give the line per record and the line for the records left over.
QStringList BadRecordBarcodeLines(const std::vector<TRecordNote> &bad) {
    return RecordNoteLines(bad, QStringLiteral("fsRecordBarcode"), QStringLiteral("fsMoreRecordBarcodes"));
}
