#pragma once

#include "catalogue/SheetLayout.h"
#include "patterns/EditorInterfaces.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class TBarcodeElement;
class TElement;
class TGraphElement;
class TPicture;
class TTextElement;

// The mouse of a control on the pattern panel, as the editor handles it: where a button went down,
// a left click, and moves (all in panel pixels). `drag`, when set, gives the widget that carries on
// a drag begun with the left button on the control (an element's selection frame): the press and
// what follows go to it from the first move on.
struct TPanelMouse {
    std::function<void(QPoint)> down;
    std::function<void()> click;
    std::function<void(QPoint)> move;
    std::function<QWidget *()> drag;
};

// Tracks a left click: a press and a release of the left button on the same control.
class TClickTracker {
public:
    void Press(const QMouseEvent &event);
    // True when the release completes a click.
    bool Release(const QMouseEvent &event, const QRect &rect);

private:
    bool pressed_ = false;
};

// What the on-screen controls of elements share: a child of the pattern panel that places itself
// where the document says, paints its element with the element's own Draw (the renderer of
// printed copies, at its view's zoom, so that the editor shows what is printed), shows the
// element's name as its hint, tells of a left press and of a left click, hands a drag that begins on
// it to the widget the editor names, and reports mouse moves to the panel (ruler markers).
class TElementControl : public QWidget, public IElementControl {
    Q_OBJECT
public:
    // `zoom` gives the zoom of the view the control belongs to.
    TElementControl(const TElement *element, QWidget *panel, TPanelMouse mouse, std::function<int()> zoom,
                    const QString &objectName);
    void SetGeometry(const QRect &rect) override { setGeometry(rect); }
    void SetHint(const QString &hint) override { setToolTip(hint); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    // Sends a mouse event at a panel position to the widget that carries the drag.
    void Forward(QEvent::Type type, QPoint panelPos, Qt::MouseButton button, Qt::MouseButtons buttons,
                 Qt::KeyboardModifiers modifiers);

    const TElement *shown_;
    TPanelMouse mouse_;
    std::function<int()> zoom_;
    TClickTracker click_;
    // The left press a drag may start from (panel pixels), and the widget the drag went to.
    std::optional<QPoint> pressed_;
    QPointer<QWidget> dragTarget_;
};

// The on-screen control of a text element: the element's text as a printed copy shows it. A click
// selects the element.
class TVisibleTextElement : public TElementControl {
    Q_OBJECT
public:
    TVisibleTextElement(TTextElement *element, QWidget *panel, TPanelMouse mouse, std::function<int()> zoom);
    TTextElement *Element() const { return element_; }
    // The rotation, kept within 0 to 360.
    int Angle() const { return angle_; }
    void SetAngle(int angle);

    void Refresh() override;

private:
    TTextElement *element_;
    int angle_ = 0;
};

// The on-screen control of a graphic element: its picture as a printed copy shows it, stretched
// over the control whatever Stretch and Center say, white as white.
class TVisibleGraphElement : public TElementControl {
    Q_OBJECT
public:
    TVisibleGraphElement(TGraphElement *element, QWidget *panel, TPanelMouse mouse, std::function<int()> zoom);
    TGraphElement *Element() const { return element_; }

    void Refresh() override { update(); }

private:
    TGraphElement *element_;
};

// The on-screen control of a barcode: the code as a printed copy shows it, or the reason its data
// makes none.
class TVisibleBarcodeElement : public TElementControl {
    Q_OBJECT
public:
    TVisibleBarcodeElement(TBarcodeElement *element, QWidget *panel, TPanelMouse mouse, std::function<int()> zoom);
    TBarcodeElement *Element() const { return element_; }

    void Refresh() override { update(); }

private:
    TBarcodeElement *element_;
};

// The product's pre-printed face under the elements: a picture stretched over the whole panel;
// on paper without one, the design's outline and safe margin as a guide (never printed).
class TBackgroundImage : public QWidget {
    Q_OBJECT
public:
    // `outline` gives the shape of the paper's cell, drawn as a guide on paper without a picture.
    TBackgroundImage(QWidget *panel, TPanelMouse mouse, std::function<int()> zoom,
                     std::function<TCellOutline()> outline = {});
    void SetPicture(std::shared_ptr<const TPicture> picture);
    const std::shared_ptr<const TPicture> &Picture() const { return picture_; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    std::shared_ptr<const TPicture> picture_;
    TPanelMouse mouse_;
    std::function<int()> zoom_;
    std::function<TCellOutline()> outline_;
    TClickTracker click_;
};
