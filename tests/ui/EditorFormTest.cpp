// The editor window with real widgets: element controls, selection by click, the selection frame's
// dragging and its release in millimetres, stacking order, rulers and markers, the popup menu.

#include "Child.h"
#include "UiFixture.h"
#include "patterns/PatternHistory.h"
#include "patterns/PatternView.h"
#include "platform/Picture.h"
#include "ui/editor/ElementControls.h"
#include "ui/editor/RectBox.h"
#include "ui/editor/ScrollBox.h"

#include <QEventLoop>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QPainter>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>

namespace {

QImage Painted(QWidget *w) {
    QImage image(w->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // Only what the control paints itself, not its background.
    w->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    return image;
}

int OpaquePixels(const QImage &image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0) ++n;
    return n;
}

}  // namespace

class EditorWindow : public UiFixture {
protected:
    // A 60 by 80 mm design with two texts at 100 % (5 pixels per millimetre).
    void Open() {
        form->show();
        form->OpenPatternFiles({WriteDesign("design.tqp", 60, 80, 2)});
        editor = Editor(0);
        pattern = form->ActivePattern();
        ASSERT_TRUE(pattern);
        View()->SetZoom(100);
        front = pattern->Elements().at(0);
        back = pattern->Elements().at(1);
    }
    TEditorForm *editor = nullptr;
    TPattern *pattern = nullptr;
    TElement *front = nullptr, *back = nullptr;
};

TEST_F(EditorWindow, ComponentsAndCaption) {
    TEditorForm bare;
    EXPECT_EQ(bare.windowTitle(), "EditorForm");
    EXPECT_EQ(bare.size(), QSize(542, 498));
    EXPECT_EQ(Child<QFrame>(&bare, "HorBar")->height(), 20);
    EXPECT_EQ(Child<QFrame>(&bare, "VerBar")->width(), 20);
    EXPECT_EQ(Child<QFrame>(&bare, "Panel2")->height(), 22);
    EXPECT_EQ(Child<QToolBar>(&bare, "tbxNavigateTools")->width(), 145);
    EXPECT_EQ(Child<TRuler>(&bare, "HorRuler")->Marker()->size(), QSize(2, 18));
    EXPECT_EQ(Child<TRuler>(&bare, "VerRuler")->Marker()->size(), QSize(19, 2));
    EXPECT_FALSE(bare.findChild<QMenu *>("mEdit"));  // menus come from a main window
    Open();
    EXPECT_EQ(Child<QMenu>(editor, "mEdit")->actions().size(), 19);  // undo, redo and a separator first
    EXPECT_EQ(Child<QMenu>(editor, "PattPopupMenu")->defaultAction(), form->Action(Cmd::ElementProperties));
    EXPECT_TRUE(Child<QMenu>(editor, "mEdit")->actions().contains(form->Action(Cmd::PatternOptions)));
}

TEST_F(EditorWindow, ControlsSitWhereTheirElementsAre) {
    Open();
    for (TElement *e : pattern->Elements()) {
        ASSERT_TRUE(ControlOf(e));
        EXPECT_EQ(ControlOf(e)->geometry(), ScreenRectOf(e));
        EXPECT_EQ(ControlOf(e)->toolTip(), e->Name());
    }
    EXPECT_EQ(ControlOf(front)->geometry(), QRect(25, 85, 150, 50));
    View()->SetZoom(200);
    EXPECT_EQ(ControlOf(front)->geometry(), QRect(50, 170, 300, 100));
    EXPECT_EQ(Child<TBackgroundImage>(editor, "BackgroundImage")->size(),
              Child<QWidget>(editor, "PatternPanel")->size());
}

