/*
 * Builds the catalogue of label makers' products from template folders and answers lookups and
 * searches over it. Load reads each folder's files through ReadLabelTemplateFile, with
 * paper-sizes.xml first. It registers their paper sizes for the whole run, keeps the first product
 * of each folded maker and part, and gathers the equivalents. After all folders are read,
 * AddEquivalents maps the extra part numbers onto their products in parts_, and MakeIndex builds
 * the search texts and the maker list. products_ and searchTexts_ share indices and parts_ stores
 * indices into products_, so products are never reordered after Load.
 */
#include "catalogue/LabelTemplates.h"

#include "catalogue/LabelTemplateFile.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QtDebug>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

constexpr double kInchMm = 25.4;
// How near a cell's size must be to the size searched for: the files round to 0.1 mm or a few points.
constexpr double kSearchSlackMm = 0.15;
// Slack for sizes searched in inches: 0.01 in is 0.254 mm, so an inch query is less strict than a
// millimetre one.
constexpr double kSearchSlackInch = 0.01;
// Sizes up to this many units are also read as inches ("2 x 1" is no label in millimetres).
constexpr double kLargestInches = 12;

// Both halves are case-folded and joined by the control character U+001F, which keeps maker "AB"
// with part "C" apart from maker "A" with part "BC".
QString PartKey(const QString &maker, const QString &part) {
    return maker.toCaseFolded() + QChar(0x1F) + part.toCaseFolded();
}

// A cell size a search text holds ("63.5 x 38.1", "2 5/8 x 1in").
struct TSizeQuery {
    double First = 0, Second = 0;
    // Which units to try: a query with no unit may try both, and one whose numbers did not read
    // has both false and matches no product.
    bool Millimetres = true, Inches = false;

    bool Matches(const TLabelProduct &product) const {
        // True when the cell lies within the slack of the size either way round, so "38.1 x 63.5"
        // also finds a 63.5 by 38.1 mm cell.
        const auto near = [this](double width, double height, double slack) {
            return (std::abs(width - First) <= slack && std::abs(height - Second) <= slack) ||
                   (std::abs(width - Second) <= slack && std::abs(height - First) <= slack);
        };
        // Inch queries compare the cell size converted to inches: a 66.675 mm cell is 2.625 in and
        // so matches "2 5/8".
        return (Millimetres && near(product.CellWidth, product.CellHeight, kSearchSlackMm)) ||
               (Inches && near(product.CellWidth / kInchMm, product.CellHeight / kInchMm, kSearchSlackInch));
    }
};

// A number of a size: "63.5", "63,5", "5/8" or "2 5/8"; nullopt for a fraction over zero.
std::optional<double> SizeNumber(QString text) {
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    const qsizetype slash = text.indexOf(QLatin1Char('/'));
    if (slash < 0) return text.toDouble();
    // The part before the slash: "2 5/8" splits into the whole number 2 and the numerator 5, while
    // "5/8" gives only the numerator.
    const QStringList whole = text.left(slash).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const double denominator = text.mid(slash + 1).toDouble();
    if (denominator == 0) return std::nullopt;
    const double numerator = whole.back().toDouble();
    // For "2 5/8" this is 2 + 5 / 8 = 2.625.
    return (whole.size() > 1 ? whole.front().toDouble() : 0) + numerator / denominator;
}

// Finds a size in the search text and takes it out of it.
std::optional<TSizeQuery> TakeSizeQuery(QString &text) {
    // Two numbers (whole, fraction, mixed or decimal), each with an optional mm, in or " unit,
    // joined by x, × or *. The lookarounds keep a size from starting or ending inside a longer
    // number or word. The pattern is compiled once.
    static const QRegularExpression pattern(
        QStringLiteral(R"((?<![\w.,/])(\d+[ \t]+\d+/\d+|\d+/\d+|\d+(?:[.,]\d+)?)\s*(mm|in|")?\s*[x×*]\s*)"
                       R"((\d+[ \t]+\d+/\d+|\d+/\d+|\d+(?:[.,]\d+)?)\s*(mm|in|")?(?![\w/]|[.,]\d))"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch()) return std::nullopt;
    const std::optional<double> first = SizeNumber(match.captured(1));
    const std::optional<double> second = SizeNumber(match.captured(3));
    // A unit after the second number applies to both numbers, as in "2 x 1in"; otherwise the first
    // number's unit is used.
    const QString unit = (match.captured(4).isEmpty() ? match.captured(2) : match.captured(4)).toLower();
    // The size text is removed even when its numbers fail to read, so it does not also have to
    // match as words.
    text.remove(match.capturedStart(), match.capturedLength());
    TSizeQuery query;
    if (!first || !second) {
        query.Millimetres = false;  // finds nothing
        return query;
    }
    query.First = *first;
    query.Second = *second;
    const bool fraction = match.captured(1).contains(QLatin1Char('/')) || match.captured(3).contains(QLatin1Char('/'));
    // With no unit, a fraction means inches and anything else means millimetres; "mm" means
    // millimetres only, and "in" or " means inches only.
    query.Millimetres = unit.isEmpty() ? !fraction : unit == u"mm";
    // A unit-less decimal size is also tried in inches when both numbers are at most 12: "2 x 1"
    // looks for 50.8 x 25.4 mm cells as well as 2 x 1 mm ones, while "63.5 x 38.1" stays in
    // millimetres.
    query.Inches = unit.isEmpty() ? fraction || std::max(query.First, query.Second) <= kLargestInches : unit != u"mm";
    return query;
}

}  // namespace

