/*
 * Holds the program's catalogue of size types, each a cell size with its grid layout and the
 * pattern types drawn on it. The catalogue is built from an INI file, one size type per section,
 * and kept in one process-wide slot that CreateSizeTypeCatalogue or SetSizeTypeCatalogue fills;
 * SizeTypeCatalogue returns null before that. Size types for label makers' products are made on
 * demand from LabelTemplates() and appended to the same list, so a later request returns the same
 * object. Removed types move to a second list and stay owned by the catalogue.
 */
#include "catalogue/SizeTypeCatalogue.h"

#include "catalogue/LabelTemplates.h"
#include "platform/IniFile.h"
#include "platform/SettingsStore.h"
#include "settings/AppPaths.h"
#include "settings/LanguageStrings.h"

#include <QDir>

#include <algorithm>
#include <cstring>

namespace {

QStringList SplitList(const QString &value) {
    // An empty value gives no entries; QString::split would give one empty entry.
    if (value.isEmpty()) return {};
    return value.split(QLatin1Char(';'));
}

QByteArray DoubleBytes(double value) {
    // The sizeof(double) bytes of the value in the machine's byte order, which is how
    // SaveUserLayout stores its lengths.
    QByteArray bytes(sizeof(double), '\0');
    std::memcpy(bytes.data(), &value, sizeof(double));
    return bytes;
}

std::unique_ptr<TPatternSizeTypes> &CatalogueSlot() {
    // Empty until a catalogue is created or set; replacing it destroys the earlier catalogue along
    // with every type it owns.
    static std::unique_ptr<TPatternSizeTypes> catalogue;
    return catalogue;
}

}  // namespace

QString TPatternType::BitmapPath() const {
    if (Bitmap.isEmpty() || IsPlain()) return {};
    if (QDir::isAbsolutePath(Bitmap)) return Bitmap;
    // A relative name is looked up under the application's System/Graph folder, with native
    // separators.
    return ApplicationFolder() + QStringLiteral("System/Graph/") + NativeSeparators(Bitmap);
}

TPatternType *TPatternSizeType::FindPatternType(const QString &name) const {
    TPatternType *found = nullptr;
    for (const auto &type : PatternTypes)
        if (type->Name.compare(name, Qt::CaseInsensitive) == 0) found = type.get();
    return found;
}

QString TPatternSizeType::GetDisplayPath() const {
    QString result;
    if (!Path.isEmpty())
        for (const QString &key : Path.split(QLatin1Char('\\'))) result += LangString(key) + QLatin1Char('\\');
    return result + Caption;
}

std::vector<TCellGrid> TPatternSizeType::Grids() const {
    std::vector<TCellGrid> grids{TCellGrid{Columns, Rows, Left, Top, SpaceX, SpaceY}};
    grids.insert(grids.end(), MoreGrids.begin(), MoreGrids.end());
    return grids;
}

void TPatternSizeType::SetGrids(const std::vector<TCellGrid> &grids) {
    // Needs at least one grid: the first goes into the type's own fields and the rest into
    // MoreGrids, the inverse of Grids().
    const TCellGrid &first = grids.front();
    Columns = first.Columns;
    Rows = first.Rows;
    Left = first.Left;
    Top = first.Top;
    SpaceX = first.SpaceX;
    SpaceY = first.SpaceY;
    MoreGrids.assign(grids.begin() + 1, grids.end());
}

QString TPatternSizeType::FamilyKey() const { return Path + QLatin1Char('\\') + Name; }

void TPatternSizeType::SaveUserLayout() const {
    // One section per type, named after Name; counts are stored as integers and lengths as raw
    // double bytes.
    const QString section = QStringLiteral("Options\\") + Name;
    SettingsStore::WriteInteger(section, QStringLiteral("UserColumns"), UserColumns);
    SettingsStore::WriteInteger(section, QStringLiteral("UserRows"), UserRows);
    SettingsStore::WriteBinary(section, QStringLiteral("UserSpaceX"), DoubleBytes(UserSpaceX));
    SettingsStore::WriteBinary(section, QStringLiteral("UserSpaceY"), DoubleBytes(UserSpaceY));
    SettingsStore::WriteBinary(section, QStringLiteral("UserLeft"), DoubleBytes(UserLeft));
    SettingsStore::WriteBinary(section, QStringLiteral("UserTop"), DoubleBytes(UserTop));
}

