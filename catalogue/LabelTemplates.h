#pragma once

#include "catalogue/SheetLayout.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// One product of a label maker's template files: a sheet of labels or cards of one cell size in
// one or more grids, by maker and part number. Lengths in millimetres, whatever unit the file used.
struct TLabelProduct {
    QString Maker;        // "Avery"
    QString Part;         // "L7160"
    QString Description;  // "Address Labels"
    TSheetSize Sheet;     // the file's paper size; Id empty for a size given by width and height
    double CellWidth = 0, CellHeight = 0;
    TCellOutline Outline;
    double SafeMargin = 0;         // the file's markup margin, 0 when none
    std::vector<TCellGrid> Grids;  // at least one, each cell inside the sheet
    QStringList Categories;        // "label", "rectangle-label", "card", "media", ...
    QStringList Equivalents;       // other part numbers of the same maker sold for this product

    int CellCount() const;
};

struct TLabelEquivalent;

// The label makers' template files read once: every product with a positive size and its cells
// inside the sheet; a file or a product that is damaged, hostile or of units not known is left out
// with one line in the log.
class TLabelTemplates {
public:
    // Reads the template files of these folders (missing folders are none), in order; a product
    // of a maker and part already read is not read again.
    static std::unique_ptr<TLabelTemplates> Load(const QStringList &folders);
    // The folders searched by default: the system's template folder, then the user's own
    // template folders, where they exist; TESSARA_LABEL_TEMPLATES (a folder list) replaces them.
    static QStringList DefaultFolders();

    const std::vector<TLabelProduct> &Products() const { return products_; }
    // The makers, sorted ignoring case, each once.
    QStringList Makers() const;
    // The product of this maker and part number, or the product an equivalent part number stands
    // for (letter case ignored); nullptr when none.
    const TLabelProduct *Find(const QString &maker, const QString &part) const;
    // The products a search text finds: every word of it in the maker, part number, an equivalent,
    // the description or the size ("63.5 x 38.1", "63.5x38.1" and "63,5 x 38,1" find cells of that
    // size in mm), letter case ignored; in the order of Products().
    std::vector<const TLabelProduct *> Search(const QString &text) const;

private:
    // Adds the other part numbers to their products; one that names no product is left out.
    void AddEquivalents(std::vector<TLabelEquivalent> pending);
    void MakeIndex();

    std::vector<TLabelProduct> products_;
    // Per product: maker, part, equivalents and description in one folded text, for Search.
    std::vector<QString> searchTexts_;
    // The folded "maker<US>part" of every product and equivalent: the index of its product.
    QHash<QString, std::size_t> parts_;
    QStringList makers_;
};

// The template files of the default folders, read on first use and kept for the run (thread-safe).
const TLabelTemplates &LabelTemplates();
