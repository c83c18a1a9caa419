// The print dialog with real widgets: what it opens with for each kind of design, its handlers and
// the example they hide or draw, the layout it writes into the design, and its run.

#include "Child.h"
#include "PrintFixture.h"
#include "patterns/PatternHistory.h"
#include "platform/FileDialogs.h"
#include "printing/OutputFile.h"
#include "ui/main/CommandIds.h"
#include "ui/print/PreviewForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

namespace {

class PrintDialog : public PrintFixture {
protected:
    // The dialog shown (not modal), as the print command shows it.
    std::unique_ptr<TPrintForm> Open(TPattern *p) {
        auto dialog = std::make_unique<TPrintForm>(p, form.get());
        dialog->show();
        return dialog;
    }
};

TEST_F(PrintDialog, OpensWithTheStartingValuesOfEachKindOfDesign) {
    struct Case {
        const char *name;
        std::function<TPattern *()> design;
        const char *range;  // the checked record choice
        int dataCopies;
        bool dataRange, feeder, cells, dataCopiesBar, layout, cropMarks;
    } cases[] = {
        {"one record on a 2 x 5 card sheet", [&] { return Card(1); }, "Current", 10, false, true, true, true, false,
         true},
        {"three records, each three times", [&] { return Card(3); }, "All", 3, true, true, true, true, false, true},
        // 10 div 25 is 0; the box offers one pass over the data instead.
        {"more records than cells", [&] { return Card(25); }, "All", 1, true, true, true, true, false, true},
        {"the user-defined size", [&] { return UserSized(60, 40, 3, 4); }, "Current", 1, false, false, true, true, true,
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TPattern *p = c.design();
        auto d = Open(p);
        EXPECT_EQ(Child<QLineEdit>(d.get(), "PrinterName")->text(), "test printer");
        EXPECT_EQ(d->Canvas().RecordRange, c.range);
        EXPECT_EQ((c.range == QString("All") ? Child<QRadioButton>(d.get(), "rbDataAll")
                                             : Child<QRadioButton>(d.get(), "rbDataCurrent"))
                      ->isChecked(),
                  true);
        EXPECT_EQ(Child<QSpinBox>(d.get(), "seDataCopies")->value(), c.dataCopies);
        EXPECT_EQ(d->Canvas().DataCopies, c.dataCopies);
        EXPECT_EQ(Child<QSpinBox>(d.get(), "sePageCopies")->value(), 1);
        EXPECT_EQ(d->Canvas().PageCopies, 1);
        EXPECT_FALSE(Child<QLineEdit>(d.get(), "eDataSelected")->isEnabled());
        EXPECT_EQ(Child<QGroupBox>(d.get(), "gbDataRange")->isVisible(), c.dataRange);
        EXPECT_EQ(Child<QGroupBox>(d.get(), "rgPaperFeeder")->isVisible(), c.feeder);
        EXPECT_TRUE(Child<QRadioButton>(d.get(), "rbPaperLeft")->isChecked());
        EXPECT_EQ(Child<QGroupBox>(d.get(), "gbFromTo")->isVisible(), c.cells);
        EXPECT_EQ(Child<QWidget>(d.get(), "tbxDataCopies")->isVisible(), c.dataCopiesBar);
        EXPECT_EQ(Child<QGroupBox>(d.get(), "gbSpaces")->isVisible(), c.layout);
        EXPECT_EQ(Child<QGroupBox>(d.get(), "gbNumberOf")->isVisible(), c.layout);
        EXPECT_EQ(Child<QGroupBox>(d.get(), "gbMargins")->isVisible(), c.layout);
        EXPECT_EQ(Child<QGroupBox>(d.get(), "gbCropMarks")->isVisible(), c.cropMarks);
        EXPECT_EQ(Child<QComboBox>(d.get(), "eCropMarks")->currentIndex(), 0);
        EXPECT_EQ(d->Canvas().CropMarks, cmCross);
        EXPECT_FALSE(Child<QGroupBox>(d.get(), "gbOptions")->isVisible());
        EXPECT_FALSE(Child<QCheckBox>(d.get(), "cbMirror")->isChecked() ||
                     Child<QCheckBox>(d.get(), "cbFrame")->isChecked());
        EXPECT_EQ(d->Canvas().Options, 0);
        // Page 1 is drawn at once, at 5 pixels a millimetre, and the data is back where it stood.
        EXPECT_TRUE(Child<QLabel>(d.get(), "Prev")->isVisible());
        EXPECT_FALSE(Child<QPushButton>(d.get(), "bShowPrev")->isVisible());
        EXPECT_EQ(d->Example().size(), QSize(1050, 1485));
        EXPECT_EQ(p->CurrentDataSet().RecNo(), 1);
        EXPECT_EQ(PrintCanvas(), &d->Canvas());
        d->reject();
        EXPECT_EQ(PrintCanvas(), nullptr);
    }
}

TEST_F(PrintDialog, TheCaptionsComeFromTheLanguageTheCopyLabelsCrosswise) {
    auto d = Open(Card(3));
    EXPECT_EQ(d->windowTitle(), LangString("rsPrinting"));
    EXPECT_EQ(Child<QLabel>(d.get(), "lNoPageCopies")->text(), LangString("rsNoDataCopies"));
    EXPECT_EQ(Child<QLabel>(d.get(), "lNoDataCopies")->text(), LangString("rsNoPageCopies"));
    EXPECT_EQ(Child<QLabel>(d.get(), "lDataDescription")->text(), LangString("rsExample") + ": 1-5,8-10,7,6");
    EXPECT_EQ(Child<QLabel>(d.get(), "lPatternDescription")->text(), LangString("rsExample") + ": 1-3,5,10");
    EXPECT_EQ(Child<QComboBox>(d.get(), "eCropMarks")->itemText(1), LangString("rsCropMarks2"));
    EXPECT_EQ(Child<QPushButton>(d.get(), "bPrinter")->toolTip(), LangString("rsProperties"));
    EXPECT_EQ(Child<QPushButton>(d.get(), "bPrint")->text(), LangString("rsPrint"));
    EXPECT_TRUE(Child<QPushButton>(d.get(), "bPrint")->isDefault());
}

TEST_F(PrintDialog, TheRecordChoiceSetsTheRangeAndTheDataCopies) {
    struct Case {
        const char *name;
        int standOn;
        std::function<void(TPrintForm &)> act;
        QString range;
        int dataCopies;
        QString box;
    } cases[] = {
        {"selected with an empty box takes the current record", 2,
         [](TPrintForm &d) { Child<QRadioButton>(&d, "rbDataSelected")->click(); }, "2", 10, "2"},
        {"a typed range, copies by its first entry", 1,
         [](TPrintForm &d) {
             Child<QRadioButton>(&d, "rbDataSelected")->click();
             Child<QLineEdit>(&d, "eDataSelected")->setText("1-3,5");
             PressKey(Child<QLineEdit>(&d, "eDataSelected"), Qt::Key_Return);
         },
         "1-3,5", 3, "1-3,5"},
        {"current", 1, [](TPrintForm &d) { Child<QRadioButton>(&d, "rbDataCurrent")->click(); }, "Current", 10, ""},
        {"back to all", 1,
         [](TPrintForm &d) {
             Child<QRadioButton>(&d, "rbDataCurrent")->click();
             Child<QRadioButton>(&d, "rbDataAll")->click();
         },
         "All", 2, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TPattern *p = Card(4);
        p->GoToRecord(c.standOn);
        auto d = Open(p);
        c.act(*d);
        EXPECT_EQ(d->Canvas().RecordRange, c.range);
        EXPECT_EQ(Child<QSpinBox>(d.get(), "seDataCopies")->value(), c.dataCopies);
        EXPECT_EQ(d->Canvas().DataCopies, c.dataCopies);
        EXPECT_EQ(Child<QLineEdit>(d.get(), "eDataSelected")->text(), c.box);
        EXPECT_EQ(Child<QLineEdit>(d.get(), "eDataSelected")->isEnabled(),
                  Child<QRadioButton>(d.get(), "rbDataSelected")->isChecked());
        EXPECT_EQ(p->CurrentDataSet().RecNo(), c.standOn);
        d->reject();
    }
}

TEST_F(PrintDialog, ABadRangeIsReportedAndStaysInItsBox) {
    auto d = Open(Card(4));
    Child<QRadioButton>(d.get(), "rbDataSelected")->click();
    Child<QLineEdit>(d.get(), "eDataSelected")->setText("5-3");
    PressKey(Child<QLineEdit>(d.get(), "eDataSelected"), Qt::Key_Return);
    Child<QLineEdit>(d.get(), "ePatternRange")->setText("-3");
    PressKey(Child<QLineEdit>(d.get(), "ePatternRange"), Qt::Key_Return);
    EXPECT_EQ(boxes.Texts(), QStringList(2, LangString("rsWrongPrintRange")));
    EXPECT_EQ(Child<QLineEdit>(d.get(), "eDataSelected")->text(), "5-3");
    EXPECT_EQ(Child<QLineEdit>(d.get(), "ePatternRange")->text(), "-3");
    EXPECT_TRUE(d->isVisible());
}

TEST_F(PrintDialog, AChangeHidesTheExampleAndTheShowButtonDrawsPageOneAgain) {
    struct Case {
        const char *name;
        std::function<void(TPrintForm &)> change;
        std::function<bool(const TPatternCanvas &)> applied;
        bool pageOneChanges = true;
    } cases[] = {
        {"data copies", [](TPrintForm &d) { Child<QSpinBox>(&d, "seDataCopies")->setValue(1); },
         [](const TPatternCanvas &c) { return c.DataCopies == 1; }},
        {"sheet copies", [](TPrintForm &d) { Child<QSpinBox>(&d, "sePageCopies")->setValue(3); },
         [](const TPatternCanvas &c) { return c.PageCopies == 3; }, false},
        {"edge marks", [](TPrintForm &d) { Child<QComboBox>(&d, "eCropMarks")->setCurrentIndex(1); },
         [](const TPatternCanvas &c) { return c.CropMarks == cmEdge; }},
        {"cells",
         [](TPrintForm &d) {
             Child<QLineEdit>(&d, "ePatternRange")->setText("2-3");
             PressKey(Child<QLineEdit>(&d, "ePatternRange"), Qt::Key_Return);
         },
         [](const TPatternCanvas &c) { return c.Positions.size() == 1 && c.Positions[0].First == 2; }},
        {"the current record", [](TPrintForm &d) { Child<QRadioButton>(&d, "rbDataCurrent")->click(); },
         [](const TPatternCanvas &c) { return c.RecordRange == "Current"; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto d = Open(Card(3));
        const QImage before = d->Example();
        c.change(*d);
        EXPECT_TRUE(c.applied(d->Canvas()));
        EXPECT_FALSE(Child<QLabel>(d.get(), "Prev")->isVisible());
        EXPECT_TRUE(Child<QPushButton>(d.get(), "bShowPrev")->isVisible());
        EXPECT_EQ(d->Example(), before);
        Child<QPushButton>(d.get(), "bShowPrev")->click();
        EXPECT_TRUE(Child<QLabel>(d.get(), "Prev")->isVisible());
        EXPECT_FALSE(Child<QPushButton>(d.get(), "bShowPrev")->isVisible());
        EXPECT_EQ(d->Example() != before, c.pageOneChanges);
        d->reject();
    }
}

TEST_F(PrintDialog, ThePaperPositionMovesOnlyWhatThePrinterReceives) {
    auto d = Open(Card(1));
    Child<QRadioButton>(d.get(), "rbPaperCenter")->click();
    EXPECT_EQ(d->Canvas().Options, coCenter);
    EXPECT_TRUE(Child<QLabel>(d.get(), "Prev")->isVisible());
    Child<QRadioButton>(d.get(), "rbPaperLeft")->click();
    EXPECT_EQ(d->Canvas().Options, 0);
}

// The layout typed into the dialog is the user-defined size's and becomes the design's when it is
// printed; a product keeps the catalogue's, and a cancelled dialog leaves the design as it was.
TEST_F(PrintDialog, OnlyAPrintedChangeOfTheUserLayoutChangesTheDesign) {
    struct Case {
        const char *name;
        std::function<TPattern *()> design;
        bool changedBefore;
        std::function<void(TPrintForm &)> act;
        bool print;
        bool changedAfter;
        int columns, rows;
        double left;
    } cases[] = {
        {"a catalogue size, cancelled", [&] { return Card(1); }, false, [](TPrintForm &) {}, false, false, 0, 0, 0},
        {"a catalogue size, printed", [&] { return Card(1); }, false, [](TPrintForm &) {}, true, false, 0, 0, 0},
        {"a catalogue size, already changed", [&] { return Card(1); }, true, [](TPrintForm &) {}, false, true, 0, 0, 0},
        {"the user size, printed unchanged", [&] { return UserSized(60, 40, 3, 4); }, false, [](TPrintForm &) {}, true,
         false, 3, 4, 10},
        {"the user size, columns changed and cancelled", [&] { return UserSized(60, 40, 3, 4); }, false,
         [](TPrintForm &d) { Child<QSpinBox>(&d, "seCols")->setValue(2); }, false, false, 3, 4, 10},
        {"the user size, columns changed and printed", [&] { return UserSized(60, 40, 3, 4); }, false,
         [](TPrintForm &d) { Child<QSpinBox>(&d, "seCols")->setValue(2); }, true, true, 2, 4, 10},
        {"the user size, margin changed and printed", [&] { return UserSized(60, 40, 3, 4); }, false,
         [](TPrintForm &d) { Child<QDoubleSpinBox>(&d, "seLeft")->setValue(12.5); }, true, true, 3, 4, 12.5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TPattern *p = c.design();
        p->SetChanged(c.changedBefore);
        auto d = Open(p);
        c.act(*d);
        if (c.print)
            Child<QPushButton>(d.get(), "bPrint")->click();
        else
            Child<QPushButton>(d.get(), "bCancel")->click();
        EXPECT_EQ(d->result(), c.print ? QDialog::Accepted : QDialog::Rejected);
        EXPECT_EQ(p->Changed(), c.changedAfter);
        EXPECT_EQ(p->UserColumns, c.columns);
        EXPECT_EQ(p->UserRows, c.rows);
        EXPECT_EQ(p->UserLeft, c.left);
    }
}

// Through the main window's command, as the user meets it: neither a cancelled dialog nor a run
// of an unchanged dialog marks the design, adds a step to undo or changes its file.
TEST_F(PrintDialog, APrintWindowThatChangesNothingLeavesTheDesignAsItWas) {
    for (const char *button : {"bCancel", "bPrint"}) {
        SCOPED_TRACE(button);
        form->CloseAllFiles();
        form->OpenPatternFiles({WriteBusinessCard("card.tqp")});
        TPattern *p = form->ActivePattern();
        ASSERT_TRUE(p);
        ASSERT_TRUE(p->Save());
        const QByteArray before = TestSupport::ReadFile(p->FileName());
        form->UpdateActions();
        bool shown = false;
        AnswerWindow<TPrintForm>([&](TPrintForm *d) {
            shown = true;
            Child<QPushButton>(d, button)->click();
        });
        form->Action(Cmd::Print)->trigger();
        ASSERT_TRUE(shown);
        EXPECT_FALSE(p->Changed());
        EXPECT_FALSE(p->History().CanUndo()) << p->History().UndoText().toStdString();
        form->UpdateActions();
        EXPECT_FALSE(form->Action(Cmd::Undo)->isEnabled());
        ASSERT_TRUE(p->Save());
        EXPECT_EQ(TestSupport::ReadFile(p->FileName()), before);
    }
}

// Crop marks can be left out: the run and the example then have none.
TEST_F(PrintDialog, CropMarksCanBeLeftOut) {
    const QRgb silver = qRgb(192, 192, 192);
    const auto silverPixels = [silver](const QImage &image) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) == silver;
        return n;
    };
    auto d = Open(Card(1));
    auto *marks = Child<QComboBox>(d.get(), "eCropMarks");
    ASSERT_EQ(marks->count(), 3);
    EXPECT_EQ(marks->itemText(2), LangString("rsCropMarksNone"));
    EXPECT_GT(silverPixels(d->Example()), 0);
    struct Case {
        int index;
        TCropMarks marks;
    } cases[] = {{2, cmNone}, {1, cmEdge}, {0, cmCross}, {2, cmNone}};
    for (const Case &c : cases) {
        marks->setCurrentIndex(c.index);
        EXPECT_EQ(d->Canvas().CropMarks, c.marks) << c.index;
    }
    d->ShowExample();
    Child<QPushButton>(d.get(), "bShowPrev")->click();
    EXPECT_EQ(silverPixels(d->Example()), 0);
    Child<QPushButton>(d.get(), "bPrint")->click();
    ASSERT_TRUE(job && !job->Pages().empty());
    EXPECT_EQ(silverPixels(job->Pages().front()), 0);
}

// "Print to file ..." asks for the PDF file at once, shows its path and prints into it; the next
// time it proposes the folder of the last file.
TEST_F(PrintDialog, PrintToFileAsksForTheFileAndRemembersItsFolder) {
    struct Dialogs : IFileDialogs {
        QString AskSaveFileName(const TSaveFileRequest &request) override {
            requests.push_back(request);
            return answer;
        }
        std::vector<TSaveFileRequest> requests;
        QString answer;
    } dialogs;
    SetFileDialogs(&dialogs);
    QDir(tempDir.path()).mkpath("out");
    const QString file = Path("out/cards.pdf");
    SetPrintJobFactory(nullptr);  // the real printer writes the file
    {
        auto d = Open(Card(1));
        dialogs.answer.clear();  // cancelled: the printer stays
        Child<QPushButton>(d.get(), "bPrintToFile")->click();
        EXPECT_EQ(Child<QLineEdit>(d.get(), "PrinterName")->text(), "test printer");
        EXPECT_EQ(Child<QPushButton>(d.get(), "bPrintToFile")->text(), LangString("rsPrintToFileButton") + "...");
        dialogs.answer = file;
        Child<QPushButton>(d.get(), "bPrintToFile")->click();
        ASSERT_EQ(dialogs.requests.size(), 2u);
        EXPECT_EQ(dialogs.requests[0].FileName, "card0.pdf");  // named after the design
        EXPECT_TRUE(dialogs.requests[0].Filter.contains("*.pdf"));
        EXPECT_TRUE(CurrentPrinter().WritesFile());
        EXPECT_EQ(Child<QLineEdit>(d.get(), "PrinterName")->text(), QDir::toNativeSeparators(file));
        Child<QPushButton>(d.get(), "bPrint")->click();
        EXPECT_EQ(d->result(), QDialog::Accepted);
    }
    SetCurrentPrinter(nullptr);  // the printer lets go of its file
    EXPECT_TRUE(TestSupport::ReadFile(file).startsWith("%PDF"));
    // A new printer (as at the next start), the same folder offered.
    SetCurrentPrinter(std::make_shared<TFixedPrinterDevice>("test printer", 127, 210, 297, 4));
    auto d = Open(Card(1));
    dialogs.answer.clear();
    Child<QPushButton>(d.get(), "bPrintToFile")->click();
    ASSERT_EQ(dialogs.requests.size(), 3u);
    EXPECT_EQ(dialogs.requests[2].InitialFolder, QFileInfo(file).absolutePath());
    d->reject();
    SetFileDialogs(nullptr);
}

// A disk that fills up while the dialog prints into a PDF file, near the file's end or before any
// of it is written: the run says it stopped and why, the file that was there stays as it was, and
// no temporary file is left beside it.
TEST_F(PrintDialog, AFullDiskKeepsTheFileThatWasThere) {
    QDir(tempDir.path()).mkpath("out");
    const QString file = Path("out/cards.pdf");
    const QByteArray earlier = "%PDF-1.4 the earlier file";
    SetPrintJobFactory(nullptr);  // the real printer writes the file
    struct Case {
        const char *what;
        qint64 lost;  // bytes at the end the disk had no room for; -1: all
    } cases[] = {{"the last kilobytes", 4096}, {"all of it", -1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TestSupport::WriteFile(file, earlier);
        qint64 written = 0;
        TOutputFile::SetWrittenHook([&c, &written](const QString &temporary) {
            QFile f(temporary);
            written = f.size();
            f.resize(c.lost < 0 ? 0 : std::max<qint64>(0, written - c.lost));
        });
        SetCurrentPrinter(TQtPrinterDevice::PdfFile(file));
        boxes.shown.clear();
        auto d = Open(Card(3));
        Child<QPushButton>(d.get(), "bPrint")->click();
        TOutputFile::SetWrittenHook({});
        EXPECT_GT(written, c.lost);
        const QStringList said = boxes.Texts();
        EXPECT_FALSE(said.contains(LangString("rsPrintingWasFinished"))) << said.join(" | ").toStdString();
        EXPECT_TRUE(said.contains(LangString("rsPrintingWasTerminated"))) << said.join(" | ").toStdString();
        ASSERT_FALSE(boxes.shown.empty());
        EXPECT_EQ(boxes.shown.back().type, TMsgDlgType::mtError);
        EXPECT_TRUE(said.last().contains("cards.pdf")) << said.last().toStdString();
        EXPECT_EQ(TestSupport::ReadFile(file), earlier);
        EXPECT_EQ(QDir(Path("out")).entryList(QDir::Files | QDir::Hidden), QStringList{"cards.pdf"});
        // The printer still names the user's file, for the next run.
        EXPECT_EQ(CurrentPrinter().OutputFile(), file);
    }
    // With room on the disk the same run replaces it.
    boxes.shown.clear();
    auto d = Open(Card(3));
    Child<QPushButton>(d.get(), "bPrint")->click();
    EXPECT_EQ(boxes.Texts().last(), LangString("rsPrintingWasFinished"));
    EXPECT_TRUE(TestSupport::ReadFile(file).trimmed().endsWith("%%EOF"));
    EXPECT_EQ(QDir(Path("out")).entryList(QDir::Files | QDir::Hidden), QStringList{"cards.pdf"});
}

// A layout whose last rows or columns are off the sheet prints only the cells on it, and the
// dialog says how many those are; a layout that fits says nothing.
TEST_F(PrintDialog, SaysHowManyCellsOfTheLayoutFitTheSheet) {
    struct Case {
        int columns, rows;
        int onSheet;  // cells on the sheet, when fewer than the layout's
    } cases[] = {{3, 8, 12}, {3, 4, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.columns) + " x " + std::to_string(c.rows));
        TPattern *p = UserSized(70, 70, c.columns, c.rows, 24);
        p->UserLeft = p->UserTop = 0;
        auto d = Open(p);
        auto *note = Child<QLabel>(d.get(), "lCellsOnSheet");
        EXPECT_EQ(note->isVisible(), c.onSheet > 0);
        EXPECT_EQ(note->text(), c.onSheet ? LangString("fsCellsOnSheet").arg(c.onSheet).arg(c.columns * c.rows) : "");
        Child<QSpinBox>(d.get(), "seDataCopies")->setValue(1);
        Child<QPushButton>(d.get(), "bPrint")->click();
        ASSERT_TRUE(job);
        EXPECT_EQ(job->Pages().size(), 2u);  // 24 records, 12 cells a sheet either way
    }
    // A change of the boxes says it at once.
    TPattern *p = UserSized(70, 70, 3, 4, 24);
    p->UserLeft = p->UserTop = 0;
    auto d = Open(p);
    Child<QSpinBox>(d.get(), "seRows")->setValue(5);
    EXPECT_TRUE(Child<QLabel>(d.get(), "lCellsOnSheet")->isVisible());
    Child<QSpinBox>(d.get(), "seRows")->setValue(4);
    EXPECT_FALSE(Child<QLabel>(d.get(), "lCellsOnSheet")->isVisible());
    d->reject();
}

// Copies that would make more sheets than a run prints are refused with the numbers, nothing is
// printed, and the dialog stays open to correct them.
TEST_F(PrintDialog, TooManySheetsAreRefusedAndTheDialogStaysOpen) {
    auto d = Open(Card(1));
    Child<QSpinBox>(d.get(), "seDataCopies")->setValue(9999);  // 1000 sheets of 10 cards
    Child<QSpinBox>(d.get(), "sePageCopies")->setValue(9999);  // each 9999 times
    Child<QPushButton>(d.get(), "bPrint")->click();
    EXPECT_FALSE(job);
    EXPECT_EQ(boxes.Texts(),
              QStringList{LangString("fsRunTooLarge").arg(qint64{1000} * 9999).arg(TPatternCanvas::kMaxSheets)});
    EXPECT_TRUE(d->isVisible());
    Child<QSpinBox>(d.get(), "seDataCopies")->setValue(10);
    Child<QSpinBox>(d.get(), "sePageCopies")->setValue(2);
    Child<QPushButton>(d.get(), "bPrint")->click();
    ASSERT_TRUE(job);
    EXPECT_EQ(job->Pages().size(), 2u);
}

TEST_F(PrintDialog, PrintingRunsTheSheetsAndClosesTheDialog) {
    TPattern *p = Card(3);
    p->GoToRecord(2);
    auto d = Open(p);
    Child<QSpinBox>(d.get(), "sePageCopies")->setValue(2);
    Child<QSpinBox>(d.get(), "seDataCopies")->setValue(7);  // 21 copies on sheets of 10: three pages, each twice
    Child<QPushButton>(d.get(), "bPrint")->click();
    ASSERT_TRUE(job);
    EXPECT_TRUE(job->Ended());
    EXPECT_EQ(job->Pages().size(), 6u);
    EXPECT_EQ(job->Title(), ApplicationTitle() + " - card0.tqp");
    EXPECT_EQ(boxes.Texts().last(), LangString("rsPrintingWasFinished"));
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(p->CurrentDataSet().RecNo(), 2);
    // The canvas draws on the screen again for a preview after the run.
    EXPECT_EQ(d->Canvas().Dest, pdScreen);
}

TEST_F(PrintDialog, DecliningToPrintWithoutItsPicturesKeepsTheDialogOpen) {
    TPattern *p = Card(1);
    auto *picture = AddGraph(*p);
    picture->TakeStoredPicture(Path("gone.png"), QString());
    auto d = Open(p);
    boxes.answers.push_back(TModalResult::mrNo);
    Child<QPushButton>(d.get(), "bPrint")->click();
    EXPECT_FALSE(job && !job->Pages().empty());
    EXPECT_TRUE(d->isVisible());
    d->reject();
}

TEST_F(PrintDialog, TheCommandsOpenTheirWindowsForTheActiveDesign) {
    form->OpenPatternFiles({WriteBusinessCard("card.tqp")});
    form->UpdateActions();
    for (const TCommandId command : {Cmd::Print, Cmd::PagePreview, Cmd::MultiPrint})
        EXPECT_TRUE(form->Action(command)->isEnabled()) << command;
    bool printShown = false, previewShown = false;
    AnswerWindow<TPrintForm>([&](TPrintForm *d) {
        printShown = d->Pattern() == form->ActivePattern();
        // The dialog's preview button shows the dialog's own settings.
        AnswerWindow<TPreviewForm>([&, d](TPreviewForm *preview) {
            previewShown = &preview->Canvas() == &d->Canvas();
            Child<QToolButton>(preview, "sbClose")->click();
        });
        Child<QPushButton>(d, "bPreview")->click();
        EXPECT_EQ(d->Canvas().Scale, 100);
        Child<QPushButton>(d, "bCancel")->click();
    });
    form->Action(Cmd::Print)->trigger();
    EXPECT_TRUE(printShown);
    EXPECT_TRUE(previewShown);
}

TEST_F(PrintDialog, ThePrinterButtonOffersTheMachinesPrintersAndKeepsTheOneItHadOnCancel) {
    auto d = Open(Card(1));
    bool offered = false;
    AnswerWindow<QPrintDialog>([&](QPrintDialog *setup) {
        offered = true;
        setup->reject();
    });
    Child<QPushButton>(d.get(), "bPrinter")->click();
    EXPECT_TRUE(offered);
    EXPECT_EQ(Child<QLineEdit>(d.get(), "PrinterName")->text(), "test printer");
    d->reject();
}

TEST_F(PrintDialog, WithoutADesignItIsAProgramError) {
    try {
        OpenPrintDialog(nullptr);
        FAIL();
    } catch (const EError &e) {
        EXPECT_EQ(e.Message(), LangString("esProgramError"));
    }
}

}  // namespace

namespace {

// The running number's box: what it sets is the design's, the line says what the run as set will
// number, a finished run of a design that keeps its next number asks before keeping it, and a
// cancelled dialog leaves the design's numbers as they were.
TEST_F(PrintDialog, TheRunningNumberIsSetShownAndItsNextNumberKeptOnlyWhenTheUserSaysSo) {
    struct Case {
        const char *name;
        std::function<void(TPrintForm &)> act;
        const char *line;
        const char *button;
        std::optional<TModalResult> answer;  // to the question about the next number
        const char *next;                    // the number it offers
        int64_t start;                       // the design's first number afterwards
        bool changed;
    } cases[] = {
        {"per record, 3 records on every cell",
         [](TPrintForm &d) { Child<QSpinBox>(&d, "seNumberDigits")->setValue(3); }, "Numbers 005 to 007", "bPrint",
         std::nullopt, "", 5, true},
        {"per copy, keeps the next number",
         [](TPrintForm &d) {
             Child<QCheckBox>(&d, "cbNumberPerCopy")->setChecked(true);
             Child<QCheckBox>(&d, "cbNumberKeepNext")->setChecked(true);
         },
         "Numbers 5 to 13", "bPrint", TModalResult::mrYes, "14", 14, true},
        {"keeping declined", [](TPrintForm &d) { Child<QCheckBox>(&d, "cbNumberKeepNext")->setChecked(true); },
         "Numbers 5 to 7", "bPrint", TModalResult::mrNo, "8", 5, true},
        {"a typed start, cancelled",
         [](TPrintForm &d) {
             auto *start = Child<QLineEdit>(&d, "eNumberStart");
             start->selectAll();
             QTest::keyClicks(start, "-20");
         },
         "Numbers -20 to -18", "bCancel", std::nullopt, "", 5, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TPattern *p = Card(3);
        TRunningNumber number;
        number.start = 5;
        p->SetRunningNumber(number);
        p->SetChanged(false);
        auto d = Open(p);
        c.act(*d);
        EXPECT_EQ(Child<QLabel>(d.get(), "lRunNumbers")->text(), c.line);
        boxes.shown.clear();
        // "Printing has finished", then the question.
        if (c.answer) boxes.answers = {TModalResult::mrOk, *c.answer};
        Child<QPushButton>(d.get(), c.button)->click();
        EXPECT_EQ(boxes.Texts().contains(LangString("fsKeepNextNumber").arg(c.next)), c.answer.has_value());
        EXPECT_EQ(p->RunningNumber().start, c.start);
        EXPECT_EQ(p->Changed(), c.changed);
        boxes.answers.clear();
    }
}

}  // namespace
