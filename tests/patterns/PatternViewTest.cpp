// The pattern's view: fitting and zooming, where the panel goes, the rulers, the zoom box's
// commands, selection and the insertion point, on an editor that is nothing but geometry.

#include "NullEditorWindow.h"
#include "PatternFixture.h"
#include "patterns/PatternView.h"

#include <algorithm>
#include <map>

namespace {

// An editor window reduced to its view geometry: a scroll box of a given size whose scroll
// positions stay within the panel's range, as a real scroll box's do.
struct GeometryEditor : NullEditorWindow {
    void ShowRecordPosition(const QString &text) override { recordPosition = text; }
    void ShowDataMode(const QString &text) override { dataMode = text; }
    void Relayout() override {
        ++relayouts;
        if (view) view->LayoutView();
    }

    QSize ScrollBoxSize() const override { return box; }
    QPoint ScrollPositions() const override { return scroll; }
    void SetScrollPositions(QPoint p) override {
        scroll = QPoint(std::clamp(p.x(), 0, ScrollRange(box.width(), panel.width())),
                        std::clamp(p.y(), 0, ScrollRange(box.height(), panel.height())));
    }
    void SetPanelSize(QSize size) override {
        panel = size;
        SetScrollPositions(scroll);
    }
    void SetPanelOffset(QPoint p) override { offset = p; }
    QRect PanelGeometry() const override { return QRect(offset - scroll, panel); }
    int VerBarWidth() const override { return 20; }
    void ShowHorRuler(const TRulerPlacement &p, const TRulerScale &s) override {
        horPlacement = p;
        horScale = s;
    }
    void ShowVerRuler(const TRulerPlacement &p, const TRulerScale &s) override {
        verPlacement = p;
        verScale = s;
    }
    void MoveRulerMarkers(int x, int y) override { markers = QPoint(x, y); }

    TPatternView *view = nullptr;
    QSize box{520, 420};
    QSize panel;
    QPoint offset, scroll, markers;
    TRulerPlacement horPlacement, verPlacement;
    TRulerScale horScale, verScale;
    QString recordPosition, dataMode;
    int relayouts = 0;
};

class PatternView : public PatternFixture {
protected:
    // A pattern of the given sides (portrait: the smaller one is the width) in an editor.
    TPatternView *Attach(double width, double height, QSize box) {
        editor.view = nullptr;
        view.reset();
        pattern = NewPattern();
        editor.scroll = editor.offset = QPoint();
        pattern->SetWidth(width);
        pattern->SetHeight(height);
        editor.box = box;
        view = std::make_unique<TPatternView>(*pattern, &editor);
        editor.view = view.get();
        view->Relayout();
        return view.get();
    }
    void TearDown() override {
        view.reset();
        pattern.reset();
        PatternFixture::TearDown();
    }
    GeometryEditor editor;
    std::unique_ptr<TPattern> pattern;
    std::unique_ptr<TPatternView> view;
};

int Entry(const char *text) { return static_cast<int>(ZoomEntries().indexOf(QString::fromLatin1(text))); }
int PanelWidthAt(double widthMm, int zoom) { return PanelSize(widthMm, 10, zoom).width(); }

}  // namespace

TEST(PatternViewMaths, FitZoomFollowsTheTighterSide) {
    struct Case {
        double width, height;
        QSize box;
        int zoom;
    } cases[] = {
        {40, 60, {520, 420}, 133},     // 400 px are 80 mm at 100 %: 80 * 100 / 60
        {60, 40, {520, 420}, 167},     // now the width is tighter: 500 px are 100 mm, 100 * 100 / 60
        {210, 297, {542, 498}, 32},    // an A4 sheet in a new editor window
        {40, 60, {15, 15}, kMinZoom},  // a box too small for anything still gives a usable zoom
        {0.01, 0.01, {4000, 4000}, kMaxZoom},
    };
    for (const Case &c : cases) EXPECT_EQ(FitZoom(c.width, c.height, c.box), c.zoom) << c.width << " x " << c.height;
}

