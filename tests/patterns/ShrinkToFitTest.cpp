// Texts that shrink to fit their boxes, drawn at 600 dpi through the elements' own Draw: each
// record's text lies inside its box at the largest half-point size that fits, keeping its
// alignment, layout, angle and line breaks; below the minimum it is cut off at the box. The size is
// the same at every zoom. The Windows version, which does not know the keys, prints the design
// size, and designs without them draw as they always did.

#include "PatternFixture.h"
#include "patterns/ElementDrawing.h"
#include "patterns/PatternFileKeys.h"

#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <map>

namespace {

constexpr int kDpi = 600;
constexpr double kMargin = 3;  // mm of paper round the box, where no ink may go

// A white page at `dpi` (fonts in points resolve to it) with the element's box kMargin mm from its
// corner, and the box on it.
struct TPage {
    QImage image;
    QRect box;
};

TDeviceMapping Mapping(double pixelsPerMm) {
    TDeviceMapping m;
    m.PixelsPerMmX = m.PixelsPerMmY = pixelsPerMm;
    return m;
}

TPage Draw(const TTextElement &e, const TDeviceMapping &mapping, int dpi) {
    const QPointF at(kMargin - e.Left(), kMargin - e.Top());
    TPage page;
    page.box = e.GetDeviceRect(mapping, at);
    page.image = QImage(page.box.adjusted(0, 0, page.box.left(), page.box.top()).size(), QImage::Format_RGB32);
    page.image.setDotsPerMeterX(static_cast<int>(std::lround(dpi / 0.0254)));
    page.image.setDotsPerMeterY(page.image.dotsPerMeterX());
    page.image.fill(Qt::white);
    QPainter painter(&page.image);
    e.DrawAt(painter, mapping, at);
    return page;
}

TPage Draw600(const TTextElement &e) { return Draw(e, Mapping(kDpi / 25.4), kDpi); }

bool Ink(QRgb pixel) { return qGray(pixel) < 160; }

// The smallest rectangle holding the ink inside `area` (null for none), and the ink outside it.
QRect InkIn(const QImage &image, const QRect &area) {
    QRect ink;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (Ink(image.pixel(x, y))) ink |= QRect(x, y, 1, 1);
    return ink;
}
int InkOutside(const QImage &image, const QRect &area) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (!area.contains(x, y) && Ink(image.pixel(x, y))) ++n;
    return n;
}
// Bands of rows with ink, parted by rows without: the lines of a text in capitals.
int InkLines(const QImage &image, const QRect &area) {
    int lines = 0;
    bool inLine = false;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        bool ink = false;
        for (int x = area.left(); x <= area.right() && !ink; ++x) ink = Ink(image.pixel(x, y));
        if (ink && !inLine) ++lines;
        inLine = ink;
    }
    return lines;
}

// How the text takes room at `points` on the 600 dpi page: whether it lies whole in the box (every
// line, every word, a turned line with its corners), measured with the page's own font metrics,
// whose advances may differ from the size's exact proportions by a few tenths of a percent.
bool FitsOnPage(const TTextElement &e, double points, const QRectF &box) {
    QImage device(1, 1, QImage::Format_RGB32);
    device.setDotsPerMeterX(static_cast<int>(std::lround(kDpi / 0.0254)));
    device.setDotsPerMeterY(device.dotsPerMeterX());
    QFont font = ElementFont(e, 1);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setPointSizeF(points);
    const QFontMetricsF metrics(font, &device);
    QString text = e.Text();
    text.replace("\r\n", "\n");
    if (e.Angle() != 0) {
        text.replace('\n', ' ');
        const double a = e.Angle() * M_PI / 180, w = metrics.horizontalAdvance(text);
        const double h = metrics.ascent() + metrics.descent();
        return w * std::abs(std::cos(a)) + h * std::abs(std::sin(a)) <= box.width() &&
               w * std::abs(std::sin(a)) + h * std::abs(std::cos(a)) <= box.height();
    }
    const bool oneLine = !e.Pattern()->PlacesTextByLayout() && e.Layout() != tlTop;
    if (oneLine) text.replace('\n', ' ');
    const int flags = Qt::TextExpandTabs | (oneLine ? Qt::TextSingleLine : Qt::TextWordWrap);
    const QRectF block = metrics.boundingRect(QRectF(box), flags, text);
    if (block.width() > box.width() || block.height() > box.height()) return false;
    for (const QString &word : text.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts))
        if (metrics.horizontalAdvance(word) > box.width()) return false;
    return true;
}

