/*
 * Presents a tree of product families, sizes and designs, a preview of the chosen node, and fields
 * for a user-defined size, its sheet and its orientation. For the maker family, the tree instead
 * lists label makers and their products, with a search box. BindRecord points the frame at a
 * caller's TPatternRecord, rebuilds the tree and preselects the record's node. From then on, every
 * choice in the tree, the size fields, the sheet list or the orientation buttons writes into that
 * record at once, and ShowSelection redraws the preview and fields from it. The user's own size
 * and sheet wait in userWidth_, userHeight_ and userSheet_, so they survive visits to other
 * products.
 */
#include "ui/design/PatternOptionsFrame.h"

#include "catalogue/LabelTemplates.h"
#include "catalogue/SizeTypeCatalogue.h"
#include "patterns/ElementDrawing.h"
#include "patterns/Pattern.h"
#include "patterns/PictureFile.h"
#include "platform/Errors.h"
#include "platform/MessageBoxes.h"
#include "platform/Picture.h"
#include "platform/Units.h"
#include "settings/LanguageStrings.h"
#include "ui/common/Captions.h"
#include "ui/common/PictureBox.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QSet>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <algorithm>
#include <cmath>

namespace {

// Stored in each node under kKindRole, so that ObjectOf can check a node's kind before its object
// pointer is cast back.
enum TNodeKind { nkPath = 0, nkSizeType = 1, nkPatternType = 2, nkLabelProduct = 3 };
// The family whose products come from the label makers' template files.
const QLatin1String kMakerFamily("ptMakerSheets");
// The sheet choice's items: the default sheet, a known size (its id), or a size in millimetres.
constexpr int kSheetIdRole = Qt::UserRole;
// Set only on the last list item, "other", which asks for a sheet in millimetres.
constexpr int kSheetOtherRole = Qt::UserRole + 1;
// The longest side of a sheet drawn at one pixel per millimetre.
constexpr double kLargestSheetDrawn = 1000;
// Tree roles on column 0: the node's kind and its untyped object pointer.
constexpr int kKindRole = Qt::UserRole;
constexpr int kObjectRole = Qt::UserRole + 1;

// A tree node; siblings sort by caption in the user's locale, as the catalogue's captions are
// written in the user's language.
class TNode : public QTreeWidgetItem {
public:
    // The object is kept as an untyped pointer; whoever reads it back must cast it to the type
    // that matches the kind, as ObjectOf's callers do.
    TNode(const QString &caption, TNodeKind kind, void *object) {
        setText(0, caption);
        setData(0, kKindRole, static_cast<int>(kind));
        setData(0, kObjectRole, QVariant::fromValue(object));
    }
    // Used by sortItems and compares column 0 only.
    bool operator<(const QTreeWidgetItem &other) const override {
        return QString::localeAwareCompare(text(0), other.text(0)) < 0;
    }
};

// Gives null for a null node or a node of another kind, so callers may pass the current item as it
// is.
void *ObjectOf(const QTreeWidgetItem *node, TNodeKind kind) {
    if (!node || node->data(0, kKindRole).toInt() != kind) return nullptr;
    return node->data(0, kObjectRole).value<void *>();
}

// Counts the node's ancestors, so a top-level node has depth 0.
int DepthOf(const QTreeWidgetItem *node) {
    int depth = 0;
    for (const QTreeWidgetItem *p = node->parent(); p; p = p->parent()) ++depth;
    return depth;
}

// A page drawn as an outline with a folded corner, upright or on its side.
QPixmap OrientationPicture(bool landscape) {
    // The page is 22 by 30 pixels when upright, with its sides swapped for landscape, inside a 32
    // by 32 pixmap.
    const QSize page = landscape ? QSize(30, 22) : QSize(22, 30);
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // The page is centred, with half a pixel added so the one-pixel pen falls on whole pixels. For
    // example, an upright page starts at x = (32 − 22) / 2 + 0.5 = 5.5 and y = (32 − 30) / 2 + 0.5
    // = 1.5.
    const QRectF r(QPointF((32 - page.width()) / 2.0 + 0.5, (32 - page.height()) / 2.0 + 0.5), QSizeF(page));
    const double fold = 6;
    // The five corners trace the page with its top-right corner cut `fold` pixels each way; the
    // crease is drawn next.
    const QPointF outline[] = {r.topLeft(), r.topRight() - QPointF(fold, 0), r.topRight() + QPointF(0, fold),
                               r.bottomRight(), r.bottomLeft()};
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::white);
    painter.drawPolygon(outline, 5);
    painter.drawPolyline(QPolygonF(
        {r.topRight() - QPointF(fold, 0), r.topRight() + QPointF(-fold, fold), r.topRight() + QPointF(0, fold)}));
    // Lines of text across the page show which way it is read.
    painter.setPen(QPen(Qt::gray, 1));
    // A line every 4 pixels, from below the fold to 3 pixels above the bottom, inset 3 pixels at
    // each side.
    for (double y = r.top() + fold + 4; y < r.bottom() - 3; y += 4)
        painter.drawLine(QPointF(r.left() + 3, y), QPointF(r.right() - 3, y));
    return pixmap;
}

