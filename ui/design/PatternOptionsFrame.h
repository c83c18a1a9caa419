#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

#include <cstdint>

class QDoubleSpinBox;
class QFrame;
class QGroupBox;
class QLabel;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;
class TPictureBox;
class TPatternSizeType;
class TPatternType;
struct TPatternRecord;

// The panel that chooses what a design is made for: a product (a design of the catalogue) or a bare
// sheet layout (a size type), from a tree built from the catalogue's category paths. It shows the
// product's picture or a drawing of the sheet and, for the user-defined size, lets the user enter
// the width and height and choose the orientation. It writes the choice into a record owned by the
// dialog that embeds it; the dialog decides what to do with it.
class TPatternOptionsFrame : public QWidget {
    Q_OBJECT
public:
    explicit TPatternOptionsFrame(QWidget *parent = nullptr);

    // A product-family key that a size type's Path + "\" + Name must contain (case counts); empty
    // shows the whole catalogue. Set before BindRecord.
    void SetFilter(const QString &filter) { filter_ = filter; }
    const QString &Filter() const { return filter_; }

    // Binds the frame to a record and shows it: the tree is built, and the node of the record's
    // design (else of its size type) is selected, keeping the record's orientation. A record with
    // neither selects nothing. Called once, when the embedding dialog shows.
    void BindRecord(TPatternRecord &record);

    // What a node of the tree carries: nothing (a category), a size type, or a design.
    static TPatternSizeType *SizeTypeOf(const QTreeWidgetItem *node);
    static TPatternType *PatternTypeOf(const QTreeWidgetItem *node);
    // A node without children is a complete choice.
    bool LeafSelected() const;

    // The picture shown: the product's, the sheet layout, a blank sheet, or none.
    const QImage &Picture() const;

    // An A4 sheet at one pixel per millimetre, white, with a one-pixel black outline for each copy
    // of the size type's grid (each outline's right and bottom edges outside it).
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
    QTreeWidgetItem *initialNode_ = nullptr;
    uint8_t initialOrientation_ = 0;
    bool selectOnExpand_ = false;
    // Set while the frame itself selects nodes (the build, the binding), when the single-expand
    // rule of the user's clicks does not apply.
    bool selecting_ = false;

    QTreeWidget *TreeView = nullptr;
    QFrame *Panel2 = nullptr;
    TPictureBox *Image = nullptr;
    QGroupBox *gbSize = nullptr;
    QLabel *lWidth = nullptr, *lHeight = nullptr;
    QDoubleSpinBox *seWidth = nullptr, *seHeight = nullptr;
    QGroupBox *gbOrientation = nullptr;
    QRadioButton *rbPortrait = nullptr, *rbLandscape = nullptr;
    QLabel *PortraitImage = nullptr, *LandscapeImage = nullptr;
};
