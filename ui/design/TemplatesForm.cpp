/*
 * Lets the user start a design empty ("own") or from a .tqp template file in a folder, and shows a
 * preview of the selected template. The constructor builds the radio buttons, a read-only folder
 * field with its browse button, the file list and the preview panel, then lists the starting
 * folder at once. Picking a folder goes through ChooseFolder, then SetTemplatesFolder, then
 * FillList, which refills the list and clears the preview. Selecting a row switches to "template"
 * and draws the file through DrawPreview. TemplatesDialog runs the form modally and reads
 * TemplatePath only after OK.
 */
#include "ui/design/TemplatesForm.h"

#include "catalogue/SizeTypeCatalogue.h"
#include "patterns/Pattern.h"
#include "platform/Errors.h"
#include "platform/MessageBoxes.h"
#include "platform/Picture.h"
#include "platform/Units.h"
#include "printing/PatternCanvas.h"
#include "printing/PrinterUnits.h"
#include "settings/AppPaths.h"
#include "settings/LanguageStrings.h"
#include "ui/common/Captions.h"
#include "ui/common/DialogButtons.h"
#include "ui/common/HelpPages.h"
#include "ui/common/PictureBox.h"

#include <QBoxLayout>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <tuple>

namespace {
// Item data slot that holds the full file name. The list itself shows only the base name, so
// TemplatePath needs this slot to rebuild the path.
constexpr int kFileNameRole = Qt::UserRole;
}  // namespace

TTemplatesForm::TTemplatesForm(TPatternSizeType *sizeType, TPatternType *patternType, QWidget *parent)
    : TToolForm(parent), sizeType_(sizeType), patternType_(patternType) {
    setObjectName(QStringLiteral("TemplatesForm"));
    HelpPages::SetPageOf(this, HelpPages::kTemplates);
    // Centred each time, and as large as the user wants the preview.
    SetPlacementRemembered(false);
    SetSizeKept(false);
    setSizeGripEnabled(true);

    // A two-column layout fills the top: the choice, folder and list on the left (stretch 2), the
    // preview on the right (stretch 3). The help links and OK/Cancel sit in the row below.
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    rbOwn = new QRadioButton(this);
    rbOwn->setObjectName(QStringLiteral("rbOwn"));
    rbTemplate = new QRadioButton(this);
    rbTemplate->setObjectName(QStringLiteral("rbTemplate"));
    left->addWidget(rbOwn);
    left->addWidget(rbTemplate);
    auto *folder = new QHBoxLayout;
    drTemplatesDir = new QLineEdit(this);
    drTemplatesDir->setObjectName(QStringLiteral("drTemplatesDir"));
    drTemplatesDir->setReadOnly(true);
    drTemplatesDirExe = new QToolButton(this);
    drTemplatesDirExe->setObjectName(QStringLiteral("drTemplatesDirExe"));
    drTemplatesDirExe->setText(QStringLiteral("..."));
    folder->addWidget(drTemplatesDir, 1);
    folder->addWidget(drTemplatesDirExe);
    left->addLayout(folder);
    lbTemplates = new QListWidget(this);
    lbTemplates->setObjectName(QStringLiteral("lbTemplates"));
    // While "own" is chosen the list shows as a grey surface, plainly out of use.
    QPalette palette = lbTemplates->palette();
    palette.setColor(QPalette::Disabled, QPalette::Base, palette.color(QPalette::Active, QPalette::Button));
    lbTemplates->setPalette(palette);
    left->addWidget(lbTemplates, 1);
    top->addLayout(left, 2);
    // The preview keeps 10 pixels clear of the panel's edges.
    Panel = TPictureBox::InPanel(this, "Panel", "Image1", true, QMargins(), Image1);
    top->addWidget(Panel, 3);
    layout->addLayout(top, 1);

    auto *bottom = new QHBoxLayout;
    lnTQpl = HelpPages::Link(this, "lnTQpl", "rsTemplatesHelp", HelpPages::kTemplates);
    lnTQcz = HelpPages::Link(this, "lnTQcz", "rsHelpIndex", HelpPages::kIndex);
    bottom->addWidget(lnTQpl);
    bottom->addWidget(lnTQcz);
    bottom->addStretch(1);
    std::tie(bOK, bCancel) = AddOkCancel(this, bottom);
    layout->addLayout(bottom);
    resize(680, 420);

    connect(rbOwn, &QRadioButton::clicked, this, &TTemplatesForm::ApplyChoice);
    connect(rbTemplate, &QRadioButton::clicked, this, &TTemplatesForm::ApplyChoice);
    connect(drTemplatesDirExe, &QToolButton::clicked, this, &TTemplatesForm::ChooseFolder);
    // A row of -1 means there is no current item, as after FillList clears the list. It leaves the
    // choice and the preview as they are.
    connect(lbTemplates, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row < 0) return;
        // setChecked does not emit clicked, so the ApplyChoice slot would not run by itself; it is
        // called here directly.
        rbTemplate->setChecked(true);
        ApplyChoice();
        // A template that cannot be read shows its error here. ShowPreview cleared the picture
        // first, so the preview stays empty.
        try {
            ShowPreview();
        } catch (const std::exception &e) {
            MessageDlg(ErrorMessage(e), TMsgDlgType::mtError, mbOK);
        }
    });
    // Only OK is wired here; the dialog accepts and TemplatesDialog then reads the path.
    connect(bOK, &QPushButton::clicked, this, &QDialog::accept);
    // The product's own templates are listed at once: choosing "template" is all it takes.
    SetTemplatesFolder(StartFolder());
}

