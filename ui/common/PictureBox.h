#pragma once

#include <QImage>
#include <QMargins>
#include <QRect>
#include <QWidget>

// Shows a picture scaled to fit the box, keeping its proportions, centred, and smoothly scaled, so
// that a sheet drawing of one-pixel outlines stays readable at any size. With a margin the picture
// keeps 10 pixels clear of each edge (FitPictureInBox).
class QFrame;

class TPictureBox : public QWidget {
    Q_OBJECT
public:
    explicit TPictureBox(QWidget *parent = nullptr, bool margin = false);
    // A sunken panel named `panelName` filled by a new picture box named `boxName`, `inset` clear of
    // the panel's edges.
    static QFrame *InPanel(QWidget *parent, const char *panelName, const char *boxName, bool margin, QMargins inset,
                           TPictureBox *&box);

    // A null picture shows nothing: the box's background.
    void SetPicture(const QImage &picture);
    const QImage &Picture() const { return picture_; }
    // Where the picture is drawn, in the box's coordinates; empty without a picture.
    QRect PictureRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage picture_;
    bool margin_;
};
