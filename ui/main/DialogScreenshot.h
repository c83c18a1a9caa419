#pragma once

#include <QString>

class TMainForm;

// The picture mode of the dialogs, for the documentation: once the main window shows, a dialog is
// opened as a user would open it, a picture of it is written to `file`, and the program ends.
//   "new-pattern": the new-design dialog of the business cards, a card design chosen;
//   "label-sheets": the new-design dialog of the label makers' sheets, "L71" searched and the
//   product of L7160 chosen;
//   "templates": its templates dialog after OK, the shipped business-card templates listed (or those
//   of the folder in TESSARA_TEMPLATES_FOLDER) and the first one previewed.
//   "element-windows": the text and the graphic element windows side by side over the active design,
//   each on the first element of its kind (a picture of the whole screen).
//   "barcode-window": the barcode window beside the active design, on its first barcode (a picture
//   of the whole screen).
//   "data-source": the data source window of the active design, which reads external data.
//   "calibration": the calibration window of the current printer, with a correction entered.
// False for a name that is none of these (nothing is scheduled).
bool GrabDialogScreenshot(TMainForm &form, const QString &dialog, const QString &file);