void TTemplatesForm::showEvent(QShowEvent *event) {
    // The captions are set on every show. The folder and the list keep their contents from
    // earlier, but the choice goes back to "own".
    ApplyCaptions(this, {
                            {"", "rsTemplates"},
                            {"rbOwn", "rsOwn"},
                            {"rbTemplate", "rsTemplate"},
                        });
    // setChecked emits no clicked signal, hence the explicit ApplyChoice that disables the folder
    // controls and the list.
    rbOwn->setChecked(true);
    ApplyChoice();
    TToolForm::showEvent(event);
}

void TTemplatesForm::ApplyChoice() {
    const bool fromTemplate = rbTemplate->isChecked();
    drTemplatesDir->setEnabled(fromTemplate);
    drTemplatesDirExe->setEnabled(fromTemplate);
    lbTemplates->setEnabled(fromTemplate);
}

QString TTemplatesForm::StartFolder() const {
    // A folder already shown wins, so the folder dialog opens where the user last was.
    QString shown = drTemplatesDir->text().trimmed();
    if (!shown.isEmpty()) return shown;
    QString templates = ApplicationFolder() + QStringLiteral("Templates");
    // With TemplatesDir "A4" this tries Templates/A4. If that folder is missing, or TemplatesDir
    // is empty, the plain Templates folder is used instead.
    if (sizeType_ && !sizeType_->TemplatesDir.isEmpty()) {
        QString own = templates + QLatin1Char('/') + NativeSeparators(sizeType_->TemplatesDir);
        if (QFileInfo(own).isDir()) return own;
    }
    return templates;
}

void TTemplatesForm::ChooseFolder() {
    QFileDialog dialog(this, LangString(QStringLiteral("rsTemplates")));
    dialog.setObjectName(QStringLiteral("DirectoryEdit"));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setDirectory(StartFolder());
    // Cancel, or an accept with nothing selected, leaves the shown folder and the list untouched.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    SetTemplatesFolder(dialog.selectedFiles().first());
}

void TTemplatesForm::SetTemplatesFolder(const QString &folder) {
    // The field shows the folder with native separators. FillList and TemplatePath convert it back
    // before use.
    drTemplatesDir->setText(QDir::toNativeSeparators(StripFolderSlash(folder)));
    FillList();
}

