#pragma once

#include <QFileDialog>
#include <QString>
#include <QStringList>

class QLabel;

// The open dialog for picture files: the filter lists every format the picture loader reads (all of
// them together first, then each alone), and a preview beside the list shows the highlighted file
// as the loader decodes it, so what the user sees is what the element will show. The toolkit's own
// dialog is used rather than the desktop's, since only it can hold the preview.
class TPictureFileDialog : public QFileDialog {
    Q_OBJECT
public:
    explicit TPictureFileDialog(QWidget *parent = nullptr, const QString &title = QString());

    // "All pictures (*.bmp ...)", then one entry per format.
    static QStringList NameFilters();
    // The folder a dialog starts in: the current file's folder when there is a current file, else
    // the folder of the last file chosen in this run, at first the application folder's Graphics.
    static QString StartFolder(const QString &currentFile);
    // Sets the folder of the last file chosen (empty: none yet).
    static void SetLastFolder(const QString &folder);

    QLabel *Preview() const { return preview_; }
    // Shows a file in the preview; a file the loader does not take leaves it empty.
    void ShowPreview(const QString &fileName);

private:
    QLabel *preview_ = nullptr;
};

// Asks for a picture file, starting as StartFolder says with the current file preselected.
// Returns the chosen file, or empty text when the dialog was cancelled.
QString ChoosePictureFile(const QString &currentFile, QWidget *parent = nullptr,
                          const QString &titleKey = QStringLiteral("rsSelectGraphicFile"));
