/*
 * Edits one user paper product in a dialog. The fields show the first cell grid, the copy size and
 * the sheet; further grids ride along unchanged in moreGrids_, and Product() rebuilds a full
 * TUserPaperProduct from original_ plus the fields whenever one is needed. A search box lists
 * makers' products from LabelTemplates, and picking one copies its layout into the fields. A
 * background comes from a picture or PDF page and can be straightened from four corners into
 * straightSheet_; CopyPicture turns whichever source is current into one copy's picture, and
 * UpdatePreview redraws the whole sheet with it on every field change. TryAccept checks the
 * product, stores its background and saves it to the catalogue; the PaperProducts functions wrap
 * the dialog for new, edit and delete.
 */
#include "ui/design/PaperProductForm.h"

#include "catalogue/LabelTemplates.h"
#include "catalogue/SizeTypeCatalogue.h"
#include "patterns/ElementDrawing.h"
#include "patterns/PictureFile.h"
#include "platform/MessageBoxes.h"
#include "platform/PictureLoader.h"
#include "platform/Units.h"
#include "settings/LanguageStrings.h"
#include "ui/common/Captions.h"
#include "ui/common/DialogButtons.h"
#include "ui/common/PictureBox.h"
#include "ui/design/ScanCornersForm.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>

#include <tuple>

namespace {

// The families a user's product may join: those of the shipped products.
const char *const kFamilies[] = {"ptA4",           "ptDiplomas",    "ptBusinessCards",
                                 "ptCertificates", "ptWhiteLabels", "ptLabels\\ptColoured",
                                 "ptCDLabels",     "ptCardboardA4", "ptOther"};
// Search results listed at most: a word of two letters may find thousands.
constexpr int kMaxListedMakerProducts = 200;
// The preview's scale, pixels per mm; the box scales it down to fit.
constexpr double kPreviewPerMm = 3;

QString FamilyCaption(const QString &family) {
    QStringList parts;
    for (const QString &key : family.split(QLatin1Char('\\'))) parts << LangString(key);
    return parts.join(QStringLiteral(" \\ "));
}

// Millimetre fields take two decimals, step by half a millimetre, and run from the given minimum
// up to 2000.
QDoubleSpinBox *MmField(QWidget *parent, const char *name, double minimum = 0) {
    auto *field = new QDoubleSpinBox(parent);
    field->setObjectName(QLatin1String(name));
    field->setDecimals(2);
    field->setRange(minimum, 2000);
    field->setSingleStep(0.5);
    return field;
}

// Counts start at 1, so there is always at least one column, row and page.
QSpinBox *CountField(QWidget *parent, const char *name, int maximum) {
    auto *field = new QSpinBox(parent);
    field->setObjectName(QLatin1String(name));
    field->setRange(1, maximum);
    return field;
}

// The sheet the product's copies lie on; A4 for the default paper, as PDF files get.
TSheetSize SheetOrDefault(const TSheetSize &sheet) { return sheet.IsSet() ? sheet : SheetSizeOf(QStringLiteral("A4")); }

// The part of a straightened sheet the first copy covers.
QImage FirstCopyOf(const QImage &sheet, const TUserPaperProduct &p) {
    // Pixels per millimetre come from the image width over the sheet width. A 2100-pixel-wide
    // straightening of a 210 mm sheet gives 10 px/mm, so a grid at Left 15, Top 20 with an 80 × 50
    // mm copy cuts the rectangle (150, 200, 800, 500).
    const TSheetSize paper = SheetOrDefault(p.Sheet);
    // The product must have at least one grid; only the first one places the copy.
    const TCellGrid &g = p.Grids.front();
    const double perMm = sheet.width() / paper.Width;
    const QRect copy = QRectF(g.Left * perMm, g.Top * perMm, p.Width * perMm, p.Height * perMm).toRect();
    // A copy of the whole sheet (a diploma) is the sheet itself, to the last pixel.
    if (copy.size() == sheet.size() || !sheet.rect().contains(copy)) return sheet;
    return sheet.copy(copy);
}

}  // namespace

TPaperProductForm::TPaperProductForm(const TUserPaperProduct &product, QWidget *parent)
    : TToolForm(parent), original_(product) {
    setObjectName(QStringLiteral("PaperProductForm"));
    SetSizeKept(false);
    setSizeGripEnabled(true);
    // The widgets must exist before FillFields, and FillFields already redraws through SheetChosen
    // before the explicit UpdatePreview.
    BuildWindow();
    FillFields(product);
    UpdatePreview();
}