// Paper without a pre-printed picture shows where the design ends and, dashed, its safe margin
// 1.5 mm inside (8 pixels at 100 %, 15 at 200 %); a product with a picture shows the picture alone.
TEST_F(EditorWindow, PlainPaperShowsItsOutlineAndSafeMargin) {
    Open();
    auto *background = Child<TBackgroundImage>(editor, "BackgroundImage");
    const QRgb outline = qRgb(150, 150, 150), margin = qRgb(195, 195, 195);
    for (const auto &[zoom, inset] : {std::pair{100, 8}, std::pair{200, 15}}) {
        SCOPED_TRACE(zoom);
        View()->SetZoom(zoom);
        const QImage shown = Painted(background);
        ASSERT_EQ(shown.size(), QSize(60 * zoom / 20, 80 * zoom / 20));
        const int w = shown.width(), h = shown.height();
        for (const QPoint edge : {QPoint(0, h / 2), QPoint(w - 1, h / 3), QPoint(w / 2, 0), QPoint(w / 3, h - 1)})
            EXPECT_EQ(shown.pixel(edge), outline) << edge.x() << "," << edge.y();
        int dashes = 0, gaps = 0;
        for (int y = inset; y < h - inset; ++y) (shown.pixel(inset, y) == margin ? dashes : gaps) += 1;
        EXPECT_GT(dashes, 0);
        EXPECT_GT(gaps, 0);
        EXPECT_EQ(qAlpha(shown.pixel(inset - 1, h / 2)), 0);
        EXPECT_EQ(qAlpha(shown.pixel(w / 2, h / 2)), 0);
    }

    View()->SetZoom(100);
    TPatternSizeType *cards = SizeType("ptBusinessCards");
    pattern->SetSizeType(cards);
    pattern->SetPatternType(cards->FindPatternType("ptCardGoldCorner"));
    ASSERT_EQ(background->Picture(), pattern->BackgroundPicture());
    ASSERT_TRUE(background->Picture());
    QImage face(background->size(), QImage::Format_ARGB32_Premultiplied);
    face.fill(Qt::transparent);
    QPainter painter(&face);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    background->Picture()->Draw(painter, QRectF(face.rect()));
    painter.end();
    EXPECT_EQ(Painted(background), face);
}

TEST_F(EditorWindow, ClickSelectsAndTheFrameStacksOnTop) {
    Open();
    Click(ControlOf(back), QPoint(5, 5));
    ASSERT_EQ(View()->SelectedElement(), back);
    TRectBox *frame = editor->Frame(back);
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->geometry(), ScreenRectOf(back));
    EXPECT_EQ(frame->BoxSize(), 7);
    EXPECT_FALSE(frame->AutoForeGround());
    EXPECT_TRUE(frame->Focus());
    EXPECT_EQ(frame->toolTip(), back->Name());
    // Top to bottom: the frame, element 0, element 1, the grid, the background.
    std::vector<QWidget *> stack;
    for (QObject *child : Child<QWidget>(editor, "PatternPanel")->children())
        if (auto *w = qobject_cast<QWidget *>(child); w && w->isVisible()) stack.insert(stack.begin(), w);
    ASSERT_EQ(stack.size(), 5u);
    EXPECT_EQ(stack[0], frame);
    EXPECT_EQ(stack[1], ControlOf(front));
    EXPECT_EQ(stack[2], ControlOf(back));
    EXPECT_EQ(stack[3], Child<QWidget>(editor, "GridOverlay"));
    EXPECT_EQ(stack[4], Child<TBackgroundImage>(editor, "BackgroundImage"));
    form->RefreshMainWindow(true);
    EXPECT_EQ(form->StatusText(1),
              QString("X=%1 Y=%2").arg(RoundHalfEven(back->Left())).arg(RoundHalfEven(back->Top())));

    // A click on the background deselects; the frame goes.
    Click(Child<TBackgroundImage>(editor, "BackgroundImage"), QPoint(280, 390));
    EXPECT_EQ(View()->SelectedElement(), nullptr);
    EXPECT_EQ(editor->Frame(back), nullptr);
    EXPECT_EQ(form->StatusText(1), "");
}

