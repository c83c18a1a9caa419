// The selection frame's arithmetic: hit zones, the drag table, the handle size, keeping a dragged
// frame on the pattern and scrolling while it is dragged out of view.

#include "patterns/ViewGeometry.h"

#include <gtest/gtest.h>

namespace {

struct HitCase {
    QPoint mouse;
    int zone;
    TFrameCursor cursor;
};

}  // namespace

TEST(FrameHitTest, ZonesOfAHundredByFiftyFrame) {
    // Handles of 7: the middle ones span 21..28 down the sides and 46..53 along the edges.
    const HitCase cases[] = {
        {{3, 3}, 2, TFrameCursor::SizeNWSE},
        {{50, 3}, 3, TFrameCursor::SizeNS},
        {{96, 3}, 4, TFrameCursor::SizeNESW},
        {{3, 25}, 5, TFrameCursor::SizeWE},
        {{96, 25}, 6, TFrameCursor::SizeWE},
        {{3, 46}, 7, TFrameCursor::SizeNESW},
        {{50, 46}, 8, TFrameCursor::SizeNS},
        {{96, 46}, 9, TFrameCursor::SizeNWSE},
        {{50, 25}, 1, TFrameCursor::Arrow},
        // The side columns between their handles: nothing, with the arrow.
        {{3, 10}, 0, TFrameCursor::Arrow},
        {{96, 35}, 0, TFrameCursor::Arrow},
        // On a handle's border line rather than inside it: inside the frame, or nothing.
        {{7, 3}, 1, TFrameCursor::Arrow},
        {{3, 0}, 0, TFrameCursor::Arrow},
        {{0, 25}, 0, TFrameCursor::Unchanged},
        {{46, 3}, 1, TFrameCursor::Arrow},
        {{53, 46}, 1, TFrameCursor::Arrow},
        {{93, 25}, 1, TFrameCursor::Arrow},
        // Outside.
        {{120, 25}, 0, TFrameCursor::Unchanged},
        {{50, 50}, 0, TFrameCursor::Unchanged},
    };
    for (const HitCase &c : cases) {
        const TFrameHit hit = FrameHitTest(c.mouse, QSize(100, 50), 7);
        EXPECT_EQ(hit.zone, c.zone) << c.mouse.x() << "," << c.mouse.y();
        EXPECT_EQ(hit.cursor, c.cursor) << c.mouse.x() << "," << c.mouse.y();
    }
}

TEST(FrameDrag, TableOfTheNineZones) {
    // A frame at (40, 30) sized 100 by 50, handles of 7, pressed at (3, 3) of the frame.
    const QRect frame(40, 30, 100, 50);
    struct Case {
        int zone;
        QPoint mouse;
        QRect result;
    } cases[] = {
        {1, {13, 8}, {50, 35, 100, 50}},  // moved by the mouse's travel
        {2, {10, 10}, {50, 40, 90, 40}},  // the corner jumps to the mouse; the press offset is not kept
        {3, {50, 10}, {40, 40, 100, 40}},  {4, {110, 10}, {40, 40, 110, 40}}, {5, {10, 25}, {50, 30, 90, 50}},
        {6, {115, 25}, {40, 30, 115, 50}}, {7, {10, 60}, {50, 30, 90, 60}},   {8, {50, 60}, {40, 30, 100, 60}},
        {9, {115, 60}, {40, 30, 115, 60}},
    };
    for (const Case &c : cases) {
        const std::optional<QRect> r = FrameDragBounds(c.zone, frame, c.mouse, QPoint(3, 3), 7);
        ASSERT_TRUE(r.has_value()) << "zone " << c.zone;
        EXPECT_EQ(*r, c.result) << "zone " << c.zone;
    }
    EXPECT_FALSE(FrameDragBounds(0, frame, QPoint(50, 25), QPoint(3, 3), 7).has_value());
}

TEST(FrameDrag, NothingSmallerThanThreeHandles) {
    const QRect frame(40, 30, 100, 50);
    struct Case {
        int zone;
        QPoint mouse;
        bool applied;
    } cases[] = {
        {9, {21, 21}, true},                         // exactly 3 x 7
        {9, {20, 60}, false},                        // one pixel too narrow
        {9, {60, 20}, false}, {2, {80, 10}, false},  // 100 - 80 = 20 wide
        {2, {79, 29}, true},  {8, {50, -5}, false},  // dragged above its own top
    };
    for (const Case &c : cases)
        EXPECT_EQ(FrameDragBounds(c.zone, frame, c.mouse, QPoint(3, 3), 7).has_value(), c.applied)
            << "zone " << c.zone << " at " << c.mouse.x() << "," << c.mouse.y();
    // A 20 by 20 frame with handles of 7 can be neither moved nor resized by a side handle: one
    // side always stays at 20. Only a corner that makes both sides 21 or more takes.
    const QRect small(10, 10, 20, 20);
    for (int zone = 1; zone <= 9; ++zone) {
        EXPECT_FALSE(FrameDragBounds(zone, small, QPoint(15, 15), QPoint(10, 10), 7).has_value()) << zone;
        const bool corner = zone == 2 || zone == 4 || zone == 7 || zone == 9;
        const QPoint far = zone == 2   ? QPoint(-20, -20)
                           : zone == 4 ? QPoint(40, -20)
                           : zone == 7 ? QPoint(-20, 40)
                                       : QPoint(40, 40);
        EXPECT_EQ(FrameDragBounds(zone, small, far, QPoint(10, 10), 7).has_value(), corner) << zone;
    }
}