void TPaperProductForm::BuildWindow() {
    auto *layout = new QVBoxLayout(this);
    auto *columns = new QHBoxLayout;
    auto *form = new QFormLayout;
    edName = new QLineEdit(this);
    edName->setObjectName(QStringLiteral("edName"));
    cbFamily = new QComboBox(this);
    cbFamily->setObjectName(QStringLiteral("cbFamily"));
    // The item text is the translated family, and the item data is the key that Product() stores.
    for (const char *family : kFamilies) cbFamily->addItem(FamilyCaption(QLatin1String(family)), QLatin1String(family));
    auto *lName = new QLabel(this);
    lName->setObjectName(QStringLiteral("lName"));
    auto *lFamily = new QLabel(this);
    lFamily->setObjectName(QStringLiteral("lFamily"));
    form->addRow(lName, edName);
    form->addRow(lFamily, cbFamily);

    auto *maker = new QGroupBox(this);
    maker->setObjectName(QStringLiteral("gbMaker"));
    auto *makerLayout = new QVBoxLayout(maker);
    edMakerSearch = new QLineEdit(maker);
    edMakerSearch->setObjectName(QStringLiteral("edMakerSearch"));
    lbMakers = new QListWidget(maker);
    lbMakers->setObjectName(QStringLiteral("lbMakers"));
    lbMakers->setMaximumHeight(110);
    makerLayout->addWidget(edMakerSearch);
    makerLayout->addWidget(lbMakers);

    auto *size = new QGroupBox(this);
    size->setObjectName(QStringLiteral("gbSize"));
    auto *sizeLayout = new QFormLayout(size);
    seWidth = MmField(size, "seWidth");
    seHeight = MmField(size, "seHeight");
    const auto label = [this](const char *name) {
        auto *l = new QLabel(this);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    sizeLayout->addRow(label("lWidth"), seWidth);
    sizeLayout->addRow(label("lHeight"), seHeight);

    auto *grid = new QGroupBox(this);
    grid->setObjectName(QStringLiteral("gbLayout"));
    auto *gridLayout = new QFormLayout(grid);
    // Columns and rows are each capped at kMaxSheetCells.
    seColumns = CountField(grid, "seColumns", kMaxSheetCells);
    seRows = CountField(grid, "seRows", kMaxSheetCells);
    seLeft = MmField(grid, "seLeft");
    seTop = MmField(grid, "seTop");
    seSpaceX = MmField(grid, "seSpaceX");
    seSpaceY = MmField(grid, "seSpaceY");
    gridLayout->addRow(label("lColumns"), seColumns);
    gridLayout->addRow(label("lRows"), seRows);
    gridLayout->addRow(label("lLeft"), seLeft);
    gridLayout->addRow(label("lTop"), seTop);
    gridLayout->addRow(label("lSpaceX"), seSpaceX);
    gridLayout->addRow(label("lSpaceY"), seSpaceY);
    lMoreGrids = new QLabel(grid);
    lMoreGrids->setObjectName(QStringLiteral("lMoreGrids"));
    gridLayout->addRow(lMoreGrids);

    auto *sheet = new QGroupBox(this);
    sheet->setObjectName(QStringLiteral("gbSheet"));
    auto *sheetLayout = new QFormLayout(sheet);
    cbSheet = new QComboBox(sheet);
    cbSheet->setObjectName(QStringLiteral("cbSheet"));
    // Known sheets carry their id as item data. The last row's empty id marks a custom size, which
    // is what Product() and SheetChosen test.
    for (const TKnownSheetSize &known : KnownSheetSizes()) cbSheet->addItem(known.Name, known.Id);
    cbSheet->addItem(QString(), QString());  // the size in mm; captioned with the language
    seSheetWidth = MmField(sheet, "seSheetWidth");
    seSheetHeight = MmField(sheet, "seSheetHeight");
    sheetLayout->addRow(cbSheet);
    sheetLayout->addRow(label("lSheetWidth"), seSheetWidth);
    sheetLayout->addRow(label("lSheetHeight"), seSheetHeight);

    auto *design = new QGroupBox(this);
    design->setObjectName(QStringLiteral("gbDesign"));
    auto *designLayout = new QGridLayout(design);
    edBackground = new QLineEdit(design);
    edBackground->setObjectName(QStringLiteral("edBackground"));
    edBackground->setReadOnly(true);
    bChoose = new QPushButton(design);
    bChoose->setObjectName(QStringLiteral("bChoose"));
    bNoPicture = new QPushButton(design);
    bNoPicture->setObjectName(QStringLiteral("bNoPicture"));
    bStraighten = new QPushButton(design);
    bStraighten->setObjectName(QStringLiteral("bStraighten"));
    // Pages run from 1 to 100000.
    sePage = CountField(design, "sePage", 100000);
    designLayout->addWidget(edBackground, 0, 0, 1, 3);
    designLayout->addWidget(bChoose, 1, 0);
    designLayout->addWidget(bNoPicture, 1, 1);
    designLayout->addWidget(bStraighten, 1, 2);
    designLayout->addWidget(label("lPage"), 2, 0);
    designLayout->addWidget(sePage, 2, 1);

    auto *left = new QVBoxLayout;
    left->addLayout(form);
    left->addWidget(maker);
    auto *sizes = new QHBoxLayout;
    auto *sizesLeft = new QVBoxLayout;
    sizesLeft->addWidget(size);
    sizesLeft->addWidget(sheet);
    sizes->addLayout(sizesLeft);
    sizes->addWidget(grid);
    left->addLayout(sizes);
    left->addWidget(design);
    left->addStretch(1);
    columns->addLayout(left, 3);
    QFrame *panel = TPictureBox::InPanel(this, "Panel", "Image", true, QMargins(), Image);
    panel->setMinimumSize(280, 360);
    // The preview column gets 2 of 5 stretch parts beside the fields' 3.
    columns->addWidget(panel, 2);
    layout->addLayout(columns, 1);

    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    std::tie(bOK, bCancel) = AddOkCancel(this, bottom);
    layout->addLayout(bottom);

    ApplyCaptions(this, {
                            {"", original_.Id.isEmpty() ? "rsUserPaperNew" : "rsUserPaperEdit"},
                            {"lName", "rsName"},
                            {"lFamily", "rsUserPaperFamily"},
                            {"gbMaker", "rsUserPaperFromMaker"},
                            {"gbSize", "rsUserPaperCopySize"},
                            {"lWidth", "rsWidth"},
                            {"lHeight", "rsHeight"},
                            {"gbLayout", "rsUserPaperLayout"},
                            {"lColumns", "rsColumns"},
                            {"lRows", "rsRows"},
                            {"lLeft", "rsLeft"},
                            {"lTop", "rsTop"},
                            {"lSpaceX", "rsSpaceX"},
                            {"lSpaceY", "rsSpaceY"},
                            {"gbSheet", "rsUserPaperSheet"},
                            {"lSheetWidth", "rsWidth"},
                            {"lSheetHeight", "rsHeight"},
                            {"gbDesign", "rsUserPaperDesign"},
                            {"bChoose", "rsUserPaperChoose", TCaption::Text, "..."},
                            {"bNoPicture", "rsUserPaperNoPicture"},
                            {"bStraighten", "rsUserPaperStraighten", TCaption::Text, "..."},
                            {"lPage", "rsUserPaperPage"},
                        });
    edMakerSearch->setPlaceholderText(LangString(QStringLiteral("rsUserPaperMakerSearch")));
    // The custom-size row has no object name for ApplyCaptions, so it is captioned here.
    cbSheet->setItemText(cbSheet->count() - 1, LangString(QStringLiteral("rsUserPaperSheetMm")));
    resize(900, 640);

    connect(edMakerSearch, &QLineEdit::textChanged, this, &TPaperProductForm::SearchMakers);
    connect(lbMakers, &QListWidget::currentRowChanged, this, [this](int row) {
        // The list rows and found_ are filled in the same order, so a row index names its product.
        // The bounds test drops -1 and any row outside found_.
        if (row >= 0 && size_t(row) < found_.size()) CopyMakerProduct(*found_[size_t(row)]);
    });
    // Any change to a size, grid, sheet or page field redraws the preview.
    for (QDoubleSpinBox *field : {seWidth, seHeight, seLeft, seTop, seSpaceX, seSpaceY, seSheetWidth, seSheetHeight})
        connect(field, &QDoubleSpinBox::valueChanged, this, &TPaperProductForm::UpdatePreview);
    for (QSpinBox *field : {seColumns, seRows, sePage})
        connect(field, &QSpinBox::valueChanged, this, &TPaperProductForm::UpdatePreview);
    // A sheet choice fills the sheet size fields before redrawing.
    connect(cbSheet, &QComboBox::currentIndexChanged, this, &TPaperProductForm::SheetChosen);
    connect(bChoose, &QPushButton::clicked, this, &TPaperProductForm::AskFile);
    connect(bNoPicture, &QPushButton::clicked, this, &TPaperProductForm::ClearBackground);
    connect(bStraighten, &QPushButton::clicked, this, &TPaperProductForm::AskCorners);
    // OK goes through TryAccept, which closes the dialog only after a successful save.
    connect(bOK, &QPushButton::clicked, this, &TPaperProductForm::TryAccept);
}

void TPaperProductForm::FillFields(const TUserPaperProduct &p) {
    edName->setText(p.Name);
    // An unknown family falls to the last item, "ptOther".
    const int family = cbFamily->findData(p.Family);
    cbFamily->setCurrentIndex(family >= 0 ? family : cbFamily->count() - 1);
    seWidth->setValue(p.Width);
    seHeight->setValue(p.Height);
    // As in FirstCopyOf, at least one grid is required.
    const TCellGrid &g = p.Grids.front();
    seColumns->setValue(g.Columns);
    seRows->setValue(g.Rows);
    seLeft->setValue(g.Left);
    seTop->setValue(g.Top);
    seSpaceX->setValue(g.SpaceX);
    seSpaceY->setValue(g.SpaceY);
    // Grids after the first are kept aside unedited, and Product() appends them after the rebuilt
    // first grid.
    moreGrids_.assign(p.Grids.begin() + 1, p.Grids.end());
    lMoreGrids->setText(moreGrids_.empty() ? QString()
                                           : LangString(QStringLiteral("rsUserPaperMoreGrids")).arg(moreGrids_.size()));
    outline_ = p.Outline;
    const TSheetSize sheet = SheetOrDefault(p.Sheet);
    {
        // The blocker stops the index change from running SheetChosen before the size fields hold
        // this product's values. SheetChosen is run once explicitly at the end.
        const QSignalBlocker quiet(cbSheet);
        // An empty id means a custom sheet, which selects the last row.
        const int known = sheet.Id.isEmpty() ? -1 : cbSheet->findData(sheet.Id);
        cbSheet->setCurrentIndex(known >= 0 ? known : cbSheet->count() - 1);
    }
    seSheetWidth->setValue(sheet.Width);
    seSheetHeight->setValue(sheet.Height);
    // For a known sheet this overwrites the width and height just set with the known values, and
    // it enables the fields only for the custom row.
    SheetChosen();
    edBackground->setText(p.Background);
    sePage->setValue(p.Page);
}

TUserPaperProduct TPaperProductForm::Product() const {
    // Starting from original_ keeps the fields the dialog does not edit.
    TUserPaperProduct p = original_;
    p.Name = edName->text().trimmed();
    p.Family = cbFamily->currentData().toString();
    p.Width = seWidth->value();
    p.Height = seHeight->value();
    // The first grid is rebuilt from the fields, and the extra grids follow unchanged.
    p.Grids = {TCellGrid{seColumns->value(), seRows->value(), seLeft->value(), seTop->value(), seSpaceX->value(),
                         seSpaceY->value()}};
    p.Grids.insert(p.Grids.end(), moreGrids_.begin(), moreGrids_.end());
    p.Outline = outline_;
    const QString id = cbSheet->currentData().toString();
    // The custom row gives a sheet with an empty id and the typed size; any other row is looked up
    // by its id.
    p.Sheet = id.isEmpty() ? TSheetSize{QString(), seSheetWidth->value(), seSheetHeight->value()} : SheetSizeOf(id);
    p.Page = sePage->value();
    return p;
}

void TPaperProductForm::SheetChosen() {
    const QString id = cbSheet->currentData().toString();
    if (const TKnownSheetSize *known = FindKnownSheetSize(id)) {
        // The two fields are set silently so that one redraw at the end replaces two from their
        // signals.
        const QSignalBlocker quietWidth(seSheetWidth), quietHeight(seSheetHeight);
        seSheetWidth->setValue(known->Width);
        seSheetHeight->setValue(known->Height);
    }
    // The size fields are editable only on the custom row.
    seSheetWidth->setEnabled(id.isEmpty());
    seSheetHeight->setEnabled(id.isEmpty());
    UpdatePreview();
}

void TPaperProductForm::SearchMakers(const QString &text) {
    // With signals blocked, clearing the list cannot fire currentRowChanged and copy a product.
    const QSignalBlocker quiet(lbMakers);
    lbMakers->clear();
    found_.clear();
    // Text with fewer than two characters after trimming, such as "A ", lists nothing.
    if (text.trimmed().size() < 2) return;
    for (const TLabelProduct *product : LabelTemplates().Search(text)) {
        // Listing stops at 200 products; found_ never grows past the list.
        if (int(found_.size()) >= kMaxListedMakerProducts) break;
        found_.push_back(product);
        QString caption = product->Maker + QLatin1Char(' ') + product->Part;
        if (!product->Description.isEmpty()) caption += QStringLiteral(" - ") + product->Description;
        lbMakers->addItem(caption);
    }
}

void TPaperProductForm::CopyMakerProduct(const TLabelProduct &product) {
    // A maker's product without grids is ignored, because the form needs a first grid.
    if (product.Grids.empty()) return;
    // Name, family, sheet and page come from the current fields. Cell size, grids and outline come
    // from the maker's product, and its sheet too when it has one.
    TUserPaperProduct p = Product();
    p.Width = product.CellWidth;
    p.Height = product.CellHeight;
    p.Grids = product.Grids;
    p.Outline = product.Outline;
    if (product.Sheet.IsSet()) p.Sheet = product.Sheet;
    // The shown background name is kept. Otherwise FillFields would put back the one stored in
    // original_.
    p.Background = edBackground->text();
    FillFields(p);
    UpdatePreview();
}

bool TPaperProductForm::ChooseBackground(const QString &file) {
    // The suffix test ignores case. A non-PDF file always loads as page 1.
    const bool pdf = QFileInfo(file).suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0;
    const int page = pdf ? sePage->value() : 1;
    // The file is loaded once as a check. On failure a message is shown and the previous
    // background stays as it was.
    const PictureLoader::TLoadResult loaded = PictureLoader::Load(PictureLoader::PdfPageName(file, page));
    if (loaded.status != PictureLoader::TLoadResult::Ok) {
        MessageDlg(PictureLoadMessage(file, loaded), TMsgDlgType::mtError, mbOK);
        return false;
    }
    // A new file drops any earlier straightening.
    source_ = file;
    straightSheet_ = QImage();
    // The field shows only the file name, while source_ keeps the full path for loading and
    // adopting.
    edBackground->setText(QFileInfo(file).fileName());
    // A picture has a single page, so the page field is reset to 1.
    if (!pdf) sePage->setValue(1);
    UpdatePreview();
    return true;
}

bool TPaperProductForm::StraightenBackground(const ScanStraightening::TCorners &corners) {
    // The corners are always of the scan as chosen, never of one straightened before.
    straightSheet_ = QImage();
    const TPictureRef scan = CopyPicture();
    // Only raster pictures can be straightened. For a PDF or vector picture the earlier
    // straightening stays cleared and false is returned.
    if (!scan || scan->IsPdf() || scan->IsVector()) return false;
    const TSheetSize sheet = SheetOrDefault(Product().Sheet);
    // The output size depends on the corners and on the sheet's millimetre size.
    const QSize size = ScanStraightening::StraightenedSize(corners, QSizeF(sheet.Width, sheet.Height));
    QImage straight = ScanStraightening::Straighten(scan->Image(), corners, size);
    straightSheet_ = std::move(straight);
    UpdatePreview();
    // False when straightening produced no image.
    return !straightSheet_.isNull();
}

void TPaperProductForm::AskFile() {
    const QString filter = LangString(QStringLiteral("rsUserPaperPictures")) +
                           QStringLiteral(" (*.jpg *.jpeg *.png *.svg *.pdf *.JPG *.JPEG *.PNG *.SVG *.PDF)");
    const QString file = QFileDialog::getOpenFileName(this, LangString(QStringLiteral("rsUserPaperDesign")), QString(),
                                                      filter);
    if (!file.isEmpty()) ChooseBackground(file);
}

void TPaperProductForm::AskCorners() {
    // The scan as chosen, not as straightened before: the corners are always given on the photo.
    const QImage straightened = std::exchange(straightSheet_, QImage());
    const TPictureRef scan = CopyPicture();
    straightSheet_ = straightened;
    if (!scan || scan->IsPdf() || scan->IsVector()) return;
    TScanCornersForm corners(scan->Image(), this);
    if (corners.exec() == QDialog::Accepted) StraightenBackground(corners.Corners());
}

void TPaperProductForm::ClearBackground() {
    // With all three sources empty, CopyPicture returns null and the preview shows plain cells.
    source_.clear();
    straightSheet_ = QImage();
    edBackground->clear();
    UpdatePreview();
}

TPictureRef TPaperProductForm::CopyPicture() const {
    // The straightened sheet comes first: its first copy, as PNG. Next is a newly chosen file at
    // the current page, then the stored background resolved through BackgroundPath.
    if (!straightSheet_.isNull())
        return TPicture::FromImage(FirstCopyOf(straightSheet_, Product()), TPictureFormat::Png);
    QString name;
    if (!source_.isEmpty()) {
        name = PictureLoader::PdfPageName(source_, sePage->value());
    } else if (!edBackground->text().isEmpty()) {
        TUserPaperProduct p = Product();
        p.Background = edBackground->text();
        name = UserPaperProducts::BackgroundPath(p);
    }
    // With no source at all, there is no picture.
    if (name.isEmpty()) return nullptr;
    const PictureLoader::TLoadResult loaded = PictureLoader::Load(name);
    return loaded.picture;
}

const QImage &TPaperProductForm::Preview() const { return Image->Picture(); }

void TPaperProductForm::UpdatePreview() {
    const TUserPaperProduct p = Product();
    const TSheetSize sheet = SheetOrDefault(p.Sheet);
    // The PDF test reads the newly chosen file when there is one, else the stored name.
    const bool pdf = source_.isEmpty() ? edBackground->text().endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)
                                       : source_.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive);
    // The page field is active only for a PDF that has not been straightened.
    sePage->setEnabled(pdf && straightSheet_.isNull());
    const TPictureRef picture = CopyPicture();
    // Straightening is offered only for a raster picture.
    bStraighten->setEnabled(picture && !picture->IsPdf() && !picture->IsVector());
    // A sheet with a zero or negative side, or one over 2000 mm (the fields' limit), gets a blank
    // preview.
    if (!(sheet.Width > 0 && sheet.Height > 0) || sheet.Width > 2000 || sheet.Height > 2000) {
        Image->SetPicture(QImage());
        return;
    }
    // An A4 sheet, 210 × 297 mm at 3 px/mm, gives a 630 × 891 image; qMax keeps each side at least
    // 1 pixel.
    QImage image(qMax(1, int(sheet.Width * kPreviewPerMm)), qMax(1, int(sheet.Height * kPreviewPerMm)),
                 QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // From here on, all coordinates are in millimetres.
    painter.scale(kPreviewPerMm, kPreviewPerMm);
    // The cell face uses the product's colour, taken from original_ through Product().
    const QColor face = QColor::fromRgb(ColorRefToRgb(p.Color));
    int drawn = 0;
    for (const TCellGrid &g : p.Grids) {
        // drawn counts cells across all grids together, so the preview never draws more than
        // kMaxSheetCells cells in all.
        for (int row = 0; row < g.Rows && drawn < kMaxSheetCells; ++row) {
            for (int column = 0; column < g.Columns && drawn < kMaxSheetCells; ++column, ++drawn) {
                // Each step adds the copy size plus the gap. With Left 10, Width 60 and SpaceX 5,
                // column 2 starts at 10 + 2 × 65 = 140 mm.
                const QRectF cell(g.Left + column * (p.Width + g.SpaceX), g.Top + row * (p.Height + g.SpaceY), p.Width,
                                  p.Height);
                painter.fillRect(cell, face);
                if (picture) picture->Draw(painter, cell);
                // A pen of width 0 is cosmetic, one pixel wide whatever the scale.
                painter.setPen(QPen(QColor(0, 120, 215), 0));
                painter.setBrush(Qt::NoBrush);
                // The painter counts in millimetres.
                DrawCellShape(painter, cell, p.Outline, QPointF(1, 1));
            }
        }
    }
    painter.end();
    Image->SetPicture(image);
}

