#pragma once

#include "catalogue/SheetLayout.h"

#include <QImage>
#include <QString>
#include <QWidget>

#include <cstdint>

class QComboBox;
class QDoubleSpinBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;
class TPictureBox;
class TPatternSizeType;
class TPatternType;
class TLabelTemplates;
struct TLabelProduct;
struct TPatternRecord;

// The panel that chooses what a design is made for: a product (a design of the catalogue) or a bare
// sheet layout (a size type), from a tree built from the catalogue's category paths. It shows the
// product's picture or a drawing of the sheet and, for the user-defined size, lets the user enter
// the width and height and choose the orientation. It writes the choice into a record owned by the
// dialog that embeds it; the dialog decides what to do with it.
// The family of label makers' sheets ("ptMakerSheets") is not in the catalogue's tree: its products
// come from the makers' template files, shown by maker under a search box, and a chosen product
// becomes a size type of the catalogue then.
class TPatternOptionsFrame : public QWidget {
    Q_OBJECT
public:
    explicit TPatternOptionsFrame(QWidget *parent = nullptr);

    // A product-family key that a size type's Path + "\" + Name must contain (case counts); empty
    // shows the whole catalogue. Set before BindRecord.
    void SetFilter(const QString &filter) { filter_ = filter; }
    const QString &Filter() const { return filter_; }
    // The template files the label makers' family shows; not set, the installed ones, read when
    // the family first shows. Set before BindRecord.
    void SetLabelTemplates(const TLabelTemplates *templates) { templates_ = templates; }

    // Binds the frame to a record and shows it: the tree is built, and the node of the record's
    // design (else of its size type) is selected, keeping the record's orientation. A record with
    // neither selects nothing. Called once, when the embedding dialog shows.
    void BindRecord(TPatternRecord &record);

    // What a node of the tree carries: nothing (a category), a size type, or a design.
    static TPatternSizeType *SizeTypeOf(const QTreeWidgetItem *node);
    static TPatternType *PatternTypeOf(const QTreeWidgetItem *node);
    static const TLabelProduct *LabelProductOf(const QTreeWidgetItem *node);
    // How a maker's product is listed: part number, equivalents, description, cell size and count.
    static QString LabelProductCaption(const TLabelProduct &product);
    // A node without children is a complete choice.
    bool LeafSelected() const;

    // The picture shown: the product's, the sheet layout, a blank sheet, or none.
    const QImage &Picture() const;

    // The size type's sheet (A4 when it has none of its own; on its side when only so do the cells
    // fit) at one pixel per millimetre, white, with a one-pixel black outline of each cell's shape
    // in every grid (a rectangle's right and bottom edges outside it). Very large sheets are
    // drawn smaller.
    static QImage DrawSheetLayout(const TPatternSizeType &sizeType);
    // A sheet of w by h pixels in a colour (0x00BBGGRR).
    static QImage DrawBlankSheet(int width, int height, uint32_t colorRef);
    // The size group in view and neither orientation picture, as the new-design dialog opens the
    // frame; a chosen node shows what it needs.
    void ShowSizeWithoutOrientation();

signals:
    // The selected node changed and the record and the view follow it.
    void SelectionChanged();
    // A node was double-clicked (the dialog takes a complete choice as confirmed).
    void NodeDoubleClicked();

private:
    void SetCaptions();
    void BuildTree();
    // The makers and their products, from the template files.
    void BuildMakerTree();
    bool MakerFamily() const;
    // Hides the products the search text does not find; a single product found is selected.
    void SearchChanged(const QString &text);
    // The sheet choice of the user-defined size from the sheet the user chose, and back.
    void ShowUserSheet();
    void ShowSheetFields();
    // `fromList`: chosen in the list (else a field typed in).
    void UserSheetChosen(bool fromList);
    // The record from the selected node, and the orientation from the radio buttons.
    void StoreSelection();
    // The picture, the size fields and the radio buttons from the record and the selected node.
    void ShowSelection();
    void UpdateOrientPicture();
    void TreeViewChange(QTreeWidgetItem *node);
    void TreeViewExpanded(QTreeWidgetItem *node);
    void OrientationClicked();
    void SizeChanged(bool width);
    // The selected node carries the user-defined design.
    bool UserDesignSelected() const;
    // With a filter, a node the user selects opens and the branches off its path close.
    void ExpandSingle(QTreeWidgetItem *node);
    // Runs a handler; a failure (a background picture that does not load) is shown in a box.
    template <class F> void Handle(F &&handler);

    QString filter_;
    TPatternRecord *record_ = nullptr;
    double userWidth_ = 0, userHeight_ = 0;
    TSheetSize userSheet_;
    const TLabelTemplates *templates_ = nullptr;
    QTreeWidgetItem *initialNode_ = nullptr;
    uint8_t initialOrientation_ = 0;
    bool selectOnExpand_ = false;
    // Set while the frame itself selects nodes (the build, the binding), when the single-expand
    // rule of the user's clicks does not apply.
    bool selecting_ = false;

    QLabel *lSearch = nullptr;
    QLineEdit *eSearch = nullptr;
    QLabel *lNoTemplates = nullptr;
    QTreeWidget *TreeView = nullptr;
    QFrame *Panel2 = nullptr;
    TPictureBox *Image = nullptr;
    QGroupBox *gbSize = nullptr;
    QLabel *lWidth = nullptr, *lHeight = nullptr;
    QDoubleSpinBox *seWidth = nullptr, *seHeight = nullptr;
    QLabel *lSheet = nullptr, *lSheetWidth = nullptr, *lSheetHeight = nullptr;
    QComboBox *cbSheet = nullptr;
    QDoubleSpinBox *seSheetWidth = nullptr, *seSheetHeight = nullptr;
    QGroupBox *gbOrientation = nullptr;
    QRadioButton *rbPortrait = nullptr, *rbLandscape = nullptr;
    QLabel *PortraitImage = nullptr, *LandscapeImage = nullptr;
};
