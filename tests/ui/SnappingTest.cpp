// Snapping of a dragged selection frame in a real editor window: to the other elements' edges and
// centres, to the design's centre lines and to the grid, with a guide line for each snap; Ctrl and the
// menu command turn it off.

#include "Child.h"
#include "UiFixture.h"
#include "settings/SnapSettings.h"
#include "ui/editor/RectBox.h"

#include <QAction>
#include <QInputDialog>

namespace {

// Each test starts with one design shown at zoom 100. Its first element is the one dragged, placed
// at fixed bounds, and a text element is added as the snap target. The dragged element is
// selected, so its frame exists for DragBy.
class Snapping : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        p = ShowOneDesign();
        ASSERT_NE(p, nullptr);
        // At zoom 100 Px converts millimetres with a fixed screen mapping, so the expected pixel
        // rectangles are stable.
        View()->SetZoom(100);
        moved = p->Elements().front();
        moved->SetBounds(5, 5, 24, 12);
        other = AddText(*p, 50, 40, 30, 10);
        View()->SelectElement(moved);
    }
    // Presses in the middle of the moved element's frame, moves by `by` pixels with `modifiers` held,
    // notes the guides shown, and releases.
    TSnapLines DragBy(QPoint by, Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool fromRightEdge = false) {
        // The frame belongs to the first editor. If it is missing, the test fails and an empty set
        // of guides is returned.
        TRectBox *frame = Editor(0)->Frame(moved);
        EXPECT_NE(frame, nullptr);
        if (!frame) return {};
        // The right-edge start is 2 px inside the frame's right side at half its height. The
        // resize case uses it to stretch the width instead of moving the frame.
        const QPoint from = fromRightEdge ? QPoint(frame->width() - 2, frame->height() / 2) : frame->rect().center();
        const auto send = [&](QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons) {
            QMouseEvent event(type, QPointF(pos), QPointF(frame->mapToGlobal(pos)), button, buttons, modifiers);
            QApplication::sendEvent(frame, &event);
        };
        // A buttonless move reaches the frame before the press, as a real pointer would arrive.
        send(QEvent::MouseMove, from, Qt::NoButton, Qt::NoButton);
        send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        // Event positions are in the frame's own coordinates, which shift as the frame moves.
        // Adding origin minus the current position keeps the pointer at from + by relative to
        // where the frame stood at the press. For example, if the frame has moved 20 px right, the
        // release point is given 20 px further left.
        const QPoint origin = frame->pos();
        send(QEvent::MouseMove, from + by + origin - frame->pos(), Qt::NoButton, Qt::LeftButton);
        // The guides are read while the button is still held. The check after the release expects
        // them all gone.
        const TSnapLines shown = Editor(0)->ShownGuides();
        send(QEvent::MouseButtonRelease, from + by + origin - frame->pos(), Qt::LeftButton, Qt::NoButton);
        EXPECT_TRUE(Editor(0)->ShownGuides().x.empty() && Editor(0)->ShownGuides().y.empty());
        return shown;
    }
    // Converts millimetres to screen pixels at the current zoom, with halves rounded to even.
    int Px(double mm) const { return RoundHalfEven(TDeviceMapping::Screen(View()->Zoom()).ToDevice(axHorizontal, mm)); }
    TPattern *p = nullptr;
    TElement *moved = nullptr;
    TElement *other = nullptr;
};

