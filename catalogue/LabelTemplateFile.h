#pragma once

#include "catalogue/LabelTemplates.h"
#include "catalogue/SheetLayout.h"

#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

// One file of the label makers' templates, read on its own: its products, the other part numbers
// it names for them and the paper sizes it defines. TLabelTemplates puts the files together.

// A length as the template files write it, in millimetres: a number with the unit pt, in, mm, cm or
// pc (12 points), or with none (points), spaces allowed between them. nullopt for another unit, a
// number that does not read or is not finite.
std::optional<double> LabelLengthMm(QStringView text);

// `Part` of `Maker` is sold as the product `Product` (a part number of the same maker).
struct TLabelEquivalent {
    QString Maker, Part, Product;
    QString File;  // where it was written, for the log
};

struct TLabelTemplateFile {
    std::vector<TLabelProduct> Products;  // each whole and valid, in file order
    std::vector<TLabelEquivalent> Equivalents;
    std::vector<TKnownSheetSize> SheetSizes;  // a paper sizes file's sizes
};

// Reads a template file (root element Glabels-templates) or a paper sizes file (Glabels-paper-sizes);
// a file of another root element (the makers' list, the categories) gives nothing. A paper size
// id of a product is looked for in `folderSizes` (the sizes of the file's own folder), then among
// KnownSheetSizes(). A file that is not well-formed, declares entities, nests elements deeper than
// 32 or is larger than 16 MiB gives nothing and one line in the log; a product that is damaged or
// does not fit its sheet is left out with one line naming the file and the part.
TLabelTemplateFile ReadLabelTemplateFile(const QString &path, const std::vector<TKnownSheetSize> &folderSizes);

// A text of the file shown in a log line: on one line and not too long, whatever the file holds.
QString LabelTemplateLogText(QStringView text);
