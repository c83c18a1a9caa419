/*
 * Reads one XML label-template file into label products, alternative part numbers of products, and
 * paper sizes. ReadLabelTemplateFile limits the file's size and hands its bytes to
 * TTemplateFileReader, which walks the tokens and tracks how deep it is. The root element decides
 * the kind of file. Elements at depth 2 start a product or read a paper size, depth 3 gives a
 * product's categories and cell shape, and depth 4 gives its margin and layouts. A bad product or
 * paper size is dropped with a warning and reading goes on. An XML error, entities, or nesting
 * that is too deep drop the whole file. Lengths are parsed by LabelLengthMm, and a number with no
 * unit counts as points.
 */
#include "catalogue/LabelTemplateFile.h"

#include <QFile>
#include <QXmlStreamReader>
#include <QtDebug>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace {

// 16 MiB is 16,777,216 bytes; larger files are not parsed.
constexpr qint64 kMaxFileMiB = 16;
constexpr qint64 kMaxFileBytes = kMaxFileMiB * 1024 * 1024;
// The reader raises an XML error past this depth, so a deeper file is dropped whole.
constexpr int kMaxDepth = 32;
// Cells may stick out of the sheet this far: the files round their lengths, often in points.
constexpr double kSlackMm = 0.5;
// One point is 1/72 inch, about 0.3528 mm; a length written with no unit is read in points.
constexpr double kPointMm = 25.4 / 72;
constexpr qsizetype kMaxLogText = 80;

// A unit suffix and its size in mm; suffixes match without regard to case.
struct TLengthUnit {
    QStringView Name;
    double Mm;
};
// A pica is 12 points, about 4.233 mm.
constexpr std::array<TLengthUnit, 5> kUnits = {{
    {u"pt", kPointMm},
    {u"in", 25.4},
    {u"mm", 1},
    {u"cm", 10},
    {u"pc", 12 * kPointMm},
}};

// The element kinds of a label: the first one of a product is its cell.
const std::array<std::pair<QStringView, TCellShape>, 4> kLabelElements = {{
    {u"Label-rectangle", TCellShape::Rectangle},
    {u"Label-round", TCellShape::Round},
    {u"Label-ellipse", TCellShape::Ellipse},
    {u"Label-cd", TCellShape::Cd},
}};

// Reads one file token by token. Element depth: 1 the root, 2 a product or a paper size, 3 a
// product's Meta and label elements, 4 a label's markup and layouts.
class TTemplateFileReader {
public:
    // folderSizes_ keeps a reference, so the vector must outlive the reader; ReadLabelTemplateFile
    // uses the reader only within its own call.
    TTemplateFileReader(const QString &path, const std::vector<TKnownSheetSize> &folderSizes)
        : path_(path), folderSizes_(folderSizes) {}

    // Returns an empty result for a file with an unknown root or any XML error. Otherwise it
    // returns every product and paper size that passed, and logs a warning for each one left out.
    TLabelTemplateFile Read(const QByteArray &bytes);

private:
    // Set from the element at depth 1. Unknown makes Read stop at once.
    enum class TRoot : uint8_t { Unknown, Templates, PaperSizes };

    void StartElement();
    void EndElement();
    void StartTemplate(const QXmlStreamAttributes &attributes);
    void StartLabel(TCellShape shape, const QXmlStreamAttributes &attributes);
    void ReadLayout(const QXmlStreamAttributes &attributes);
    void FinishTemplate();
    void ReadPaperSize(const QXmlStreamAttributes &attributes);
    TSheetSize TemplateSheet(const QXmlStreamAttributes &attributes);
    bool CellsInsideSheet() const;

    // A length attribute; `fallback` when it is missing, else the product is refused.
    double Length(const QXmlStreamAttributes &attributes, QLatin1String name, std::optional<double> fallback = {});
    // A length that must be above zero (a size), or at least zero when `zeroAllowed`.
    double Size(const QXmlStreamAttributes &attributes, QLatin1String name, bool zeroAllowed = false,
                std::optional<double> fallback = {});
    // Keeps only the first reason. A non-empty problem_ is what marks the current product or paper
    // size as left out.
    void Refuse(const QString &why) {
        if (problem_.isEmpty()) problem_ = why;
    }
    void Warn(const QString &what) { warnings_.push_back(path_ + QStringLiteral(": ") + what); }

