#pragma once

#include "ui/common/ToolForms.h"

#include <QStringList>

#include <memory>
#include <vector>

class QCheckBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class TPattern;

// Pack printing: several different designs on one A4 sheet, each once with its current record.
// The designs come from files or from the open editor windows; each is placed by dragging its
// rectangle on a picture of the sheet (one pixel a millimetre) or by typing its position.
class TMultiPrintForm : public TModalForm {
    Q_OBJECT
public:
    explicit TMultiPrintForm(QWidget *parent = nullptr);
    ~TMultiPrintForm() override;

    // Adds the designs of the files: an open design by its file name, otherwise the file read for
    // this dialog alone; a file that is not there is skipped.
    void AddFiles(const QStringList &names);
    // Adds a design with its rectangle below the last one's (20 mm from the left, 10 mm apart, at
    // most 280 mm down).
    void AddPatternView(TPattern *pattern);
    void SelectEntry(int index);
    // Takes an entry out; a design read for this dialog alone goes with it, an open one stays.
    void RemoveEntry(int index);
    void ResizeViews();
    // Prints every design on one sheet, the printer repeating the sheet for the copies.
    void Print();
    // The designs of the pack in order, and the files they are.
    std::vector<TPattern *> PackPatterns() const;
    QStringList FileNames() const;
    // Each rectangle: its left and top are the design's position on the sheet in millimetres.
    std::vector<QWidget *> PatternViews() const;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Entry {
        TPattern *pattern;
        std::unique_ptr<TPattern> owned;
        QWidget *view;
    };
    void AddEntry(TPattern *pattern, std::unique_ptr<TPattern> owned);
    void PaintViews();
    void MoveSelected();

    std::vector<Entry> entries_;
    QWidget *dragged_ = nullptr;
    QPoint grab_;

    QGroupBox *gbPrinter = nullptr, *gbPatterns = nullptr, *gbCopies = nullptr, *gbPosition = nullptr,
              *gbOptions = nullptr;
    QLabel *lPrinter = nullptr, *lNoCopies = nullptr, *lLeft = nullptr, *lTop = nullptr, *lWidth = nullptr,
           *lHeight = nullptr;
    QLineEdit *PrinterName = nullptr;
    QListWidget *lbPatterns = nullptr;
    QPushButton *bAdd = nullptr, *bAddOpened = nullptr, *bRemove = nullptr;
    QSpinBox *seCopies = nullptr, *seLeft = nullptr, *seTop = nullptr;
    QDoubleSpinBox *seWidth = nullptr, *seHeight = nullptr;
    QCheckBox *cbMirror = nullptr, *cbFrame = nullptr;
    QWidget *pView = nullptr;
    QPushButton *bPrint = nullptr, *bPrinter = nullptr, *bCancel = nullptr;
};

// Opens pack printing on the files of `list` and writes back the files of the pack when it closes.
int OpenPackPrint(QStringList &list, QWidget *parent = nullptr);
