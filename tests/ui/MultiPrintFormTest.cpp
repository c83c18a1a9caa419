// Pack printing with real widgets: where the rectangles of the designs are placed, the designs
// added from files and from the editor windows and taken out again, dragging and typing positions,
// the sheet it prints and the list it hands back.

#include "Child.h"
#include "PrintFixture.h"
#include "ui/print/MultiPrintForm.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>

namespace {

class PackPrint : public PrintFixture {
protected:
    QStringList WriteDesigns(int count, double width = 90, double height = 50) {
        QStringList files;
        for (int i = 0; i < count; ++i) {
            TPattern p(Path(QStringLiteral("pack%1.tqp").arg(i)));
            p.SetWidth(width);
            p.SetHeight(height);
            p.SetOrientation(orLandscape);
            AddText(p);
            EXPECT_TRUE(p.Save());
            files << p.FileName();
        }
        return files;
    }
    // A design of 90 x 50 mm whose only text, a block of black capitals, fills its box 5 mm in.
    QString WriteInked(const QString &name) {
        TPattern p(Path(name));
        p.SetWidth(90);
        p.SetHeight(50);
        p.SetOrientation(orLandscape);
        TTextElement *text = AddText(p, 5, 5, 40, 20);
        text->SetText("MMMM");
        text->SetFontSize(40);
        EXPECT_TRUE(p.Save());
        return Path(name);
    }
    static QList<QPoint> Places(const TMultiPrintForm &d) {
        QList<QPoint> places;
        for (const QWidget *view : d.PatternViews()) places << view->pos();
        return places;
    }
};

TEST_F(PackPrint, RectanglesGoBelowEachOtherUpTo280) {
    struct Case {
        const char *name;
        int count;
        double height;
        QList<QPoint> places;
    } cases[] = {
        {"none", 0, 50, {}},
        {"three 90 x 50", 3, 50, {{20, 20}, {20, 80}, {20, 140}}},
        {"seven 90 x 50", 7, 50, {{20, 20}, {20, 80}, {20, 140}, {20, 200}, {20, 260}, {20, 280}, {20, 280}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TMultiPrintForm d(form.get());
        d.AddFiles(WriteDesigns(c.count, 90, c.height));
        d.show();
        EXPECT_EQ(Places(d), c.places);
        for (const QWidget *view : d.PatternViews()) EXPECT_EQ(view->size(), QSize(90, 50));
        EXPECT_EQ(Child<QListWidget>(&d, "lbPatterns")->count(), c.count);
        EXPECT_FALSE(Child<QSpinBox>(&d, "seLeft")->isEnabled());
        EXPECT_FALSE(Child<QSpinBox>(&d, "seTop")->isEnabled());
        EXPECT_EQ(Child<QLineEdit>(&d, "PrinterName")->text(), "test printer");
    }
}

TEST_F(PackPrint, OpenDesignsAreSharedAndOnlyTheDialogsOwnAreLetGo) {
    form->OpenPatternFiles({WriteDesign("open.tqp")});
    TPattern *open = PatternOf(Editor(0));
    ASSERT_TRUE(open);
    QStringList list = {Path("open.tqp"), Path("gone.tqp"), WriteDesign("file.tqp")};
    AnswerWindow<TMultiPrintForm>([&](TMultiPrintForm *d) {
        // The missing file is left out without a word; the open design is the editor's.
        EXPECT_EQ(Child<QListWidget>(d, "lbPatterns")->count(), 2);
        EXPECT_EQ(d->PackPatterns().front(), open);
        Child<QPushButton>(d, "bAddOpened")->click();
        Child<QPushButton>(d, "bAddOpened")->click();
        EXPECT_EQ(Child<QListWidget>(d, "lbPatterns")->count(), 4);
        d->SelectEntry(2);
        Child<QPushButton>(d, "bRemove")->click();
        d->RemoveEntry(0);
        EXPECT_EQ(Child<QListWidget>(d, "lbPatterns")->item(0)->text(), "file.tqp");
        EXPECT_EQ(Child<QListWidget>(d, "lbPatterns")->currentRow(), 0);
        Child<QPushButton>(d, "bCancel")->click();
    });
    OpenPackPrint(list);
    EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join("; ").toStdString();
    EXPECT_EQ(list, QStringList({Path("file.tqp"), Path("open.tqp")}));
    // Still the editor's, still drawn.
    EXPECT_EQ(OpenPatterns().FindByFileName(Path("open.tqp")), open);
    EXPECT_EQ(PatternOf(Editor(0)), open);
}

TEST_F(PackPrint, DraggingAndTypingMoveTheSelectedRectangle) {
    TMultiPrintForm d(form.get());
    d.AddFiles(WriteDesigns(2));
    d.show();
    QWidget *second = d.PatternViews()[1];
    Drag(second, {10, 10}, {40, 25});
    EXPECT_EQ(second->pos(), QPoint(50, 95));
    EXPECT_EQ(Child<QListWidget>(&d, "lbPatterns")->currentRow(), 1);
    EXPECT_EQ(Child<QSpinBox>(&d, "seLeft")->value(), 50);
    EXPECT_EQ(Child<QSpinBox>(&d, "seTop")->value(), 95);
    EXPECT_EQ(second->palette().color(QPalette::Window), QColor(192, 192, 192));
    EXPECT_EQ(d.PatternViews()[0]->palette().color(QPalette::Window), QColor(128, 128, 128));
    Child<QSpinBox>(&d, "seTop")->setValue(200);
    EXPECT_EQ(second->pos(), QPoint(50, 200));
    Click(Child<QListWidget>(&d, "lbPatterns")->viewport(),
          Child<QListWidget>(&d, "lbPatterns")->visualItemRect(Child<QListWidget>(&d, "lbPatterns")->item(0)).center());
    EXPECT_EQ(Child<QSpinBox>(&d, "seTop")->value(), 20);
    EXPECT_EQ(Child<QDoubleSpinBox>(&d, "seWidth")->value(), 90);
    EXPECT_FALSE(Child<QDoubleSpinBox>(&d, "seWidth")->isEnabled());
}

TEST_F(PackPrint, PrintsEveryDesignOnOneSheetWhereItsRectangleIs) {
    TMultiPrintForm d(form.get());
    d.AddFiles({WriteInked("one.tqp"), WriteInked("two.tqp")});
    d.show();
    d.SelectEntry(1);
    Child<QSpinBox>(&d, "seLeft")->setValue(100);
    Child<QSpinBox>(&d, "seTop")->setValue(200);
    Child<QPushButton>(&d, "bPrint")->click();
    ASSERT_TRUE(job);
    ASSERT_EQ(job->Pages().size(), 1u);
    EXPECT_EQ(job->Title(), ApplicationTitle());
    EXPECT_EQ(boxes.Texts().last(), LangString("rsPrintingWasFinished"));
    EXPECT_TRUE(d.isVisible());
    // Each design's text starts 5 mm into its rectangle; the page's origin is the printable
    // corner, 4 mm in. Ink lies in each text box, none where no design is.
    const QImage &page = job->Pages()[0];
    auto inked = [&page](double leftMm, double topMm, double widthMm, double heightMm) {
        const double dots = 127 / 25.4;
        for (int y = int((topMm - 4) * dots); y < int((topMm - 4 + heightMm) * dots); ++y)
            for (int x = int((leftMm - 4) * dots); x < int((leftMm - 4 + widthMm) * dots); ++x)
                if (qGray(page.pixel(x, y)) < 128) return true;
        return false;
    };
    EXPECT_TRUE(inked(25, 25, 40, 20));
    EXPECT_TRUE(inked(105, 205, 40, 20));
    EXPECT_FALSE(inked(20, 80, 80, 100));
    EXPECT_FALSE(inked(150, 20, 50, 150));
}

// The number of copies is the user's: the window opens with the one chosen last time.
TEST_F(PackPrint, TheCopiesAreKeptBetweenOpenings) {
    for (const int copies : {3, 12, 1}) {
        {
            TMultiPrintForm d(form.get());
            d.show();
            Child<QSpinBox>(&d, "seCopies")->setValue(copies);
            d.reject();
        }
        TMultiPrintForm again(form.get());
        again.show();
        EXPECT_EQ(Child<QSpinBox>(&again, "seCopies")->value(), copies);
    }
}

}  // namespace