    QString path_;
    const std::vector<TKnownSheetSize> &folderSizes_;
    QXmlStreamReader xml_;
    TLabelTemplateFile result_;
    QStringList warnings_;  // written only when the whole file reads
    int depth_ = 0;
    TRoot root_ = TRoot::Unknown;

    // The product being read.
    bool inTemplate_ = false;
    // Cleared at each Template start and again after FinishTemplate moves it out.
    TLabelProduct product_;
    QString problem_;
    // labelRead_ and marginRead_ make sure only the first label element and the first margin of a
    // product are read. inLabel_ lets depth-4 elements through only while a read label element is
    // open.
    bool inLabel_ = false, labelRead_ = false, marginRead_ = false;
};

TLabelTemplateFile TTemplateFileReader::Read(const QByteArray &bytes) {
    xml_.addData(bytes);
    while (!xml_.atEnd()) {
        switch (xml_.readNext()) {
        // The DTD token carries any entity declarations, and raising an error here drops the file
        // before any product is kept.
        case QXmlStreamReader::DTD:
            // Entities are how a small file swells to gigabytes; the makers' files declare none.
            if (!xml_.entityDeclarations().isEmpty()) xml_.raiseError(QStringLiteral("it declares entities"));
            break;
        case QXmlStreamReader::StartElement: StartElement(); break;
        case QXmlStreamReader::EndElement: EndElement(); break;
        default: break;
        }
        // A file of another kind (the makers' list, the categories) is not read further.
        if (depth_ >= 1 && root_ == TRoot::Unknown) return {};
    }
    // Errors raised by this reader end up here too, with the parser's own. The file's collected
    // warnings are then never logged, and one line names the file instead.
    if (xml_.hasError()) {
        qWarning().noquote() << QStringLiteral("Label templates: %1 left out: %2 (line %3)")
                                    .arg(path_, LabelTemplateLogText(xml_.errorString()))
                                    .arg(xml_.lineNumber());
        return {};
    }
    // Warnings are logged only once the whole file has read without error.
    for (const QString &warning : warnings_) qWarning().noquote() << QStringLiteral("Label templates: ") + warning;
    return std::move(result_);
}

// depth_ goes up before the limit check and comes down in EndElement, so it always equals the
// current element's depth, counting the root as 1.
void TTemplateFileReader::StartElement() {
    ++depth_;
    if (depth_ > kMaxDepth) {
        xml_.raiseError(QStringLiteral("elements nested deeper than %1").arg(kMaxDepth));
        return;
    }
    const QStringView name = xml_.name();
    const QXmlStreamAttributes attributes = xml_.attributes();
    if (depth_ == 1) {
        if (name == u"Glabels-templates") root_ = TRoot::Templates;
        if (name == u"Glabels-paper-sizes") root_ = TRoot::PaperSizes;
    } else if (depth_ == 2) {
        // Under a templates root only Template is read, and under a paper-sizes root only
        // Paper-size; any other depth-2 element and its children are ignored.
        if (root_ == TRoot::Templates && name == u"Template") StartTemplate(attributes);
        if (root_ == TRoot::PaperSizes && name == u"Paper-size") ReadPaperSize(attributes);
    } else if (depth_ == 3 && inTemplate_) {
        if (name == u"Meta") {
            const QString category = attributes.value(QLatin1String("category")).toString();
            // Each Meta with a non-empty category adds one entry, and repeats are kept.
            if (!category.isEmpty()) product_.Categories.push_back(category);
        }
        // Only the first label element of a product is read. A later one leaves inLabel_ false, so
        // its margin and layouts are skipped as well.
        for (const auto &[element, shape] : kLabelElements)
            if (name == element && !labelRead_) StartLabel(shape, attributes);
    } else if (depth_ == 4 && inLabel_) {
        if (name == u"Markup-margin" && !marginRead_) {
            marginRead_ = true;
            // A margin of zero is allowed, but a missing size refuses the product, because no
            // fallback is given.
            product_.SafeMargin = Size(attributes, QLatin1String("size"), true);
        }
        // Each Layout adds one grid; how many and how many cells are checked in FinishTemplate.
        if (name == u"Layout") ReadLayout(attributes);
    }
}

void TTemplateFileReader::EndElement() {
    // These checks run before the decrement, while depth_ still names the element that is closing.
    // The end of any depth-3 element closes a label, and the end of a Template finishes its
    // product.
    if (depth_ == 3) inLabel_ = false;
    if (depth_ == 2 && inTemplate_) FinishTemplate();
    --depth_;
}

