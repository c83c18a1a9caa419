/*
 * Gives each main-window command a compile-time identity. TCommandId holds a pointer to a string
 * literal, and only Cmd, a struct no object can be made of, may construct one, so every id in use
 * is one of Cmd's static constexpr members. Ids compare by the text they point to and print as
 * that text, so tests and error output can name a command. The empty-named Separator shares the
 * type, which lets a menu or toolbar list mix gaps with commands.
 */
#pragma once

#include <ostream>
#include <string_view>

// One of the main window's commands. Its name is the object name of the command's QAction
// ("actSaveFile"), which tests and stored settings know it by, so the names stay as they are. Only
// the constants of Cmd below make one: a command is never looked up by a string that could be
// misspelt, and a misspelt constant fails the build.
class TCommandId {
public:
    // The pointer is to a literal given in Cmd, so it lives for the whole run, and it is never
    // null.
    constexpr const char *Name() const { return name_; }
    // Cmd::Separator: the gap between two groups of a menu or toolbar list, no command.
    constexpr bool IsSeparator() const { return *name_ == '\0'; }
    // Compares texts, not pointers, so copies of one constant are equal even if the literal ends
    // up at two addresses. The names in Cmd are all distinct, so Cmd::Undo == Cmd::Redo is false,
    // and Separator equals only itself.
    friend constexpr bool operator==(TCommandId a, TCommandId b) { return std::string_view(a.name_) == b.name_; }
    // For error messages and test output.
    friend std::ostream &operator<<(std::ostream &out, TCommandId id) { return out << id.name_; }

private:
    // Only Cmd can reach the private constructor; other code copies Cmd's constants but cannot
    // make new ids.
    friend struct Cmd;
    // constexpr so each Cmd member is a compile-time constant; explicit so a bare string never
    // turns into an id.
    constexpr explicit TCommandId(const char *name) : name_(name) {}
    // Points at a literal in Cmd; the id neither owns nor copies the text.
    const char *name_;
};

// Every command of the main window; each has its row in the command table (ui/main/MainForm.cpp).
struct Cmd {
    // Cmd only groups constants, so constructing it is refused at compile time.
    Cmd() = delete;
    // The empty name is what IsSeparator tests for; every other constant has a non-empty name.
    static constexpr TCommandId Separator{""};

    // File and program commands.
    static constexpr TCommandId NewFile{"actNewFile"};
    static constexpr TCommandId NewSheet{"actNewSheet"};
    static constexpr TCommandId NewDiplom{"actNewDiplom"};
    static constexpr TCommandId NewCardBoardA4{"actNewCardBoardA4"};
    static constexpr TCommandId NewBusinessCard{"actNewBusinessCard"};
    static constexpr TCommandId NewCertificate{"actNewCertificate"};
    static constexpr TCommandId NewWhiteLabel{"actNewWhiteLabel"};
    static constexpr TCommandId NewColorLabel{"actNewColorLabel"};
    static constexpr TCommandId NewCDLabel{"actNewCDLabel"};
    static constexpr TCommandId NewOther{"actNewOther"};
    static constexpr TCommandId NewLabelSheets{"actNewLabelSheets"};
    static constexpr TCommandId OpenFile{"actOpenFile"};
    static constexpr TCommandId SaveFile{"actSaveFile"};
    static constexpr TCommandId SaveFileAs{"actSaveFileAs"};
    static constexpr TCommandId Print{"actPrint"};
    static constexpr TCommandId PagePreview{"actPagePreview"};
    static constexpr TCommandId MultiPrint{"actMultiPrint"};
    static constexpr TCommandId CloseFile{"actCloseFile"};
    static constexpr TCommandId CloseAllFiles{"actCloseAllFiles"};
    static constexpr TCommandId CloseApp{"actCloseApp"};
    static constexpr TCommandId Options{"actOptions"};
    // The only name here without the act prefix; its object name is exactly this text.
    static constexpr TCommandId Import{"mImport"};
    static constexpr TCommandId PatternOptions{"actPatternOptions"};
    static constexpr TCommandId WindowCascade{"actWindowCascade"};
    static constexpr TCommandId WindowTileHorizontal{"actWindowTileHorizontal"};
    static constexpr TCommandId WindowTileVertical{"actWindowTileVertical"};
    static constexpr TCommandId About{"actAbout"};

