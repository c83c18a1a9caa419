#pragma once

#include "platform/Barcode.h"

#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QRgb>
#include <QSizeF>
#include <QString>

#include <vector>

// What an encoded barcode holds, shared by its copies: the outcome of the encoding and libzint's
// vector layout in modules (x across, y down from the symbol's top left corner, quiet zones
// included). Made by TBarcode::Encode, read by TBarcode::Draw.

// One line of human-readable text: its baseline starts, centres or ends at `anchor` (`align`), in
// letters `fontSize` modules high, and should take no more than `width` modules across (0: any).
struct TBarcodeText {
    QPointF anchor;
    double fontSize = 0;
    double width = 0;
    Qt::Alignment align = Qt::AlignHCenter;
    QString text;
};

struct TBarcodeLayout {
    TBarcodeError error = TBarcodeError::None;
    QString detail;
    QString humanText;

    bool linear = false;
    QSizeF size;
    // The foreground rectangles, and the same as one path (what a 2-D code draws scaled whole).
    std::vector<QRectF> bars;
    QPainterPath path;
    std::vector<TBarcodeText> texts;
    // A linear code's band of bars, from top to bottom in modules: the part that stretches to the
    // box's height. What lies above or below it (bearer bars, guard bars reaching down between the
    // digits, the text) keeps the module's size.
    double bandTop = 0, bandBottom = 0;

    QRgb foreground = 0xFF000000, background = 0xFFFFFFFF;
};