// An entry with equiv only records an alternative part number. inTemplate_ stays false, so nothing
// inside it is read and no product ends for it.
void TTemplateFileReader::StartTemplate(const QXmlStreamAttributes &attributes) {
    const QString maker = attributes.value(QLatin1String("brand")).toString().trimmed();
    const QString part = attributes.value(QLatin1String("part")).toString().trimmed();
    const QString equivalentOf = attributes.value(QLatin1String("equiv")).toString().trimmed();
    if (!equivalentOf.isEmpty()) {
        // Another part number of a product: the element holds nothing more to read.
        if (maker.isEmpty() || part.isEmpty())
            Warn(QStringLiteral("a part number of %1 without maker or part left out")
                     .arg(LabelTemplateLogText(equivalentOf)));
        else
            result_.Equivalents.push_back({maker, part, equivalentOf, path_});
        return;
    }
    inTemplate_ = true;
    product_ = {};
    problem_.clear();
    labelRead_ = marginRead_ = false;
    product_.Maker = maker;
    product_.Part = part;
    if (maker.isEmpty()) Refuse(QStringLiteral("no maker (brand)"));
    if (part.isEmpty()) Refuse(QStringLiteral("no part number"));
    // _description is used in preference to description when both are present.
    product_.Description = (attributes.hasAttribute(QLatin1String("_description"))
                                ? attributes.value(QLatin1String("_description"))
                                : attributes.value(QLatin1String("description")))
                               .toString();
    product_.Sheet = TemplateSheet(attributes);
}

// With no size or "Other", the template's own width and height are required and must be above
// zero. Otherwise folder sizes are tried first, by id without regard to case and with the folder's
// spelling kept, then SheetSizeOf; an unknown id refuses the product.
TSheetSize TTemplateFileReader::TemplateSheet(const QXmlStreamAttributes &attributes) {
    const QStringView id = attributes.value(QLatin1String("size"));
    if (id.isEmpty() || id.compare(u"Other", Qt::CaseInsensitive) == 0)
        return TSheetSize{QString(), Size(attributes, QLatin1String("width")),
                          Size(attributes, QLatin1String("height"))};
    for (const TKnownSheetSize &size : folderSizes_)
        if (size.Id.compare(id, Qt::CaseInsensitive) == 0) return TSheetSize{size.Id, size.Width, size.Height};
    TSheetSize known = SheetSizeOf(id.toString());
    if (!known.IsSet()) Refuse(QStringLiteral("paper size %1 not known").arg(LabelTemplateLogText(id)));
    return known;
}

// Sets the cell's size from the shape. A round label with radius 10mm gives a 20 x 20 mm cell. A
// CD with radius 58.5mm and hole 20.5mm gives a 117 mm cell, unless width or height narrow it, and
// a 41 mm hole; the hole attribute is required, though it may be zero.
void TTemplateFileReader::StartLabel(TCellShape shape, const QXmlStreamAttributes &attributes) {
    inLabel_ = labelRead_ = true;
    product_.Outline.Shape = shape;
    switch (shape) {
    case TCellShape::Rectangle:
        product_.CellWidth = Size(attributes, QLatin1String("width"));
        product_.CellHeight = Size(attributes, QLatin1String("height"));
        product_.Outline.CornerRadius = Size(attributes, QLatin1String("round"), true, 0.0);
        break;
    case TCellShape::Round:
        product_.CellWidth = product_.CellHeight = 2 * Size(attributes, QLatin1String("radius"));
        break;
    case TCellShape::Ellipse:
        product_.CellWidth = Size(attributes, QLatin1String("width"));
        product_.CellHeight = Size(attributes, QLatin1String("height"));
        break;
    case TCellShape::Cd: {
        // A CD label cut straight on two sides (a business-card CD) is narrower than its circle.
        const double diameter = 2 * Size(attributes, QLatin1String("radius"));
        product_.CellWidth = Size(attributes, QLatin1String("width"), false, diameter);
        product_.CellHeight = Size(attributes, QLatin1String("height"), false, diameter);
        product_.Outline.HoleDiameter = 2 * Size(attributes, QLatin1String("hole"), true);
        if (product_.Outline.HoleDiameter >= diameter) Refuse(QStringLiteral("the hole is as large as the label"));
        break;
    }
    }
}

