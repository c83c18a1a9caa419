#pragma once

#include "ui/common/ToolForms.h"

#include <QImage>
#include <QString>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QToolButton;
class QFrame;
class TPictureBox;
class TPatternSizeType;
class TPatternType;

// Starts a design from nothing ("own") or from a template: a design file of a folder (at first the
// product's shipped templates, listed as the window opens; another through the folder button),
// previewed on the product's background with its elements drawn over it, as it prints.
class TTemplatesForm : public TToolForm {
    Q_OBJECT
public:
    // The product the template is for (not owned): its background, and where the shipped templates lie.
    TTemplatesForm(TPatternSizeType *sizeType, TPatternType *patternType, QWidget *parent = nullptr);

    // The chosen template file: the folder and the selected entry when "template" is chosen, the
    // folder is set and an entry is selected; empty text in every other case.
    QString TemplatePath() const;
    // Where the folder dialog starts: the folder shown, else the shipped templates of the product
    // (the application folder's Templates/<TemplatesDir>), else the Templates folder itself.
    QString StartFolder() const;
    // Shows a folder and lists its templates (what picking a folder does).
    void SetTemplatesFolder(const QString &folder);
    // The preview of the selected template; null before one is chosen.
    const QImage &Preview() const;

    // A template drawn at 100 % on the screen (5 pixels per millimetre): the product's background
    // (its picture, or its colour for a plain face) with the template's elements over it, drawn by
    // the pattern canvas as a printed copy is. Throws when the template cannot be read.
    static QImage DrawPreview(const QString &templateFile, TPatternType *patternType, TPatternSizeType *sizeType);

protected:
    void showEvent(QShowEvent *event) override;

private:
    // The folder field, its button and the list work only while "template" is chosen.
    void ApplyChoice();
    void ChooseFolder();
    void FillList();
    void ShowPreview();

    TPatternSizeType *sizeType_;
    TPatternType *patternType_;

    QRadioButton *rbOwn = nullptr, *rbTemplate = nullptr;
    QLineEdit *drTemplatesDir = nullptr;
    QToolButton *drTemplatesDirExe = nullptr;
    QListWidget *lbTemplates = nullptr;
    QFrame *Panel = nullptr;
    TPictureBox *Image1 = nullptr;
    QLabel *lnTQpl = nullptr, *lnTQcz = nullptr;
    QPushButton *bOK = nullptr, *bCancel = nullptr;
};

// Shows the templates dialog for a product. True when it closed with OK; `templatePath` is then the
// chosen template file, or empty text for a design of one's own. Cancel gives false and empty text.
bool TemplatesDialog(TPatternSizeType *sizeType, TPatternType *patternType, QString &templatePath,
                     QWidget *parent = nullptr);
