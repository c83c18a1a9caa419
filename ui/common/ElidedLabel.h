#pragma once

#include <QLabel>

// A one-line label that gives way when its row is narrow: it shows as much of its text as fits,
// ending in an ellipsis, and then offers the whole text as its tool tip. Its minimum width is that
// of the ellipsis, so the widgets beside it keep their room at any window width.
class TElidedLabel : public QLabel {
    Q_OBJECT
public:
    explicit TElidedLabel(QWidget *parent = nullptr);
    void SetFullText(const QString &text);
    const QString &FullText() const { return fullText_; }

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void Elide();
    QString fullText_;
};
