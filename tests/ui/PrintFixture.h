#pragma once

#include "UiFixture.h"
#include "platform/PrinterDevice.h"
#include "printing/PatternCanvas.h"
#include "printing/PrintJob.h"
#include "ui/print/PrintForm.h"

#include <memory>

// Windows that print, on a fixed A4 printer of 5 dots a millimetre (4 mm it cannot reach on every
// side), so that the screen's pages are whole pixels:
// their runs go into a picture job the test reads.
class PrintFixture : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        SetCurrentPrinter(std::make_shared<TFixedPrinterDevice>("test printer", 127, 210, 297, 4));
        SetPrintJobFactory([this] {
            job = std::make_shared<TImagePrintJob>();
            return job;
        });
    }
    void TearDown() override {
        SetPrintJobFactory(nullptr);
        SetCurrentPrinter(nullptr);
        designs.clear();
        UiFixture::TearDown();
    }

    // A business card design (2 x 5 on the sheet) with `records` records whose name is "r<n>",
    // standing on record 1.
    TPattern *Card(int records) {
        auto p = std::make_unique<TPattern>(Path(QStringLiteral("card%1.tqp").arg(designs.size())));
        TPatternSizeType *cards = SizeType("ptBusinessCards");
        p->SetSizeType(cards);
        p->SetPatternType(cards->FindPatternType("ptCardBlueWave"));
        p->SetOrientation(orLandscape);
        FillRecords(*p, records);
        designs.push_back(std::move(p));
        return designs.back().get();
    }
    // A design of the user-defined size, its layout given.
    TPattern *UserSized(double width, double height, int columns, int rows, int records = 1) {
        auto p = std::make_unique<TPattern>(Path(QStringLiteral("user%1.tqp").arg(designs.size())));
        p->SetSizeType(SizeType("ptUser"));
        p->SetWidth(width);
        p->SetHeight(height);
        p->UserColumns = columns;
        p->UserRows = rows;
        p->UserLeft = 10;
        p->UserTop = 10;
        FillRecords(*p, records);
        designs.push_back(std::move(p));
        return designs.back().get();
    }
    static void FillRecords(TPattern &p, int records) {
        TTextElement *name = AddText(p, 5, 5, 60, 12);
        name->SetText("r1");
        name->SetFontSize(16);
        if (records > 1) {
            p.SetDataMode(dmMultiple);
            for (int i = 2; i <= records; ++i) {
                p.InsertRecord();
                name->SetText("r" + QString::number(i));
            }
        }
        p.GoToRecord(1);
        p.SetChanged(false);
    }

    std::vector<std::unique_ptr<TPattern>> designs;
    std::shared_ptr<TImagePrintJob> job;
};
