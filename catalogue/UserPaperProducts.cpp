/*
 * Keeps the user's own paper products in an INI file in the user data folder and mirrors each
 * change into the run's catalogue of size types. Reading goes section by section through
 * ProductOf, which fills a TUserPaperProduct and keeps it only if ProblemOf finds nothing wrong;
 * ApplyTo then turns a product into a size type. Save and Delete write the file first and change
 * the catalogue only after the file is saved, then delete any background picture that no section
 * names any more. Backgrounds are copied or encoded into the same folder under names FreeName
 * picks, and products refer to them by file name alone.
 */
#include "catalogue/UserPaperProducts.h"

#include "catalogue/SizeTypeCatalogue.h"
#include "platform/AtomicFileWriter.h"
#include "platform/IniFile.h"
#include "platform/PictureLoader.h"
#include "settings/AppPaths.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <cmath>

namespace UserPaperProducts {
namespace {

// Put before the id to form the size type's Name, so each user product gets its own name in the
// catalogue.
const QLatin1String kNamePrefix("user:");
// Widths and positions are read back to a hundredth of a millimetre at best.
constexpr double kSlackMm = 0.01;

// ShapeName and ShapeOf both walk this table, so a shape added here is written and read alike.
const struct {
    TCellShape shape;
    const char *name;
} kShapes[] = {
    {TCellShape::Rectangle, "Rectangle"},
    {TCellShape::Round, "Round"},
    {TCellShape::Ellipse, "Ellipse"},
    {TCellShape::Cd, "Cd"},
};

QString ShapeName(TCellShape shape) {
    for (const auto &s : kShapes)
        if (s.shape == shape) return QLatin1String(s.name);
    return QStringLiteral("Rectangle");
}

// Matches ignoring case; an unknown or empty word reads as Rectangle, so a damaged Shape key never
// drops a product.
TCellShape ShapeOf(const QString &name) {
    for (const auto &s : kShapes)
        if (name.compare(QLatin1String(s.name), Qt::CaseInsensitive) == 0) return s.shape;
    return TCellShape::Rectangle;
}

// The file as it is kept: UTF-8 with a point as the decimal separator whatever the user's locale,
// so that the file means the same after the user switches languages.
TIniFile OpenFile() {
    TIniFile file(FileName());
    TIniFormat format;
    format.decimalSeparator = QLatin1Char('.');
    file.SetFormat(format);
    return file;
}

// A grid after the first: its six numbers in one value, "columns;rows;left;top;gapX;gapY".
QString GridText(const TCellGrid &grid) {
    // Floats use a point whatever the locale, matching OpenFile's format, so GridOf can parse them
    // back.
    const QChar point('.');
    return QStringList{QString::number(grid.Columns),
                       QString::number(grid.Rows),
                       TIniFile::FormatFloat(grid.Left, point),
                       TIniFile::FormatFloat(grid.Top, point),
                       TIniFile::FormatFloat(grid.SpaceX, point),
                       TIniFile::FormatFloat(grid.SpaceY, point)}
        .join(QLatin1Char(';'));
}

std::optional<TCellGrid> GridOf(const QString &text) {
    const QStringList parts = text.split(QLatin1Char(';'));
    // Any count other than six parts, or a part that fails to parse, gives nothing, and ProductOf
    // then drops the whole product.
    if (parts.size() != 6) return std::nullopt;
    TCellGrid grid;
    double numbers[4] = {};
    if (!TIniFile::ParseInteger(parts[0].trimmed(), &grid.Columns) ||
        !TIniFile::ParseInteger(parts[1].trimmed(), &grid.Rows))
        return std::nullopt;
    for (int i = 0; i < 4; ++i)
        if (!TIniFile::ParseFloat(parts[i + 2].trimmed(), &numbers[i])) return std::nullopt;
    grid.Left = numbers[0];
    grid.Top = numbers[1];
    grid.SpaceX = numbers[2];
    grid.SpaceY = numbers[3];
    return grid;
}

std::optional<TUserPaperProduct> ProductOf(const TIniFile &file, const QString &section) {
    TUserPaperProduct p;
    p.Id = section;
    const auto text = [&](const char *key) { return file.ReadString(section, QLatin1String(key), QString()); };
    const auto number = [&](const char *key) { return file.ReadFloat(section, QLatin1String(key), 0); };
    p.Name = text("Name");
    p.Family = text("Family");
    p.Width = number("Width");
    p.Height = number("Height");
    // This is valid because Grids starts with one default grid; the first grid comes from single
    // keys, the later ones from Grid2, Grid3 and so on.
    TCellGrid &first = p.Grids.front();
    first.Columns = file.ReadInteger(section, QStringLiteral("Columns"), 1);
    first.Rows = file.ReadInteger(section, QStringLiteral("Rows"), 1);
    first.Left = number("Left");
    first.Top = number("Top");
    first.SpaceX = number("SpaceX");
    first.SpaceY = number("SpaceY");
    // Reading stops at the first missing GridN, so grids after a gap are ignored; one malformed
    // grid rejects the whole section rather than losing cells silently.
    for (int i = 2; i <= kMaxSheetGrids; ++i) {
        const QString value = file.ReadString(section, QStringLiteral("Grid%1").arg(i), QString());
        if (value.isEmpty()) break;
        const std::optional<TCellGrid> grid = GridOf(value);
        if (!grid) return std::nullopt;
        p.Grids.push_back(*grid);
    }
    p.Outline.Shape = ShapeOf(text("Shape"));
    p.Outline.CornerRadius = number("CornerRadius");
    p.Outline.HoleDiameter = number("HoleDiameter");
    p.Sheet.Id = text("Sheet");
    p.Sheet.Width = number("SheetWidth");
    p.Sheet.Height = number("SheetHeight");
    // A known size is what its name says, whatever the numbers beside it claim.
    if (const TKnownSheetSize *known = FindKnownSheetSize(p.Sheet.Id)) {
        p.Sheet = TSheetSize{known->Id, known->Width, known->Height};
    } else {
        // An unknown id is cleared, but the sheet's own width and height stay, describing a custom
        // sheet.
        p.Sheet.Id.clear();
    }
    p.Background = text("Background");
    // Only a plain name in the folder: a file cannot send the program reading elsewhere.
    if (p.Background != QFileInfo(p.Background).fileName() || p.Background.startsWith(QLatin1Char('.')))
        return std::nullopt;
    // A page below 1 is raised to 1, and the colour is masked to its low 24 bits, so a negative or
    // oversized stored value still gives a usable colour.
    p.Page = qMax(1, file.ReadInteger(section, QStringLiteral("Page"), 1));
    p.Color = static_cast<uint32_t>(file.ReadInteger(section, QStringLiteral("Color"), 0xFFFFFF)) & 0xFFFFFF;
    // This is the last gate: a fully parsed section is still left out when it lacks a name or
    // size, or has cells past the sheet.
    if (!ProblemOf(p).isEmpty()) return std::nullopt;
    return p;
}

void WriteProduct(TIniFile &file, const TUserPaperProduct &p) {
    const QString &s = p.Id;
    // Erasing first keeps keys of an earlier version from lingering: without it, saving a product
    // cut from three grids to two would leave Grid3, and ProductOf would read it back.
    file.EraseSection(s);
    file.WriteString(s, QStringLiteral("Name"), p.Name);
    file.WriteString(s, QStringLiteral("Family"), p.Family);
    file.WriteFloat(s, QStringLiteral("Width"), p.Width);
    file.WriteFloat(s, QStringLiteral("Height"), p.Height);
    const TCellGrid &first = p.Grids.front();
    file.WriteInteger(s, QStringLiteral("Columns"), first.Columns);
    file.WriteInteger(s, QStringLiteral("Rows"), first.Rows);
    file.WriteFloat(s, QStringLiteral("Left"), first.Left);
    file.WriteFloat(s, QStringLiteral("Top"), first.Top);
    file.WriteFloat(s, QStringLiteral("SpaceX"), first.SpaceX);
    file.WriteFloat(s, QStringLiteral("SpaceY"), first.SpaceY);
    // Index i is written as Grid(i+1), so the second grid becomes Grid2, which is where ProductOf
    // starts reading.
    for (size_t i = 1; i < p.Grids.size(); ++i)
        file.WriteString(s, QStringLiteral("Grid%1").arg(i + 1), GridText(p.Grids[i]));
    file.WriteString(s, QStringLiteral("Shape"), ShapeName(p.Outline.Shape));
    // Zero values are left out; reading defaults them to 0, so the round trip gives the same
    // product.
    if (p.Outline.CornerRadius > 0) file.WriteFloat(s, QStringLiteral("CornerRadius"), p.Outline.CornerRadius);
    if (p.Outline.HoleDiameter > 0) file.WriteFloat(s, QStringLiteral("HoleDiameter"), p.Outline.HoleDiameter);
    if (p.Sheet.IsSet()) {
        if (!p.Sheet.Id.isEmpty()) file.WriteString(s, QStringLiteral("Sheet"), p.Sheet.Id);
        file.WriteFloat(s, QStringLiteral("SheetWidth"), p.Sheet.Width);
        file.WriteFloat(s, QStringLiteral("SheetHeight"), p.Sheet.Height);
    }
    file.WriteString(s, QStringLiteral("Background"), p.Background);
    // Page 1 is the default when reading, so only later pages are stored; the colour's bits are
    // masked back to 24 when read.
    if (p.Page > 1) file.WriteInteger(s, QStringLiteral("Page"), p.Page);
    file.WriteInteger(s, QStringLiteral("Color"), static_cast<int32_t>(p.Color));
}

bool SaveFile(TIniFile &file, QString *error) {
    // The folder may not exist before the first save, and Save would fail without it.
    if (!QDir().mkpath(Folder())) {
        *error = QStringLiteral("cannot make the folder %1").arg(Folder());
        return false;
    }
    if (!file.Save()) {
        *error = file.ErrorString();
        return false;
    }
    return true;
}

// Deletes a background no product of the file names any more.
void DropUnusedBackground(const QString &background, const TIniFile &file) {
    if (background.isEmpty()) return;
    // This runs on the file after saving, so the product just saved counts: a picture it still
    // names survives, and one shared by two products stays until neither names it.
    for (const QString &section : file.SectionNames())
        if (file.ReadString(section, QStringLiteral("Background"), QString()) == background) return;
    QFile::remove(Folder() + background);
}

// A name in Folder() that no file has: the wanted one, else with a number added.
QString FreeName(const QString &wanted) {
    // For example "Scan.PNG" becomes "Scan.png", then "Scan-2.png", "Scan-3.png" while those
    // exist; an empty base or one starting with a dot gets "paper" put in front, so the result is
    // never hidden or nameless.
    const QFileInfo info(wanted);
    QString base = info.completeBaseName();
    if (base.isEmpty() || base.startsWith(QLatin1Char('.'))) base = QStringLiteral("paper") + base;
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix().toLower();
    QString name = base + suffix;
    for (int i = 2; QFileInfo::exists(Folder() + name); ++i)
        name = base + QLatin1Char('-') + QString::number(i) + suffix;
    return name;
}

bool FitsOn(const std::vector<TCellGrid> &grids, double cellWidth, double cellHeight, double sheetWidth,
            double sheetHeight) {
    // Each grid must start at or after the sheet's top left corner, and its extent from GridExtent
    // must stay inside the sheet, all within kSlackMm; for example, a grid reaching 210.005 mm
    // fits a 210 mm wide sheet, but one reaching 210.02 mm does not.
    for (const TCellGrid &g : grids) {
        const QSizeF reach = GridExtent(g, cellWidth, cellHeight);
        if (g.Left < -kSlackMm || g.Top < -kSlackMm || reach.width() > sheetWidth + kSlackMm ||
            reach.height() > sheetHeight + kSlackMm)
            return false;
    }
    return true;
}

}  // namespace

QString Folder() { return UserDataFolder() + QStringLiteral("papers/"); }
QString FileName() { return Folder() + QStringLiteral("papers.ini"); }

// The file is opened afresh on each call, so callers see changes saved since; sections that fail
// ProductOf are skipped without any report.
std::vector<TUserPaperProduct> ReadAll() {
    const TIniFile file = OpenFile();
    std::vector<TUserPaperProduct> products;
    for (const QString &section : file.SectionNames())
        if (std::optional<TUserPaperProduct> product = ProductOf(file, section)) products.push_back(*product);
    return products;
}

std::optional<TUserPaperProduct> Find(const QString &id) {
    for (TUserPaperProduct &product : ReadAll())
        if (product.Id == id) return product;
    return std::nullopt;
}

QString ProblemOf(const TUserPaperProduct &p) {
    // The checks run in this order and the first failure wins, so a product with no name and no
    // size reports only the missing name.
    if (p.Name.trimmed().isEmpty()) return QStringLiteral("rsUserPaperNoName");
    if (p.Family.isEmpty()) return QStringLiteral("rsUserPaperNoFamily");
    // Written as a negated "> 0" test so that NaN fails too; isfinite rejects infinities.
    if (!(p.Width > 0 && p.Height > 0) || !std::isfinite(p.Width) || !std::isfinite(p.Height))
        return QStringLiteral("rsUserPaperNoSize");
    if (p.Grids.empty() || p.Grids.size() > size_t(kMaxSheetGrids)) return QStringLiteral("rsUserPaperNoCells");
    qint64 cells = 0;
    for (const TCellGrid &g : p.Grids) {
        if (g.Columns < 1 || g.Rows < 1 || g.SpaceX < 0 || g.SpaceY < 0) return QStringLiteral("rsUserPaperNoCells");
        // Summed in 64 bits so that large column and row counts cannot overflow before the
        // kMaxSheetCells test.
        cells += qint64(g.Columns) * g.Rows;
    }
    if (cells > kMaxSheetCells) return QStringLiteral("rsUserPaperTooManyCells");
    // A sheet turned on its side counts too: cards across a landscape sheet.
    if (p.Sheet.IsSet() && !FitsOn(p.Grids, p.Width, p.Height, p.Sheet.Width, p.Sheet.Height) &&
        !FitsOn(p.Grids, p.Width, p.Height, p.Sheet.Height, p.Sheet.Width))
        return QStringLiteral("rsUserPaperOutsideSheet");
    return {};
}

QString BackgroundPath(const TUserPaperProduct &product) {
    if (product.Background.isEmpty()) return {};
    return PictureLoader::PdfPageName(Folder() + product.Background, product.Page);
}

void ApplyTo(const TUserPaperProduct &p, TPatternSizeType &type) {
    // Sets every field the catalogue shows, so calling it again on an existing size type updates
    // it fully.
    type.Source = TProductSource::User;
    type.UserId = p.Id;
    // Not a language key: the user's own words.
    type.Name = kNamePrefix + p.Id;
    type.Caption = p.Name;
    type.Path = p.Family;
    type.Width = p.Width;
    type.Height = p.Height;
    type.Color = p.Color;
    type.SetGrids(p.Grids);
    type.Outline = p.Outline;
    type.Sheet = p.Sheet;
    // The design itself is the leaf under its family, as the shipped designs of the families are.
    type.TreeViewVisible = false;
    // The paper is printed already: the picture is there only to design on.
    type.PrintBackground = false;
    // The pattern type is made only on the first call; its Owner points to this size type, which
    // stays at one address because the catalogue holds it by unique_ptr.
    if (type.PatternTypes.empty()) {
        auto patternType = std::make_unique<TPatternType>();
        patternType->Owner = &type;
        type.PatternTypes.push_back(std::move(patternType));
    }
    // Changed in place: open designs hold the pattern type.
    TPatternType &patternType = *type.PatternTypes.front();
    patternType.Name = type.Name;
    patternType.Caption = p.Name;
    // With no picture the face is "null", which shows plain in the size type's Color.
    patternType.Bitmap = p.Background.isEmpty() ? QStringLiteral("null") : BackgroundPath(p);
}

// Ids the catalogue already holds are skipped, so a second call adds nothing twice.
void Load(TPatternSizeTypes &catalogue) {
    for (const TUserPaperProduct &product : ReadAll()) {
        if (catalogue.UserProduct(product.Id)) continue;
        auto type = std::make_unique<TPatternSizeType>();
        ApplyTo(product, *type);
        catalogue.Add(std::move(type));
    }
}

TPatternSizeType *Save(TUserPaperProduct &product, TPatternSizeTypes &catalogue, QString *error) {
    TIniFile file = OpenFile();
    // A new product gets the first 12 characters of a random UUID, drawn again until no section
    // has them.
    if (product.Id.isEmpty()) {
        do {
            product.Id = QUuid::createUuid().toString(QUuid::Id128).left(12);
        } while (file.SectionExists(product.Id));
    }
    // This is read before WriteProduct, which erases the section, so the picture the product used
    // to name is still known.
    const QString oldBackground = file.SectionExists(product.Id)
                                      ? file.ReadString(product.Id, QStringLiteral("Background"), QString())
                                      : QString();
    WriteProduct(file, product);
    // If the file cannot be saved, the catalogue is left as it was and nullptr is returned; the
    // product keeps its new id.
    if (!SaveFile(file, error)) return nullptr;
    // This runs only after a successful save, and only when the picture changed, so a failed write
    // never deletes a picture still named on disk.
    if (oldBackground != product.Background) DropUnusedBackground(oldBackground, file);
    TPatternSizeType *type = catalogue.UserProduct(product.Id);
    if (!type) {
        auto made = std::make_unique<TPatternSizeType>();
        ApplyTo(product, *made);
        return catalogue.Add(std::move(made));
    }
    // An existing size type is updated in place, keeping the pointers that open designs hold.
    ApplyTo(product, *type);
    return type;
}

bool Delete(const QString &id, TPatternSizeTypes &catalogue, QString *error) {
    TIniFile file = OpenFile();
    // A missing section is not an error: the catalogue entry is still removed and true is
    // returned.
    if (file.SectionExists(id)) {
        const QString background = file.ReadString(id, QStringLiteral("Background"), QString());
        file.EraseSection(id);
        // On a failed save nothing is deleted, the catalogue keeps the product and false is
        // returned.
        if (!SaveFile(file, error)) return false;
        DropUnusedBackground(background, file);
    }
    if (const TPatternSizeType *type = catalogue.UserProduct(id)) catalogue.Remove(type);
    return true;
}

QString AdoptBackground(const QString &sourceFile, QString *error) {
    if (!QDir().mkpath(Folder())) {
        *error = QStringLiteral("cannot make the folder %1").arg(Folder());
        return {};
    }
    // FreeName picks a name no file in the folder has, so the copy never overwrites another
    // product's picture; QFile::copy also refuses an existing target.
    QString name = FreeName(QFileInfo(sourceFile).fileName());
    QFile source(sourceFile);
    if (!source.copy(Folder() + name)) {
        *error = source.errorString();
        return {};
    }
    return name;
}

QString SaveBackgroundImage(const QImage &image, const QString &baseName, QString *error) {
    // The image is encoded into memory first, so a picture that cannot be encoded leaves no file
    // behind.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (image.isNull() || !image.save(&buffer, "png")) {
        *error = QStringLiteral("cannot encode the picture");
        return {};
    }
    if (!QDir().mkpath(Folder())) {
        *error = QStringLiteral("cannot make the folder %1").arg(Folder());
        return {};
    }
    QString name = FreeName(baseName + QStringLiteral(".png"));
    if (!WriteFileAtomically(Folder() + name, bytes, error)) return {};
    return name;
}

}  // namespace UserPaperProducts
