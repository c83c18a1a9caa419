/*
 * Draws a paper size in millimetres together with a calibration, both set at once by SetSheet,
 * which schedules a repaint. paintEvent passes each corner through CalibratedPoint and multiplies
 * its shift by kExaggeration. It then scales the paper and the shifted corners to fit the widget,
 * and draws the paper, a dashed outline through the shifted corners, a dot at each one, and the
 * unexaggerated shift from CornerText.
 */
#include "ui/print/CalibrationView.h"

#include "printing/Calibration.h"

#include <QPainter>
#include <QPainterPath>
#include <QTextOption>

#include <algorithm>
#include <array>

namespace {

std::array<QPointF, 4> Corners(QSizeF paper) {
    // The order is 0 top left, 1 top right, 2 bottom left, 3 bottom right; CornerText and the
    // top/left tests in paintEvent depend on it.
    return {QPointF(0, 0), QPointF(paper.width(), 0), QPointF(0, paper.height()),
            QPointF(paper.width(), paper.height())};
}

// The plus sign appears only above 0.05, so a shift that rounds to 0.0 gets none. For example,
// 0.04 gives "0.0" and 0.06 gives "+0.1". A negative value keeps its own minus sign.
QString Signed(double mm) { return (mm > 0.05 ? QStringLiteral("+") : QString()) + QString::number(mm, 'f', 1); }

}  // namespace

TCalibrationView::TCalibrationView(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("CalibrationView"));
    setMinimumSize(260, 320);
}

void TCalibrationView::SetSheet(QSizeF paperMm, const TCalibration &calibration) {
    paper_ = paperMm;
    calibration_ = calibration;
    update();
}

QString TCalibrationView::CornerText(int corner) const {
    // at() throws for a corner outside 0 to 3.
    const QPointF meant = Corners(paper_).at(static_cast<size_t>(corner));
    // The text shows the real shift, not the exaggerated one that is drawn.
    const QPointF shift = CalibratedPoint(calibration_, meant) - meant;
    return Signed(shift.x()) + QStringLiteral(" / ") + Signed(shift.y());
}

void TCalibrationView::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), palette().window());
    // Where the corners land, in millimetres of the drawing: the shifts ten times larger.
    const std::array<QPointF, 4> corners = Corners(paper_);
    std::array<QPointF, 4> landed{};
    // The bounds start at the paper itself, so the whole sheet always fits, however far the
    // corners move.
    QPointF least(0, 0), most(paper_.width(), paper_.height());
    for (size_t i = 0; i < corners.size(); ++i) {
        // For example, a real shift of 0.5 mm is drawn as 5 mm.
        landed[i] = corners[i] + (CalibratedPoint(calibration_, corners[i]) - corners[i]) * kExaggeration;
        least = QPointF(std::min(least.x(), landed[i].x()), std::min(least.y(), landed[i].y()));
        most = QPointF(std::max(most.x(), landed[i].x()), std::max(most.y(), landed[i].y()));
    }
    const QRectF bounds(least, most);
    // The paper and the landed corners fit, the dots whole.
    constexpr double kRoom = 6;
    // One scale is used for both axes, with a margin of 6 pixels that keeps the 3-pixel dots
    // whole. For example, in 260 by 320 pixels, bounds of 210 by 297 give min(248/210, 308/297),
    // about 1.04.
    const double scale = std::min((width() - 2 * kRoom) / bounds.width(), (height() - 2 * kRoom) / bounds.height());
    // The fitted bounds are centred in the widget, and their top left may be negative when a
    // corner moves outward.
    const QPointF origin = QPointF(width() - bounds.width() * scale, height() - bounds.height() * scale) / 2 -
                           bounds.topLeft() * scale;
    const auto onView = [&](QPointF mm) { return origin + mm * scale; };
    p.setPen(QPen(Qt::gray, 1));
    p.setBrush(Qt::white);
    const QRectF inner(onView({0, 0}), paper_ * scale);
    p.drawRect(inner);

    const QColor print(0, 90, 200);
    QPainterPath outline;
    // Around the sheet: top left, top right, bottom right, bottom left.
    outline.moveTo(onView(landed[0]));
    // Index 3 comes before 2 so that the outline goes around the sheet instead of crossing itself.
    outline.lineTo(onView(landed[1]));
    outline.lineTo(onView(landed[3]));
    outline.lineTo(onView(landed[2]));
    outline.closeSubpath();
    p.setPen(QPen(print, 1.5, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawPath(outline);
    for (size_t i = 0; i < landed.size(); ++i) {
        const QPointF dot = onView(landed[i]), at = onView(corners[i]);
        p.setPen(Qt::NoPen);
        p.setBrush(print);
        p.drawEllipse(dot, 3, 3);
        // The text inside the sheet, in its corner, clear of the corner and of its dot.
        const bool top = i < 2, left = i % 2 == 0;
        // For a top corner, the text starts 4 pixels below the lower of the corner and its dot;
        // for a bottom corner, it ends 4 pixels above the higher of the two. The 6-pixel gap for
        // left and right works the same way.
        const double y = top ? std::max(at.y(), dot.y()) + 4 : std::min(at.y(), dot.y()) - 4;
        const double x = left ? std::max(at.x(), dot.x()) + 6 : std::min(at.x(), dot.x()) - 6;
        // The box reaches from that point to the far sides of the drawn paper, so the alignment
        // places the text in its corner.
        const QRectF box(left ? x : inner.left(), top ? y : inner.top(), left ? inner.right() - x : x - inner.left(),
                         top ? inner.bottom() - y : y - inner.top());
        p.setPen(palette().windowText().color());
        p.drawText(box, CornerText(static_cast<int>(i)),
                   QTextOption((left ? Qt::AlignLeft : Qt::AlignRight) | (top ? Qt::AlignTop : Qt::AlignBottom)));
    }
}
