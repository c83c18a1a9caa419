#include "printing/PrintRun.h"

#include "patterns/BarcodeElement.h"
#include "patterns/Pattern.h"
#include "patterns/RecordPictures.h"
#include "platform/MessageBoxes.h"
#include "platform/PictureLoader.h"
#include "platform/PrinterDevice.h"
#include "printing/PatternCanvas.h"
#include "printing/PrintJob.h"
#include "settings/AppPaths.h"
#include "settings/LanguageStrings.h"

#include <QFileInfo>
#include <QPaintDevice>

bool RunPrint(TPatternCanvas &canvas, IPrintJob &job, int savedRecNo, const TPrintRunHooks &hooks) {
    TPattern *pattern = canvas.Pattern;
    // The sheets are counted on the paper as the run turns it.
    canvas.TurnPrinterToSheet();
    canvas.CheckRunSize();
    // The records' own pictures too, each file looked for once, named with the records that lack it.
    const QStringList missing = pattern->MissingPictures() +
                                MissingRecordPictureLines(MissingRecordPictures(*pattern, canvas.RunRecordSpans()));
    if (!missing.isEmpty() && MessageDlg(LangString(QStringLiteral("rsPrintWithoutPictures"))
                                             .arg(QLatin1Char('\n') + missing.join(QLatin1Char('\n'))),
                                         TMsgDlgType::mtConfirmation, mbYes | mbNo) != TModalResult::mrYes)
        return false;
    // Codes that some records' data cannot make print as crossed boxes.
    if (const QStringList bad = BadRecordBarcodeLines(BadRecordBarcodes(*pattern, canvas.RunRecordSpans()));
        !bad.isEmpty() &&
        MessageDlg(
            LangString(QStringLiteral("rsPrintWithBadBarcodes")).arg(QLatin1Char('\n') + bad.join(QLatin1Char('\n'))),
            TMsgDlgType::mtConfirmation, mbYes | mbNo) != TModalResult::mrYes)
        return false;
    // The data goes back to the record the user stood on. After an error that puts it back as well
    // as it can: the same damaged record may fail again, and nothing may throw while the first
    // error is on its way to the user.
    struct Restore {
        TPattern *pattern;
        int recNo;
        const TPrintRunHooks &hooks;
        bool done = false;
        void Now() {
            done = true;
            if (hooks.ShowIdle) hooks.ShowIdle();
            pattern->SetFieldDate(QDate());
            pattern->GoToRecord(recNo);
        }
        ~Restore() {
            if (done) return;
            try {
                Now();
            } catch (...) {
            }
        }
    } restore{pattern, savedRecNo, hooks};

    // One date for the whole run, also when it goes on past midnight.
    pattern->SetFieldDate(QDate::currentDate());
    pattern->GoToRecord(savedRecNo);
    const QString title = ApplicationTitle() + QStringLiteral(" - ") + QFileInfo(pattern->FileName()).fileName();
    if (hooks.ShowBusy) hooks.ShowBusy();
    bool begun = false;
    try {
        // A sheet across goes to the printer across: left upright, the printer cuts its right part.
        // The run repeats each sheet itself, so the printer makes one copy of the job.
        CurrentPrinter().PrepareRun(canvas.SheetIsLandscape(), 1);
        job.Begin(title);
        begun = true;
        canvas.Canvas = &job.Page();
        const QPaintDevice *device = job.Page().device();
        const qint64 pageBudget = PictureLoader::RunDecodeBudget(device ? QSize(device->width(), device->height())
                                                                        : QSize());
        canvas.Dest = pdPrinter;
        canvas.PauseBeforeElements = job.IsPrinterQueue();
        const int pages = canvas.PageCount();
        const int sheetCopies = std::max(1, canvas.PageCopies);
        bool first = true;
        for (int page = 1; page <= pages; ++page) {
            // Each page has a budget of its own: pages of records' pictures decode other pictures
            // page after page, which the cache may not hold for the whole run.
            const PictureLoader::TDecodeBudget pictureBudget(pageBudget);
            for (int sheet = 0; sheet < sheetCopies; ++sheet) {
                if (!first) job.NewPage();
                first = false;
                canvas.DrawPage(page);
            }
        }
        job.End();
    } catch (...) {
        if (begun) job.Abort();
        if (hooks.ShowIdle) hooks.ShowIdle();
        MessageDlg(LangString(QStringLiteral("rsPrintingWasTerminated")), TMsgDlgType::mtInformation, mbOK);
        throw;
    }
    restore.Now();
    MessageDlg(LangString(QStringLiteral("rsPrintingWasFinished")), TMsgDlgType::mtInformation, mbOK);
    return true;
}