    // Zoom, snapping and the grid.
    static constexpr TCommandId ZoomIn{"actZoomIn"};
    static constexpr TCommandId ZoomOut{"actZoomOut"};
    static constexpr TCommandId SnapToElements{"actSnapToElements"};
    static constexpr TCommandId ShowGrid{"actShowGrid"};
    static constexpr TCommandId SnapToGrid{"actSnapToGrid"};
    static constexpr TCommandId GridStep{"actGridStep"};

    // Data.
    static constexpr TCommandId DataModeSingle{"actDataModeSingle"};
    static constexpr TCommandId DataModeMultiple{"actDataModeMultiple"};
    static constexpr TCommandId DataModeDb{"actDataModeDb"};
    static constexpr TCommandId FirstData{"actFirstData"};
    static constexpr TCommandId PriorData{"actPriorData"};
    static constexpr TCommandId NextData{"actNextData"};
    static constexpr TCommandId LastData{"actLastData"};
    static constexpr TCommandId InsertData{"actInsertData"};
    static constexpr TCommandId DeleteData{"actDeleteData"};
    static constexpr TCommandId DataSource{"actDataSource"};

    // Elements.
    static constexpr TCommandId CenterInsertText{"actCenterInsertText"};
    static constexpr TCommandId CenterInsertGraph{"actCenterInsertGraph"};
    static constexpr TCommandId CenterInsertBarcode{"actCenterInsertBarcode"};
    static constexpr TCommandId InsertText{"actInsertText"};
    static constexpr TCommandId InsertGraph{"actInsertGraph"};
    static constexpr TCommandId InsertBarcode{"actInsertBarcode"};
    static constexpr TCommandId Undo{"actUndo"};
    static constexpr TCommandId Redo{"actRedo"};
    static constexpr TCommandId EditDelete{"actEditDelete"};
    static constexpr TCommandId BringToFront{"actBringToFront"};
    static constexpr TCommandId SendToBack{"actSendToBack"};
    static constexpr TCommandId NextElement{"actNextElement"};
    static constexpr TCommandId PriorElement{"actPriorElement"};
    static constexpr TCommandId ElementProperties{"actElementProperties"};
    static constexpr TCommandId CenterOnDesignH{"actCenterOnDesignH"};
    static constexpr TCommandId CenterOnDesignV{"actCenterOnDesignV"};
    // The fine nudges have ids and names of their own, apart from the four plain ones.
    static constexpr TCommandId NudgeLeft{"actNudgeLeft"};
    static constexpr TCommandId NudgeRight{"actNudgeRight"};
    static constexpr TCommandId NudgeUp{"actNudgeUp"};
    static constexpr TCommandId NudgeDown{"actNudgeDown"};
    static constexpr TCommandId NudgeLeftFine{"actNudgeLeftFine"};
    static constexpr TCommandId NudgeRightFine{"actNudgeRightFine"};
    static constexpr TCommandId NudgeUpFine{"actNudgeUpFine"};
    static constexpr TCommandId NudgeDownFine{"actNudgeDownFine"};
    static constexpr TCommandId Narrow{"actNarrow"};
    static constexpr TCommandId Widen{"actWiden"};
    static constexpr TCommandId Shorten{"actShorten"};
    static constexpr TCommandId Lengthen{"actLengthen"};
    static constexpr TCommandId ChangeTemplate{"actChangeTemplate"};

    // Text format.
    static constexpr TCommandId TextFrmBold{"actTextFrmBold"};
    static constexpr TCommandId TextFrmItalic{"actTextFrmItalic"};
    static constexpr TCommandId TextFrmUnderline{"actTextFrmUnderline"};
    static constexpr TCommandId TextFrmLeft{"actTextFrmLeft"};
    static constexpr TCommandId TextFrmHorCenter{"actTextFrmHorCenter"};
    static constexpr TCommandId TextFrmRight{"actTextFrmRight"};
    static constexpr TCommandId TextFrmTop{"actTextFrmTop"};
    static constexpr TCommandId TextFrmVertCenter{"actTextFrmVertCenter"};
    static constexpr TCommandId TextFrmBottom{"actTextFrmBottom"};
    static constexpr TCommandId TextColor{"actTextColor"};
    static constexpr TCommandId TextBColor{"actTextBColor"};
};
