#pragma once

#include <QColor>
#include <QPoint>
#include <QWidget>

class QMenu;

// A selection frame: a light control over another one on the same parent, with a frame line and
// eight sizing handles. Dragging inside it moves it; dragging a handle resizes it; it never becomes
// narrower or lower than three handles. While the left button is held the frame has the mouse, so
// the drag goes on wherever the mouse goes.
//
// Frames with the same owner form a group: pressing one gives it the focus and takes it from the
// others. Only a frame with the focus shows its handles and its position and size texts.
class TRectBox : public QWidget {
    Q_OBJECT
public:
    enum TFrameType { ftOuter, ftInner, ftMiddle };

    // `owner` is the window the frame belongs to (frames of one owner share the focus).
    explicit TRectBox(QWidget *owner, QWidget *parent = nullptr);

    QWidget *Owner() const { return owner_; }

    bool AutoForeGround() const { return autoForeGround_; }
    void SetAutoForeGround(bool value) { autoForeGround_ = value; }
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool value);
    TFrameType FrameType() const { return frameType_; }
    void SetFrameType(TFrameType value);
    bool HidePassiveFrame() const { return hidePassiveFrame_; }
    void SetHidePassiveFrame(bool value);
    const QString &Caption() const { return caption_; }
    void SetCaption(const QString &value);
    int BoxSize() const { return boxSize_; }
    // Takes only values from 2 to 50, made odd (8 becomes 9).
    void SetBoxSize(int value);
    QColor BoxColor() const { return boxColor_; }
    void SetBoxColor(const QColor &value);
    QColor ActiveFrameColor() const { return activeFrameColor_; }
    void SetActiveFrameColor(const QColor &value);
    QColor PassiveFrameColor() const { return passiveFrameColor_; }
    void SetPassiveFrameColor(const QColor &value);
    QColor InfoTextColor() const { return infoTextColor_; }
    void SetInfoTextColor(const QColor &value);
    bool DrawFrame() const { return drawFrame_; }
    void SetDrawFrame(bool value);
    bool DrawBoxes() const { return drawBoxes_; }
    void SetDrawBoxes(bool value);
    bool ShowPos() const { return showPos_; }
    void SetShowPos(bool value);
    bool ShowSize() const { return showSize_; }
    void SetShowSize(bool value);
    bool Focus() const { return focus_; }
    void SetFocus(bool value);
    QMenu *PopupMenu() const { return popupMenu_; }
    void SetPopupMenu(QMenu *menu) { popupMenu_ = menu; }

    // The drag state: whether the left button went down on the frame, where (in the frame; (-1, -1)
    // after a release), and the zone under the mouse (0 to 9).
    bool MouseHeld() const { return mouseHeld_; }
    QPoint DownPoint() const { return downPoint_; }
    int HitZone() const { return hitZone_; }
    QColor CurrentFrameColor() const { return currentFrameColor_; }
    // The keys held at the last mouse move of a drag (Ctrl turns snapping off for the drag).
    Qt::KeyboardModifiers DragModifiers() const { return dragModifiers_; }
    // The frame line's rectangle for the frame type.
    QRect FrameRect() const;
    // The next left press moves the frame wherever it lands, on a handle too (a drag that began on
    // the element before the frame was there).
    void MoveOnNextPress() { moveOnNextPress_ = true; }

signals:
    // Raised during painting, before the frame line is drawn.
    void Paint(QPainter &painter, const QRect &frameRect);
    // Raised for every mouse move while the frame is dragged with the left button.
    void RectMove();
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint pos);
    void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint pos);
    void Click();
    void DblClick();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    template <typename T> void Store(T &field, const T &value);
    int Inset() const;
    void HitTest(QPoint pos);

    QWidget *owner_;
    Qt::KeyboardModifiers dragModifiers_;
    bool autoForeGround_ = true;
    bool autoSize_ = false;
    TFrameType frameType_ = ftOuter;
    bool hidePassiveFrame_ = false;
    QString caption_;
    int boxSize_ = 5;
    QColor boxColor_ = Qt::black;
    QColor activeFrameColor_ = Qt::black;
    QColor passiveFrameColor_ = QColor(128, 128, 128);
    QColor infoTextColor_ = Qt::black;
    bool drawFrame_ = true;
    bool drawBoxes_ = true;
    bool showPos_ = false;
    bool showSize_ = false;
    bool focus_ = false;
    QMenu *popupMenu_ = nullptr;

    bool moveOnNextPress_ = false;
    bool mouseHeld_ = false;
    QPoint downPoint_{0, 0};
    int hitZone_ = 0;
    QColor currentFrameColor_ = Qt::black;
};