// Rounds to the nearest integer in the current rounding mode, which by default sends halves to the
// even neighbour.
int RoundPixels(double v) { return static_cast<int>(std::nearbyint(v)); }

// A length as a list shows it: to a tenth of a millimetre (files in points or inches give lengths
// such as 63.9939 for a 64 mm label).
QString Millimetres(double v) { return QString::number(std::round(v * 10) / 10, 'g', 6); }

// One cell's outline in the pixels from (left, top) to (right, bottom), exclusive.
void DrawCell(QPainter &painter, const TCellOutline &outline, double scale, int left, int top, int right, int bottom) {
    // Nothing is drawn for a cell whose pixel box is empty or inverted, which a very small cell
    // can become after rounding.
    if (right <= left || bottom <= top) return;
    // The pen's one-pixel line sits on the pixels from left/top to right - 1/bottom - 1.
    const QRect box(left, top, right - left - 1, bottom - top - 1);
    // The outline's own measures are scaled by the sheet's drawing scale, equally on both axes.
    DrawCellShape(painter, QRectF(box), outline, QPointF(scale, scale));
}

}  // namespace

TPatternOptionsFrame::TPatternOptionsFrame(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("PatternOptionsFrame"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *top = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    auto *search = new QHBoxLayout;
    lSearch = new QLabel(this);
    lSearch->setObjectName(QStringLiteral("lSearch"));
    eSearch = new QLineEdit(this);
    eSearch->setObjectName(QStringLiteral("eSearch"));
    eSearch->setClearButtonEnabled(true);
    lSearch->setBuddy(eSearch);
    search->addWidget(lSearch);
    search->addWidget(eSearch, 1);
    left->addLayout(search);
    lNoTemplates = new QLabel(this);
    lNoTemplates->setObjectName(QStringLiteral("lNoTemplates"));
    lNoTemplates->setWordWrap(true);
    lNoTemplates->setAlignment(Qt::AlignCenter);
    // In the tree's place, as wide as the tree would be.
    lNoTemplates->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    left->addWidget(lNoTemplates, 1);
    // The search row and the no-templates note belong only to the maker family; BuildMakerTree
    // decides which of them and the tree are shown.
    lSearch->hide();
    eSearch->hide();
    lNoTemplates->hide();
    TreeView = new QTreeWidget(this);
    TreeView->setObjectName(QStringLiteral("TreeView"));
    TreeView->setHeaderHidden(true);
    TreeView->setColumnCount(1);
    TreeView->setSelectionMode(QAbstractItemView::SingleSelection);
    TreeView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    left->addWidget(TreeView, 1);
    top->addLayout(left, 1);
    // The preview widget comes back through the last argument, inside its padded panel.
    Panel2 = TPictureBox::InPanel(this, "Panel2", "Image", false, QMargins(7, 5, 7, 5), Image);
    top->addWidget(Panel2, 1);
    layout->addLayout(top, 1);

    auto *bottom = new QHBoxLayout;
    gbSize = new QGroupBox(this);
    gbSize->setObjectName(QStringLiteral("gbSize"));
    auto *sizes = new QGridLayout(gbSize);
    const auto sizeField = [this](const char *name) {
        auto *field = new QDoubleSpinBox(gbSize);
        field->setObjectName(QLatin1String(name));
        field->setDecimals(2);
        // A value beyond is brought to the nearest bound.
        field->setRange(1, 1000);
        field->setValue(1);
        // Disabled until ShowSelection finds a user-defined design chosen.
        field->setEnabled(false);
        return field;
    };
    // A field in the next row, after its label.
    const auto addRow = [this, sizes](const char *labelName, QWidget *field) {
        auto *label = new QLabel(gbSize);
        label->setObjectName(QLatin1String(labelName));
        label->setBuddy(field);
        // rowCount grows with each row added, so successive calls stack their label and field
        // pairs down the grid.
        const int row = sizes->rowCount();
        sizes->addWidget(label, row, 0);
        sizes->addWidget(field, row, 1);
        return label;
    };
    seWidth = sizeField("seWidth");
    seHeight = sizeField("seHeight");
    lWidth = addRow("lWidth", seWidth);
    lHeight = addRow("lHeight", seHeight);
    // The sheet the user-defined size is printed on: the default, a known size, or one in mm.
    cbSheet = new QComboBox(gbSize);
    cbSheet->setObjectName(QStringLiteral("cbSheet"));
    seSheetWidth = sizeField("seSheetWidth");
    seSheetHeight = sizeField("seSheetHeight");
    // The sheet fields cover 10 to 5000 and stay enabled; they are hidden instead of disabled
    // unless "other" is chosen.
    for (QDoubleSpinBox *field : {seSheetWidth, seSheetHeight}) {
        field->setRange(10, 5000);
        field->setEnabled(true);
    }
    lSheet = addRow("lSheet", cbSheet);
    lSheetWidth = addRow("lSheetWidth", seSheetWidth);
    lSheetHeight = addRow("lSheetHeight", seSheetHeight);
    // Hidden until ShowSheetFields finds the user design chosen.
    for (QWidget *w :
         std::initializer_list<QWidget *>{lSheet, cbSheet, lSheetWidth, seSheetWidth, lSheetHeight, seSheetHeight})
        w->hide();
    bottom->addWidget(gbSize, 1);

    gbOrientation = new QGroupBox(this);
    gbOrientation->setObjectName(QStringLiteral("gbOrientation"));
    auto *orientation = new QGridLayout(gbOrientation);
    rbPortrait = new QRadioButton(gbOrientation);
    rbPortrait->setObjectName(QStringLiteral("rbPortrait"));
    rbPortrait->setChecked(true);
    rbLandscape = new QRadioButton(gbOrientation);
    rbLandscape->setObjectName(QStringLiteral("rbLandscape"));
    PortraitImage = new QLabel(gbOrientation);
    PortraitImage->setObjectName(QStringLiteral("PortraitImage"));
    PortraitImage->setPixmap(OrientationPicture(false));
    LandscapeImage = new QLabel(gbOrientation);
    LandscapeImage->setObjectName(QStringLiteral("LandscapeImage"));
    LandscapeImage->setPixmap(OrientationPicture(true));
    orientation->addWidget(rbPortrait, 0, 0);
    orientation->addWidget(rbLandscape, 1, 0);
    // Both pictures share one grid cell; UpdateOrientPicture shows only the one matching the
    // checked button.
    orientation->addWidget(PortraitImage, 0, 1, 2, 1, Qt::AlignCenter);
    orientation->addWidget(LandscapeImage, 0, 1, 2, 1, Qt::AlignCenter);
    bottom->addWidget(gbOrientation, 1);
    layout->addLayout(bottom);
    // TreeViewChange shows both groups only while the user design is chosen.
    gbSize->hide();
    gbOrientation->hide();
    UpdateOrientPicture();

    // Tree changes run inside Handle because showing a design's picture loads a file, which can
    // throw.
    connect(TreeView, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *node) { Handle([this, node] { TreeViewChange(node); }); });
    connect(TreeView, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem *node) { TreeViewExpanded(node); });
    connect(TreeView, &QTreeWidget::itemDoubleClicked, this, &TPatternOptionsFrame::NodeDoubleClicked);
    // The keyboard works in the tree when the frame is given the focus.
    setFocusProxy(TreeView);
    connect(rbPortrait, &QRadioButton::clicked, this, [this] { Handle([this] { OrientationClicked(); }); });
    connect(rbLandscape, &QRadioButton::clicked, this, [this] { Handle([this] { OrientationClicked(); }); });
    // The size fields also change when ShowSelection sets them from code, so SizeChanged runs
    // during redraws too and returns unless the user design is chosen.
    connect(seWidth, &QDoubleSpinBox::valueChanged, this, [this] { Handle([this] { SizeChanged(true); }); });
    connect(seHeight, &QDoubleSpinBox::valueChanged, this, [this] { Handle([this] { SizeChanged(false); }); });
    connect(eSearch, &QLineEdit::textChanged, this, [this](const QString &text) { SearchChanged(text); });
    // activated fires only on the user's choice, so setting the index from code never reaches
    // UserSheetChosen. The spin boxes' valueChanged signals do fire from code, and are blocked
    // wherever that matters.
    connect(cbSheet, &QComboBox::activated, this, [this] { UserSheetChosen(true); });
    connect(seSheetWidth, &QDoubleSpinBox::valueChanged, this, [this] { UserSheetChosen(false); });
    connect(seSheetHeight, &QDoubleSpinBox::valueChanged, this, [this] { UserSheetChosen(false); });
}

