#pragma once

// How a dragged element snaps in the editor, kept per user (section "Options").
struct TSnapSettings {
    bool toElements = true;  // to the other elements and the design's centre lines
    bool showGrid = false;
    bool toGrid = false;
    double gridStep = 5.0;  // millimetres

    static constexpr double kMinGridStep = 0.5, kMaxGridStep = 100.0;
};

TSnapSettings StoredSnapSettings();
void SaveSnapSettings(const TSnapSettings &settings);