TEST_F(EditorWindow, BackgroundPressSetsTheInsertionPoint) {
    Open();
    Mouse(Child<TBackgroundImage>(editor, "BackgroundImage"), QEvent::MouseButtonPress, QPoint(150, 150),
          Qt::RightButton, Qt::RightButton);
    EXPECT_EQ(View()->MouseDownPoint(), QPointF(30, 30));
    EXPECT_EQ(View()->InsertionPoint(TPattern::ElementKind::Text), QPointF(10, 26));
    Mouse(Child<TBackgroundImage>(editor, "BackgroundImage"), QEvent::MouseButtonPress, QPoint(50, 15), Qt::LeftButton,
          Qt::LeftButton);
    EXPECT_EQ(View()->InsertionPoint(TPattern::ElementKind::Text), QPointF(0, 0));
}

TEST_F(EditorWindow, MouseMovesTheRulerMarkers) {
    Open();
    Mouse(Child<TBackgroundImage>(editor, "BackgroundImage"), QEvent::MouseMove, QPoint(120, 77), Qt::NoButton,
          Qt::NoButton);
    EXPECT_EQ(Child<TRuler>(editor, "HorRuler")->Marker()->x(), 120);
    EXPECT_EQ(Child<TRuler>(editor, "VerRuler")->Marker()->y(), 77);
    // Over an element the markers follow too, in panel pixels.
    Mouse(ControlOf(front), QEvent::MouseMove, QPoint(10, 10), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(Child<TRuler>(editor, "HorRuler")->Marker()->x(), ControlOf(front)->x() + 10);
    EXPECT_EQ(Child<TRuler>(editor, "VerRuler")->Marker()->y(), ControlOf(front)->y() + 10);
}

TEST_F(EditorWindow, RulersShowTheirScale) {
    Open();
    // 60 mm at 100 % over 300 pixels: labels every 10 mm, 50 pixels apart; the last one that fits.
    EXPECT_EQ(Child<TRuler>(editor, "HorRuler")->width(), 300);
    EXPECT_EQ(Child<TRuler>(editor, "HorRuler")->Scale().stepMm, 10);
    EXPECT_EQ(Child<TRuler>(editor, "HorRuler")->Scale().stepPx, 50);
    EXPECT_EQ(Child<TRuler>(editor, "HorRuler")->ShownLabels(), QList<int>({0, 10, 20, 30, 40, 50}));
    EXPECT_EQ(Child<TRuler>(editor, "HorRuler")->x(),
              Child<QWidget>(editor, "PatternPanel")->x() + Child<QFrame>(editor, "VerBar")->width() + 1);
    EXPECT_EQ(Child<TRuler>(editor, "VerRuler")->y(), Child<QWidget>(editor, "PatternPanel")->y() + 1);
}

TEST_F(EditorWindow, DraggingTheFrameMovesAndResizesTheElementInMillimetres) {
    Open();
    View()->SelectElement(front);  // at (5, 17) mm, 30 by 10: (25, 85) 150 by 50 pixels
    TRectBox *frame = editor->Frame(front);
    ASSERT_TRUE(frame);
    pattern->SetChanged(false);

    Drag(frame, QPoint(75, 25), QPoint(125, 35));  // inside: moved by (50, 10)
    EXPECT_EQ(frame->geometry(), QRect(75, 95, 150, 50));
    EXPECT_FLOAT_EQ(front->Left(), 15);
    EXPECT_FLOAT_EQ(front->Top(), 19);
    EXPECT_EQ(ControlOf(front)->geometry(), QRect(75, 95, 150, 50));
    EXPECT_TRUE(pattern->Changed());
    EXPECT_EQ(frame->DownPoint(), QPoint(-1, -1));

    Drag(frame, QPoint(147, 47), QPoint(170, 60));  // the bottom-right handle
    EXPECT_EQ(frame->geometry(), QRect(75, 95, 170, 60));
    EXPECT_FLOAT_EQ(front->Width(), 34);
    EXPECT_FLOAT_EQ(front->Height(), 12);

    Drag(frame, QPoint(166, 56), QPoint(15, 15));  // smaller than three handles: nothing
    EXPECT_EQ(frame->geometry(), QRect(75, 95, 170, 60));
}

// A press on an element that is not selected selects it, and dragging on moves it at once, from
// wherever on it the press was (also where the new frame's handles come); a press and release, or
// a tremble smaller than a drag, changes nothing. The mouse goes through the window as the user's
// does, so that the press stays with the element's control.
TEST_F(EditorWindow, PressingOnAnElementAndDraggingMovesIt) {
    Open();  // back at (5, 5) mm, 30 by 10: (25, 25) 150 by 50 pixels
    QWindow *window = form->windowHandle();
    ASSERT_TRUE(window);
    struct Case {
        const char *what;
        QPoint press, move;  // on the control; by how much
        QPointF moved;       // millimetres
    };
    const Case cases[] = {
        {"from the middle", {75, 25}, {50, 10}, {10, 2}},
        {"from where a corner handle comes", {2, 2}, {50, 10}, {10, 2}},
        {"a click", {75, 25}, {0, 0}, {0, 0}},
        {"a tremble", {75, 25}, {1, 1}, {0, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        back->SetBounds(5, 5, 30, 10);
        View()->DeselectAll();
        pattern->SetChanged(false);
        const int steps = pattern->History().Stack().count();
        const QPoint at = ControlOf(back)->mapTo(form.get(), c.press);
        QTest::mouseMove(window, at);
        QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, at);
        EXPECT_EQ(View()->SelectedElement(), back);
        QTest::mouseMove(window, at + c.move / 2);
        QTest::mouseMove(window, at + c.move);
        QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, at + c.move);
        EXPECT_EQ(QRectF(back->Left(), back->Top(), back->Width(), back->Height()),
                  QRectF(QPointF(5, 5) + c.moved, QSizeF(30, 10)));
        EXPECT_EQ(editor->Frame(back)->geometry(), ScreenRectOf(back));
        EXPECT_EQ(pattern->Changed(), !c.moved.isNull());
        EXPECT_EQ(pattern->History().Stack().count(), steps + (c.moved.isNull() ? 0 : 1));
    }
}

TEST_F(EditorWindow, AFrameDraggedPastTheEdgesIsPutBackBeforeTheReleaseStoresIt) {
    Open();
    View()->SelectElement(front);
    TRectBox *frame = editor->Frame(front);
    struct Case {
        QPoint to;  // where the mouse goes from (75, 25) of the frame
        float left, top;
    } cases[] = {
        {{-200, -300}, 0, 0},  // up and left out of the pattern: 0, 0
        {{1000, 25}, 30, 0},   // past the right edge: stops at it (60 - 30 mm)
        {{75, 2000}, 30, 70},  // past the bottom: stops at it (80 - 10 mm)
    };
    for (const Case &c : cases) {
        Drag(frame, QPoint(75, 25), c.to);
        EXPECT_GE(frame->x(), 0);
        EXPECT_GE(frame->y(), 0);
        EXPECT_FLOAT_EQ(front->Left(), c.left) << c.to.x() << "," << c.to.y();
        EXPECT_FLOAT_EQ(front->Top(), c.top) << c.to.x() << "," << c.to.y();
        EXPECT_EQ(frame->geometry(), ScreenRectOf(front));
    }
}

TEST_F(EditorWindow, DraggingOutOfTheViewScrollsIt) {
    Open();
    View()->SetZoom(400);  // a 1200 by 1600 panel, larger than the view
    // The scroll bars come with the next turn of the loop, and the view lays itself out again.
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    editor->SetScrollPositions(QPoint(0, 0));
    View()->SelectElement(front);  // (100, 340), 600 by 200 pixels
    TRectBox *frame = editor->Frame(front);
    Mouse(frame, QEvent::MouseButtonPress, QPoint(300, 100), Qt::LeftButton, Qt::LeftButton);
    Mouse(frame, QEvent::MouseMove, QPoint(1100, 100), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(frame->x(), 600);  // stopped at the pattern's right edge
    // While the button is held the view scrolls towards the frame, 20 pixels every 200 ms.
    QEventLoop wait;
    QTimer::singleShot(650, &wait, &QEventLoop::quit);
    wait.exec();
    EXPECT_GE(editor->ScrollPositions().x(), 40);
    EXPECT_EQ(editor->ScrollPositions().y(), 0);
    Mouse(frame, QEvent::MouseButtonRelease, QPoint(300, 100), Qt::LeftButton, Qt::NoButton);
    const int scrolled = editor->ScrollPositions().x();
    QEventLoop after;
    QTimer::singleShot(450, &after, &QEventLoop::quit);
    after.exec();
    EXPECT_EQ(editor->ScrollPositions().x(), scrolled);  // the release stopped it
    EXPECT_FLOAT_EQ(front->Left(), 30);
}

TEST_F(EditorWindow, DoubleClickOnTheFrameRunsElementProperties) {
    Open();
    int runs = 0;
    form->SetCommand(Cmd::ElementProperties, [&runs] { ++runs; });
    View()->SelectElement(front);
    form->UpdateActions();
    Mouse(editor->Frame(front), QEvent::MouseButtonDblClick, QPoint(75, 25), Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(runs, 1);
}

TEST_F(EditorWindow, ClosingTheWindowFreesThePattern) {
    Open();
    View()->SelectElement(front);
    const int before = OpenPatterns().Count();
    editor->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(OpenPatterns().Count(), before - 1);
    EXPECT_TRUE(form->EditorWindows().isEmpty());
    EXPECT_EQ(form->ActivePattern(), nullptr);
}

TEST(RectBox, PropertiesAndPainting) {
    QWidget owner;
    owner.resize(300, 200);
    TRectBox frame(&owner);
    EXPECT_EQ(frame.BoxSize(), 5);
    EXPECT_TRUE(frame.AutoForeGround());
    EXPECT_EQ(frame.FrameType(), TRectBox::ftOuter);
    EXPECT_EQ(frame.PassiveFrameColor(), QColor(128, 128, 128));
    EXPECT_EQ(frame.DownPoint(), QPoint(0, 0));
    for (int bad : {1, 51}) {
        frame.SetBoxSize(bad);
        EXPECT_EQ(frame.BoxSize(), 5) << bad;
    }
    frame.SetBoxSize(8);
    EXPECT_EQ(frame.BoxSize(), 9);
    frame.setGeometry(10, 10, 100, 50);
    frame.SetFrameType(TRectBox::ftMiddle);
    EXPECT_EQ(frame.FrameRect(), QRect(QPoint(4, 4), QPoint(95, 45)));
    frame.SetFrameType(TRectBox::ftInner);
    EXPECT_EQ(frame.FrameRect(), QRect(QPoint(9, 9), QPoint(90, 40)));
    frame.SetFrameType(TRectBox::ftOuter);

    // Without focus: the frame line only; with HidePassiveFrame nothing at all.
    QImage passive = Painted(&frame);
    EXPECT_EQ(qAlpha(passive.pixel(0, 0)), 255);
    EXPECT_EQ(qAlpha(passive.pixel(50, 25)), 0);
    EXPECT_EQ(qAlpha(passive.pixel(2, 2)), 0);  // no handle
    frame.SetHidePassiveFrame(true);
    EXPECT_EQ(OpaquePixels(Painted(&frame)), 0);
    // With focus: handles of BoxSize in the corners and the middles.
    frame.SetFocus(true);
    const QImage focused = Painted(&frame);
    EXPECT_EQ(qAlpha(focused.pixel(4, 4)), 255);
    EXPECT_EQ(qAlpha(focused.pixel(95, 45)), 255);
    EXPECT_EQ(qAlpha(focused.pixel(50, 2)), 255);
    EXPECT_EQ(qAlpha(focused.pixel(50, 25)), 0);
}

TEST(RectBox, PressTakesTheFocusFromTheOtherFramesOfItsOwner) {
    QWidget owner;
    TRectBox a(&owner), b(&owner);
    a.setGeometry(0, 0, 60, 60);
    b.setGeometry(100, 0, 60, 60);
    a.SetFocus(true);
    b.SetActiveFrameColor(Qt::red);
    UiFixture::Mouse(&b, QEvent::MouseButtonPress, QPoint(30, 30), Qt::LeftButton, Qt::LeftButton);
    EXPECT_FALSE(a.Focus());
    EXPECT_TRUE(b.Focus());
    EXPECT_TRUE(b.MouseHeld());
    EXPECT_EQ(b.DownPoint(), QPoint(30, 30));
    EXPECT_EQ(b.HitZone(), 1);
    EXPECT_EQ(b.CurrentFrameColor(), QColor(Qt::red));
    int moves = 0;
    QObject::connect(&b, &TRectBox::RectMove, [&moves] { ++moves; });
    UiFixture::Mouse(&b, QEvent::MouseMove, QPoint(40, 35), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(b.geometry(), QRect(110, 5, 60, 60));
    UiFixture::Mouse(&b, QEvent::MouseButtonRelease, QPoint(30, 30), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(b.DownPoint(), QPoint(-1, -1));
    EXPECT_EQ(b.HitZone(), 0);
    // After the release a move with the button up only tests the zones again.
    UiFixture::Mouse(&b, QEvent::MouseMove, QPoint(3, 3), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(b.HitZone(), 2);
    EXPECT_EQ(b.cursor().shape(), Qt::SizeFDiagCursor);
    EXPECT_EQ(b.geometry(), QRect(110, 5, 60, 60));
    EXPECT_EQ(moves, 1);
}

// Tiled side by side, or narrower still, the navigation row keeps its six buttons whole, the record
// counter beside them and whole, and lets the data-mode text give way with an ellipsis.
TEST_F(EditorWindow, NavigationRowLaysOutAtAnyWidth) {
    Open();
    // Records kept in the design, a thousand of them: the widest counter the row must hold.
    pattern->SetDataMode(dmMultiple);
    for (int i = 1; i < 1000; ++i) pattern->InsertRecord();
    const QString mode = pattern->DataModeText(), counterText = pattern->RecordPositionText();
    ASSERT_EQ(counterText.size(), 9);
    auto *record = editor->findChild<QLabel *>("RecordPosition");
    auto *dataMode = editor->findChild<QLabel *>("DataMode");
    ASSERT_TRUE(record && dataMode);
    for (const int width : {160, 300, 420, 542, 1000}) {
        SCOPED_TRACE(width);
        editor->resize(width, 400);
        QApplication::processEvents();
        QApplication::processEvents();
        const QRect bar = Child<QFrame>(editor, "Panel2")->rect();
        const QRect tools = Child<QToolBar>(editor, "tbxNavigateTools")->geometry();
        int buttons = 0;
        for (auto *button : Child<QToolBar>(editor, "tbxNavigateTools")->findChildren<QToolButton *>()) {
            if (button->objectName() == "qt_toolbar_ext_button") {
                EXPECT_FALSE(button->isVisible()) << "buttons went into the overflow menu";
                continue;
            }
            ++buttons;
            EXPECT_TRUE(button->isVisible());
            EXPECT_TRUE(QRect(QPoint(), tools.size()).contains(button->geometry())) << button->toolTip().toStdString();
        }
        EXPECT_EQ(buttons, 6);
        const QRect counter(record->mapTo(Child<QFrame>(editor, "Panel2"), QPoint()), record->size());
        const QRect text(dataMode->mapTo(Child<QFrame>(editor, "Panel2"), QPoint()), dataMode->size());
        EXPECT_FALSE(counter.intersects(tools));
        EXPECT_FALSE(text.intersects(counter));
        EXPECT_TRUE(bar.contains(counter));
        EXPECT_LE(text.right(), bar.right());
        EXPECT_GE(record->contentsRect().width(), record->fontMetrics().horizontalAdvance(counterText));
        EXPECT_EQ(record->text(), counterText);
        EXPECT_EQ(editor->StatusText(1), mode);
        if (dataMode->text() != mode) {
            EXPECT_TRUE(dataMode->text().endsWith(QChar(0x2026))) << dataMode->text().toStdString();
            EXPECT_LE(dataMode->fontMetrics().horizontalAdvance(dataMode->text()), dataMode->contentsRect().width());
            EXPECT_EQ(dataMode->toolTip(), mode);
        }
    }
}