TEST(PatternViewMaths, PanelSizeIsFivePixelsPerMillimetreAtFullZoom) {
    EXPECT_EQ(PanelSize(210, 297, 100), QSize(1050, 1485));
    EXPECT_EQ(PanelSize(210, 297, 50), QSize(525, 742));  // 742.5 rounds to the even neighbour
    EXPECT_EQ(PanelSize(40, 60, 133), QSize(266, 399));
}

TEST(PatternViewMaths, AxisLayoutCentresKeepsTheCentreOrKeepsTheScroll) {
    struct Case {
        int client, panel, oldScroll;
        bool keepCentre;
        double centrePx;
        int offset, scroll;
    } cases[] = {
        {500, 300, 0, false, 0, 100, 0},    // narrower: centred
        {500, 301, 0, false, 0, 99, 0},     // whole pixels
        {500, 1000, 0, false, 0, 0, 0},     // wider, not keeping a centre: from the start
        {500, 1000, 0, true, 600, 0, 350},  // the centre point in the middle
        {500, 1000, 0, true, 100, 0, 0},    // ... as far as the range allows
        {500, 1000, 0, true, 990, 0, 500},
        {500, 1000, 120, true, 600, 0, 120},  // a scrolled view keeps its scroll position
        {500, 1000, 900, false, 0, 0, 500},   // ... within the new range
        {500, 300, 120, true, 600, 100, 0},   // no range left: centred
    };
    for (const Case &c : cases) {
        const TAxisLayout layout = LayoutAxis(c.client, c.panel, c.oldScroll, c.keepCentre, c.centrePx);
        EXPECT_EQ(layout.offset, c.offset) << c.panel << " in " << c.client << " from " << c.oldScroll;
        EXPECT_EQ(layout.scroll, c.scroll) << c.panel << " in " << c.client << " from " << c.oldScroll;
    }
}

TEST(PatternViewMaths, RulerStepsAndLabels) {
    struct Case {
        double lengthMm;
        int surface, zoom, panelPos;
        int stepMm, stepPx, firstLabel, firstTick;
        std::vector<int> labels;
    } cases[] = {
        // 300 px hold 10 labels; 60 mm / 10 = 6, so 10 mm steps, 50 px apart.
        {60, 300, 100, 0, 10, 50, 0, 0, {0, 10, 20, 30, 40, 50}},
        {210, 1050, 100, 0, 10, 50, 0, 0, {0,   10,  20,  30,  40,  50,  60,  70,  80,  90, 100,
                                           110, 120, 130, 140, 150, 160, 170, 180, 190, 200}},
        {210, 525, 50, 0, 20, 50, 0, 0, {0, 20, 40, 60, 80, 100, 120, 140, 160, 180, 200}},
        {210, 300, 400, -1000, 50, 1000, 50, 0, {50}},  // 1000 px hidden are 50 mm: the first label is 50
        {60, 300, 100, -48, 10, 50, 10, 2, {10, 20, 30, 40, 50, 60}},  // 9.6 mm hidden
        {40, 10, 100, 0, 50, 250, 0, 0, {0}},                          // a short ruler still gets one label
        {100000, 30, 1, 0, 10000, 500, 0, 0, {0}},                     // nothing above the largest step: the largest
    };
    for (const Case &c : cases) {
        const TRulerScale s = RulerScale(c.lengthMm, c.surface, c.zoom, c.panelPos);
        EXPECT_EQ(s.stepMm, c.stepMm) << c.lengthMm << " mm on " << c.surface << " px";
        EXPECT_EQ(s.stepPx, c.stepPx) << c.lengthMm << " mm on " << c.surface << " px";
        EXPECT_EQ(s.firstLabel, c.firstLabel);
        EXPECT_EQ(s.firstTick, c.firstTick);
        std::vector<int> labels;
        for (const TRulerTick &t : s.ticks) {
            labels.push_back(t.label);
            EXPECT_EQ(t.pos, s.firstTick + (t.label - s.firstLabel) / s.stepMm * s.stepPx);
            EXPECT_LT(t.pos, c.surface);
            EXPECT_EQ(t.halfPos, t.pos + s.stepPx / 2 < c.surface ? t.pos + s.stepPx / 2 : -1);
        }
        EXPECT_EQ(labels, c.labels) << c.lengthMm << " mm on " << c.surface << " px";
    }
}