TPatternSizeTypes::TPatternSizeTypes(const QString &fileName) {
    const TIniFile file(fileName);
    for (const QString &section : file.SectionNames()) {
        auto type = std::make_unique<TPatternSizeType>();
        type->Name = section;
        type->Caption = LangString(section);
        type->Path = file.ReadString(section, QStringLiteral("Path"), QString());
        type->Width = file.ReadFloat(section, QStringLiteral("Width"), 0);
        type->Height = file.ReadFloat(section, QStringLiteral("Height"), 0);
        // A section without a Color entry gives white.
        type->Color = static_cast<uint32_t>(file.ReadInteger(section, QStringLiteral("Color"), 0xFFFFFF));
        type->Columns = file.ReadInteger(section, QStringLiteral("Columns"), 1);
        type->Rows = file.ReadInteger(section, QStringLiteral("Rows"), 1);
        type->SpaceX = file.ReadFloat(section, QStringLiteral("SpaceX"), 0);
        type->SpaceY = file.ReadFloat(section, QStringLiteral("SpaceY"), 0);
        type->Left = file.ReadFloat(section, QStringLiteral("Left"), 0);
        type->Top = file.ReadFloat(section, QStringLiteral("Top"), 0);
        type->TreeViewVisible = file.ReadBool(section, QStringLiteral("TreeViewVisible"), false);
        type->PrintBackground = file.ReadBool(section, QStringLiteral("PrintBackground"), false);
        type->TemplatesDir = file.ReadString(section, QStringLiteral("TemplatesDir"), QString());
        type->Ver3Name = file.ReadString(section, QStringLiteral("Ver3Name"), QString());
        type->CutMarks = file.ReadBool(section, QStringLiteral("CutMarks"), false);
        const QStringList names = SplitList(file.ReadString(section, QStringLiteral("PatternTypes"), QString()));
        const QStringList bitmaps = SplitList(file.ReadString(section, QStringLiteral("Bitmaps"), QString()));
        // Pattern type names and bitmaps are paired by position; a name without a bitmap gets an
        // empty one, for which BitmapPath returns nothing.
        for (qsizetype j = 0; j < names.size(); ++j) {
            auto patternType = std::make_unique<TPatternType>();
            patternType->Name = names.at(j);
            patternType->Caption = LangString(names.at(j));
            patternType->Bitmap = j < bitmaps.size() ? bitmaps.at(j) : QString();
            patternType->Owner = type.get();
            type->PatternTypes.push_back(std::move(patternType));
        }
        items_.push_back(std::move(type));
    }
}

TPatternSizeType *TPatternSizeTypes::FindSizeType(const QString &name) const {
    TPatternSizeType *found = nullptr;
    for (const auto &type : items_)
        if (type->Name == name) found = type.get();
    return found;
}

TPatternSizeType *TPatternSizeTypes::FindSizeTypeByVer3Name(const QString &name) const {
    TPatternSizeType *found = nullptr;
    // Products the earlier version did not have (the user-defined size among them) have no name
    // of its: an empty name is none of its categories.
    if (name.isEmpty()) return found;
    for (const auto &type : items_)
        if (type->Ver3Name == name) found = type.get();
    return found;
}

std::vector<TPatternSizeType *> TPatternSizeTypes::Family(const QString &familyKey) const {
    std::vector<TPatternSizeType *> result;
    for (const auto &type : items_)
        if (type->FamilyKey().contains(familyKey)) result.push_back(type.get());
    return result;
}

TPatternSizeType *TPatternSizeTypes::Add(std::unique_ptr<TPatternSizeType> type) {
    items_.push_back(std::move(type));
    // The catalogue takes ownership; the returned pointer stays valid while the type is in items_
    // or removed_.
    return items_.back().get();
}

