// The calibration window behind the print dialog's "Calibrate..." button, and what a calibration
// does to the print dialog's run, its example and the preview.

#include "Child.h"
#include "PrintFixture.h"
#include "settings/PrinterCalibration.h"
#include "ui/print/CalibrationForm.h"
#include "ui/print/CalibrationView.h"
#include "ui/print/MultiPrintForm.h"
#include "ui/print/PreviewForm.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>

namespace {

// The fixture's printer has 5 dots a millimetre: an offset of 2 and -1 mm is 10 dots right, 5 up.
const TCalibration kOffset{2, -1, 0, 0};
const QPoint kOffsetDots(10, -5);

class CalibrationWindow : public PrintFixture {
protected:
    // The calibration window opened by the print dialog's button; `answer` gets it while it shows.
    void Calibrate(TPattern *p, const std::function<void(TCalibrationForm *)> &answer) {
        TPrintForm dialog(p, form.get());
        dialog.show();
        bool answered = false;
        AnswerWindow<TCalibrationForm>([&](TCalibrationForm *w) {
            answered = true;
            answer(w);
            if (w->isVisible()) w->reject();
        });
        Child<QPushButton>(&dialog, "bCalibrate")->click();
        EXPECT_TRUE(answered);
    }
    // The page the print dialog sends to the printer.
    QImage PrintedPage(TPattern *p) {
        TPrintForm dialog(p, form.get());
        dialog.show();
        Child<QPushButton>(&dialog, "bPrint")->click();
        EXPECT_TRUE(job && !job->Pages().empty());
        return job ? job->Pages().front() : QImage();
    }
};

TEST_F(CalibrationWindow, ShowsThePrintersValuesAndKeepsThemOnOkOnly) {
    SaveCalibration("test printer", {0.5, 0, 0.1, 0});
    SaveCalibration("other printer", {-3, -3, 0, 0});
    TPattern *p = Card(1);
    Calibrate(p, [&](TCalibrationForm *w) {
        EXPECT_EQ(w->windowTitle(), LangString("rsPrinterCalibration"));
        EXPECT_TRUE(Child<QLabel>(w, "lPrinter")->text().contains("test printer"));
        EXPECT_EQ(w->Calibration(), (TCalibration{0.5, 0, 0.1, 0}));
        EXPECT_FALSE(Child<QCheckBox>(w, "cbCalibratePdf")->isVisible()) << "a queue is always calibrated";
        Child<QDoubleSpinBox>(w, "seOffsetX")->setValue(7);
        Child<QPushButton>(w, "bCancel")->click();
    });
    EXPECT_EQ(StoredCalibration("test printer"), (TCalibration{0.5, 0, 0.1, 0}));
    Calibrate(p, [&](TCalibrationForm *w) {
        Child<QDoubleSpinBox>(w, "seOffsetX")->setValue(1.5);
        Child<QDoubleSpinBox>(w, "seOffsetY")->setValue(-0.8);
        Child<QDoubleSpinBox>(w, "seScaleX")->setValue(0.25);
        Child<QDoubleSpinBox>(w, "seScaleY")->setValue(-0.3);
        EXPECT_EQ(Child<TCalibrationView>(w, "View")->CornerText(0), "+1.5 / -0.8");
        Child<QPushButton>(w, "bOK")->click();
    });
    EXPECT_EQ(StoredCalibration("test printer"), (TCalibration{1.5, -0.8, 0.25, -0.3}));
    EXPECT_EQ(StoredCalibration("other printer"), (TCalibration{-3, -3, 0, 0}));
}

TEST_F(CalibrationWindow, TheMeasurementCorrectsTheValuesAndTheDrawingShowsTheCorners) {
    Calibrate(Card(1), [&](TCalibrationForm *w) {
        ASSERT_EQ(w->MeantA(), QPointF(20, 20));
        ASSERT_EQ(w->MeantB(), QPointF(190, 275));  // the fixture's A4
        // The printer put the crosses 1.5 mm right and 0.8 mm high, and the sheet 0.5 % longer.
        // Measured to a tenth: (275.5 - 19.2) / 255 is 0.51 % longer, and the correction moves
        // the 20 mm cross back by 0.9 mm.
        Child<QDoubleSpinBox>(w, "seFoundAX")->setValue(21.5);
        Child<QDoubleSpinBox>(w, "seFoundAY")->setValue(19.2);
        Child<QDoubleSpinBox>(w, "seFoundBX")->setValue(191.5);
        Child<QDoubleSpinBox>(w, "seFoundBY")->setValue(275.5);
        Child<QPushButton>(w, "bApplyMeasurement")->click();
        EXPECT_EQ(w->Calibration(), (TCalibration{-1.5, 0.9, 0, -0.51}));
        // Measured afresh on the next sheet.
        EXPECT_EQ(Child<QDoubleSpinBox>(w, "seFoundAX")->value(), 20);
        EXPECT_EQ(Child<QDoubleSpinBox>(w, "seFoundBY")->value(), 275);
        // The top left corner moves by the offset, the bottom right by the stretch as well:
        // 297 mm less 0.51 % is 1.5 mm shorter.
        EXPECT_EQ(Child<TCalibrationView>(w, "View")->CornerText(0), "-1.5 / +0.9");
        EXPECT_EQ(Child<TCalibrationView>(w, "View")->CornerText(3), "-1.5 / -0.6");
        EXPECT_TRUE(boxes.Texts().isEmpty());

        Child<QDoubleSpinBox>(w, "seFoundBX")->setValue(10);  // the crosses the wrong way round
        Child<QPushButton>(w, "bApplyMeasurement")->click();
        EXPECT_EQ(boxes.Texts().last(), LangString("esCalibrationBeyondRange"));
        EXPECT_EQ(w->Calibration(), (TCalibration{-1.5, 0.9, 0, -0.51}));
    });
}

TEST_F(CalibrationWindow, TheSheetIsPrintedWithTheValuesShownBeforeTheyAreKept) {
    Calibrate(Card(1), [&](TCalibrationForm *w) {
        Child<QPushButton>(w, "bPrintSheet")->click();
        ASSERT_TRUE(job);
        const QImage plain = job->Pages().at(0);
        Child<QDoubleSpinBox>(w, "seOffsetX")->setValue(kOffset.OffsetX);
        Child<QDoubleSpinBox>(w, "seOffsetY")->setValue(kOffset.OffsetY);
        Child<QPushButton>(w, "bPrintSheet")->click();
        // The crosses near the top left corner; the values written under the title differ.
        const QRect corner(0, 10, 200, 200);
        EXPECT_EQ(job->Pages().at(0).copy(corner.translated(kOffsetDots)), plain.copy(corner));
        EXPECT_EQ(boxes.Texts().last(), LangString("rsPrintingWasFinished"));
    });
    EXPECT_TRUE(StoredCalibration("test printer").IsNone());
}

// The dialog's run goes to the printer corrected; its example and the preview show the design as
// designed, and so does every picture of a printer that is not calibrated.
TEST_F(CalibrationWindow, OnlyWhatThePrinterReceivesMoves) {
    TPattern *p = Card(1);
    const QImage plain = PrintedPage(p);
    const auto example = [&] {
        TPrintForm dialog(p, form.get());
        dialog.show();
        return dialog.Example();
    };
    const auto previewed = [&] {
        TPreviewForm preview(p, nullptr, form.get());
        preview.show();
        return preview.Page();
    };
    const QImage exampleBefore = example(), previewBefore = previewed();

    SaveCalibration("test printer", kOffset);
    SaveCalibration("another printer", {5, 5, 1, 1});
    EXPECT_TRUE(TestSupport::IsMovedBy(plain, PrintedPage(p), kOffsetDots));
    EXPECT_EQ(example(), exampleBefore);
    EXPECT_EQ(previewed(), previewBefore);
}

TEST_F(CalibrationWindow, PackPrintingIsCalibratedToo) {
    TPattern *p = Card(1);
    ASSERT_TRUE(p->Save());
    const auto packed = [&] {
        TMultiPrintForm pack(form.get());
        pack.AddFiles({p->FileName()});
        pack.show();
        Child<QPushButton>(&pack, "bPrint")->click();
        return job ? job->Pages().at(0) : QImage();
    };
    const QImage plain = packed();
    SaveCalibration("test printer", kOffset);
    EXPECT_TRUE(TestSupport::IsMovedBy(plain, packed(), kOffsetDots));
}

TEST_F(CalibrationWindow, ThePdfFileIsCalibratedOnlyWhenAsked) {
    SetCurrentPrinter(std::shared_ptr<TQtPrinterDevice>(TQtPrinterDevice::PdfFile(Path("out.pdf"))));
    // A sheet across turns the printer across for the dialog's example; the calibration sheet is
    // upright all the same, and so are the crosses to measure.
    TPattern *across = UserSized(280, 190, 1, 1);
    across->SetOrientation(orLandscape);
    Calibrate(across, [&](TCalibrationForm *w) {
        EXPECT_EQ(CurrentPrinter().Printer()->pageLayout().orientation(), QPageLayout::Landscape);
        EXPECT_EQ(w->MeantB(), QPointF(190, 275));
        EXPECT_TRUE(Child<QLabel>(w, "lPrinter")->text().contains(LangString("rsPrintToFile")));
        EXPECT_TRUE(Child<QCheckBox>(w, "cbCalibratePdf")->isVisible());
        EXPECT_FALSE(Child<QCheckBox>(w, "cbCalibratePdf")->isChecked());
        Child<QDoubleSpinBox>(w, "seOffsetX")->setValue(1);
        Child<QCheckBox>(w, "cbCalibratePdf")->setChecked(true);
        Child<QPushButton>(w, "bOK")->click();
    });
    EXPECT_EQ(StoredCalibration(QString()), (TCalibration{1, 0, 0, 0}));
    EXPECT_TRUE(CalibratePdfFiles());
    EXPECT_TRUE(StoredCalibration("PDF").IsNone());
}

}  // namespace
