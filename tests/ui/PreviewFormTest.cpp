// The preview with real widgets: the page it opens on, alone and from the print dialog, the zoom
// and paging buttons at their ends, the page box's corrections and the status text.

#include "Child.h"
#include "PrintFixture.h"
#include "ui/print/PreviewForm.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolButton>

#include <algorithm>

namespace {

// Opens the preview window on designs built by the fixture, parented to the fixture's main form,
// and drives its zoom box and page box the way a user would.
class Preview : public PrintFixture {
protected:
    // A null canvas is passed through to the form as given. The window is shown first because Qt
    // reports a child widget as visible only once its window is shown.
    std::unique_ptr<TPreviewForm> Open(TPattern *p, TPatternCanvas *canvas = nullptr) {
        auto preview = std::make_unique<TPreviewForm>(p, canvas, form.get());
        preview->show();
        return preview;
    }
    // findText must match an item's exact text, for example "200%" or a fit entry's language
    // string. If nothing matches, the index is -1 and setCurrentIndex(-1) clears the selection.
    static void Zoom(TPreviewForm &preview, const QString &entry) {
        Child<QComboBox>(&preview, "cbScale")->setCurrentIndex(Child<QComboBox>(&preview, "cbScale")->findText(entry));
    }
    // selectAll makes the typed text replace the old value rather than add to it. Return then
    // makes the box take the text, and the form corrects it if needed.
    static void TypePage(TPreviewForm &preview, const QString &text) {
        Child<QSpinBox>(&preview, "ePageNo")->selectAll();
        Type(Child<QSpinBox>(&preview, "ePageNo"), text);
        PressKey(Child<QSpinBox>(&preview, "ePageNo"), Qt::Key_Return);
    }
};

// Twenty-five records on a sheet of 2 x 5 cells need three sheets. The test stands on record 4 so
// it can check that drawing the pages leaves the data set on that record.
TEST_F(Preview, AloneItShowsEveryRecordOnceInTheProductsLayout) {
    TPattern *p = Card(25);
    p->GoToRecord(4);
    auto preview = Open(p);
    const TPatternCanvas &c = preview->Canvas();
    EXPECT_EQ(c.RecordRange, "All");
    EXPECT_EQ(c.DataCopies, 1);
    EXPECT_EQ(c.Columns, 2);
    EXPECT_EQ(c.Rows, 5);
    EXPECT_EQ(c.LeftMargin, 20);
    EXPECT_EQ(Child<QSpinBox>(preview.get(), "ePageNo")->value(), 1);
    EXPECT_EQ(Child<QSpinBox>(preview.get(), "ePageNo")->maximum(), 3);
    EXPECT_EQ(Child<QComboBox>(preview.get(), "cbScale")->currentText(), "100%");
    // An A4 sheet of 210 by 297 mm at 5 dots a millimetre gives 1050 by 1485 pixels at 100 %.
    EXPECT_EQ(preview->Page().size(), QSize(1050, 1485));
    EXPECT_EQ(Child<QLabel>(preview.get(), "Prev")->size(), preview->Page().size());
    // The page casts its shadow 7 pixels to the right and down.
    EXPECT_EQ(Child<QWidget>(preview.get(), "Shad")->geometry(),
              Child<QLabel>(preview.get(), "Prev")->geometry().translated(7, 7));
    EXPECT_EQ(p->CurrentDataSet().RecNo(), 4);
    EXPECT_EQ(preview->windowTitle(), LangString("rsPagePreview"));
    EXPECT_EQ(Child<QToolButton>(preview.get(), "sbClose")->text(), LangString("rsClose"));
}

// The zoom buttons switch off at the ends of the zoom list, 10 % and 400 %. The paging buttons
// switch off at the first and last page. With three records there is only one sheet, so all four
// paging buttons are off.
TEST_F(Preview, TheButtonsAtTheEndsOfTheZoomsAndThePages) {
    struct Case {
        const char *name;
        int records;
        const char *zoom;
        int page;
        bool zoomIn, zoomOut, back, on;
        QSize size;
    } cases[] = {
        {"400 %", 25, "400%", 1, false, true, false, true, QSize(4200, 5940)},
        // Halves of a pixel round to the even neighbour: 148.5 is 148.
        {"10 %", 25, "10%", 1, true, false, false, true, QSize(105, 148)},
        {"one page", 3, "100%", 1, true, true, false, false, QSize(1050, 1485)},
        {"the middle page", 25, "50%", 2, true, true, true, true, QSize(525, 742)},
        {"the last page", 25, "100%", 3, true, true, true, false, QSize(1050, 1485)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto preview = Open(Card(c.records));
        Zoom(*preview, c.zoom);
        // The page is set after the zoom, so each case checks the buttons for that pair of zoom
        // and page.
        Child<QSpinBox>(preview.get(), "ePageNo")->setValue(c.page);
        EXPECT_EQ(Child<QToolButton>(preview.get(), "tbbZoomIn")->isEnabled(), c.zoomIn);
        EXPECT_EQ(Child<QToolButton>(preview.get(), "tbbZoomOut")->isEnabled(), c.zoomOut);
        EXPECT_EQ(Child<QToolButton>(preview.get(), "tbbFirst")->isEnabled(), c.back);
        EXPECT_EQ(Child<QToolButton>(preview.get(), "tbbPrev")->isEnabled(), c.back);
        EXPECT_EQ(Child<QToolButton>(preview.get(), "tbbNext")->isEnabled(), c.on);
        EXPECT_EQ(Child<QToolButton>(preview.get(), "tbbLast")->isEnabled(), c.on);
        // The page size is the 100 % size times the zoom. For example, 50 % of 1485 is 742.5,
        // which rounds to the even 742.
        EXPECT_EQ(preview->Page().size(), c.size);
        // The canvas keeps the zoom as a whole percent: "400%" with its last character chopped is
        // 400.
        EXPECT_EQ(preview->Canvas().Scale, QString(c.zoom).chopped(1).toInt());
    }
}

// Next on the last page stays on 5 and Prev on the first page stays on 1. The zoom buttons step
// through the list: 100 % goes in to 150 % and out to 75 %.
TEST_F(Preview, PagingAndZoomingByTheButtons) {
    auto preview = Open(Card(45));  // five pages
    struct Step {
        const char *button;
        int page;
        const char *zoom;
    } steps[] = {
        {"tbbNext", 2, "100%"},   {"tbbLast", 5, "100%"},    {"tbbNext", 5, "100%"},
        {"tbbPrev", 4, "100%"},   {"tbbFirst", 1, "100%"},   {"tbbPrev", 1, "100%"},
        {"tbbZoomIn", 1, "150%"}, {"tbbZoomOut", 1, "100%"}, {"tbbZoomOut", 1, "75%"},
    };
    for (const Step &s : steps) {
        Child<QToolButton>(preview.get(), s.button)->click();
        EXPECT_EQ(Child<QSpinBox>(preview.get(), "ePageNo")->value(), s.page);
        EXPECT_EQ(Child<QComboBox>(preview.get(), "cbScale")->currentText(), s.zoom);
    }
}

// "Fit page" shows the whole page with its shadow in the window, "Fit width" its width, beside the
// scroll bar of a page taller than the window; both follow the window's size, and the zoom buttons
// go on from them to the listed zooms.
TEST_F(Preview, FitPageAndFitWidthFollowTheWindow) {
    auto preview = Open(Card(25));  // A4 sheets: 1050 by 1485 pixels at 100 %
    auto *scroll = Child<QScrollArea>(preview.get(), "sbScrollBox");
    auto *page = Child<QLabel>(preview.get(), "Prev");
    // Both windows are shorter than the page at any zoom that fits its width, so Fit width always
    // needs the vertical scroll bar.
    for (const QSize window : {QSize(700, 500), QSize(900, 400)}) {
        preview->resize(window);
        // Processing events lets the resize reach the scroll area's layout before the fit zoom
        // reads the viewport's size.
        QCoreApplication::processEvents();
        Zoom(*preview, LangString("rsFitPage"));
        QCoreApplication::processEvents();
        const QRect room = scroll->viewport()->rect();
        const QRect shadow = Child<QWidget>(preview.get(), "Shad")->geometry();
        EXPECT_TRUE(room.contains(page->geometry().united(shadow))) << window.width();
        // The 50-pixel slack lets the fitted page be a little smaller than the room, as the fit
        // leaves room for the shadow.
        EXPECT_GE(page->height(), room.height() - 50) << window.width();  // as large as fits
        EXPECT_FALSE(scroll->verticalScrollBar()->isVisible());

        Zoom(*preview, LangString("rsFitWidth"));
        QCoreApplication::processEvents();
        // The viewport is read again because the vertical bar that Fit width brings narrows it.
        const QRect beside = scroll->viewport()->rect();
        EXPECT_GT(page->height(), beside.height());
        EXPECT_LE(Child<QWidget>(preview.get(), "Shad")->geometry().right(), beside.right());
        EXPECT_GE(page->width(), beside.width() - 50);
        EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());
    }
    // From a fitted zoom the buttons step to the nearest listed zoom above or below it.
    const int fitted = preview->Canvas().Scale;
    const std::vector<int> listed = {10, 25, 50, 75, 100, 150, 200, 400};
    // A fitted scale equal to a listed one would make upper_bound and lower_bound - 1 skip past
    // it, so the test requires it to lie between two listed zooms. For example, 83 would step in
    // to 100 and out to 75.
    ASSERT_EQ(std::count(listed.begin(), listed.end(), fitted), 0) << fitted;
    Child<QToolButton>(preview.get(), "tbbZoomIn")->click();
    EXPECT_EQ(preview->Canvas().Scale, *std::upper_bound(listed.begin(), listed.end(), fitted));
    // The window is fitted again because the click above moved the scale away from the fitted
    // value.
    Zoom(*preview, LangString("rsFitWidth"));
    Child<QToolButton>(preview.get(), "tbbZoomOut")->click();
    EXPECT_EQ(preview->Canvas().Scale, *(std::lower_bound(listed.begin(), listed.end(), fitted) - 1));
}

// 45 records on 10 cells make 5 pages. A typed 0 is raised to 1 and 99 is lowered to 5, and the
// status line takes the corrected page, not the typed one.
TEST_F(Preview, ThePageBoxCorrectsTypedPagesAndTheStatusNamesThePage) {
    struct Case {
        const char *typed;
        int page;
    } cases[] = {{"0", 1}, {"2", 2}, {"99", 5}, {"4", 4}};
    auto preview = Open(Card(45));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        TypePage(*preview, c.typed);
        EXPECT_EQ(Child<QSpinBox>(preview.get(), "ePageNo")->value(), c.page);
        EXPECT_EQ(Child<QLabel>(preview.get(), "StatusPage")->text(),
                  LangString("fsPageOfPages").arg(QString::number(c.page), QString::number(5)));
    }
}