// Any std::exception from the handler stops here and is shown as an error dialog. Whatever the
// handler changed before it threw stays changed.
template <class F> void TPatternOptionsFrame::Handle(F &&handler) {
    try {
        handler();
    } catch (const std::exception &e) {
        MessageDlg(ErrorMessage(e), TMsgDlgType::mtError, mbOK);
    }
}

void TPatternOptionsFrame::SetCaptions() {
    ApplyCaptions(this, {
                            {"rbPortrait", "rsPortrait"},
                            {"rbLandscape", "rsLandscape"},
                            {"gbOrientation", "rsOrientation"},
                            {"gbSize", "rsPatternSize"},
                            {"lHeight", "rsHeight"},
                            {"lWidth", "rsWidth"},
                            {"lSearch", "rsLabelSearch"},
                            {"lNoTemplates", "rsNoLabelTemplates"},
                            {"lSheet", "rsSheet"},
                            {"lSheetWidth", "rsWidth"},
                            {"lSheetHeight", "rsHeight"},
                        });
    eSearch->setPlaceholderText(LangString(QStringLiteral("rsLabelSearchHint")));
    // Signals are held back while the list is emptied and refilled, so no handler sees the changes
    // in between.
    const QSignalBlocker quiet(cbSheet);
    cbSheet->clear();
    // Item 0 is the default sheet; ShowUserSheet selects it when no sheet is set.
    cbSheet->addItem(LangString(QStringLiteral("rsSheetDefault")), QString());
    for (const TKnownSheetSize &size : KnownSheetSizes()) cbSheet->addItem(size.Name, size.Id);
    cbSheet->addItem(LangString(QStringLiteral("rsSheetOther")), QString());
    // Only the last item carries kSheetOtherRole. ShowUserSheet also relies on "other" being last,
    // since it uses count() − 1.
    cbSheet->setItemData(cbSheet->count() - 1, true, kSheetOtherRole);
}

