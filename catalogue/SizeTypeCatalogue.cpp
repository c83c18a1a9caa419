#include "catalogue/SizeTypeCatalogue.h"

#include "platform/IniFile.h"
#include "platform/SettingsStore.h"
#include "settings/AppPaths.h"
#include "settings/LanguageStrings.h"

#include <cstring>

namespace {

QStringList SplitList(const QString &value) {
    if (value.isEmpty()) return {};
    return value.split(QLatin1Char(';'));
}

QByteArray DoubleBytes(double value) {
    QByteArray bytes(sizeof(double), '\0');
    std::memcpy(bytes.data(), &value, sizeof(double));
    return bytes;
}

std::unique_ptr<TPatternSizeTypes> &CatalogueSlot() {
    static std::unique_ptr<TPatternSizeTypes> catalogue;
    return catalogue;
}

}  // namespace

QString TPatternType::BitmapPath() const {
    if (Bitmap.isEmpty() || IsPlain()) return {};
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

QString TPatternSizeType::FamilyKey() const { return Path + QLatin1Char('\\') + Name; }

void TPatternSizeType::SaveUserLayout() const {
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

TPatternSizeTypes *SizeTypeCatalogue() { return CatalogueSlot().get(); }

void CreateSizeTypeCatalogue() {
    CatalogueSlot() = std::make_unique<TPatternSizeTypes>(ApplicationFolder() + QStringLiteral("System/SizeTypes.ini"));
}

void SetSizeTypeCatalogue(std::unique_ptr<TPatternSizeTypes> catalogue) { CatalogueSlot() = std::move(catalogue); }