QString TPaperProductForm::Problem() const {
    const TUserPaperProduct p = Product();
    // The product's own check comes first. Then the name must not match, ignoring case, any other
    // user product; the matching UserId excludes the product itself, so renaming only in case is
    // allowed.
    const QString key = UserPaperProducts::ProblemOf(p);
    if (!key.isEmpty()) return LangString(key);
    if (const TPatternSizeTypes *catalogue = SizeTypeCatalogue()) {
        for (const auto &type : catalogue->Items())
            if (type->Source == TProductSource::User && type->UserId != p.Id &&
                type->Caption.compare(p.Name, Qt::CaseInsensitive) == 0)
                return LangString(QStringLiteral("rsUserPaperNameTaken")).arg(p.Name);
    }
    // An empty string means the product can be saved.
    return {};
}

void TPaperProductForm::TryAccept() {
    const QString problem = Problem();
    if (!problem.isEmpty()) {
        MessageDlg(problem, TMsgDlgType::mtWarning, mbOK);
        return;
    }
    TUserPaperProduct p = Product();
    QString error;
    // The background is stored according to its source. A straightening is saved as the first
    // copy's image, named after the product, with page 1. A newly chosen file is adopted as it is.
    // Otherwise the shown name is kept, and page 1 is set when there is no background.
    if (!straightSheet_.isNull()) {
        p.Background = UserPaperProducts::SaveBackgroundImage(FirstCopyOf(straightSheet_, p), p.Name, &error);
        p.Page = 1;
    } else if (!source_.isEmpty()) {
        p.Background = UserPaperProducts::AdoptBackground(source_, &error);
    } else {
        p.Background = edBackground->text();
        if (p.Background.isEmpty()) p.Page = 1;
    }
    // Save runs only when storing the background reported no error and a catalogue exists.
    // Otherwise saved_ keeps its earlier value.
    if (error.isEmpty() && SizeTypeCatalogue()) saved_ = UserPaperProducts::Save(p, *SizeTypeCatalogue(), &error);
    if (!saved_) {
        MessageDlg(LangString(QStringLiteral("rsUserPaperCannotSave")).arg(error), TMsgDlgType::mtError, mbOK);
        return;
    }
    // original_ is set to what was saved before the dialog closes.
    original_ = p;
    accept();
}