void TPatternOptionsFrame::ShowSizeWithoutOrientation() {
    gbSize->setVisible(true);
    PortraitImage->setVisible(false);
    LandscapeImage->setVisible(false);
}

TPatternSizeType *TPatternOptionsFrame::SizeTypeOf(const QTreeWidgetItem *node) {
    return static_cast<TPatternSizeType *>(ObjectOf(node, nkSizeType));
}

TPatternType *TPatternOptionsFrame::PatternTypeOf(const QTreeWidgetItem *node) {
    return static_cast<TPatternType *>(ObjectOf(node, nkPatternType));
}

const TLabelProduct *TPatternOptionsFrame::LabelProductOf(const QTreeWidgetItem *node) {
    return static_cast<const TLabelProduct *>(ObjectOf(node, nkLabelProduct));
}

// Built as the part, then the equivalents in brackets, then the description after a dash, then the
// size text. For example, part A1 with equivalents B2 and C3 gives "A1 (B2, C3) - description, "
// followed by the width and height to a tenth of a millimetre and the cell count.
QString TPatternOptionsFrame::LabelProductCaption(const TLabelProduct &product) {
    QString caption = product.Part;
    if (!product.Equivalents.isEmpty())
        caption += QStringLiteral(" (") + product.Equivalents.join(QStringLiteral(", ")) + QLatin1Char(')');
    if (!product.Description.isEmpty()) caption += QStringLiteral(" - ") + product.Description;
    return caption + QStringLiteral(", ") +
           LangString(QStringLiteral("fsLabelProductSize"))
               .arg(Millimetres(product.CellWidth), Millimetres(product.CellHeight),
                    QString::number(product.CellCount()));
}

// The maker family is recognised only by an exact match of the filter key.
bool TPatternOptionsFrame::MakerFamily() const { return filter_ == kMakerFamily; }

bool TPatternOptionsFrame::LeafSelected() const {
    const QTreeWidgetItem *node = TreeView->currentItem();
    return node && node->childCount() == 0;
}

const QImage &TPatternOptionsFrame::Picture() const { return Image->Picture(); }

// Only the design named ptUser takes its size and sheet from the frame's own fields.
bool TPatternOptionsFrame::UserDesignSelected() const {
    const TPatternType *type = PatternTypeOf(TreeView->currentItem());
    return type && type->Name == QLatin1String("ptUser");
}

// --- binding and the tree -----------------------------------------------------------------------

void TPatternOptionsFrame::BindRecord(TPatternRecord &record) {
    // selecting_ stays true until this method returns and is then restored, so that the selections
    // made here do not queue an ExpandSingle.
    const QScopedValueRollback selecting(selecting_, true);
    // Left true while BuildTree runs, so that the expansions BuildTree makes for a family select
    // their nodes; it is turned off below when the record has something to preselect.
    selectOnExpand_ = true;
    record_ = &record;
    SetCaptions();
    // The user's size and sheet come from the record only when the record is already on a user
    // size. Otherwise they start at zero and no sheet, and TreeViewChange fills the size from the
    // design's owner.
    if (record.SizeType && record.SizeType->IsUser()) {
        userWidth_ = record.Width;
        userHeight_ = record.Height;
        userSheet_ = record.Sheet;
    } else {
        userWidth_ = userHeight_ = 0;
        userSheet_ = {};
    }
    // Puts the sheet list in line with userSheet_ before any selection in the new tree is handled.
    ShowUserSheet();
    BuildTree();
    // Cleared after BuildTree, whose expansions may already have selected nodes; those nodes then
    // took the orientation implied by their own sizes.
    initialNode_ = nullptr;
    // Nothing to preselect: expanding a node selects it for the life of the frame.
    if (!record.SizeType && !record.PatternType) return;
    initialOrientation_ = record.Orientation;
    selectOnExpand_ = false;
    QTreeWidgetItem *found = nullptr;
    const TPatternSizeType *sizeType = record.SizeType;
    const bool makerProduct = sizeType && sizeType->Source == TProductSource::Maker;
    // Stops at the first match in the iterator's depth-first order.
    for (QTreeWidgetItemIterator it(TreeView); *it && !found; ++it) {
        if (const TLabelProduct *product = LabelProductOf(*it)) {
            // A maker's product is matched by maker and part, compared case-sensitively, because
            // its size type is made from the product.
            if (makerProduct && product->Maker == sizeType->Maker && product->Part == sizeType->Part) found = *it;
        } else if (record.PatternType ? PatternTypeOf(*it) == record.PatternType : SizeTypeOf(*it) == record.SizeType) {
            found = *it;
        }
    }
    if (found) {
        // Known before the selection's handling runs, which restores the record's orientation for it.
        initialNode_ = found;
        // Selecting the node runs TreeViewChange, which stores the selection into the record.
        TreeView->setCurrentItem(found);
    }
    // Run once more because setCurrentItem fires no change when the node is already current or
    // when nothing was found.
    Handle([this] { ShowSelection(); });
}