// A device that keeps the lines of text drawn on it, with their size in points on the page (the
// device's font size at its resolution, through the mapping's pixels per millimetre).
class TTextRecorder : public QPaintDevice {
public:
    TTextRecorder(int dpi, double pixelsPerMm) : engine_(dpi, pixelsPerMm) {}
    QPaintEngine *paintEngine() const override { return &engine_; }
    QStringList Lines() const {
        QStringList lines;
        for (const auto &[y, text] : engine_.runs) lines << text;
        return lines;
    }
    double Points() const { return engine_.points; }

protected:
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
        case PdmWidth:
        case PdmHeight: return 20000;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return engine_.dpi;
        case PdmDepth: return 32;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
        default: return 20000 * 254 / (engine_.dpi * 10);
        }
    }

private:
    struct Engine : QPaintEngine {
        Engine(int dpi, double pixelsPerMm) : dpi(dpi), pixelsPerMm(pixelsPerMm) {}
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState &) override {}
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
        void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
        Type type() const override { return User; }
        void drawTextItem(const QPointF &p, const QTextItem &item) override {
            runs[qRound(p.y())] += item.text();
            points = item.font().pointSizeF() * dpi / 72 / pixelsPerMm * 72 / 25.4;
        }
        int dpi;
        double pixelsPerMm;
        std::map<int, QString> runs;  // by baseline
        double points = 0;
    };
    mutable Engine engine_;
};

struct TDrawnText {
    QStringList lines;
    double points;
};

TDrawnText DrawnLines(const TTextElement &e, const TDeviceMapping &mapping, int dpi) {
    TTextRecorder device(dpi, mapping.ToDevice(axVertical, 1));
    {
        QPainter painter(&device);
        e.DrawAt(painter, mapping, QPointF(0, 0));
    }
    return {device.Lines(), device.Points()};
}

QRectF Widened(const QRect &box, double factor) { return QRectF(box.topLeft(), QSizeF(box.size()) * factor); }

class ShrinkToFit : public PatternFixture {
protected:
    // A text that shrinks, in a box of a 100 by 100 mm design.
    static TTextElement *ShrinkingText(TPattern &p, QRectF box, const QString &text, int size, double minimum) {
        p.SetWidth(100);
        p.SetHeight(100);
        TTextElement *e = AddText(p, float(box.left()), float(box.top()), float(box.width()), float(box.height()));
        e->SetText(text);
        e->SetFontSize(size);
        e->SetShrinkToFit(true);
        e->SetMinFontSize(minimum);
        return e;
    }
};