TEST(PatternViewMaths, RulerPlacement) {
    // Not scrolled: over the panel, past the vertical bar and one pixel of border.
    EXPECT_EQ(HorRulerPlacement(100, 300, 20, 500).start, 121);
    EXPECT_EQ(HorRulerPlacement(100, 300, 20, 500).length, 300);
    // Scrolled: from the bar, as long as the visible area less 2.
    EXPECT_EQ(HorRulerPlacement(-400, 1050, 20, 500).start, 20);
    EXPECT_EQ(HorRulerPlacement(-400, 1050, 20, 500).length, 498);
    EXPECT_EQ(VerRulerPlacement(10, 399, 420).start, 11);
    EXPECT_EQ(VerRulerPlacement(-300, 1485, 420).start, 0);
    EXPECT_EQ(VerRulerPlacement(-300, 1485, 420).length, 418);
    // The markers follow the mouse over a scrolled panel too.
    EXPECT_EQ(RulerMarkerPos(130, 100), 130);
    EXPECT_EQ(RulerMarkerPos(530, -400), 130);
}

TEST(PatternViewMaths, ZoomTextDropsItsLastCharacter) {
    EXPECT_EQ(ParseZoomText("150%"), 150);
    EXPECT_EQ(ParseZoomText("150"), 15);
    EXPECT_EQ(ParseZoomText("7%"), 7);
    for (const char *bad : {"abc%", "%", "", "0%", "-20%", "1001%", "99999999999%"})
        EXPECT_THROW(ParseZoomText(QString::fromLatin1(bad)), EError) << bad;
}

TEST(PatternViewMaths, ZoomCommandsFromAuto) {
    const double width = 60;
    struct Case {
        int fitZoom;
        const char *in, *out;
    } cases[] = {
        {87, "100%", "75%"},
        {100, "150%", "75%"},   // the listed zoom of the panel's own width is passed over both ways
        {450, "400%", "200%"},  // the search out starts below the first entry
        {5, "10%", "10%"},
        {1000, "400%", "200%"},
    };
    for (const Case &c : cases) {
        const int panel = PanelWidthAt(width, c.fitZoom);
        EXPECT_EQ(ZoomInEntry(Entry("Auto"), true, c.fitZoom, width, panel), Entry(c.in)) << c.fitZoom;
        EXPECT_EQ(ZoomOutEntry(Entry("Auto"), true, c.fitZoom, width, panel), Entry(c.out)) << c.fitZoom;
    }
}

TEST(PatternViewMaths, ZoomCommandsStepThroughTheList) {
    struct Case {
        int selected, zoom, in, out;
        bool canIn, canOut;
    } cases[] = {
        {Entry("400%"), 400, -1, Entry("200%"), false, true},
        {Entry("100%"), 100, Entry("150%"), Entry("75%"), true, true},
        {Entry("10%"), 10, Entry("25%"), -1, true, false},
        {-1, 130, Entry("150%"), Entry("100%"), true, true},  // a typed zoom goes to its listed neighbours
        {-1, 500, -1, Entry("400%"), false, true},
        {-1, 5, Entry("10%"), -1, true, false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ZoomInEntry(c.selected, false, c.zoom, 60, 0), c.in) << c.zoom;
        EXPECT_EQ(ZoomOutEntry(c.selected, false, c.zoom, 60, 0), c.out) << c.zoom;
        EXPECT_EQ(CanZoomIn(c.selected, c.zoom), c.canIn) << c.zoom;
        EXPECT_EQ(CanZoomOut(c.selected, c.zoom), c.canOut) << c.zoom;
    }
    // "Auto" can always zoom out, and in.
    EXPECT_TRUE(CanZoomOut(Entry("Auto"), 87));
    EXPECT_TRUE(CanZoomIn(Entry("Auto"), 87));
}