// Adds one grid for a Layout. A count that is missing or outside 1 to kMaxSheetCells refuses the
// product and stands in as 1, so the checks that follow still get usable numbers.
void TTemplateFileReader::ReadLayout(const QXmlStreamAttributes &attributes) {
    const auto count = [this, &attributes](QLatin1String name) {
        bool ok = false;
        const int value = attributes.value(name).trimmed().toInt(&ok);
        if (!ok || value < 1 || value > kMaxSheetCells) {
            Refuse(QStringLiteral("%1 of a layout is not a count from 1 to %2").arg(name).arg(kMaxSheetCells));
            return 1;
        }
        return value;
    };
    // A missing step is the cell's size (no gap); a single column or row has no step at all.
    const auto gap = [this](int cells, double step, double cell, QLatin1String name) {
        // One column or row has no gap. Length has already run as the argument, though, so a
        // malformed dx refuses the product even then.
        if (cells == 1) return 0.0;
        if (!(step > 0)) Refuse(QStringLiteral("%1 of a layout of several cells is not above zero").arg(name));
        return step - cell;
    };
    TCellGrid grid;
    grid.Columns = count(QLatin1String("nx"));
    grid.Rows = count(QLatin1String("ny"));
    grid.Left = Length(attributes, QLatin1String("x0"), 0.0);
    grid.Top = Length(attributes, QLatin1String("y0"), 0.0);
    // The gap is the step less the cell size. With 63.5 mm cells and dx 66.04mm the gap is 2.54
    // mm, and with no dx the step is the cell itself and the gap is 0.
    grid.SpaceX = gap(grid.Columns, Length(attributes, QLatin1String("dx"), product_.CellWidth), product_.CellWidth,
                      QLatin1String("dx"));
    grid.SpaceY = gap(grid.Rows, Length(attributes, QLatin1String("dy"), product_.CellHeight), product_.CellHeight,
                      QLatin1String("dy"));
    product_.Grids.push_back(grid);
}

// Each grid must start no more than 0.5 mm before the sheet and end no more than 0.5 mm past it.
// Three 63.5 mm columns with 2.54 mm gaps from x0 7.2 end at 7.2 + 190.5 + 5.08 = 202.78, which
// fits a 210 mm width.
bool TTemplateFileReader::CellsInsideSheet() const {
    const auto inside = [](double start, int cells, double cell, double gap, double sheet) {
        return start >= -kSlackMm && start + cells * cell + (cells - 1) * gap <= sheet + kSlackMm;
    };
    for (const TCellGrid &grid : product_.Grids)
        if (!inside(grid.Left, grid.Columns, product_.CellWidth, grid.SpaceX, product_.Sheet.Width) ||
            !inside(grid.Top, grid.Rows, product_.CellHeight, grid.SpaceY, product_.Sheet.Height))
            return false;
    return true;
}

// Checks the whole product in order and either keeps it or warns with the first reason found.
void TTemplateFileReader::FinishTemplate() {
    inTemplate_ = inLabel_ = false;
    if (!labelRead_) Refuse(QStringLiteral("no label element"));
    if (labelRead_ && product_.Grids.empty()) Refuse(QStringLiteral("no layout"));
    if (product_.Grids.size() > static_cast<std::size_t>(kMaxSheetGrids))
        Refuse(QStringLiteral("more than %1 layouts").arg(kMaxSheetGrids));
    int64_t cells = 0;
    // The sum uses 64 bits because each grid may hold up to kMaxSheetCells squared cells before
    // the total is compared.
    for (const TCellGrid &grid : product_.Grids) cells += int64_t{grid.Columns} * grid.Rows;
    if (cells > kMaxSheetCells) Refuse(QStringLiteral("more than %1 labels on a sheet").arg(kMaxSheetCells));
    // The fit check runs only when nothing is refused yet, because a refused length reads as 0 and
    // a refused count as 1.
    if (problem_.isEmpty() && !CellsInsideSheet()) Refuse(QStringLiteral("labels outside the sheet"));
    if (problem_.isEmpty())
        result_.Products.push_back(std::move(product_));
    else
        Warn(QStringLiteral("%1 %2 left out: %3")
                 .arg(LabelTemplateLogText(product_.Maker), LabelTemplateLogText(product_.Part), problem_));
    product_ = {};
}