void TPatternOptionsFrame::BuildTree() {
    {
        // Clearing is no choice of the user's: the record stays as it is.
        const QSignalBlocker quiet(TreeView);
        TreeView->clear();
    }
    // The maker family gets its own two-level tree, read from the template files.
    if (MakerFamily()) {
        BuildMakerTree();
        return;
    }
    // The node at `level` anywhere in the tree with this caption (categories of one name share a node).
    const auto findAtLevel = [this](int level, const QString &caption) -> QTreeWidgetItem * {
        // The search covers the whole tree, so equal captions at the same depth share one node
        // even under different parents.
        for (QTreeWidgetItemIterator it(TreeView); *it; ++it)
            if (DepthOf(*it) == level && (*it)->text(0) == caption) return *it;
        return nullptr;
    };
    const auto add = [this](QTreeWidgetItem *parent, QTreeWidgetItem *node) {
        if (parent)
            parent->addChild(node);
        else
            TreeView->addTopLevelItem(node);
        return node;
    };
    if (const TPatternSizeTypes *catalogue = SizeTypeCatalogue()) {
        for (const auto &item : catalogue->Items()) {
            TPatternSizeType *sizeType = item.get();
            // A family filter keeps only those size types whose FamilyKey contains the filter as a
            // substring.
            if (!filter_.isEmpty() && !sizeType->FamilyKey().contains(filter_)) continue;
            QTreeWidgetItem *parent = nullptr;
            if (!sizeType->Path.isEmpty()) {
                // Path components are separated by backslashes; each one loses its leading blanks
                // and is then looked up as a language key.
                const QStringList components = sizeType->Path.split(QLatin1Char('\\'));
                for (int level = 0; level < components.size(); ++level) {
                    QString key = components[level];
                    while (key.startsWith(QLatin1Char(' '))) key.remove(0, 1);
                    const QString caption = LangString(key);
                    QTreeWidgetItem *existing = findAtLevel(level, caption);
                    // Each level's node becomes the parent of the next; a missing level is added
                    // under the previous level's node, or at the top for level 0.
                    parent = existing ? existing : add(parent, new TNode(caption, nkPath, nullptr));
                }
            }
            // A size that is not shown in the tree puts its designs straight under its path node,
            // or at the top level when it has no path.
            if (sizeType->TreeViewVisible) parent = add(parent, new TNode(sizeType->Caption, nkSizeType, sizeType));
            for (const auto &type : sizeType->PatternTypes)
                add(parent, new TNode(type->Caption, nkPatternType, type.get()));
        }
    }
    // A family's tree is small: all of it open at once (each expansion selects its node while
    // nothing is preselected).
    if (!filter_.isEmpty()) {
        for (QTreeWidgetItemIterator it(TreeView); *it; ++it)
            if ((*it)->childCount() > 0) (*it)->setExpanded(true);
    }
    // Sorts every level with TNode's locale-aware comparison, once all the nodes exist.
    TreeView->sortItems(0, Qt::AscendingOrder);
}

void TPatternOptionsFrame::BuildMakerTree() {
    // Read here, not before: the other families open without reading the template files.
    if (!templates_) templates_ = &LabelTemplates();
    // Makers are keyed case-folded, so names that differ only in case share one node. A product
    // whose maker is missing from Makers() gets a node of its own below.
    QHash<QString, QTreeWidgetItem *> makers;
    for (const QString &maker : templates_->Makers()) {
        auto *node = new TNode(maker, nkPath, nullptr);
        TreeView->addTopLevelItem(node);
        makers.insert(maker.toCaseFolded(), node);
    }
    for (const TLabelProduct &product : templates_->Products()) {
        // Taking a reference into the hash lets a newly made maker node be stored in place.
        QTreeWidgetItem *&maker = makers[product.Maker.toCaseFolded()];
        if (!maker) {
            maker = new TNode(product.Maker, nkPath, nullptr);
            TreeView->addTopLevelItem(maker);
        }
        // The node points into the products held by templates_; const is dropped only to fit the
        // node's untyped pointer.
        maker->addChild(new TNode(LabelProductCaption(product), nkLabelProduct, const_cast<TLabelProduct *>(&product)));
    }
    TreeView->sortItems(0, Qt::AscendingOrder);
    // With no products at all, a note takes the place of the tree and the search row.
    const bool none = templates_->Products().empty();
    lSearch->setVisible(!none);
    eSearch->setVisible(!none);
    lNoTemplates->setVisible(none);
    TreeView->setVisible(!none);
    // Typing finds a product sooner than walking the makers.
    if (!none) setFocusProxy(eSearch);
    // A search typed before the tree was rebuilt is applied again.
    if (!eSearch->text().isEmpty()) SearchChanged(eSearch->text());
}