TEST_F(PatternView, FitsAndCentresTheSmallPattern) {
    TPatternView *p = Attach(40, 60, {520, 420});
    EXPECT_EQ(p->Zoom(), 133);
    EXPECT_EQ(editor.panel, QSize(266, 399));
    EXPECT_EQ(editor.offset, QPoint(127, 10));
    EXPECT_EQ(editor.scroll, QPoint(0, 0));
    // The rulers lie over the panel.
    EXPECT_EQ(editor.horPlacement.start, 127 + 20 + 1);
    EXPECT_EQ(editor.horPlacement.length, 266);
    EXPECT_EQ(editor.verPlacement.start, 11);
    EXPECT_FALSE(editor.horScale.ticks.empty());
    EXPECT_EQ(editor.recordPosition, "1/1");
    EXPECT_EQ(editor.dataMode, LangString("rsDataModeSingle"));
}

TEST_F(PatternView, ZoomKeepsTheCentreOfTheView) {
    for (int zoom : {200, 400, 150, 100, 25}) {
        TPatternView *p = Attach(210, 297, {500, 400});
        const QPointF before = p->GetViewCentre();
        EXPECT_NEAR(before.x(), 105, 0.5);
        p->SetZoom(zoom);
        EXPECT_FALSE(p->FitToWindow());
        EXPECT_EQ(p->Zoom(), zoom);
        EXPECT_EQ(editor.panel, PanelSize(210, 297, zoom));
        const QPointF after = p->GetViewCentre();
        // Within one screen pixel at the new zoom.
        const double pixelMm = 100.0 / zoom / 5;
        EXPECT_NEAR(after.x(), before.x(), pixelMm) << zoom;
        EXPECT_NEAR(after.y(), before.y(), pixelMm) << zoom;
        EXPECT_FALSE(p->KeepsCentre());
    }
}

TEST_F(PatternView, AScrolledViewKeepsItsScrollPositionsOnZoom) {
    TPatternView *p = Attach(210, 297, {500, 400});
    p->SetZoom(200);
    editor.SetScrollPositions(QPoint(300, 700));
    p->SetZoom(150);
    EXPECT_EQ(editor.scroll, QPoint(300, 700));
    p->SetZoom(50);  // 525 x 742: 25 pixels of horizontal range are left
    EXPECT_EQ(editor.scroll, QPoint(25, 342));
    EXPECT_EQ(editor.offset.x(), 0);
    p->SetZoom(25);  // smaller than the box: centred, nothing to scroll
    EXPECT_EQ(editor.scroll, QPoint(0, 0));
    EXPECT_EQ(editor.offset, QPoint((500 - 262) / 2, (400 - 371) / 2));  // 262.5 px round to 262
}

TEST_F(PatternView, BackToFitCentresAgain) {
    TPatternView *p = Attach(210, 297, {500, 400});
    const int fit = p->Zoom();
    p->SetZoom(200);
    p->SetFitToWindow(true);
    EXPECT_EQ(p->Zoom(), fit);
    EXPECT_EQ(editor.panel, PanelSize(210, 297, fit));
    EXPECT_EQ(editor.scroll, QPoint(0, 0));
}

TEST_F(PatternView, ResizeRefitsOrKeepsTheScroll) {
    TPatternView *p = Attach(210, 297, {500, 400});
    editor.box = QSize(800, 700);
    p->OnEditorResize();
    EXPECT_EQ(p->Zoom(), FitZoom(210, 297, {800, 700}));
    p->SetZoom(300);
    const QPoint scroll = editor.scroll;
    ASSERT_NE(scroll, QPoint(0, 0));
    editor.box = QSize(600, 500);
    p->OnEditorResize();
    EXPECT_EQ(p->Zoom(), 300);
    EXPECT_EQ(editor.scroll, scroll);
}

TEST_F(PatternView, NoEditorNoLayout) {
    auto pattern = NewPattern();
    TPatternView p(*pattern, nullptr);
    p.SetZoom(250);
    EXPECT_EQ(p.Zoom(), 250);
    EXPECT_EQ(p.GetViewCentre(), QPointF());
    p.SetZoom(0);
    EXPECT_EQ(p.Zoom(), kMinZoom);
}

