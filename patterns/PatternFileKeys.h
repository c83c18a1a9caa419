#pragma once

#include <QString>

// The section and key names of a design file. The Windows version reads the same names, so they
// are spelled here once and never changed; keys of our own are new names it ignores.
namespace PatternKeys {

// [Pattern options]
inline const QString Options = QStringLiteral("Pattern options");
inline const QString Width = QStringLiteral("Width");
inline const QString Height = QStringLiteral("Height");
inline const QString Orientation = QStringLiteral("Orientation");
inline const QString PatternSizeType = QStringLiteral("PatternSizeType");
inline const QString PatternType = QStringLiteral("PatternType");
inline const QString ExtDataFile = QStringLiteral("ExtDataFile");
inline const QString ExtDataTable = QStringLiteral("ExtDataTable");
inline const QString UserColumns = QStringLiteral("UserColumns");
inline const QString UserRows = QStringLiteral("UserRows");
inline const QString UserSpaceX = QStringLiteral("UserSpaceX");
inline const QString UserSpaceY = QStringLiteral("UserSpaceY");
inline const QString UserLeft = QStringLiteral("UserLeft");
inline const QString UserTop = QStringLiteral("UserTop");
// Ours: how texts sit in their boxes. "Layout" places them as their layout says; without the key
// (every file of the Windows version) centred and bottom texts print as one line at the top.
inline const QString TextPlacement = QStringLiteral("TextPlacement");
inline const QString TextPlacementByLayout = QStringLiteral("Layout");
// Ours: the code page the external dBase, Paradox or CSV table is read in (866, 1250, 65001 for
// UTF-8), for tables whose header names none or a wrong one. Without it, what the file says.
inline const QString ExtDataCodePage = QStringLiteral("ExtDataCodePage");
// 0: the first row of a sheet is a record, and its columns are named "A", "B", ...
inline const QString ExtDataHeaderRow = QStringLiteral("ExtDataHeaderRow");
// Ours: the running number of texts' "{#}" fields (TRunningNumber), each key only when it differs
// from its default: the first number (1), the step (1), the least number of digits, written with
// leading zeros (0), 1 to count printed copies instead of records, 1 when the design keeps the next
// run's first number in NumberStart.
inline const QString NumberStart = QStringLiteral("NumberStart");
inline const QString NumberStep = QStringLiteral("NumberStep");
inline const QString NumberDigits = QStringLiteral("NumberDigits");
inline const QString NumberPerCopy = QStringLiteral("NumberPerCopy");
inline const QString NumberKeepNext = QStringLiteral("NumberKeepNext");
// Ours: the sheet the copies are printed on, when the design has one (else the default paper):
// a known size's id ("A4", "US-Letter"), written with its size so that a size this program does
// not know reads back, or only the size for a sheet in millimetres.
inline const QString SheetSize = QStringLiteral("SheetSize");
inline const QString SheetWidth = QStringLiteral("SheetWidth");
inline const QString SheetHeight = QStringLiteral("SheetHeight");
// Ours: the product a design of the user-defined size was made on, found again when it is here: a
// label maker's product by maker and part number, or the user's own product by its id.
inline const QString LabelMaker = QStringLiteral("LabelMaker");
inline const QString LabelPart = QStringLiteral("LabelPart");
inline const QString UserPaper = QStringLiteral("UserPaper");
// Ours: the outline of a cell ("round", "ellipse", "cd"; none for a rectangle), the radius of a
// rectangle's corners and the diameter of a CD's hole, each only when not 0.
inline const QString CellShape = QStringLiteral("CellShape");
inline const QString CellCorner = QStringLiteral("CellCorner");
inline const QString CellHole = QStringLiteral("CellHole");
// Ours: grids after the first (which the User keys hold): "Grids" their total number, and for the
// n-th grid (n from 2) Grid<n>Columns, Grid<n>Rows, Grid<n>Left, Grid<n>Top, Grid<n>SpaceX,
// Grid<n>SpaceY.
inline const QString Grids = QStringLiteral("Grids");
inline const QString GridPrefix = QStringLiteral("Grid");
// Whether a key of the options section is one of the sheet's, product's and grids' above.
bool IsSheetLayoutKey(const QString &key);

// [PatternElement_<name>], one section per element, back-most first.
inline const QString ElementPrefix = QStringLiteral("PatternElement_");
inline const QString Left = QStringLiteral("Left");
inline const QString Top = QStringLiteral("Top");
inline const QString ClassType = QStringLiteral("ClassType");
inline const QString FileName = QStringLiteral("FileName");
inline const QString Stretch = QStringLiteral("Stretch");
inline const QString Center = QStringLiteral("Center");
// The data column whose value names each record's picture (the Windows version prints FileName).
inline const QString PictureColumn = QStringLiteral("PictureColumn");
inline const QString Text = QStringLiteral("Text");
inline const QString DataColumn = QStringLiteral("DataColumn");
inline const QString FontName = QStringLiteral("FontName");
inline const QString FontSize = QStringLiteral("FontSize");
inline const QString TextAngle = QStringLiteral("TextAngle");
inline const QString TextColor = QStringLiteral("TextColor");
inline const QString TextBColor = QStringLiteral("TextBColor");
inline const QString FontStylesB = QStringLiteral("FontStylesB");
inline const QString FontStylesI = QStringLiteral("FontStylesI");
inline const QString FontStylesU = QStringLiteral("FontStylesU");
inline const QString Alignment = QStringLiteral("Alignment");
inline const QString Layout = QStringLiteral("Layout");
// Ours: a text drawn smaller when it does not fit its box, down to MinFontSize points (a number
// in half points). Written only when the text shrinks or its minimum is not the default, so the
// Windows version, which prints FontSize, and files of texts that never shrink stay as they were.
inline const QString ShrinkToFit = QStringLiteral("ShrinkToFit");
inline const QString MinFontSize = QStringLiteral("MinFontSize");
// Ours, written only when set: a text with fields. "Fields=1" marks it (so that the braces of older
// texts never turn into fields), "FieldText" holds it as written (line breaks escaped as in Text),
// while Text holds it expanded for the record shown, which the Windows version prints;
// "DropEmptyLines=1" leaves out a line whose fields are all empty.
inline const QString Fields = QStringLiteral("Fields");
inline const QString FieldText = QStringLiteral("FieldText");
inline const QString DropEmptyLines = QStringLiteral("DropEmptyLines");
// Ours: the form of a date in the text's DataColumn ("short", "long" or a pattern such as
// "d MMMM yyyy"); only when set. Text holds the date as last shown.
inline const QString DateFormat = QStringLiteral("DateFormat");

// Ours: elements of kinds the Windows version does not know. Its reader stops at a
// "PatternElement_" section of an unknown class, so these live in sections of another prefix, which
// it skips, placed among the element sections where they stand; StackIndex (0 the back-most of all
// elements) keeps the place also when a program that keeps unknown sections moves them.
inline const QString OwnElementPrefix = QStringLiteral("Element_");
inline const QString StackIndex = QStringLiteral("StackIndex");
// [Element_<name>] with ClassType=TBarcodeElement.
inline const QString Symbology = QStringLiteral("Symbology");
inline const QString BarcodeData = QStringLiteral("Data");
inline const QString ContactCard = QStringLiteral("ContactCard");
inline const QString ContactName = QStringLiteral("ContactName");
inline const QString ContactOrganisation = QStringLiteral("ContactOrganisation");
inline const QString ContactTitle = QStringLiteral("ContactTitle");
inline const QString ContactPhone = QStringLiteral("ContactPhone");
inline const QString ContactMobile = QStringLiteral("ContactMobile");
inline const QString ContactEmail = QStringLiteral("ContactEmail");
inline const QString ContactWeb = QStringLiteral("ContactWeb");
inline const QString ContactAddress = QStringLiteral("ContactAddress");
inline const QString ErrorCorrection = QStringLiteral("ErrorCorrection");
inline const QString ShowText = QStringLiteral("ShowText");
inline const QString QuietZones = QStringLiteral("QuietZones");
inline const QString Rotation = QStringLiteral("Rotation");
inline const QString BarColor = QStringLiteral("BarColor");
inline const QString BackColor = QStringLiteral("BackColor");
inline const QString Transparent = QStringLiteral("Transparent");

// [Data]: the design's own records.
inline const QString Data = QStringLiteral("Data");
inline const QString TextElements = QStringLiteral("TextElements");
inline const QString RecordCount = QStringLiteral("RecordCount");
inline const QString RecordPrefix = QStringLiteral("Record");
// Ends each value of a record line.
inline const QString NewRecord = QStringLiteral("#NEWREC#");

// Ours, in any section: "Exact" and a key hold that key's text exactly where the Windows form of
// the text cannot (see FileText): ExactText beside an element's Text, ExactRecord<n> beside
// Record<n>.
inline const QString ExactPrefix = QStringLiteral("Exact");

}  // namespace PatternKeys