int TLabelProduct::CellCount() const {
    int count = 0;
    // Grids of 3 x 7 and 2 x 1 give 21 + 2 = 23 cells.
    for (const TCellGrid &grid : Grids) count += grid.Columns * grid.Rows;
    return count;
}

// Folders are read in the given order and their files by name, so for a maker and part found twice
// the first one read wins. Equivalents wait until every folder is read, so an equivalent may name
// a product of a later folder.
std::unique_ptr<TLabelTemplates> TLabelTemplates::Load(const QStringList &folders) {
    auto templates = std::make_unique<TLabelTemplates>();
    std::vector<TLabelEquivalent> equivalents;
    for (const QString &folder : folders) {
        const QDir dir(folder);
        // An empty entry would make QDir use the current directory, so it is skipped just like a
        // missing folder.
        if (folder.isEmpty() || !dir.exists()) continue;
        QFileInfoList files = dir.entryInfoList({QStringLiteral("*.xml"), QStringLiteral("*.template")},
                                                QDir::Files | QDir::Readable, QDir::Name);
        // The folder's paper sizes first: its products name them.
        std::stable_partition(files.begin(), files.end(),
                              [](const QFileInfo &info) { return info.fileName() == u"paper-sizes.xml"; });
        // The sizes of this folder's files read so far, handed to each later file of the same
        // folder; the list starts empty for every folder.
        std::vector<TKnownSheetSize> folderSizes;
        for (const QFileInfo &info : files) {
            TLabelTemplateFile file = ReadLabelTemplateFile(info.filePath(), folderSizes);
            for (const TKnownSheetSize &size : file.SheetSizes) AddKnownSheetSize(size);
            folderSizes.insert(folderSizes.end(), file.SheetSizes.begin(), file.SheetSizes.end());
            for (TLabelProduct &product : file.Products) {
                const QString key = PartKey(product.Maker, product.Part);
                // A product whose folded maker and part were read before, from any file, is
                // dropped with a log line.
                if (templates->parts_.contains(key)) {
                    qWarning().noquote() << QStringLiteral("Label templates: %1: %2 %3 left out: read before")
                                                .arg(info.filePath(), LabelTemplateLogText(product.Maker),
                                                     LabelTemplateLogText(product.Part));
                    continue;
                }
                // The index is taken before push_back, so it is the position the product lands at.
                templates->parts_.insert(key, templates->products_.size());
                templates->products_.push_back(std::move(product));
            }
            equivalents.insert(equivalents.end(), file.Equivalents.begin(), file.Equivalents.end());
        }
    }
    // Equivalents are added before MakeIndex, so their part numbers end up in the search texts.
    templates->AddEquivalents(std::move(equivalents));
    templates->MakeIndex();
    return templates;
}