TEST_F(PatternView, RulersFollowTheScroll) {
    TPatternView *p = Attach(210, 297, {500, 400});
    p->SetZoom(100);
    editor.SetScrollPositions(QPoint(500, 0));
    p->OnViewScrolled();
    EXPECT_EQ(p->LastScrollPositions(), QPoint(500, 0));
    EXPECT_EQ(editor.horScale.firstLabel, 100);  // 500 px hidden are 100 mm
    EXPECT_EQ(editor.horScale.firstTick, 0);
    p->MoveRulerMarkers(QPoint(650, 40));
    EXPECT_EQ(editor.markers, QPoint(150, 40));
}

TEST_F(PatternView, SelectionWalksTheElementList) {
    TPatternView *p = Attach(40, 60, {520, 420});
    TElement *a = AddText(*p->Pattern()), *b = AddText(*p->Pattern()), *c = AddText(*p->Pattern());
    // Each new element is in front: the list is c, b, a.
    ASSERT_EQ(p->Pattern()->Elements(), (std::vector<TElement *>{c, b, a}));
    EXPECT_EQ(p->SelectedElement(), nullptr);
    p->SelectNext();
    EXPECT_EQ(p->SelectedElement(), c);
    p->SelectElement(a);  // the last
    p->SelectNext();
    EXPECT_EQ(p->SelectedElement(), c);
    p->SelectPrior();
    EXPECT_EQ(p->SelectedElement(), a);
    p->SelectPrior();
    EXPECT_EQ(p->SelectedElement(), b);
    EXPECT_EQ(std::count_if(p->Pattern()->Elements().begin(), p->Pattern()->Elements().end(),
                            [p](TElement *e) { return p->IsSelected(e); }),
              1);
    EXPECT_TRUE(p->Pattern()->ViewUpdatesEnabled);
    p->BackgroundClick();
    EXPECT_EQ(p->SelectedElement(), nullptr);
    p->SelectPrior();
    EXPECT_EQ(p->SelectedElement(), a);
}

TEST_F(PatternView, InsertionPointFromTheMouse) {
    TPatternView *p = Attach(210, 297, {500, 400});
    p->SetZoom(100);
    struct Case {
        QPoint pixel;
        QPointF text, graph;
    } cases[] = {
        {{50, 15}, {0, 0}, {0, 0}},      // (10, 3) mm: both would be negative
        {{150, 150}, {10, 26}, {5, 5}},  // (30, 30) mm
        {{50, 500}, {0, 96}, {0, 75}},
    };
    for (const Case &c : cases) {
        p->BackgroundMouseDown(c.pixel);
        EXPECT_EQ(p->InsertionPoint(TPattern::ElementKind::Text), c.text);
        EXPECT_EQ(p->InsertionPoint(TPattern::ElementKind::Graph), c.graph);
    }
}

// The same insert twice at one spot (Ctrl+T twice at the view's centre) leaves the first element
// in sight: each new one goes 5 mm down and to the right of one that starts exactly there; an
// element near the spot but not on it moves nothing.
TEST_F(PatternView, ElementsInsertedAtOneSpotStepAside) {
    TPatternView *p = Attach(210, 297, {500, 400});
    p->SetZoom(100);
    p->BackgroundMouseDown({150, 150});  // (30, 30) mm: a text at (10, 26), a picture at (5, 5)
    TPattern &design = *p->Pattern();
    const auto insert = [&](TPattern::ElementKind kind) {
        const QPointF at = p->InsertionPoint(kind);
        design.AddElement(kind, at, QSizeF(40, 8));
        return at;
    };
    EXPECT_EQ(insert(TPattern::ElementKind::Text), QPointF(10, 26));
    EXPECT_EQ(insert(TPattern::ElementKind::Text), QPointF(15, 31));
    EXPECT_EQ(insert(TPattern::ElementKind::Text), QPointF(20, 36));
    EXPECT_EQ(insert(TPattern::ElementKind::Graph), QPointF(5, 5));
    EXPECT_EQ(insert(TPattern::ElementKind::Graph), QPointF(10, 10));
    // Once the first is moved away, its spot is free again.
    design.Elements().back()->SetBounds(11.5F, 26, 40, 8);
    EXPECT_EQ(p->InsertionPoint(TPattern::ElementKind::Text), QPointF(10, 26));
}