void TPatternOptionsFrame::SearchChanged(const QString &text) {
    if (!templates_ || !MakerFamily()) return;
    // A blank search shows every product, with the makers collapsed.
    const bool all = text.trimmed().isEmpty();
    QSet<const TLabelProduct *> found;
    // Found products are matched to nodes by pointer, so Search's results must point into the same
    // product list the tree was built from.
    if (!all)
        for (const TLabelProduct *product : templates_->Search(text)) found.insert(product);
    QTreeWidgetItem *single = nullptr;
    TreeView->setUpdatesEnabled(false);
    // Walks two levels only: makers and their products.
    for (int m = 0; m < TreeView->topLevelItemCount(); ++m) {
        QTreeWidgetItem *maker = TreeView->topLevelItem(m);
        int shown = 0;
        for (int p = 0; p < maker->childCount(); ++p) {
            QTreeWidgetItem *node = maker->child(p);
            const bool show = all || found.contains(LabelProductOf(node));
            node->setHidden(!show);
            if (show) {
                ++shown;
                // Keeps the last product shown; it is used only when exactly one product was
                // found.
                single = node;
            }
        }
        maker->setHidden(shown == 0);
        // The products found are in view; the whole list shows only its makers.
        maker->setExpanded(!all && shown > 0);
    }
    TreeView->setUpdatesEnabled(true);
    QTreeWidgetItem *current = TreeView->currentItem();
    // A single hit is selected for the user. A current node that the search hid, or whose maker it
    // hid, is deselected.
    if (!all && found.size() == 1 && single)
        TreeView->setCurrentItem(single);
    else if (current && (current->isHidden() || (current->parent() && current->parent()->isHidden())))
        TreeView->setCurrentItem(nullptr);
    if (TreeView->currentItem()) TreeView->scrollToItem(TreeView->currentItem());
}

// --- record and view ----------------------------------------------------------------------------

void TPatternOptionsFrame::StoreSelection() {
    // Only a childless node changes the record's product; the orientation buttons are copied in
    // every case.
    const QTreeWidgetItem *node = TreeView->currentItem();
    if (node && node->childCount() == 0) {
        TPatternType *type = PatternTypeOf(node);
        if (const TLabelProduct *product = LabelProductOf(node)) {
            // The product becomes a size type of the catalogue when it is chosen.
            TPatternSizeType *sizeType = SizeTypeCatalogue() ? SizeTypeCatalogue()->MakerProduct(*product) : nullptr;
            type = sizeType ? sizeType->PatternTypes.front().get() : nullptr;
        }
        if (type) {
            record_->SizeType = type->Owner;
            record_->PatternType = type;
            // A product's size and sheet come from its size type; a user size takes the values the
            // frame keeps.
            if (type->Owner && !type->Owner->IsUser()) {
                record_->Width = type->Owner->Width;
                record_->Height = type->Owner->Height;
                record_->Sheet = type->Owner->Sheet;
            } else {
                record_->Width = userWidth_;
                record_->Height = userHeight_;
                record_->Sheet = userSheet_;
            }
        } else if (TPatternSizeType *sizeType = SizeTypeOf(node)) {
            record_->SizeType = sizeType;
            record_->PatternType = nullptr;
            record_->Width = sizeType->Width;
            record_->Height = sizeType->Height;
            record_->Sheet = sizeType->Sheet;
        }
    }
    if (rbPortrait->isChecked()) record_->Orientation = orPortrait;
    if (rbLandscape->isChecked()) record_->Orientation = orLandscape;
}

void TPatternOptionsFrame::ShowSelection() {
    if (!record_) return;
    double w = 0, h = 0;
    bool blank = false;
    const QTreeWidgetItem *node = TreeView->currentItem();
    // A maker's product is the record's once chosen (StoreSelection made its size type).
    const bool makerProduct = LabelProductOf(node) && record_->PatternType;
    const TPatternType *type = makerProduct ? record_->PatternType : PatternTypeOf(node);
    const TPatternSizeType *sizeType = type ? type->Owner : SizeTypeOf(node);
    if (type) {
        if (makerProduct)
            Image->SetPicture(DrawSheetLayout(*type->Owner));
        else if (type->IsPlain())
            blank = true;
        else
            Image->SetPicture(type->BitmapPath().isEmpty() ? QImage() : RequirePicture(type->BitmapPath())->ToImage());
        // A design with no owning size counts as user-defined.
        const bool user = !type->Owner || type->Owner->IsUser();
        if (!user) {
            w = type->Owner->Width;
            h = type->Owner->Height;
        } else {
            w = record_->Width;
            h = record_->Height;
        }
        seWidth->setEnabled(user);
        seHeight->setEnabled(user);
        // A printed design has its own orientation; only a plain face can be turned, not a cell
        // of a maker's sheet.
        rbPortrait->setEnabled(type->IsPlain() && !makerProduct);
        rbLandscape->setEnabled(type->IsPlain() && !makerProduct);
    } else {
        if (sizeType) {
            w = sizeType->Width;
            h = sizeType->Height;
            Image->SetPicture(DrawSheetLayout(*sizeType));
        } else {
            Image->SetPicture(QImage());
        }
        rbPortrait->setEnabled(false);
        rbLandscape->setEnabled(false);
        seWidth->setEnabled(false);
        seHeight->setEnabled(false);
    }
    // The buttons follow the record. setChecked from code emits no clicked signal, so
    // OrientationClicked does not run again.
    if (record_->Orientation == orLandscape) rbLandscape->setChecked(true);
    if (record_->Orientation == orPortrait) rbPortrait->setChecked(true);
    // The size is shown in the record's orientation. For example, a portrait record on 90 by 50
    // shows width 50 and height 90.
    if ((record_->Orientation == orPortrait && w > h) || (record_->Orientation == orLandscape && w < h))
        std::swap(w, h);
    // Each value put into a field runs the field's own change handling, which settles once the
    // fields and the record agree.
    seWidth->setValue(w);
    seHeight->setValue(h);
    // Only the picture matching the checked button is shown.
    UpdateOrientPicture();
    // Drawn last, after the fields' change handling has redrawn, so the face matches the settled
    // size; it is filled with the size type's colour, or white when there is no size type.
    if (blank) Image->SetPicture(DrawBlankSheet(RoundPixels(w), RoundPixels(h), sizeType ? sizeType->Color : kWhite));
}