// Example: pending holds A naming B, then B naming the product C. Round one skips A and adds B,
// round two adds A, and then nothing is pending. Every round that resolves something shrinks the
// list, so the loop ends.
void TLabelTemplates::AddEquivalents(std::vector<TLabelEquivalent> pending) {
    // An equivalent may name another equivalent, written before or after it: rounds until none resolves.
    for (bool resolved = true; resolved && !pending.empty();) {
        resolved = false;
        std::vector<TLabelEquivalent> unresolved;
        for (TLabelEquivalent &equivalent : pending) {
            const auto found = parts_.constFind(PartKey(equivalent.Maker, equivalent.Product));
            if (found == parts_.cend()) {
                unresolved.push_back(std::move(equivalent));
                continue;
            }
            resolved = true;
            const std::size_t product = *found;  // before an insertion moves the hash's nodes
            const QString key = PartKey(equivalent.Maker, equivalent.Part);
            const auto known = parts_.constFind(key);
            // A new part number is keyed to the product and listed on it; one already mapped to
            // the same product is dropped without a log line.
            if (known == parts_.cend()) {
                parts_.insert(key, product);
                products_[product].Equivalents.push_back(equivalent.Part);
            } else if (*known != product) {
                qWarning().noquote() << QStringLiteral("Label templates: %1: %2 %3 left out: names another product")
                                            .arg(equivalent.File, LabelTemplateLogText(equivalent.Maker),
                                                 LabelTemplateLogText(equivalent.Part));
            }
        }
        pending = std::move(unresolved);
    }
    // What is left names no product after the last round, including chains that end in an unknown
    // part or loop back on themselves.
    for (const TLabelEquivalent &equivalent : pending)
        qWarning().noquote() << QStringLiteral("Label templates: %1: %2 %3 left out: no product %4")
                                    .arg(equivalent.File, LabelTemplateLogText(equivalent.Maker),
                                         LabelTemplateLogText(equivalent.Part),
                                         LabelTemplateLogText(equivalent.Product));
}

void TLabelTemplates::MakeIndex() {
    searchTexts_.clear();
    searchTexts_.reserve(products_.size());
    for (const TLabelProduct &product : products_) {
        // The fields are joined by newlines; a search word has none after simplified(), so a word
        // never matches across two fields.
        searchTexts_.push_back(
            (QStringList{product.Maker, product.Part} + product.Equivalents + QStringList{product.Description})
                .join(QLatin1Char('\n'))
                .toCaseFolded());
        // Makers are kept once, ignoring case, with the spelling of the first product found; the
        // check is a linear scan of the list.
        if (!makers_.contains(product.Maker, Qt::CaseInsensitive)) makers_.push_back(product.Maker);
    }
    std::sort(makers_.begin(), makers_.end(),
              [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
}

QStringList TLabelTemplates::DefaultFolders() {
    // A set variable replaces the defaults even when it is empty, which gives no folders. Its
    // colon-separated entries are not checked here, because Load skips missing folders.
    if (qEnvironmentVariableIsSet("TESSARA_LABEL_TEMPLATES"))
        return qEnvironmentVariable("TESSARA_LABEL_TEMPLATES").split(QLatin1Char(':'), Qt::SkipEmptyParts);
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty()) config = QDir::homePath() + QStringLiteral("/.config");
    const QStringList candidates = {
        QStringLiteral("/usr/share/libglabels-3.0/templates"),
        QStringLiteral("/usr/local/share/libglabels-3.0/templates"),
        config + QStringLiteral("/libglabels/templates"),
        QDir::homePath() + QStringLiteral("/.glabels"),
    };
    QStringList folders;
    for (const QString &folder : candidates)
        if (QFileInfo(folder).isDir()) folders.push_back(folder);
    return folders;
}

QStringList TLabelTemplates::Makers() const { return makers_; }

// An equivalent's key maps to its product's index, so both part numbers return the same pointer
// into products_.
const TLabelProduct *TLabelTemplates::Find(const QString &maker, const QString &part) const {
    const auto found = parts_.constFind(PartKey(maker, part));
    return found == parts_.cend() ? nullptr : &products_[*found];
}

std::vector<const TLabelProduct *> TLabelTemplates::Search(const QString &text) const {
    QString rest = text;
    const std::optional<TSizeQuery> size = TakeSizeQuery(rest);
    // Words are what is left after the size is removed. With no words every product passes, so a
    // size alone lists every cell of that size and an empty text lists all products.
    const QStringList words = rest.simplified().toCaseFolded().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    std::vector<const TLabelProduct *> found;
    for (std::size_t i = 0; i < products_.size(); ++i) {
        if (size && !size->Matches(products_[i])) continue;
        const QString &searched = searchTexts_[i];
        if (std::all_of(words.begin(), words.end(),
                        [&searched](const QString &word) { return searched.contains(word); }))
            found.push_back(&products_[i]);
    }
    return found;
}

const TLabelTemplates &LabelTemplates() {
    // A function-local static is initialised once even with concurrent callers, so the files are
    // read on the first call only.
    static const std::unique_ptr<TLabelTemplates> templates = TLabelTemplates::Load(TLabelTemplates::DefaultFolders());
    return *templates;
}
