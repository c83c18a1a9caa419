// The editor's element controls against the printed page: a text in both placements and a picture
// at every Stretch and Center setting show on screen pixel for pixel as they print.

#include "UiFixture.h"
#include "platform/PrinterDevice.h"
#include "printing/PatternCanvas.h"

#include <QImage>
#include <QPainter>

namespace {

// Grey under both, so that whatever an element leaves unpainted (a white-backed text, white taken
// as transparent) shows as a difference.
QImage Grey(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(qRgb(128, 128, 128));
    return image;
}

int Differences(const QImage &a, const QImage &b) {
    if (a.size() != b.size()) return -1;
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) ++n;
    return n;
}

class EditorShowsWhatIsPrinted : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // 127 dpi is 5 pixels per millimetre, as the editor at 100 %; 4 mm of every edge unprintable.
        SetCurrentPrinter(std::make_shared<TFixedPrinterDevice>("test", 127, 210, 297, 4));
    }
    void TearDown() override {
        SetCurrentPrinter(nullptr);
        UiFixture::TearDown();
    }
    // A 60 by 80 mm design: a three-line text laid out in the centre on a coloured ground, one in
    // capitals at the bottom on white, and a 40 by 30 pixel bitmap, white round a blue square, in
    // a 20 by 20 mm box.
    TPattern *Open() {
        QImage mark(40, 30, QImage::Format_RGB32);
        mark.fill(Qt::white);
        QPainter(&mark).fillRect(10, 5, 20, 20, Qt::blue);
        EXPECT_TRUE(mark.save(Path("mark.bmp"), "BMP"));
        {
            TPattern p(Path("design.tqp"));
            p.SetWidth(60);
            p.SetHeight(80);
            auto *grounded = AddText(p, 2, 2, 40, 20);
            grounded->SetText("Anna Kowalska\r\nul. Długa 5\r\n00-950 Łódź");
            grounded->SetFontSize(12);
            grounded->SetTextBColor(0xC0FFFF);
            auto *bottom = AddText(p, 2, 25, 56, 20);
            bottom->SetText("ONE TWO\r\nTHREE");
            bottom->SetLayout(tlBottom);
            bottom->SetAlignment(taRightJustify);
            auto *picture = static_cast<TGraphElement *>(p.AddElement(TPattern::ElementKind::Graph, {5, 50}, {20, 20}));
            EXPECT_TRUE(picture->LoadPicture(Path("mark.bmp")));
            EXPECT_TRUE(p.Save());
        }
        form->show();
        form->OpenPatternFiles({Path("design.tqp")});
        TPattern *pattern = form->ActivePattern();
        if (pattern) pattern->SetZoom(100);
        return pattern;
    }
    static QImage Shown(const TElement &e) {
        auto *control = dynamic_cast<QWidget *>(e.Control());
        if (!control) return QImage();
        QImage image = Grey(control->size());
        // Only what the control paints itself, not the panel's background.
        control->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
        return image;
    }
    // The copy printed with its corner at the printable area's corner, so that its pixels lie
    // where the panel's do; the element's rectangle of it.
    static QImage Printed(TPattern &p, const TElement &e) {
        QImage page = Grey(QSize(1010, 1445));
        QPainter painter(&page);
        TPatternCanvas canvas(&painter, &p, pdPrinter);
        canvas.CopyX = canvas.CopyY = 4;
        canvas.DrawCopy();
        painter.end();
        return page.copy(e.ScreenRect());
    }
};

TEST_F(EditorShowsWhatIsPrinted, TextsInBothPlacementsAndPicturesAtEverySetting) {
    TPattern *p = Open();
    ASSERT_TRUE(p);
    ASSERT_EQ(p->Elements().size(), 3u);
    auto *picture = static_cast<TGraphElement *>(p->Elements().at(0));
    struct Case {
        const char *what;
        bool byLayout, stretch, center;
    } cases[] = {
        {"placed by layout", true, true, true},
        {"placed as by the Windows version", false, true, true},
        {"picture at its own size, centred", true, false, true},
        {"picture at its own size, in the corner", false, false, false},
    };
    for (const Case &c : cases) {
        p->SetPlacesTextByLayout(c.byLayout);
        picture->SetStretch(c.stretch);
        picture->SetCenter(c.center);
        for (const TElement *e : p->Elements()) {
            const std::string name = std::string(c.what) + ", " + e->Name().toStdString();
            const QImage shown = Shown(*e), printed = Printed(*p, *e);
            ASSERT_FALSE(shown.isNull()) << name;
            EXPECT_NE(printed, Grey(printed.size())) << name;  // something to compare
            EXPECT_EQ(Differences(shown, printed), 0) << name;
        }
    }
}

}  // namespace