void TPatternOptionsFrame::UpdateOrientPicture() {
    PortraitImage->setVisible(rbPortrait->isChecked());
    LandscapeImage->setVisible(rbLandscape->isChecked());
}

// Outlines every cell of every grid on a white sheet, at one pixel per millimetre or less.
QImage TPatternOptionsFrame::DrawSheetLayout(const TPatternSizeType &sizeType) {
    const std::vector<TCellGrid> grids = sizeType.Grids();
    // Without a sheet size, the page is A4 upright in millimetres.
    QSizeF sheet(210, 297);
    if (sizeType.Sheet.IsSet()) {
        sheet = QSizeF(sizeType.Sheet.Width, sizeType.Sheet.Height);
        QSizeF cells;
        // The cells' extent is the largest extent among all the grids.
        for (const TCellGrid &grid : grids) cells = cells.expandedTo(GridExtent(grid, sizeType.Width, sizeType.Height));
        // Half a millimetre of rounding in the files is no reason to turn the sheet.
        const QSizeF slack(0.5, 0.5);
        const QSizeF across = sheet.transposed() + slack;
        // The sheet is turned only when the cells do not fit it upright but do fit it turned, each
        // test allowing half a millimetre. For example, cells spanning 290 by 200 on a 210 by 297
        // sheet fail upright but fit 297.5 by 210.5, so the sheet becomes 297 by 210.
        if (!(cells.width() <= sheet.width() + 0.5 && cells.height() <= sheet.height() + 0.5) &&
            cells.width() <= across.width() && cells.height() <= across.height())
            sheet.transpose();
    }
    // The picture is only ever scaled down. For example, a 1200 by 600 sheet gets a scale of 1000
    // / 1200 ≈ 0.833 and is drawn 1000 by 500, while A4 stays 210 by 297.
    const double scale = std::min(1.0, kLargestSheetDrawn / std::max(sheet.width(), sheet.height()));
    // At least one pixel on each side.
    QImage picture(std::max(1, RoundPixels(sheet.width() * scale)), std::max(1, RoundPixels(sheet.height() * scale)),
                   QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    for (const TCellGrid &grid : grids) {
        for (int r = 0; r < grid.Rows; ++r) {
            for (int c = 0; c < grid.Columns; ++c) {
                // Each cell starts at the grid's left and top margins plus whole steps of cell
                // size and spacing. For example, with Left 5, cell width 60 and SpaceX 3, column 2
                // starts at 5 + 2 × 63 = 131 mm.
                const double x = grid.Left + c * (sizeType.Width + grid.SpaceX);
                const double y = grid.Top + r * (sizeType.Height + grid.SpaceY);
                // Each edge is rounded on its own, so neighbouring cells meet at the same pixel.
                DrawCell(painter, sizeType.Outline, scale, RoundPixels(x * scale), RoundPixels(y * scale),
                         RoundPixels((x + sizeType.Width) * scale), RoundPixels((y + sizeType.Height) * scale));
            }
        }
    }
    return picture;
}

QImage TPatternOptionsFrame::DrawBlankSheet(int width, int height, uint32_t colorRef) {
    // At least 1 by 1, filled with the colour as converted by ColorRefToRgb.
    QImage picture(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
    picture.fill(QColor::fromRgb(ColorRefToRgb(colorRef)));
    return picture;
}

// --- handlers -----------------------------------------------------------------------------------

void TPatternOptionsFrame::TreeViewChange(QTreeWidgetItem *node) {
    // Ignored until BindRecord has given the frame a record.
    if (!record_) return;
    const bool user = UserDesignSelected();
    gbSize->setVisible(user);
    gbOrientation->setVisible(user);
    ShowUserSheet();
    // The first time a user design is chosen, the user's size starts from the owner's size; a size
    // already kept stays.
    if (user) {
        const TPatternSizeType *owner = PatternTypeOf(node)->Owner;
        if (userWidth_ == 0 && owner) userWidth_ = owner->Width;
        if (userHeight_ == 0 && owner) userHeight_ = owner->Height;
    }
    // The record takes the node's product first, so the orientation below can be worked out from
    // its width and height.
    StoreSelection();
    // The preselected node keeps the record's orientation. Any other node is landscape when wider
    // than tall and portrait otherwise, equal sides included.
    if (node && node == initialNode_)
        record_->Orientation = initialOrientation_;
    else
        record_->Orientation = record_->Width > record_->Height ? orLandscape : orPortrait;
    ShowSelection();
    // The branches open and close once the click that chose the node is over: changing the rows
    // under the mouse while the view still handles the press would lose the choice.
    if (!filter_.isEmpty() && !MakerFamily() && !selecting_)
        QMetaObject::invokeMethod(
            this, [this] { ExpandSingle(TreeView->currentItem()); }, Qt::QueuedConnection);
    // Emitted after the record is updated, so listeners read the new choice.
    emit SelectionChanged();
}

// Closes every open branch that does not lead to node, then opens node itself when it has
// children.
void TPatternOptionsFrame::ExpandSingle(QTreeWidgetItem *node) {
    if (!node) return;
    QSet<QTreeWidgetItem *> path;
    for (QTreeWidgetItem *p = node; p; p = p->parent()) path.insert(p);
    for (QTreeWidgetItemIterator it(TreeView); *it; ++it)
        if ((*it)->isExpanded() && !path.contains(*it)) (*it)->setExpanded(false);
    if (node->childCount() > 0) node->setExpanded(true);
}

// Turned off by BindRecord whenever the record has a node to preselect.
void TPatternOptionsFrame::TreeViewExpanded(QTreeWidgetItem *node) {
    // The makers open as a search finds their products, which chooses none of them.
    if (selectOnExpand_ && !MakerFamily()) TreeView->setCurrentItem(node);
}

void TPatternOptionsFrame::OrientationClicked() {
    if (!record_) return;
    // The checked button decides, and ShowSelection then swaps the shown width and height to
    // match.
    record_->Orientation = rbPortrait->isChecked() ? orPortrait : orLandscape;
    ShowSelection();
}

void TPatternOptionsFrame::SizeChanged(bool width) {
    // For other designs the fields only show a product's fixed size, so the record is not touched.
    if (!record_ || !UserDesignSelected()) return;
    if (width)
        userWidth_ = record_->Width = seWidth->value();
    else
        userHeight_ = record_->Height = seHeight->value();
    // The orientation follows the typed sides; for example, 80 wide and 50 high gives landscape.
    record_->Orientation = record_->Width > record_->Height ? orLandscape : orPortrait;
    ShowSelection();
}

void TPatternOptionsFrame::ShowUserSheet() {
    // Index 0 (the default) when no sheet is set. A set sheet selects the known size whose id
    // matches without regard to case, or "other" when none matches.
    int index = 0;
    if (userSheet_.IsSet()) {
        index = cbSheet->count() - 1;
        if (!userSheet_.Id.isEmpty())
            for (int i = 1; i < cbSheet->count() - 1; ++i)
                if (cbSheet->itemData(i, kSheetIdRole).toString().compare(userSheet_.Id, Qt::CaseInsensitive) == 0)
                    index = i;
    }
    // Setting the list and the fields from code must not reach UserSheetChosen, which would
    // rewrite userSheet_ and the record.
    const QSignalBlocker quietCombo(cbSheet), quietWidth(seSheetWidth), quietHeight(seSheetHeight);
    cbSheet->setCurrentIndex(index);
    // Only "other" shows the millimetre fields, so only then are they filled.
    if (index == cbSheet->count() - 1) {
        seSheetWidth->setValue(userSheet_.Width);
        seSheetHeight->setValue(userSheet_.Height);
    }
    ShowSheetFields();
}

void TPatternOptionsFrame::ShowSheetFields() {
    const bool user = UserDesignSelected();
    const bool other = cbSheet->itemData(cbSheet->currentIndex(), kSheetOtherRole).toBool();
    // The sheet choice belongs to the user design alone; the millimetre fields also need "other"
    // to be chosen.
    lSheet->setVisible(user);
    cbSheet->setVisible(user);
    for (QWidget *w : std::initializer_list<QWidget *>{lSheetWidth, seSheetWidth, lSheetHeight, seSheetHeight})
        w->setVisible(user && other);
}

void TPatternOptionsFrame::UserSheetChosen(bool fromList) {
    // fromList is true for a choice in the list, and false for a typed sheet width or height.
    const int index = cbSheet->currentIndex();
    if (cbSheet->itemData(index, kSheetOtherRole).toBool()) {
        if (fromList) {
            // The fields start at the sheet chosen before, the default's size for the default.
            const TSheetSize before = userSheet_.IsSet() ? userSheet_ : SheetSizeOf(QStringLiteral("A4"));
            // Blocked so that filling the two fields does not call this method again with
            // half-updated values.
            const QSignalBlocker quietWidth(seSheetWidth), quietHeight(seSheetHeight);
            seSheetWidth->setValue(before.Width);
            seSheetHeight->setValue(before.Height);
        }
        const double w = seSheetWidth->value(), h = seSheetHeight->value();
        // Stored upright, with no id: the shorter side becomes the width, so typing 297 and 210 in
        // either order gives 210 by 297.
        userSheet_ = TSheetSize{QString(), std::min(w, h), std::max(w, h)};
    } else {
        // A known size is looked up by the id kept in its list item.
        userSheet_ = SheetSizeOf(cbSheet->itemData(index, kSheetIdRole).toString());
    }
    // The record's sheet changes only while the user design is chosen; otherwise the choice waits
    // in userSheet_ for StoreSelection.
    if (record_ && UserDesignSelected()) record_->Sheet = userSheet_;
    ShowSheetFields();
}