void TPatternSizeTypes::Remove(const TPatternSizeType *type) {
    const auto it = std::find_if(items_.begin(), items_.end(),
                                 [type](const std::unique_ptr<TPatternSizeType> &item) { return item.get() == type; });
    // A pointer that is not in the list is ignored.
    if (it == items_.end()) return;
    // Kept for the run: a design's undo history may still name it.
    removed_.push_back(std::move(*it));
    items_.erase(it);
}

namespace {

// The size type made before for a maker's product (letter case ignored), or null.
TPatternSizeType *MadeMakerProduct(const std::vector<std::unique_ptr<TPatternSizeType>> &items, const QString &maker,
                                   const QString &part) {
    for (const auto &type : items)
        if (type->Source == TProductSource::Maker && type->Maker.compare(maker, Qt::CaseInsensitive) == 0 &&
            type->Part.compare(part, Qt::CaseInsensitive) == 0)
            return type.get();
    return nullptr;
}

}  // namespace

TPatternSizeType *TPatternSizeTypes::MakerProduct(const QString &maker, const QString &part) {
    // A product made before needs no reading of the template files.
    if (TPatternSizeType *type = MadeMakerProduct(items_, maker, part)) return type;
    // The first call to LabelTemplates() reads every template folder. Find also resolves
    // equivalent part numbers, and the overload below looks up again under the product's own maker
    // and part, so an equivalent gives the same type as its product.
    const TLabelProduct *product = LabelTemplates().Find(maker, part);
    return product ? MakerProduct(*product) : nullptr;
}

TPatternSizeType *TPatternSizeTypes::MakerProduct(const TLabelProduct &product) {
    // The same check as in the other overload, for callers that hand over a product directly.
    if (TPatternSizeType *type = MadeMakerProduct(items_, product.Maker, product.Part)) return type;
    auto type = std::make_unique<TPatternSizeType>();
    type->Source = TProductSource::Maker;
    type->Maker = product.Maker;
    type->Part = product.Part;
    // Not a language key: no language file names the makers' products.
    type->Name = QStringLiteral("maker:") + product.Maker + QLatin1Char('/') + product.Part;
    // For example "Avery L7160 - Address Labels", or "Avery L7160" when the product has no
    // description.
    type->Caption = product.Description.isEmpty()
                        ? product.Maker + QLatin1Char(' ') + product.Part
                        : product.Maker + QLatin1Char(' ') + product.Part + QStringLiteral(" - ") + product.Description;
    // GetDisplayPath translates this value as a language key.
    type->Path = QStringLiteral("ptMakerSheets");
    type->Width = product.CellWidth;
    type->Height = product.CellHeight;
    // A template product has at least one grid, which SetGrids needs.
    type->SetGrids(product.Grids);
    type->Outline = product.Outline;
    type->Sheet = product.Sheet;
    // A plain white sheet: the one pattern type is the product itself, without a picture.
    auto patternType = std::make_unique<TPatternType>();
    patternType->Name = type->Name;
    patternType->Caption = type->Caption;
    patternType->Bitmap = QStringLiteral("null");
    patternType->Owner = type.get();
    type->PatternTypes.push_back(std::move(patternType));
    return Add(std::move(type));
}

TPatternSizeType *TPatternSizeTypes::UserProduct(const QString &id) const {
    // An empty id never matches, not even a user type with an empty UserId.
    if (id.isEmpty()) return nullptr;
    for (const auto &type : items_)
        if (type->Source == TProductSource::User && type->UserId == id) return type.get();
    return nullptr;
}

TPatternSizeTypes *SizeTypeCatalogue() { return CatalogueSlot().get(); }

void CreateSizeTypeCatalogue() {
    // Reads System/SizeTypes.ini in the application folder; any catalogue held before is
    // destroyed.
    CatalogueSlot() = std::make_unique<TPatternSizeTypes>(ApplicationFolder() + QStringLiteral("System/SizeTypes.ini"));
}

void SetSizeTypeCatalogue(std::unique_ptr<TPatternSizeTypes> catalogue) { CatalogueSlot() = std::move(catalogue); }
