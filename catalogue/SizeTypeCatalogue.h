#pragma once

#include "catalogue/SheetLayout.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

class TPatternSizeType;
struct TLabelProduct;

// One printed design of a paper product, with the picture of its pre-printed face.
class TPatternType {
public:
    QString Name;     // a language key
    QString Caption;  // its text
    QString Bitmap;   // file name in System/Graph, or "null" for a plain face of the size type's colour
    TPatternSizeType *Owner = nullptr;

    bool IsPlain() const { return Bitmap.compare(QLatin1String("null"), Qt::CaseInsensitive) == 0; }
    // The full path of the background picture (an absolute Bitmap is taken as it is: the user's
    // own products keep theirs in the user's data folder); empty for a plain face or none.
    QString BitmapPath() const;
};

// The name of the user-defined size, whose size and layout each design holds itself.
inline const QString kUserSizeTypeName = QStringLiteral("ptUser");

// Where a product of the catalogue comes from: the shipped size-type file, a label maker's
// template files, or the user's own catalogue.
enum class TProductSource : uint8_t { Shipped, Maker, User };

// One product format: the size of a copy and how copies are laid out on a sheet.
class TPatternSizeType {
public:
    QString Name;  // key of the size type; also a language key
    QString Caption;
    QString Path;                  // category path: language keys separated by "\"
    double Width = 0, Height = 0;  // mm
    uint32_t Color = 0xFFFFFF;     // 0x00BBGGRR
    int32_t Columns = 1, Rows = 1;
    double SpaceX = 0, SpaceY = 0;
    double Left = 0, Top = 0;
    int32_t UserColumns = 0, UserRows = 0;
    double UserSpaceX = 0, UserSpaceY = 0, UserLeft = 0, UserTop = 0;
    bool TreeViewVisible = false;
    bool PrintBackground = false;
    std::vector<std::unique_ptr<TPatternType>> PatternTypes;
    QString TemplatesDir;
    QString Ver3Name;
    bool CutMarks = false;

    // Products beyond the shipped ones. A design on one is saved as the user-defined size with
    // its layout (what the Windows version prints) plus keys naming the product: the maker and
    // part number, or the user product's id.
    TProductSource Source = TProductSource::Shipped;
    QString Maker, Part;  // a maker's product
    QString UserId;       // a user's product
    // Grids after the first (the first is Columns, Rows, Left, Top, SpaceX, SpaceY), the cell's
    // outline, and the sheet (not set: the default paper, as for every shipped product).
    std::vector<TCellGrid> MoreGrids;
    TCellOutline Outline;
    TSheetSize Sheet;

    // Every grid of the sheet, the first from Columns to Top.
    std::vector<TCellGrid> Grids() const;
    // Sets them: the first into Columns to Top, the others into MoreGrids (at least one grid).
    void SetGrids(const std::vector<TCellGrid> &grids);

    bool IsUser() const { return Name == kUserSizeTypeName; }
    // Ignoring letter case; the last match wins.
    TPatternType *FindPatternType(const QString &name) const;
    // The translated category path, each part followed by "\", then the caption.
    QString GetDisplayPath() const;
    // Path + "\" + Name: the string the product families are selected by.
    QString FamilyKey() const;
    // Writes the user layout to the settings branch, section "Options\<Name>".
    void SaveUserLayout() const;
};

// The catalogue of products, read once from System/SizeTypes.ini in file order.
class TPatternSizeTypes {
public:
    // Reads the file; a missing file gives an empty catalogue.
    explicit TPatternSizeTypes(const QString &fileName);

    const std::vector<std::unique_ptr<TPatternSizeType>> &Items() const { return items_; }
    int Count() const { return static_cast<int>(items_.size()); }
    TPatternSizeType *Item(int index) const { return items_.at(static_cast<size_t>(index)).get(); }

    // Exact name; the last match wins; nullptr when none.
    TPatternSizeType *FindSizeType(const QString &name) const;
    TPatternSizeType *FindSizeTypeByVer3Name(const QString &name) const;
    // The size types of a product family (a key found in Path + "\" + Name), in catalogue order.
    std::vector<TPatternSizeType *> Family(const QString &familyKey) const;

    // Adds a product (a maker's or the user's) at the end; the catalogue owns it.
    TPatternSizeType *Add(std::unique_ptr<TPatternSizeType> type);
    // Takes a product that Add gave out of the catalogue (a user product deleted); it stays in memory
    // for the run, as an undo step of a design may still refer to it.
    void Remove(const TPatternSizeType *type);
    // The size type of a maker's product (or of the product an equivalent part number stands for),
    // made from the label templates on first use and kept; nullptr when the templates have none.
    TPatternSizeType *MakerProduct(const QString &maker, const QString &part);
    // The size type of a product the caller has read (a window browsing template files), made on
    // first use and kept; the product's maker and part number identify it.
    TPatternSizeType *MakerProduct(const TLabelProduct &product);
    // The user's own product of this id; nullptr when none.
    TPatternSizeType *UserProduct(const QString &id) const;

private:
    std::vector<std::unique_ptr<TPatternSizeType>> items_;
    std::vector<std::unique_ptr<TPatternSizeType>> removed_;
};

// The one catalogue of the run; null until the start-up creates it.
TPatternSizeTypes *SizeTypeCatalogue();
// Reads the catalogue from the application folder (start-up, after the language is loaded).
void CreateSizeTypeCatalogue();
// Replaces the catalogue (tests); nullptr removes it.
void SetSizeTypeCatalogue(std::unique_ptr<TPatternSizeTypes> catalogue);