TEST(FrameBoxSize, OddAndBounded) {
    struct Case {
        int current, requested, result;
    } cases[] = {
        {5, 1, 5}, {5, 51, 5}, {5, 0, 5}, {5, -3, 5},                          // out of 2..50: ignored
        {5, 8, 9}, {5, 2, 3},  {5, 3, 3}, {5, 7, 7},  {5, 50, 51}, {7, 7, 7},  // the same value: nothing to do
        {9, 6, 7},
    };
    for (const Case &c : cases)
        EXPECT_EQ(NormalizeBoxSize(c.current, c.requested), c.result) << c.current << " <- " << c.requested;
}

TEST(FrameClamp, KeptOnThePattern) {
    // A 60 by 80 mm pattern at 100 %: 300 by 400 pixels.
    struct Case {
        const char *what;
        TFrameStart start;
        QRect frame, result;
        double height = 400;
    } cases[] = {
        {"moved past the right edge stops at it", {250, 100, 40, 20}, {280, 100, 40, 20}, {260, 100, 40, 20}},
        {"wider than the pattern: left 0, width kept", {10, 100, 350, 20}, {30, 100, 350, 20}, {0, 100, 350, 20}},
        {"right edge dragged past it stays on it", {250, 10, 40, 20}, {250, 10, 80, 20}, {250, 10, 50, 20}},
        {"moved past the bottom stops at it", {10, 300, 40, 50}, {10, 380, 40, 50}, {10, 350, 40, 50}},
        {"taller than the pattern: top 0, its height", {10, 10, 40, 450}, {10, 30, 40, 450}, {10, 0, 40, 400}},
        {"lower edge dragged past the bottom", {10, 300, 40, 50}, {10, 300, 40, 150}, {10, 300, 40, 100}},
        {"negative left and top become 0", {5, 5, 40, 20}, {-15, -5, 40, 20}, {0, 0, 40, 20}},
        {"left edge dragged past 0 is not shrunk", {5, 10, 45, 20}, {-10, 10, 60, 20}, {0, 10, 60, 20}},
        {"inside: unchanged", {5, 5, 40, 20}, {100, 200, 40, 20}, {100, 200, 40, 20}},
        {"unmoved frame beyond the edge is left alone", {280, 390, 40, 20}, {280, 390, 40, 20}, {280, 390, 40, 20}},
        // The height is compared unrounded and placed rounded: 332.5 pixels end at 332.
        {"unrounded pattern height", {0, 250, 40, 50}, {0, 300, 40, 50}, {0, 282, 40, 50}, 332.5},
    };
    for (const Case &c : cases) EXPECT_EQ(ClampFrameToPattern(c.frame, c.start, c.height, 300), c.result) << c.what;
}

TEST(FrameAutoScroll, TwentyPixelsTowardsWhereTheFrameWent) {
    const QSize client(500, 400);
    const QPoint scroll(100, 100);
    struct Case {
        TFrameStart start;
        QRect frame;
        QPoint result;
    } cases[] = {
        {{120, 150, 50, 30}, {90, 150, 50, 30}, {80, 100}},    // left out of the left edge
        {{500, 150, 50, 30}, {560, 150, 50, 30}, {120, 100}},  // past the right edge
        {{120, 150, 50, 30}, {120, 90, 50, 30}, {100, 80}},    // above the top
        {{120, 400, 50, 30}, {120, 480, 50, 30}, {100, 120}},  // below the bottom
        {{120, 150, 50, 30}, {90, 90, 50, 30}, {80, 80}},
        {{120, 150, 50, 30}, {200, 200, 50, 30}, {100, 100}},  // inside the view
        {{80, 150, 50, 30}, {90, 150, 50, 30}, {100, 100}},    // left of the view but moving right
    };
    for (const Case &c : cases) EXPECT_EQ(AutoScrollPosition(c.frame, c.start, scroll, client), c.result);
}