void TTemplatesForm::FillList() {
    // Clearing the list makes the current row -1, which the row handler ignores. The preview is
    // emptied too, since its file is no longer listed.
    lbTemplates->clear();
    Image1->SetPicture(QImage());
    // Hidden and system files are templates too; the names in the order a reader expects them,
    // whatever order the file system keeps.
    const QFileInfoList files = QDir(QDir::fromNativeSeparators(drTemplatesDir->text().trimmed()))
                                    .entryInfoList({QStringLiteral("*.tqp")}, QDir::Files | QDir::Hidden | QDir::System,
                                                   QDir::Name | QDir::LocaleAware | QDir::IgnoreCase);
    for (const QFileInfo &file : files) {
        // completeBaseName drops only the last suffix, so "Label.v2.tqp" is listed as "Label.v2".
        auto *item = new QListWidgetItem(file.completeBaseName(), lbTemplates);
        // The file's own name, whatever the letter case of its extension.
        item->setData(kFileNameRole, file.fileName());
    }
}

QString TTemplatesForm::TemplatePath() const {
    const QString folder = drTemplatesDir->text().trimmed();
    const QListWidgetItem *item = lbTemplates->currentItem();
    // All three are needed: the "template" choice, a non-empty folder and a current item. Any one
    // missing gives empty text, which callers read as a design of one's own.
    if (!rbTemplate->isChecked() || folder.isEmpty() || !item) return {};
    // The stored file name keeps its letter case, so "Card.TQP" is opened as it lies on disk.
    return NormalizeFolder(QDir::fromNativeSeparators(folder)) + item->data(kFileNameRole).toString();
}

const QImage &TTemplatesForm::Preview() const { return Image1->Picture(); }

void TTemplatesForm::ShowPreview() {
    // The picture is cleared before drawing, so a template that fails leaves no stale preview of
    // the one before it.
    Image1->SetPicture(QImage());
    const QString file = TemplatePath();
    if (!file.isEmpty()) Image1->SetPicture(DrawPreview(file, patternType_, sizeType_));
}

QImage TTemplatesForm::DrawPreview(const QString &templateFile, TPatternType *patternType, TPatternSizeType *sizeType) {
    // The template is loaded into a temporary pattern with the given product types, so it is
    // measured and coloured as that product.
    TPattern preview(QStringLiteral("Preview"));
    preview.LoadTemplate(templateFile, patternType, sizeType);
    // Each side of the pattern is converted from millimetres to screen pixels at zoom 100 and
    // rounded half to even. The result is at least 1, so a side of zero still gives a valid image.
    const auto pixels = [](TAxis axis, double mm) {
        return std::max(1, RoundHalfEven(UnitToDevice(pdScreen, axis, 100, mm, muMillimetre)));
    };
    QImage picture(pixels(axHorizontal, preview.GetWidth()), pixels(axVertical, preview.GetHeight()),
                   QImage::Format_RGB32);
    // The face as the editor shows it: the product's picture, a plain product's colour, else white.
    const TPatternType *design = preview.PatternType();
    picture.fill(QColor::fromRgb(ColorRefToRgb(design && design->IsPlain() ? preview.FaceColor() : kWhite)));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The product's background picture is stretched over the whole image, above the fill colour.
    if (const auto background = preview.BackgroundPicture()) background->Draw(painter, QRectF(picture.rect()));
    TPatternCanvas canvas(&painter, &preview, pdScreen);
    canvas.ScreenGuides = true;
    // A product whose background prints gets it from the canvas as well, as on the page.
    canvas.LoadBackground();
    // The elements are drawn last, over the fill and the background.
    canvas.DrawCopy();
    return picture;
}

bool TemplatesDialog(TPatternSizeType *sizeType, TPatternType *patternType, QString &templatePath, QWidget *parent) {
    TTemplatesForm form(sizeType, patternType, parent);
    // The path is read while the form still exists; after Cancel it is empty.
    const bool ok = form.exec() == QDialog::Accepted;
    templatePath = ok ? form.TemplatePath() : QString();
    return ok;
}
