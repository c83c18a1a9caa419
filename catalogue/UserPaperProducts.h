#pragma once

#include "catalogue/SheetLayout.h"

#include <QImage>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

class TPatternSizeType;
class TPatternSizeTypes;

// One of the user's own pre-printed paper products, as the user's catalogue file keeps it.
struct TUserPaperProduct {
    QString Id;                        // the file's section; never shown
    QString Name;                      // as the user named it
    QString Family;                    // the product family's category path: "ptDiplomas", "ptLabels\ptColoured"
    double Width = 0, Height = 0;      // one copy, mm
    std::vector<TCellGrid> Grids{{}};  // at least one
    TCellOutline Outline;
    TSheetSize Sheet;
    QString Background;         // the picture's file name in Folder(); empty for a plain sheet
    int Page = 1;               // of a PDF background
    uint32_t Color = 0xFFFFFF;  // 0x00BBGGRR, the face without a picture

    bool operator==(const TUserPaperProduct &) const = default;
};

// The user's catalogue of own paper products: the file papers.ini in the folder "papers" of the
// user's data folder, with the products' pictures beside it. Every change is written at once and
// made in the catalogue of the run too; the file is replaced atomically, so a crash never leaves
// half of it.
namespace UserPaperProducts {

// The folder of the file and the pictures, ending in "/".
QString Folder();
QString FileName();

// Every product of the file in file order; a section that does not make a product (no name, no
// size, a layout without cells or with more than a sheet holds) is left out.
std::vector<TUserPaperProduct> ReadAll();
std::optional<TUserPaperProduct> Find(const QString &id);

// The language key of what is wrong with the product (empty when nothing is): no name, no family,
// no size of a copy, no cells or too many, cells reaching past the sheet.
QString ProblemOf(const TUserPaperProduct &product);

// Adds each product of the file to the catalogue (start-up, after the catalogue is read).
void Load(TPatternSizeTypes &catalogue);

// The catalogue's size type of a product: Name "user:<id>", Caption its name, Path its family,
// shown as a design directly under the family; its one pattern type shows the picture.
void ApplyTo(const TUserPaperProduct &product, TPatternSizeType &type);
// The absolute name of the product's background as the picture loader takes it (with the page
// of a PDF); empty for none.
QString BackgroundPath(const TUserPaperProduct &product);

// Writes the product (a new one gets an id) to the file and puts it into the catalogue, or
// changes the catalogue's size type of it in place. A background no product uses any more is
// deleted. Returns the size type; nullptr with `error` set when the file cannot be written.
TPatternSizeType *Save(TUserPaperProduct &product, TPatternSizeTypes &catalogue, QString *error);
// Removes the product from the file and the catalogue, and its background unless another uses it.
bool Delete(const QString &id, TPatternSizeTypes &catalogue, QString *error);

// Copies a picture or PDF file into Folder() under a name of its own; returns that name, or
// empty with `error` set.
QString AdoptBackground(const QString &sourceFile, QString *error);
// Saves a straightened scan as PNG into Folder(); returns the file's name, or empty with `error`.
QString SaveBackgroundImage(const QImage &image, const QString &baseName, QString *error);

}  // namespace UserPaperProducts