// The text does not parse as a number, so a message box names it, while the drawn page and the
// open window stay as they were.
TEST_F(Preview, AZoomThatIsNoNumberIsReportedAndThePictureStays) {
    auto preview = Open(Card(1));
    const QImage before = preview->Page();
    Child<QComboBox>(preview.get(), "cbScale")->setEditText("big%");
    PressKey(Child<QComboBox>(preview.get(), "cbScale")->lineEdit(), Qt::Key_Return);
    ASSERT_FALSE(boxes.Texts().isEmpty());
    EXPECT_TRUE(boxes.Texts().last().contains("big%"));
    EXPECT_EQ(preview->Page(), before);
    EXPECT_TRUE(preview->isVisible());
}

// A single current record taken 25 times fills 10 cells a sheet, so the preview has three pages.
// The preview works on the dialog's own canvas.
TEST_F(Preview, WithThePrintDialogsCanvasItShowsItsSettingsAndLeavesItAtFullScale) {
    TPattern *p = Card(25);
    TPrintForm dialog(p, form.get());
    dialog.show();
    Child<QRadioButton>(&dialog, "rbDataCurrent")->click();
    Child<QSpinBox>(&dialog, "seDataCopies")->setValue(25);  // 25 copies of one record: three sheets
    {
        // The inner block destroys the preview before the checks below, so they see the canvas as
        // the preview left it.
        auto preview = Open(p, &dialog.Canvas());
        EXPECT_EQ(Child<QSpinBox>(preview.get(), "ePageNo")->maximum(), 3);
        EXPECT_EQ(dialog.Canvas().RecordRange, "Current");
        Zoom(*preview, "200%");
        // Zooming writes straight into the shared canvas, so the dialog's canvas reads 200 while
        // the preview is open.
        EXPECT_EQ(dialog.Canvas().Scale, 200);
        Child<QToolButton>(preview.get(), "sbClose")->click();
    }
    // After the preview closes, the scale is back at 100 and the dialog's other settings are kept.
    // The dialog's example is then still drawn at the full 1050 by 1485 pixels.
    EXPECT_EQ(dialog.Canvas().Scale, 100);
    EXPECT_EQ(dialog.Canvas().DataCopies, 25);
    Child<QPushButton>(&dialog, "bShowPrev")->click();
    EXPECT_EQ(dialog.Example().size(), QSize(1050, 1485));
    dialog.reject();
}

}  // namespace