TEST_F(ShrinkToFit, EachRecordsTextFitsItsBoxAtTheLargestHalfPointAt600Dpi) {
    const QString longName = "KONSTANTYNOPOLITANCZYKIEWICZOWNA";
    enum TExpect { Design, Shrunk, Minimum };
    struct Case {
        const char *what;
        QString text;
        float width, height;
        int size;
        double minimum;
        TTextAlignment alignment;
        TTextLayout layout;
        int angle;
        bool byLayout;
        TExpect expect;
        int lines;  // lines of ink, for texts in capitals; 0: not counted
    } cases[] = {
        {"fits at its size", "ANNA", 40, 12, 12, 6, taCenter, tlCenter, 0, true, Design, 1},
        {"a long line, left at the top", "MARIA MAGDALENA KOWALSKA-NOWAK", 30, 4, 16, 4, taLeftJustify, tlTop, 0, true,
         Shrunk, 0},
        {"right at the bottom", "ANNA MARIA KOWALSKA", 25, 12, 20, 5, taRightJustify, tlBottom, 0, true, Shrunk, 0},
        {"three lines, centred", "ANNA\r\nMAIN STREET 12\r\nLONDON SW1", 30, 10, 14, 5, taCenter, tlCenter, 0, true,
         Shrunk, 3},
        {"wrapped words", "THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG", 30, 15, 20, 5, taLeftJustify, tlTop, 0, true,
         Shrunk, 0},
        {"one long word stays whole", longName, 30, 20, 24, 4, taCenter, tlCenter, 0, true, Shrunk, 1},
        {"an old design's one line at the top", "ANNA\r\nMAIN STREET 12", 25, 12, 16, 5, taCenter, tlBottom, 0, false,
         Shrunk, 1},
        {"turned a quarter", "MARIA KOWALSKA", 8, 25, 20, 5, taLeftJustify, tlCenter, 90, true, Shrunk, 0},
        {"turned 30 degrees", "ANNA NOWAK", 30, 20, 24, 5, taLeftJustify, tlCenter, 30, true, Shrunk, 0},
        {"too long even at the minimum", "WARSZAWA KRAKOW GDANSK WROCLAW POZNAN LODZ", 15, 4, 12, 9, taLeftJustify,
         tlTop, 0, true, Minimum, 0},
        {"a word too long at the minimum breaks", longName, 10, 20, 12, 10, taLeftJustify, tlTop, 0, true, Minimum, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        auto p = NewPattern();
        p->SetWidth(120);
        p->SetHeight(120);
        p->SetPlacesTextByLayout(c.byLayout);
        TTextElement *e = AddText(*p, 10, 10, c.width, c.height);
        e->SetBounds(10, 10, c.width, c.height);
        e->SetText(c.text);
        e->SetFontSize(c.size);
        e->SetAngle(c.angle);
        e->SetAlignment(c.alignment);
        e->SetLayout(c.layout);
        e->SetShrinkToFit(true);
        e->SetMinFontSize(c.minimum);

        const double size = e->ShownFontSize();
        EXPECT_EQ(std::fmod(size * 2, 1.0), 0.0) << size;  // half points
        const TPage page = Draw600(*e);
        EXPECT_EQ(InkOutside(page.image, page.box), 0);
        const QRect ink = InkIn(page.image, page.box);
        ASSERT_FALSE(ink.isNull()) << "nothing drawn";
        if (c.lines) EXPECT_EQ(InkLines(page.image, page.box), c.lines);

        switch (c.expect) {
        case Design: EXPECT_EQ(size, c.size); break;
        case Shrunk:
            EXPECT_LT(size, c.size);
            EXPECT_GE(size, c.minimum);
            EXPECT_TRUE(FitsOnPage(*e, size, Widened(page.box, 1.005))) << size << " pt";
            EXPECT_FALSE(FitsOnPage(*e, size + 0.5, page.box)) << size + 0.5 << " pt fits as well";
            break;
        case Minimum:
            EXPECT_EQ(size, c.minimum);
            EXPECT_FALSE(FitsOnPage(*e, size, page.box));  // and cut off at the box (no ink outside)
            break;
        }
        if (c.angle != 0) continue;  // a turned text starts at the corner
        // Alignment and layout: the ink keeps to its side of the box, within a font's blank edges.
        const double em = size * kDpi / 72;
        const double slackX = 0.15 * em, slackY = 0.35 * em;
        switch (c.alignment) {
        case taLeftJustify: EXPECT_LE(ink.left() - page.box.left(), slackX); break;
        case taRightJustify: EXPECT_LE(page.box.right() - ink.right(), slackX); break;
        case taCenter:
            EXPECT_LE(std::abs(ink.center().x() - page.box.center().x()), slackX);
            EXPECT_GT(ink.left() - page.box.left(), 0);
            break;
        }
        if (c.expect != Minimum && c.byLayout) switch (c.layout) {
            case tlTop: EXPECT_LE(ink.top() - page.box.top(), slackY); break;
            case tlBottom: EXPECT_LE(page.box.bottom() - ink.bottom(), slackY); break;
            case tlCenter: EXPECT_LE(std::abs(ink.center().y() - page.box.center().y()), slackY); break;
            }
    }
}

// A word too long for a line even at the minimum breaks inside rather than run out unseen, and
// only that word: the words before it keep their line. While a size fits, it stays whole.
TEST_F(ShrinkToFit, AWordBreaksOnlyWhenItCannotFitAtTheMinimum) {
    auto p = NewPattern();
    TTextElement *e = ShrinkingText(*p, QRectF(10, 10, 25, 40), "MR KONSTANTYNOPOLITANCZYKIEWICZOWNA", 14, 6);
    e->SetAlignment(taLeftJustify);
    e->SetLayout(tlTop);
    struct Case {
        double minimum;
        bool broken;
    } cases[] = {{2, false}, {8, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.minimum);
        e->SetMinFontSize(c.minimum);
        const TPage page = Draw600(*e);
        EXPECT_EQ(InkOutside(page.image, page.box), 0);
        const QStringList lines = DrawnLines(*e, Mapping(kDpi / 25.4), kDpi).lines;
        ASSERT_FALSE(lines.isEmpty());
        const QString word = "KONSTANTYNOPOLITANCZYKIEWICZOWNA";
        if (c.broken) {
            EXPECT_EQ(lines.front(), "MR");
            EXPECT_GT(lines.size(), 2);
            EXPECT_EQ(lines.mid(1).join(""), word);
        } else {
            EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const QString &l) { return l.endsWith(word); }))
                << lines.join("|").toStdString();
        }
    }
}

