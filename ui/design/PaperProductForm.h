#pragma once

#include "catalogue/UserPaperProducts.h"
#include "platform/Picture.h"
#include "platform/ScanStraightening.h"
#include "ui/common/ToolForms.h"

#include <QImage>
#include <QString>

#include <vector>

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QWidget;
class TPatternSizeType;
class TPictureBox;
struct TLabelProduct;

// The user's own pre-printed paper: the window that makes a new product or edits one (its name,
// family, size, layout, and the picture of its pre-printed design), and deleting one. Each keeps
// the user's catalogue file and the catalogue in step.
namespace PaperProducts {
// Asks for a new product; the product made, or nullptr when the user cancelled.
TPatternSizeType *NewProduct(QWidget *parent);
// Edits a user product in place; false when the user cancelled.
bool EditProduct(QWidget *parent, TPatternSizeType *product);
// Asks, then deletes a user product from the user's catalogue and the catalogue; false when the
// user said no. Open designs on it must be asked about by the caller first.
bool DeleteProduct(QWidget *parent, TPatternSizeType *product);
}  // namespace PaperProducts

// The window of one paper product. The picture of the design is one copy's face, as the shipped
// products' pictures are: a picture or a PDF page is taken as it is; a scan straightened from the
// sheet's corners is the whole sheet, of which the first copy's part is kept.
class TPaperProductForm : public TToolForm {
    Q_OBJECT
public:
    // `product` is the one edited, or a new one (empty Id).
    explicit TPaperProductForm(const TUserPaperProduct &product, QWidget *parent = nullptr);

    // The product as the fields give it; its picture as it was until the window is accepted.
    TUserPaperProduct Product() const;
    // The catalogue's size type of the product once saved; nullptr before.
    TPatternSizeType *Saved() const { return saved_; }

    // What choosing a file does: a picture or a PDF file, shown at once, copied into the user's
    // folder when the window is accepted. False, with a message shown, when it does not load.
    bool ChooseBackground(const QString &file);
    // What giving a scan's corners does: the scan straightened to the sheet.
    bool StraightenBackground(const ScanStraightening::TCorners &corners);
    // What picking a maker's product does: its cell size, grids, outline and sheet copied.
    void CopyMakerProduct(const TLabelProduct &product);
    // The sheet with the picture in every copy and the copies' outlines, as the preview shows it.
    const QImage &Preview() const;

private:
    void BuildWindow();
    void FillFields(const TUserPaperProduct &product);
    void SearchMakers(const QString &text);
    void AskFile();
    void AskCorners();
    void ClearBackground();
    void SheetChosen();
    void UpdatePreview();
    // The picture of one copy as it would be saved; null for none.
    TPictureRef CopyPicture() const;
    QString Problem() const;
    void TryAccept();

    TUserPaperProduct original_;
    std::vector<TCellGrid> moreGrids_;
    TCellOutline outline_;
    QString source_;        // a file chosen in this window, not yet copied
    QImage straightSheet_;  // a scan straightened in this window, of the whole sheet
    TPatternSizeType *saved_ = nullptr;
    std::vector<const TLabelProduct *> found_;

    QLineEdit *edName = nullptr, *edMakerSearch = nullptr, *edBackground = nullptr;
    QComboBox *cbFamily = nullptr, *cbSheet = nullptr;
    QListWidget *lbMakers = nullptr;
    QDoubleSpinBox *seWidth = nullptr, *seHeight = nullptr, *seLeft = nullptr, *seTop = nullptr, *seSpaceX = nullptr,
                   *seSpaceY = nullptr, *seSheetWidth = nullptr, *seSheetHeight = nullptr;
    QSpinBox *seColumns = nullptr, *seRows = nullptr, *sePage = nullptr;
    QLabel *lMoreGrids = nullptr;
    QPushButton *bChoose = nullptr, *bNoPicture = nullptr, *bStraighten = nullptr, *bOK = nullptr, *bCancel = nullptr;
    TPictureBox *Image = nullptr;
};
