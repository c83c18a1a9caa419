#include "catalogue/LabelTemplates.h"

// The reader of the template files comes next; until then no folder yields a product.

int TLabelProduct::CellCount() const {
    int count = 0;
    for (const TCellGrid &grid : Grids) count += grid.Columns * grid.Rows;
    return count;
}

std::unique_ptr<TLabelTemplates> TLabelTemplates::Load(const QStringList &) {
    return std::make_unique<TLabelTemplates>();
}

QStringList TLabelTemplates::DefaultFolders() { return {}; }

QStringList TLabelTemplates::Makers() const { return {}; }

const TLabelProduct *TLabelTemplates::Find(const QString &, const QString &) const { return nullptr; }

std::vector<const TLabelProduct *> TLabelTemplates::Search(const QString &) const { return {}; }

const TLabelTemplates &LabelTemplates() {
    static const std::unique_ptr<TLabelTemplates> templates = TLabelTemplates::Load(TLabelTemplates::DefaultFolders());
    return *templates;
}