// The size and the lines are chosen once for every device: the editor at several zooms draws the
// lines of the 600 dpi page at its size.
TEST_F(ShrinkToFit, EveryZoomDrawsTheLinesAndTheSizeOfThePrintedPage) {
    auto p = NewPattern();
    p->SetWidth(100);
    p->SetHeight(100);
    TTextElement *e = AddText(*p, 10, 10, 50, 12);
    e->SetAlignment(taCenter);
    e->SetShrinkToFit(true);
    e->SetMinFontSize(4);
    for (const QString &text : {"Maria Magdalena Kowalska-Nowak", "Anna Maria Wisniewska\r\nul. Dluga 5, Warszawa",
                                "ab cd ef gh ij kl mn op qr st uv wx yz ab cd ef gh ij kl mn op qr st uv wx yz"}) {
        SCOPED_TRACE(text.toStdString());
        e->SetText(text);
        e->SetFontSize(28);
        ASSERT_LT(e->ShownFontSize(), 28);
        const TDrawnText printed = DrawnLines(*e, Mapping(kDpi / 25.4), kDpi);
        EXPECT_NEAR(printed.points, e->ShownFontSize(), 1e-6);
        EXPECT_GT(printed.lines.size(), 1);
        for (int zoom : {25, 50, 100, 150, 200, 400}) {
            const TDrawnText shown = DrawnLines(*e, TDeviceMapping::Screen(zoom), 96);
            EXPECT_EQ(shown.lines, printed.lines) << zoom;
            EXPECT_NEAR(shown.points, printed.points, 1e-6) << zoom;
        }
    }
}

// Keys of ours, written only when used: the file of a text that never shrinks stays as it was, and
// the minimum reads back in half points with the file's decimal separator.
TEST_F(ShrinkToFit, TheKeysAreWrittenOnlyWhenUsedAndReadBack) {
    struct Case {
        bool shrink;
        double minimum;
        const char *shrinkKey, *minimumKey;  // as written; "(none)" for no key
    } cases[] = {
        {false, 6, "(none)", "(none)"},
        {true, 6, "1", "(none)"},
        {true, 7.5, "1", "7.5"},
        {false, 9, "(none)", "9"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.shrinkKey) + " " + c.minimumKey);
        auto p = NewPattern();
        TTextElement *e = AddText(*p);
        e->SetShrinkToFit(c.shrink);
        e->SetMinFontSize(c.minimum);
        ASSERT_TRUE(p->Save());
        const TIniFile file(p->FileName());
        const QString section = PatternKeys::ElementPrefix + e->Name();
        EXPECT_EQ(file.ReadString(section, PatternKeys::ShrinkToFit, "(none)"), c.shrinkKey);
        QString minimum = file.ReadString(section, PatternKeys::MinFontSize, "(none)");
        EXPECT_EQ(minimum.replace(',', '.'), c.minimumKey);
        TPattern back(p->FileName());
        back.Load();
        const auto *read = static_cast<const TTextElement *>(back.FindElement(e->Name()));
        ASSERT_TRUE(read);
        EXPECT_EQ(read->ShrinkToFit(), c.shrink);
        EXPECT_EQ(read->MinFontSize(), c.minimum);
    }
    // A minimum between half points, written by hand, is the nearest half point.
    const struct {
        const char *written;
        double read;
    } minima[] = {{"6.3", 6.5}, {"7,2", 7}, {"0", 1}, {"-4", 1}, {"5000", 1000}, {"abc", 6}};
    for (const auto &m : minima) {
        TestSupport::WriteFile(Path("hand.tqp"), QByteArray("[Pattern options]\r\nWidth=40\r\nHeight=40\r\n"
                                                            "[PatternElement_T]\r\nClassType=TTextElement\r\n"
                                                            "Width=20\r\nHeight=10\r\nShrinkToFit=1\r\nMinFontSize=") +
                                                     m.written + "\r\n");
        TPattern p(Path("hand.tqp"));
        p.Load();
        const auto *t = static_cast<const TTextElement *>(p.FindElement("T"));
        ASSERT_TRUE(t) << m.written;
        EXPECT_TRUE(t->ShrinkToFit()) << m.written;
        EXPECT_EQ(t->MinFontSize(), m.read) << m.written;
    }
}