namespace PaperProducts {

// A new product starts as one 210 × 297 mm copy on an A4 sheet in the "other" family. Its empty id
// makes the title read new. The result is the saved catalogue entry, or null on cancel.
TPatternSizeType *NewProduct(QWidget *parent) {
    TUserPaperProduct fresh;
    fresh.Name.clear();
    fresh.Family = QStringLiteral("ptOther");
    fresh.Width = 210;
    fresh.Height = 297;
    fresh.Sheet = SheetSizeOf(QStringLiteral("A4"));
    TPaperProductForm form(fresh, parent);
    if (form.exec() != QDialog::Accepted) return nullptr;
    return form.Saved();
}

// Only user products can be edited. The form is opened on the stored record found by UserId, and
// the result is false when that record is missing or the dialog is cancelled.
bool EditProduct(QWidget *parent, TPatternSizeType *product) {
    if (!product || product->Source != TProductSource::User) return false;
    const std::optional<TUserPaperProduct> kept = UserPaperProducts::Find(product->UserId);
    if (!kept) return false;
    TPaperProductForm form(*kept, parent);
    return form.exec() == QDialog::Accepted;
}

// The delete needs a user product, a catalogue and a Yes answer. A failed delete shows the error
// and returns false.
bool DeleteProduct(QWidget *parent, TPatternSizeType *product) {
    if (!product || product->Source != TProductSource::User || !SizeTypeCatalogue()) return false;
    if (MessageDlg(LangString(QStringLiteral("rsUserPaperDeleteAsk")).arg(product->Caption),
                   TMsgDlgType::mtConfirmation, mbYes | mbNo) != TModalResult::mrYes)
        return false;
    QString error;
    if (!UserPaperProducts::Delete(product->UserId, *SizeTypeCatalogue(), &error)) {
        MessageDlg(LangString(QStringLiteral("rsUserPaperCannotSave")).arg(error), TMsgDlgType::mtError, mbOK);
        return false;
    }
    return true;
}

}  // namespace PaperProducts
