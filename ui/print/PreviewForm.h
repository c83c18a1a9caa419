#pragma once

#include "ui/common/ToolForms.h"

#include <QImage>

#include <memory>

class QComboBox;
class QLabel;
class QScrollArea;
class QSpinBox;
class QStatusBar;
class QToolBar;
class QToolButton;
class QWidget;
class TPattern;
class TPatternCanvas;

// The pages of a print run on screen, one at a time, at a chosen zoom: drawn by the same canvas
// and page filling as the printer's pages (without the printer's own margins and paper shift).
// Opened from the print dialog, it shows that dialog's settings; opened alone, every record once
// in the product's layout.
class TPreviewForm : public TToolForm {
    Q_OBJECT
public:
    // `canvas` is the print dialog's (kept, only its surface and scale change), or null for one of
    // the preview's own.
    TPreviewForm(TPattern *pattern, TPatternCanvas *canvas, QWidget *parent = nullptr);
    ~TPreviewForm() override;

    // Draws the page of the page box at the zoom of the zoom box: a percentage, or the page or its
    // width fitted to the window.
    void ShowPage();
    const QImage &Page() const { return page_; }
    TPatternCanvas &Canvas() const { return *canvas_; }
    // The zoom entries in percent, largest first (the fitted zooms follow them in the box).
    static const QStringList &ZoomEntries();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void done(int result) override;

private:
    void GoToPage(int page);
    void StepZoom(int step);
    // The zoom at which the whole page (or its width) fits the window, within the listed zooms.
    int FitZoom(bool widthOnly);

    static constexpr int kMinZoom = 10, kMaxZoom = 400;

    TPattern *pattern_;
    TPatternCanvas *canvas_;
    std::unique_ptr<TPatternCanvas> ownCanvas_;
    QImage page_;
    // The zoom the page is drawn at.
    int zoom_ = 100;
    bool opened_ = false;

    QToolBar *tbxToolsPrv = nullptr;
    QToolButton *tbbFirst = nullptr, *tbbPrev = nullptr, *tbbNext = nullptr, *tbbLast = nullptr;
    QToolButton *tbbZoomIn = nullptr, *tbbZoomOut = nullptr, *sbClose = nullptr;
    QSpinBox *ePageNo = nullptr;
    QComboBox *cbScale = nullptr;
    QScrollArea *sbScrollBox = nullptr;
    QWidget *Shad = nullptr;
    QLabel *Prev = nullptr;
    QStatusBar *sbPrvStatus = nullptr;
    QLabel *StatusPage = nullptr;
};

// Opens the preview of a pattern, with the open print dialog's settings when there is one.
// Without a pattern: EError with the language's program-error text.
int OpenPreview(TPattern *pattern, QWidget *parent = nullptr);