// problem_ is shared with products, so it is cleared here. _name is preferred over name and falls
// back to the id; width and height must be above zero.
void TTemplateFileReader::ReadPaperSize(const QXmlStreamAttributes &attributes) {
    problem_.clear();
    TKnownSheetSize size;
    size.Id = attributes.value(QLatin1String("id")).toString().trimmed();
    size.Name = (attributes.hasAttribute(QLatin1String("_name")) ? attributes.value(QLatin1String("_name"))
                                                                 : attributes.value(QLatin1String("name")))
                    .toString();
    if (size.Name.isEmpty()) size.Name = size.Id;
    size.Width = Size(attributes, QLatin1String("width"));
    size.Height = Size(attributes, QLatin1String("height"));
    if (size.Id.isEmpty()) Refuse(QStringLiteral("no id"));
    if (problem_.isEmpty())
        result_.SheetSizes.push_back(size);
    else
        Warn(QStringLiteral("paper size %1 left out: %2").arg(LabelTemplateLogText(size.Id), problem_));
}

// A refused length returns 0 so that reading goes on; the product is dropped later anyway, because
// problem_ is set.
double TTemplateFileReader::Length(const QXmlStreamAttributes &attributes, QLatin1String name,
                                   std::optional<double> fallback) {
    if (!attributes.hasAttribute(name)) {
        if (fallback) return *fallback;
        Refuse(QStringLiteral("no %1").arg(name));
        return 0;
    }
    const QStringView text = attributes.value(name);
    const std::optional<double> length = LabelLengthMm(text);
    if (!length) {
        Refuse(QStringLiteral("%1 is not a length: %2").arg(name, LabelTemplateLogText(text)));
        return 0;
    }
    return *length;
}

// Negative values are always refused, and zero is refused unless zeroAllowed. A fallback goes
// through the same check, so a CD with a zero diameter refuses a missing width.
double TTemplateFileReader::Size(const QXmlStreamAttributes &attributes, QLatin1String name, bool zeroAllowed,
                                 std::optional<double> fallback) {
    const double size = Length(attributes, name, fallback);
    if (size < 0 || (!zeroAllowed && size == 0)) Refuse(QStringLiteral("%1 is not above zero").arg(name));
    return size;
}

}  // namespace

// The trailing letters are the unit and the rest is the number. "5 cm" gives 50, "1in" 25.4, and a
// bare "72" 25.4 in points. An unknown unit, an empty text or a number that does not parse gives
// nullopt.
std::optional<double> LabelLengthMm(QStringView text) {
    text = text.trimmed();
    qsizetype numberEnd = text.size();
    while (numberEnd > 0 && text[numberEnd - 1].isLetter()) --numberEnd;
    const QStringView unit = text.sliced(numberEnd);
    double mmPerUnit = kPointMm;
    if (!unit.isEmpty()) {
        const auto *found = std::find_if(kUnits.begin(), kUnits.end(), [unit](const TLengthUnit &known) {
            return unit.compare(known.Name, Qt::CaseInsensitive) == 0;
        });
        if (found == kUnits.end()) return std::nullopt;
        mmPerUnit = found->Mm;
    }
    bool ok = false;
    const double value = text.first(numberEnd).trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value)) return std::nullopt;
    return value * mmPerUnit;
}

// Cuts the text to 80 characters and turns control characters and line and paragraph separators
// into spaces, so each message stays on one log line; "..." marks a cut.
QString LabelTemplateLogText(QStringView text) {
    QString shown = text.left(kMaxLogText).toString();
    for (QChar &c : shown)
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = QLatin1Char(' ');
    if (text.size() > kMaxLogText) shown += QStringLiteral("...");
    return shown;
}

// An unopenable file or one claimed over the limit is logged and gives an empty result. A file is
// read only when its claimed size is within the limit.
TLabelTemplateFile ReadLabelTemplateFile(const QString &path, const std::vector<TKnownSheetSize> &folderSizes) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning().noquote() << QStringLiteral("Label templates: %1 left out: %2").arg(path, file.errorString());
        return {};
    }
    // Up to one byte past the limit: the size a file claims may change while it is read.
    QByteArray bytes;
    if (file.size() <= kMaxFileBytes) bytes = file.read(std::min(file.size(), kMaxFileBytes) + 1);
    if (file.size() > kMaxFileBytes || bytes.size() > kMaxFileBytes) {
        qWarning().noquote()
            << QStringLiteral("Label templates: %1 left out: larger than %2 MiB").arg(path).arg(kMaxFileMiB);
        return {};
    }
    // A temporary reader; folderSizes stays alive for the whole call.
    return TTemplateFileReader(path, folderSizes).Read(bytes);
}
