// The editor's element controls against the printed page: a text in both placements and a picture
// at every Stretch and Center setting show on screen pixel for pixel as they print; and a design made
// through the windows alone prints, once saved and reopened, the page it showed.

#include "UiFixture.h"
#include "platform/PrinterDevice.h"
#include "printing/PatternCanvas.h"
#include "settings/AppPaths.h"
#include "ui/editor/RectBox.h"
#include "ui/elements/PictureFileDialog.h"

#include <QColorDialog>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QToolButton>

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
        if (pattern) View()->SetZoom(100);
        return pattern;
    }
    QImage Shown(const TElement &e) const {
        QWidget *control = ControlOf(&e);
        if (!control) return QImage();
        QImage image = Grey(control->size());
        // Only what the control paints itself, not the panel's background.
        control->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
        return image;
    }
    // The copy printed with its corner at the printable area's corner, so that its pixels lie
    // where the panel's do; the element's rectangle of it.
    QImage Printed(TPattern &p, const TElement &e, int zoom = 100) const {
        QImage page = Grey(QSize(1010, 1445) * zoom / 100);
        QPainter painter(&page);
        TPatternCanvas canvas(&painter, &p, pdPrinter);
        canvas.CopyX = canvas.CopyY = 4;  // mm
        canvas.DrawCopy();
        painter.end();
        return page.copy(ScreenRectOf(&e));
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

// Texts that shrink to fit, with texts of several lengths: the editor at 100 and 200 % shows them pixel for pixel
// as printers of 5 and 10 dots a millimetre print them, at the size the text fits at.
TEST_F(EditorShowsWhatIsPrinted, ShrinkingTextsAtTwoZooms) {
    {
        TPattern p(Path("shrink.tqp"));
        p.SetWidth(60);
        p.SetHeight(80);
        const struct {
            float top;
            TTextAlignment alignment;
            TTextLayout layout;
            int angle;
        } texts[] = {{2, taLeftJustify, tlTop, 0},
                     {14, taCenter, tlCenter, 0},
                     {26, taRightJustify, tlBottom, 0},
                     {40, taLeftJustify, tlCenter, 20}};
        for (const auto &t : texts) {
            auto *e = AddText(p, 2, t.top, 40, 10);
            e->SetFontSize(20);
            e->SetAlignment(t.alignment);
            e->SetLayout(t.layout);
            e->SetAngle(t.angle);
            e->SetShrinkToFit(true);
            e->SetMinFontSize(5);
        }
        EXPECT_TRUE(p.Save());
    }
    form->show();
    form->OpenPatternFiles({Path("shrink.tqp")});
    TPattern *p = form->ActivePattern();
    ASSERT_TRUE(p);
    const QString records[] = {"Anna", "Maria Magdalena Kowalska-Nowak", "Anna Maria\r\nKowalska"};
    for (const QString &value : records) {
        for (TElement *e : p->Elements()) e->AsText()->SetText(value);
        for (const int zoom : {100, 200}) {
            SetCurrentPrinter(std::make_shared<TFixedPrinterDevice>("test", 127 * zoom / 100, 210, 297, 4));
            View()->SetZoom(zoom);
            QCoreApplication::processEvents();
            for (const TElement *e : p->Elements()) {
                const std::string name = value.toStdString() + ", " + std::to_string(zoom) + " %, " +
                                         e->Name().toStdString();
                const QImage shown = Shown(*e), printed = Printed(*p, *e, zoom);
                ASSERT_FALSE(shown.isNull()) << name;
                EXPECT_NE(printed, Grey(printed.size())) << name;
                EXPECT_EQ(Differences(shown, printed), 0) << name;
            }
        }
    }
    EXPECT_LT(p->Elements().front()->AsText()->ShownFontSize(), 20);
}

// A new user's first design, from an open design with no elements, made with the toolbars, the
// mouse and the dialogs only.
TEST_F(EditorShowsWhatIsPrinted, ADesignMadeThroughTheWindowsPrintsThePageItShowed) {
    form->show();
    form->OpenPatternFiles({WriteDesign("first.tqp", 100, 100, 0)});
    TPattern *p = form->ActivePattern();
    ASSERT_TRUE(p);
    const auto button = [this](TCommandId command) {
        // As when the program waits for the user's next step.
        form->UpdateActions();
        for (auto *b : form->findChildren<QToolButton *>())
            if (b->defaultAction() == form->Action(command) && b->isVisible()) return b;
        ADD_FAILURE() << "no button for " << command;
        return static_cast<QToolButton *>(nullptr);
    };
    const auto enter = [](QLineEdit *edit, const QString &text) {
        edit->setFocus();
        edit->selectAll();
        Type(edit, text);
        PressKey(edit, Qt::Key_Return);
    };
    View()->SetZoom(100);

    button(Cmd::CenterInsertText)->click();
    ASSERT_EQ(p->Elements().size(), 1u);
    Click(ControlOf(p->Elements().front()), QPoint(5, 5));
    auto *text = dynamic_cast<TTextElement *>(View()->SelectedElement());
    ASSERT_TRUE(text);
    enter(form->findChild<QLineEdit *>("ElementValue"), "Anna Kowalska");
    ASSERT_EQ(text->Text(), "Anna Kowalska") << form->findChild<QLineEdit *>("ElementValue")->text().toStdString();
    auto *fonts = form->findChild<QComboBox *>("FontList");
    const int serif = fonts->findText("DejaVu Serif");
    ASSERT_GE(serif, 0) << "the DejaVu fonts are installed with the program's packages";
    fonts->setCurrentIndex(serif);
    emit fonts->activated(serif);
    enter(form->findChild<QComboBox *>("FontSizeList")->lineEdit(), "16");
    button(Cmd::TextFrmBold)->click();
    AnswerWindow<QColorDialog>([](QColorDialog *dialog) {
        dialog->setCurrentColor(QColor(0x80, 0x10, 0x20));
        dialog->accept();
    });
    button(Cmd::TextColor)->click();
    // Up by 40 mm (5 pixels a millimetre), out of the picture's way.
    const QPointF textAt(text->Left(), text->Top());
    TRectBox *textFrame = Editor(0)->Frame(text);
    ASSERT_TRUE(textFrame);
    const QPoint textMiddle(textFrame->width() / 2, textFrame->height() / 2);
    Drag(textFrame, textMiddle, textMiddle - QPoint(0, 200));
    ASSERT_EQ(QPointF(text->Left(), text->Top()), textAt - QPointF(0, 40));

    // A new picture asks for its file at once.
    const QString sealFile = ApplicationFolder() + "Graphics/seal-gold.png";
    AnswerWindow<TPictureFileDialog>([&](TPictureFileDialog *dialog) {
        dialog->selectFile(sealFile);
        QMetaObject::invokeMethod(dialog, "accept");
    });
    button(Cmd::CenterInsertGraph)->click();
    auto *seal = dynamic_cast<TGraphElement *>(View()->SelectedElement());
    ASSERT_TRUE(seal);
    ASSERT_EQ(seal->FileName(), sealFile);
    // Down and to the right by 10 and 20 mm.
    const QPointF sealAt(seal->Left(), seal->Top());
    TRectBox *frame = Editor(0)->Frame(seal);
    ASSERT_TRUE(frame);
    const QPoint middle(frame->width() / 2, frame->height() / 2);
    Drag(frame, middle, middle + QPoint(50, 100));
    EXPECT_EQ(QPointF(seal->Left(), seal->Top()), sealAt + QPointF(10, 20));

    button(Cmd::SaveFile)->click();
    EXPECT_FALSE(p->Changed());
    form->Action(Cmd::CloseFile)->trigger();
    ASSERT_EQ(OpenPatterns().Count(), 0);
    form->OpenPatternFiles({Path("first.tqp")});
    p = form->ActivePattern();
    ASSERT_TRUE(p);
    View()->SetZoom(100);
    ASSERT_EQ(p->Elements().size(), 2u);
    text = nullptr;
    seal = nullptr;
    for (TElement *e : p->Elements()) {
        if (auto *t = dynamic_cast<TTextElement *>(e)) text = t;
        if (auto *g = dynamic_cast<TGraphElement *>(e)) seal = g;
    }
    ASSERT_TRUE(text && seal);
    EXPECT_EQ(text->Text(), "Anna Kowalska");
    EXPECT_EQ(text->FontName(), "DejaVu Serif");
    EXPECT_EQ(text->FontSize(), 16);
    EXPECT_EQ(text->FontStyles(), fsBold);
    EXPECT_EQ(text->TextColor(), 0x201080u);
    EXPECT_EQ(seal->FileName(), sealFile);
    EXPECT_EQ(QPointF(seal->Left(), seal->Top()), sealAt + QPointF(10, 20));
    EXPECT_EQ(QPointF(text->Left(), text->Top()), textAt - QPointF(0, 40));
    EXPECT_TRUE(p->PlacesTextByLayout());
    for (const TElement *e : p->Elements()) {
        const QImage shown = Shown(*e), printed = Printed(*p, *e);
        ASSERT_FALSE(shown.isNull()) << e->Name().toStdString();
        EXPECT_NE(printed, Grey(printed.size())) << e->Name().toStdString();
        EXPECT_EQ(Differences(shown, printed), 0) << e->Name().toStdString();
    }
}

}  // namespace