// The Windows version reads the saved file without our keys: it prints the text at its design size,
// pixel for pixel as a text that never shrank, with the text as last shown.
TEST_F(ShrinkToFit, TheWindowsVersionPrintsTheDesignSize) {
    auto p = NewPattern();
    TTextElement *shrinking = ShrinkingText(*p, QRectF(2, 2, 30, 8), "MARIA MAGDALENA KOWALSKA-NOWAK", 18, 5.5);
    ASSERT_LT(shrinking->ShownFontSize(), 18);
    ASSERT_TRUE(p->Save());

    QString text = QString::fromUtf8(TestSupport::ReadFile(p->FileName()));
    ASSERT_TRUE(text.contains("ShrinkToFit=1\r\n"));
    text.remove(QRegularExpression("(ShrinkToFit|MinFontSize)=[^\r]*\r\n"));
    TestSupport::WriteFile(Path("windows.tqp"), text.toUtf8());
    TPattern windows(Path("windows.tqp"));
    windows.Load();
    const auto *seen = static_cast<const TTextElement *>(windows.FindElement(shrinking->Name()));
    ASSERT_TRUE(seen);
    EXPECT_FALSE(seen->ShrinkToFit());
    EXPECT_EQ(seen->Text(), shrinking->Text());
    EXPECT_EQ(seen->ShownFontSize(), 18);

    shrinking->SetShrinkToFit(false);  // the same text as one that never shrank
    EXPECT_EQ(Draw600(*seen).image, Draw600(*shrinking).image);
}

// A design without the keys, the Windows version's own, draws each text as the formatted text
// output always gave it, pixel for pixel, and saves without the keys.
TEST_F(ShrinkToFit, ADesignWithoutTheKeysDrawsAsBefore) {
    const QString design = Path("card.tqp");
    ASSERT_TRUE(QFile::copy(TestSupport::SourceDir() + "/tests/patterns/fixtures/windows-business-card.tqp", design));
    QFile::setPermissions(design, QFile::ReadOwner | QFile::WriteOwner);
    TPattern p(design);
    p.Load();
    const TDeviceMapping printer = Mapping(kDpi / 25.4);
    for (const bool byLayout : {false, true}) {
        p.SetPlacesTextByLayout(byLayout);
        for (const TElement *e : p.Elements()) {
            const auto *t = e->AsText();
            if (!t) continue;
            SCOPED_TRACE(t->Name().toStdString() + (byLayout ? " by layout" : " as before"));
            EXPECT_FALSE(t->ShrinkToFit());
            EXPECT_EQ(t->ShownFontSize(), t->FontSize());
            const TPage page = Draw600(*t);
            QImage before(page.image.size(), QImage::Format_RGB32);
            before.setDotsPerMeterX(page.image.dotsPerMeterX());
            before.setDotsPerMeterY(page.image.dotsPerMeterY());
            before.fill(Qt::white);
            QPainter painter(&before);
            if (!t->Transparent()) painter.fillRect(page.box, QColor::fromRgb(ColorRefToRgb(t->TextBColor())));
            painter.setFont(ElementFont(*t, RoundHalfEven(printer.ToDevice(axVertical, t->FontSize(), muPoint))));
            painter.setPen(QColor::fromRgb(ColorRefToRgb(t->TextColor())));
            DrawFormattedText(painter, page.box, t->Text(), t->Alignment(), t->Layout(),
                              !byLayout && t->Layout() != tlTop);
            painter.end();
            EXPECT_EQ(page.image, before);
        }
    }
    TPattern again(design);
    again.Load();
    ASSERT_TRUE(again.Save());
    const QByteArray saved = TestSupport::ReadFile(design);
    EXPECT_FALSE(saved.contains("ShrinkToFit"));
    EXPECT_FALSE(saved.contains("MinFontSize"));
}

}  // namespace