// Each case resets the element, applies its settings, and drags by a pixel offset. It then
// compares the final screen rectangle and the guides seen during the drag.
TEST_F(Snapping, ADraggedFrameSnapsToLinesNearItAndShowsGuides) {
    struct Case {
        const char *what;
        TSnapSettings settings;
        std::function<QPoint()> by;  // the drag, in pixels
        Qt::KeyboardModifiers modifiers;
        bool rightEdge;
        // What the moved element's rectangle (in pixels) is afterwards, and the guides shown.
        std::function<QRect()> expected;
        std::function<TSnapLines()> guides;
    };
    const TSnapSettings elements{true, false, false, 5};
    const TSnapSettings off{false, false, false, 5};
    const TSnapSettings grid{false, true, true, 10};
    // These are lambdas because the rectangles depend on where the elements are when they are
    // called. The loop calls them after the reset and before the drag.
    const auto start = [this] { return ScreenRectOf(moved); };
    const auto target = [this] { return ScreenRectOf(other); };
    // The design's vertical centre line in pixels: half of its width converted from millimetres.
    const auto centre = [this] { return Px(p->GetWidth()) / 2; };
    const std::vector<Case> cases = {
        {"left edge 3 px from the other's left", elements,
         [&] { return QPoint(target().left() - start().left() - 3, 0); }, Qt::NoModifier, false,
         [&] { return QRect(target().left(), start().top(), start().width(), start().height()); },
         [&] {
             // The drag stops 3 px short of the other's left edge. The frame jumps onto it, and
             // one vertical guide is shown at that x.
             return TSnapLines{{target().left()}, {}};
         }},
        {"the same with Ctrl held", elements, [&] { return QPoint(target().left() - start().left() - 3, 0); },
         Qt::ControlModifier, false,
         [&] { return QRect(target().left() - 3, start().top(), start().width(), start().height()); },
         [] { return TSnapLines{}; }},
        {"the same with snapping off", off, [&] { return QPoint(target().left() - start().left() - 3, 0); },
         Qt::NoModifier, false,
         [&] { return QRect(target().left() - 3, start().top(), start().width(), start().height()); },
         [] { return TSnapLines{}; }},
        {"top 4 px below the other's bottom", elements,
         [&] { return QPoint(0, target().top() + target().height() - start().top() + 4); }, Qt::NoModifier, false,
         [&] { return QRect(start().left(), target().top() + target().height(), start().width(), start().height()); },
         [&] {
             // The drag puts the top 4 px below the other's bottom. It snaps up onto that bottom,
             // with one horizontal guide there.
             return TSnapLines{{}, {target().top() + target().height()}};
         }},
        {"too far to snap", elements, [&] { return QPoint(target().left() - start().left() - 12, 0); }, Qt::NoModifier,
         false, [&] { return QRect(target().left() - 12, start().top(), start().width(), start().height()); },
         [] { return TSnapLines{}; }},
        {"centre 2 px from the design's centre line", elements,
         [&] { return QPoint(centre() - (start().left() + start().width() / 2) + 2, 0); }, Qt::NoModifier, false,
         [&] { return QRect(centre() - start().width() / 2, start().top(), start().width(), start().height()); },
         [&] {
             // The moved centre is start.left + width / 2. The drag leaves it 2 px right of the
             // design centre, and it snaps back so the left edge lands at centre − width / 2.
             return TSnapLines{{centre()}, {}};
         }},
        {"right edge resized onto the other's right", elements,
         [&] { return QPoint(target().left() + target().width() - (start().left() + start().width()) + 3, 0); },
         Qt::NoModifier, true,
         [&] {
             // Resizing from the right edge keeps the left edge and top. Only the width grows, to
             // reach the other's right edge.
             return QRect(start().left(), start().top(), target().left() + target().width() - start().left(),
                          start().height());
         },
         [&] {
             return TSnapLines{{target().left() + target().width()}, {}};
         }},
        {"onto the 10 mm grid", grid, [&] { return QPoint(Px(20) - start().left() + 2, Px(10) - start().top() - 2); },
         Qt::NoModifier, false, [&] { return QRect(Px(20), Px(10), start().width(), start().height()); },
         [&] {
             // The drag ends 2 px right of 20 mm and 2 px above 10 mm. It snaps onto both grid
             // lines, with one guide on each axis.
             return TSnapLines{{Px(20)}, {Px(10)}};
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The bounds are reset each case, so start() gives the same rectangle before every drag.
        moved->SetBounds(5, 5, 24, 12);
        form->SetSnapSettings(c.settings);
        // The expected values are taken before the drag, because start() afterwards reports the
        // moved rectangle.
        const QPoint by = c.by();
        const QRect expected = c.expected();
        const TSnapLines guides = c.guides();
        const TSnapLines shown = DragBy(by, c.modifiers, c.rightEdge);
        EXPECT_EQ(ScreenRectOf(moved), expected);
        EXPECT_EQ(shown.x, guides.x);
        EXPECT_EQ(shown.y, guides.y);
    }
}

// The first start has element snapping checked. The test turns it off, shows the grid and sets a
// 2.5 step through the input dialog. The stored settings must show exactly that, with grid
// snapping still off.
TEST_F(Snapping, TheViewMenuKeepsTheChoicesPerUser) {
    form->UpdateActions();
    EXPECT_TRUE(form->Action(Cmd::SnapToElements)->isChecked());  // the first start snaps
    form->Action(Cmd::SnapToElements)->trigger();
    form->Action(Cmd::ShowGrid)->trigger();
    // The dialog's answer is registered before the action that opens it is triggered.
    AnswerWindow<QInputDialog>([](QInputDialog *dialog) {
        dialog->setDoubleValue(2.5);
        dialog->accept();
    });
    form->Action(Cmd::GridStep)->trigger();
    const TSnapSettings stored = StoredSnapSettings();
    EXPECT_FALSE(stored.toElements);
    EXPECT_TRUE(stored.showGrid);
    EXPECT_FALSE(stored.toGrid);
    EXPECT_DOUBLE_EQ(stored.gridStep, 2.5);
}

}  // namespace

namespace {

// The panel is grabbed once with the grid shown and once without. Along one column, the two images
// are compared pixel by pixel.
TEST_F(Snapping, TheGridIsDrawnAtItsStepWhenShown) {
    const auto panel = [this](bool grid) {
        form->SetSnapSettings({true, grid, false, 10});
        return Child<QWidget>(Editor(0), "PatternPanel")->grab().toImage();
    };
    const QImage on = panel(true), off = panel(false);
    // Counts the pixels in column x, from fromY up to but not including toY, whose colour differs
    // between the two grabs.
    const auto differing = [&](int x, int fromY, int toY) {
        int n = 0;
        for (int y = fromY; y < toY; ++y) n += on.pixel(x, y) != off.pixel(x, y);
        return n;
    };
    const int height = Px(p->GetHeight());
    EXPECT_GT(differing(Px(10), Px(20), height), 20);  // a grid line
    // Three pixels right of the 10 mm line, nothing differs over the full height, so a grid line
    // is drawn only at multiples of the step.
    EXPECT_EQ(differing(Px(10) + 3, 0, height), 0);    // between lines
}

}  // namespace