namespace {

// A window that keeps, per element, where its control was put, how often it was redrawn and
// whether it shows a selection frame.
struct RecordingWindow : GeometryEditor {
    struct Shown {
        QRect geometry;
        int refreshes = 0;
    };
    std::unique_ptr<IElementControl> CreateElementControl(TElement *element) override {
        struct Control : IElementControl {
            Control(RecordingWindow &w, const TElement *e) : window(w), element(e) { window.controls[element]; }
            ~Control() override { window.controls.erase(element); }
            void Refresh() override { ++window.controls[element].refreshes; }
            void SetGeometry(const QRect &rect) override { window.controls[element].geometry = rect; }
            void SetHint(const QString &) override {}
            RecordingWindow &window;
            const TElement *element;
        };
        return std::make_unique<Control>(*this, element);
    }
    void ShowSelectionFrame(TElement *element, bool visible) override {
        if (visible)
            frames[element];
        else
            frames.erase(element);
    }
    void MoveSelectionFrame(TElement *element, const QRect &rect) override { frames[element] = rect; }
    std::map<const TElement *, Shown> controls;
    std::map<const TElement *, QRect> frames;
};

}  // namespace

TEST_F(PatternView, TwoViewsFollowOneDesign) {
    auto design = NewPattern();
    design->SetWidth(210);
    design->SetHeight(297);
    TElement *a = AddText(*design);
    TElement *b = AddText(*design);
    design->SetChanged(false);
    int modifiedSignals = 0;
    QObject::connect(&design->Notifier(), &TPatternNotifier::ModifiedChanged, [&] { ++modifiedSignals; });

    RecordingWindow w1, w2;
    TPatternView v1(*design, &w1), v2(*design, &w2);
    w1.view = &v1;
    w2.view = &v2;
    v1.SetZoom(100);
    v2.SetZoom(200);
    v1.SelectElement(a);
    v2.SelectElement(b);
    EXPECT_EQ(v1.Selection(), std::vector<TElement *>{a});
    EXPECT_EQ(v2.Selection(), std::vector<TElement *>{b});
    EXPECT_EQ(w1.frames.count(a) + w1.frames.count(b), 1u);
    EXPECT_EQ(w2.frames.count(b), 1u);

    // An edit through the first view: its selected element moves and gets a new text.
    const int redrawn = w2.controls[a].refreshes;
    v1.SelectedElement()->SetBounds(30, 40, 50, 10);
    static_cast<TTextElement *>(a)->SetText("Moved");
    EXPECT_EQ(w1.controls[a].geometry, a->ScreenRect(100));
    EXPECT_EQ(w2.controls[a].geometry, a->ScreenRect(200));
    EXPECT_NE(a->ScreenRect(100), a->ScreenRect(200));
    EXPECT_EQ(w1.frames[a], a->ScreenRect(100));
    EXPECT_GT(w2.controls[a].refreshes, redrawn);
    EXPECT_EQ(v2.Selection(), std::vector<TElement *>{b});

    // An element added through the first view shows in both; one deleted leaves both, and the
    // selection of the view that had it.
    TElement *c = design->AddElement(TPattern::ElementKind::Text, v1.InsertionPoint(TPattern::ElementKind::Text),
                                     QSizeF(40, 8));
    EXPECT_EQ(w1.controls.count(c), 1u);
    EXPECT_EQ(w2.controls[c].geometry, c->ScreenRect(200));
    design->DeleteElement(b);
    EXPECT_TRUE(v2.Selection().empty());
    EXPECT_TRUE(w2.frames.empty());
    EXPECT_EQ(w1.controls.size(), 2u);
    EXPECT_EQ(w2.controls.size(), 2u);

    // Each view keeps its own zoom; the design was marked changed once.
    EXPECT_EQ(v1.Zoom(), 100);
    EXPECT_EQ(v2.Zoom(), 200);
    EXPECT_TRUE(design->Changed());
    EXPECT_EQ(modifiedSignals, 1);
}
