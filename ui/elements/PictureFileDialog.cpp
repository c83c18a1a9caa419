/*
 * Builds the open dialog for picture files. The name filters come from kFormats, and the starting
 * folder comes from StartFolder, which falls back to a folder kept for the whole run. The
 * constructor adds a preview box as a new grid column beside the file list and connects
 * currentChanged to ShowPreview. ShowPreview decodes the highlighted file with PictureLoader and
 * paints it, fitted, on a white square. ChoosePictureFile runs one dialog and, only after a file
 * is accepted, stores that file's folder for the next run of the dialog.
 */
#include "ui/elements/PictureFileDialog.h"

#include "platform/PathKind.h"
#include "platform/PictureLoader.h"
#include "settings/AppPaths.h"
#include "settings/LanguageStrings.h"

#include <QBoxLayout>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

namespace {

// The formats of platform/PictureLoader, each with the extensions its decoder is chosen by.
struct TPictureFormatFilter {
    // Shown in the filter text, inside the language's fsPictureFiles wording.
    const char *name;
    // Space-separated wildcards, used as they stand inside a filter's parentheses.
    const char *patterns;
};
const TPictureFormatFilter kFormats[] = {
    {"BMP", "*.bmp"}, {"ICO", "*.ico"}, {"PNG", "*.png"}, {"SVG", "*.svg"}, {"JPEG", "*.jpg *.jpeg *.jpe"},
    {"WMF", "*.wmf"}, {"EMF", "*.emf"},
};

// Width and height, in pixels, of the square preview label.
constexpr int kPreviewSide = 180;

// The folder of the last file chosen, kept for the run as the dialog's starting point.
QString &LastFolder() {
    // A function-local static, so it is empty until the first accepted choice or a SetLastFolder
    // call.
    static QString folder;
    return folder;
}

}  // namespace

QStringList TPictureFileDialog::NameFilters() {
    // Collects every pattern for the combined entry at the front.
    QStringList all;
    QStringList filters;
    for (const TPictureFormatFilter &format : kFormats) {
        const QString patterns = QLatin1String(format.patterns);
        all << patterns;
        // If fsPictureFiles read "%1 files", the JPEG entry would be "JPEG files (*.jpg *.jpeg
        // *.jpe)".
        filters << QStringLiteral("%1 (%2)").arg(
            LangString(QStringLiteral("fsPictureFiles")).arg(QLatin1String(format.name)), patterns);
    }
    // Put first, so the dialog's default filter shows every readable format at once.
    filters.prepend(
        QStringLiteral("%1 (%2)").arg(LangString(QStringLiteral("rsAllPictures")), all.join(QLatin1Char(' '))));
    return filters;
}

QString TPictureFileDialog::StartFolder(const QString &currentFile) {
    // The current file wins, even when its folder no longer exists.
    if (!currentFile.isEmpty()) return QFileInfo(currentFile).absolutePath();
    if (!LastFolder().isEmpty()) return LastFolder();
    // The application folder is joined to "Graphics" with no separator added here.
    const QString graphics = ApplicationFolder() + QStringLiteral("Graphics");
    // Without a Graphics folder, the application folder itself is used, passed through
    // StripFolderSlash.
    return QFileInfo(graphics).isDir() ? graphics : StripFolderSlash(ApplicationFolder());
}

void TPictureFileDialog::SetLastFolder(const QString &folder) { LastFolder() = folder; }

TPictureFileDialog::TPictureFileDialog(QWidget *parent, const QString &title) : QFileDialog(parent, title) {
    setObjectName(QStringLiteral("PictureFileDialog"));
    // Only the toolkit's own dialog has a layout(), which the preview box below is added to.
    setOption(QFileDialog::DontUseNativeDialog);
    setAcceptMode(QFileDialog::AcceptOpen);
    // Accepting requires one existing file.
    setFileMode(QFileDialog::ExistingFile);
    setNameFilters(NameFilters());
    const std::pair<QFileDialog::DialogLabel, const char *> labels[] = {
        {QFileDialog::LookIn, "rsLookIn"},        {QFileDialog::FileName, "rsGraphFile"},
        {QFileDialog::FileType, "rsFilesOfType"}, {QFileDialog::Accept, "rsOpenFile"},
        {QFileDialog::Reject, "rsCancel"},
    };
    // Each of the dialog's five fixed captions takes its text from the language strings.
    for (const auto &[label, key] : labels) setLabelText(label, LangString(QLatin1String(key)));

    auto *box = new QWidget(this);
    box->setObjectName(QStringLiteral("PreviewBox"));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    auto *caption = new QLabel(LangString(QStringLiteral("rsPicturePreview")), box);
    caption->setObjectName(QStringLiteral("PreviewCaption"));
    column->addWidget(caption);
    preview_ = new QLabel(box);
    preview_->setObjectName(QStringLiteral("Preview"));
    preview_->setFixedSize(kPreviewSide, kPreviewSide);
    preview_->setFrameShape(QFrame::StyledPanel);
    preview_->setAlignment(Qt::AlignCenter);
    column->addWidget(preview_);
    column->addStretch(1);
    // The toolkit's dialog lays itself out in a grid: the preview takes a column of its own on
    // the right, beside the list.
    if (auto *grid = qobject_cast<QGridLayout *>(layout()))
        grid->addWidget(box, 0, grid->columnCount(), grid->rowCount(), 1);
    connect(this, &QFileDialog::currentChanged, this, &TPictureFileDialog::ShowPreview);
}

void TPictureFileDialog::ShowPreview(const QString &fileName) {
    preview_->clear();
    // Folders, and files of formats the loader does not read, are not opened at all.
    if (fileName.isEmpty() || PathKind(fileName) != TPathKind::File || !PictureLoader::IsSupportedExtension(fileName))
        return;
    const PictureLoader::TLoadResult loaded = PictureLoader::Load(fileName);
    if (loaded.status != PictureLoader::TLoadResult::Ok) return;
    // Sized to the label's inside, within its frame, so the picture does not cover the border.
    QPixmap pixmap(preview_->contentsRect().size());
    pixmap.fill(Qt::white);
    {
        // Scoped so that painting has ended before the pixmap is handed to the label.
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // Draws into the rectangle FitPictureInBox gives for the picture's size within the pixmap.
        loaded.picture->Draw(painter, FitPictureInBox(loaded.picture->Size().toSize(), pixmap.size()));
    }
    preview_->setPixmap(pixmap);
}

QString ChoosePictureFile(const QString &currentFile, QWidget *parent, const QString &titleKey) {
    TPictureFileDialog dialog(parent, LangString(titleKey));
    dialog.setDirectory(TPictureFileDialog::StartFolder(currentFile));
    // Only the name is given, because setDirectory has already moved to its folder.
    if (!currentFile.isEmpty()) dialog.selectFile(QFileInfo(currentFile).fileName());
    // Both cancel and an empty selection return empty text, and LastFolder is then left unchanged.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    QString chosen = dialog.selectedFiles().constFirst();
    // Becomes the next dialog's start whenever a later call has no current file.
    LastFolder() = QFileInfo(chosen).absolutePath();
    return chosen;
}
