#include "ui/main/ElementCommands.h"

#include "patterns/BarcodeElement.h"
#include "patterns/Element.h"
#include "patterns/Pattern.h"
#include "patterns/PatternHistory.h"
#include "patterns/PatternView.h"
#include "ui/common/ColorGlyphs.h"
#include "ui/common/ToolForms.h"
#include "ui/main/MainForm.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFontDatabase>
#include <QLineEdit>
#include <QToolButton>

#include <algorithm>

namespace {

struct TFormatCommand {
    TCommandId id;
    enum { Style, Alignment, Layout, TextColor, BackColor } kind;
    uint8_t value;  // the style bit, or the alignment or layout it sets
};

constexpr TFormatCommand kFormatCommands[] = {
    {Cmd::TextFrmBold, TFormatCommand::Style, fsBold},
    {Cmd::TextFrmItalic, TFormatCommand::Style, fsItalic},
    {Cmd::TextFrmUnderline, TFormatCommand::Style, fsUnderline},
    {Cmd::TextFrmLeft, TFormatCommand::Alignment, taLeftJustify},
    {Cmd::TextFrmHorCenter, TFormatCommand::Alignment, taCenter},
    {Cmd::TextFrmRight, TFormatCommand::Alignment, taRightJustify},
    {Cmd::TextFrmTop, TFormatCommand::Layout, tlTop},
    {Cmd::TextFrmVertCenter, TFormatCommand::Layout, tlCenter},
    {Cmd::TextFrmBottom, TFormatCommand::Layout, tlBottom},
    {Cmd::TextColor, TFormatCommand::TextColor, 0},
    {Cmd::TextBColor, TFormatCommand::BackColor, 0},
};

const TFormatCommand *FindFormatCommand(TCommandId id) {
    for (const TFormatCommand &c : kFormatCommands)
        if (c.id == id) return &c;
    return nullptr;
}

QColor ColorOf(uint32_t colorRef) { return QColor::fromRgb(ColorRefToRgb(colorRef)); }
uint32_t ColorRefOf(const QColor &color) { return RgbToColorRef(color.rgb()); }

}  // namespace

TElementCommands::TElementCommands(TMainForm &main, const TControls &controls)
    : QObject(&main), main_(main), controls_(controls) {}

TPattern *TElementCommands::Pattern() const { return main_.ActivePattern(); }

TTextElement *TElementCommands::SelectedText() const { return dynamic_cast<TTextElement *>(main_.ActiveElement()); }

bool TElementCommands::EditorHasFocus() const {
    // A shortcut typed in a tool window (an element's property window, say) is that window's.
    return !qobject_cast<TToolForm *>(QApplication::activeWindow()) && main_.ActiveEditor();
}

void TElementCommands::Reload() const {
    if (windows_.reloadProperties) windows_.reloadProperties();
}

void TElementCommands::Connect() {
    struct TInsert {
        TCommandId atCentre, atPoint;
        TElementKind kind;
    };
    static constexpr TInsert kInserts[] = {
        {Cmd::CenterInsertText, Cmd::InsertText, TElementKind::Text},
        {Cmd::CenterInsertGraph, Cmd::InsertGraph, TElementKind::Graph},
        {Cmd::CenterInsertBarcode, Cmd::InsertBarcode, TElementKind::Barcode},
    };
    for (const TInsert &i : kInserts) {
        main_.SetCommand(i.atCentre, [this, kind = i.kind] { InsertAtViewCentre(kind); });
        main_.SetCommand(i.atPoint, [this, kind = i.kind] { InsertAtInsertionPoint(kind); });
    }
    main_.SetCommand(Cmd::EditDelete, [this] { DeleteSelected(); });
    main_.SetCommand(Cmd::BringToFront, [this] {
        if (TElement *e = main_.ActiveElement()) Pattern()->BringToFront(e);
    });
    main_.SetCommand(Cmd::SendToBack, [this] {
        if (TElement *e = main_.ActiveElement()) Pattern()->SendToBack(e);
    });
    main_.SetCommand(Cmd::NextElement, [this] {
        if (TPatternView *view = main_.ActiveView(); view && EditorHasFocus()) view->SelectNext();
    });
    main_.SetCommand(Cmd::PriorElement, [this] {
        if (TPatternView *view = main_.ActiveView(); view && EditorHasFocus()) view->SelectPrior();
    });
    struct TNudge {
        TCommandId id;
        float dx, dy;
        bool resize;
    };
    static constexpr TNudge kNudges[] = {
        {Cmd::NudgeLeft, -1, 0, false},
        {Cmd::NudgeRight, 1, 0, false},
        {Cmd::NudgeUp, 0, -1, false},
        {Cmd::NudgeDown, 0, 1, false},
        {Cmd::NudgeLeftFine, -0.1F, 0, false},
        {Cmd::NudgeRightFine, 0.1F, 0, false},
        {Cmd::NudgeUpFine, 0, -0.1F, false},
        {Cmd::NudgeDownFine, 0, 0.1F, false},
        {Cmd::Narrow, -1, 0, true},
        {Cmd::Widen, 1, 0, true},
        {Cmd::Shorten, 0, -1, true},
        {Cmd::Lengthen, 0, 1, true},
    };
    for (const TNudge &n : kNudges) main_.SetCommand(n.id, [this, n] { Nudge(n.dx, n.dy, n.resize); });
    main_.SetCommand(Cmd::CenterOnDesignH, [this] { CentreOnDesign(true); });
    main_.SetCommand(Cmd::CenterOnDesignV, [this] { CentreOnDesign(false); });
    for (const TFormatCommand &c : kFormatCommands) {
        const TCommandId id = c.id;
        main_.SetCommand(id, [this, id] { Format(id); });
    }

    // A text follows the value box as the user types (the box's own undo included), and the size
    // box as sizes are typed; each run of typing in one box is one step of the design's history,
    // ended when the user leaves the box.
    connect(controls_.elementValue, &QLineEdit::textChanged, this, [this](const QString &text) {
        // A picture's file name is read-only and changes only through its dialog.
        if (!controls_.elementValue->isReadOnly()) Typed(TPatternHistory::kValueTypingKey, [&] { ValueChanged(text); });
    });
    connect(controls_.elementValue, &QLineEdit::editingFinished, this, [this] {
        if (controls_.elementValue->isModified())
            main_.RunCommand([this] { ValueChanged(controls_.elementValue->text()); });
        controls_.elementValue->setModified(false);
        EndTypingRun();
    });
    connect(controls_.elementValueButton, &QToolButton::clicked, this,
            [this] { main_.RunCommand([this] { ValueButton(); }); });
    connect(controls_.fontList, &QComboBox::activated, this, [this](int index) {
        main_.RunCommand([this, index] { FontChosen(controls_.fontList->itemText(index)); });
    });
    connect(controls_.fontSizeList, &QComboBox::activated, this, [this](int index) {
        main_.RunCommand([this, index] { SizeTyped(controls_.fontSizeList->itemText(index)); });
    });
    // The completion would show one size ("10" for a typed "1") while the typed one applies.
    controls_.fontSizeList->setCompleter(nullptr);
    connect(controls_.fontSizeList->lineEdit(), &QLineEdit::textEdited, this,
            [this](const QString &text) { Typed(TPatternHistory::kSizeTypingKey, [&] { SizeTyped(text); }); });
    connect(controls_.fontSizeList->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        main_.RunCommand([this] { SizeTyped(controls_.fontSizeList->currentText()); });
        EndTypingRun();
    });
    controls_.elementValueButton->setEnabled(true);
}

void TElementCommands::Typed(int key, const std::function<void()> &apply) {
    main_.RunCommand([this, key, &apply] {
        if (TPattern *p = Pattern()) p->History().MergeOpenStep(key);
        apply();
    });
}

void TElementCommands::EndTypingRun() {
    if (TPattern *p = Pattern()) p->History().EndRun();
}

void TElementCommands::FillFontList() {
    if (controls_.fontList->count() > 0) return;
    QStringList scalable;
    for (const QString &family : QFontDatabase::families())
        if (QFontDatabase::isScalable(family) && !QFontDatabase::isPrivateFamily(family)) scalable << family;
    controls_.fontList->addItems(scalable);
}

// --- inserting and deleting --------------------------------------------------------------------

void TElementCommands::InsertAtViewCentre(TElementKind kind) {
    TPatternView *view = main_.ActiveView();
    if (!view) return;
    view->SetMouseDownPoint(view->GetViewCentre());
    InsertAtInsertionPoint(kind);
}

void TElementCommands::InsertAtInsertionPoint(TElementKind kind) {
    TPattern *p = Pattern();
    TPatternView *view = main_.ActiveView();
    if (!p || !view) return;
    // A line of text; a picture; a barcode starts as a QR code, square and large enough for a
    // phone to read a web address from it.
    QSizeF size(40, 8);
    if (kind == TElementKind::Graph) size = QSizeF(50, 50);
    if (kind == TElementKind::Barcode) size = QSizeF(25, 25);
    TElement *element = p->AddElement(kind, view->InsertionPoint(kind), size);
    // An open property window shows the new element, which selects it.
    if (windows_.showInserted) windows_.showInserted(element);
    view->SelectElement(element);
    // A picture wants its file at once.
    if (kind == TElementKind::Graph) ValueButton();
    // The new element is ready for its value: what the user types replaces the one it has.
    controls_.elementValue->setFocus();
    controls_.elementValue->selectAll();
}

void TElementCommands::Nudge(float dx, float dy, bool resize) {
    TPattern *p = Pattern();
    TElement *e = main_.ActiveElement();
    // Arrow keys typed into a box or a tool window are theirs; they reach here only from the editor.
    if (!e || !EditorHasFocus()) return;
    const auto width = static_cast<float>(p->GetWidth()), height = static_cast<float>(p->GetHeight());
    float left = e->Left(), top = e->Top(), w = e->Width(), h = e->Height();
    if (resize) {
        // Never below a tenth of a millimetre, never past the design's edge.
        w = std::clamp(w + dx, 0.1F, std::max(0.1F, width - left));
        h = std::clamp(h + dy, 0.1F, std::max(0.1F, height - top));
    } else {
        // Stops at the edge, as a dragged frame does.
        left = std::clamp(left + dx, 0.0F, std::max(0.0F, width - w));
        top = std::clamp(top + dy, 0.0F, std::max(0.0F, height - h));
    }
    // A run of key presses on one element is taken back by one undo.
    p->History().MergeOpenStep(TPatternHistory::kMoveKey);
    Place(e, left, top, w, h);
}

void TElementCommands::CentreOnDesign(bool horizontal) {
    TPattern *p = Pattern();
    TElement *e = main_.ActiveElement();
    if (!e) return;
    const float left = horizontal ? static_cast<float>(p->GetWidth() - e->Width()) / 2 : e->Left();
    const float top = horizontal ? e->Top() : static_cast<float>(p->GetHeight() - e->Height()) / 2;
    Place(e, left, top, e->Width(), e->Height());
}

void TElementCommands::Place(TElement *e, float left, float top, float width, float height) {
    if (left == e->Left() && top == e->Top() && width == e->Width() && height == e->Height()) return;
    e->SetBounds(left, top, width, height);
    if (TPattern *p = Pattern()) p->SetChanged(true);
    main_.RefreshMainWindow(false);
}

void TElementCommands::DeleteSelected() {
    TPattern *p = Pattern();
    TElement *e = main_.ActiveElement();
    if (!e || !EditorHasFocus()) return;
    p->DeleteElement(e);
    // The pointer is only compared: no property window may go on showing the element.
    if (windows_.elementDeleted) windows_.elementDeleted(p, e);
}

// --- format --------------------------------------------------------------------------------------

void TElementCommands::Format(TCommandId id) {
    const TFormatCommand *c = FindFormatCommand(id);
    if (!c || !Pattern()) return;
    // The toolkit has already inverted a checkable command's state when it was triggered.
    QAction *action = main_.Action(id);
    TTextElement *t = SelectedText();
    if (!t) return;
    const bool checked = action->isChecked();
    switch (c->kind) {
    case TFormatCommand::Alignment:
        // Unchecking an alignment changes nothing; the next update checks it again.
        if (checked) t->SetAlignment(static_cast<TTextAlignment>(c->value));
        break;
    case TFormatCommand::Layout:
        if (checked) t->SetLayout(static_cast<TTextLayout>(c->value));
        break;
    case TFormatCommand::Style:
        t->SetFontStyles(checked ? t->FontStyles() | c->value : t->FontStyles() & ~c->value);
        break;
    case TFormatCommand::TextColor:
        if (windows_.chooseColor) {
            if (const auto chosen = windows_.chooseColor(ColorOf(t->TextColor()))) t->SetTextColor(ColorRefOf(*chosen));
        }
        break;
    case TFormatCommand::BackColor:
        if (windows_.chooseColor) {
            if (const auto chosen = windows_.chooseColor(ColorOf(t->TextBColor())))
                t->SetTextBColor(ColorRefOf(*chosen));
        }
        break;
    }
    UpdateFormat();
    Reload();
}

void TElementCommands::EnableFormat() {
    // The vertical layout has its commands only in designs that place texts by their layout;
    // designs of the older placement print every centred or bottom text as one line at the top.
    TPattern *p = Pattern();
    const bool byLayout = p && p->PlacesTextByLayout();
    for (const TCommandId id : {Cmd::TextFrmTop, Cmd::TextFrmVertCenter, Cmd::TextFrmBottom}) {
        QAction *a = main_.Action(id);
        if (a->isVisible() != byLayout) a->setVisible(byLayout);
    }
    TTextElement *t = SelectedText();
    const auto set = [this](TCommandId id, bool enabled) { main_.Action(id)->setEnabled(enabled); };
    for (const TFormatCommand &c : kFormatCommands) {
        const bool aligning = c.kind == TFormatCommand::Alignment || c.kind == TFormatCommand::Layout;
        set(c.id, t && (!aligning || t->Angle() == 0));
    }
    const uint32_t textColor = t ? t->TextColor() : kWhite, backColor = t ? t->TextBColor() : kWhite;
    // The pictures are repainted only when their colour changes.
    if (textColor != main_.PaintedTextColor) {
        main_.PaintedTextColor = textColor;
        main_.Action(Cmd::TextColor)->setIcon(ColorGlyphIcon(true, textColor));
    }
    if (backColor != main_.PaintedBackColor) {
        main_.PaintedBackColor = backColor;
        main_.Action(Cmd::TextBColor)->setIcon(ColorGlyphIcon(false, backColor));
    }
    controls_.fontList->setEnabled(t);
    controls_.fontSizeList->setEnabled(t);
}

namespace {
// Qt lists a family that more than one foundry supplies as "P052 [urw]"; the design names the family.
QString FamilyOf(const QString &listed) {
    const qsizetype bracket = listed.indexOf(QLatin1String(" ["));
    return bracket > 0 && listed.endsWith(QLatin1Char(']')) ? listed.left(bracket) : listed;
}
}  // namespace

void TElementCommands::ShowFontName(const QString &name) {
    QComboBox *box = controls_.fontList;
    int index = box->findText(name);
    for (int i = 0; index < 0 && i < box->count(); ++i)
        if (FamilyOf(box->itemText(i)).compare(name, Qt::CaseInsensitive) == 0) index = i;
    box->setCurrentIndex(index);
    // A font this computer lacks (a design from another one) still shows its name, greyed: the
    // text prints in a substitute until the font is installed.
    box->setPlaceholderText(index < 0 ? name : QString());
}

void TElementCommands::UpdateFormat() {
    EnableFormat();
    TTextElement *t = SelectedText();
    // Without a text the checked states keep their last values.
    if (!t) return;
    for (const TFormatCommand &c : kFormatCommands) {
        QAction *a = main_.Action(c.id);
        switch (c.kind) {
        case TFormatCommand::Style: a->setChecked(t->FontStyles() & c.value); break;
        case TFormatCommand::Alignment: a->setChecked(t->Alignment() == c.value); break;
        case TFormatCommand::Layout: a->setChecked(t->Layout() == c.value); break;
        default: break;
        }
    }
    ShowFontName(t->FontName());
    // A listed size is the list's entry, so that the arrow keys step on from it.
    const QString size = QString::number(t->FontSize());
    const int listed = controls_.fontSizeList->findText(size);
    if (listed >= 0) controls_.fontSizeList->setCurrentIndex(listed);
    controls_.fontSizeList->setCurrentText(size);
}

// --- value, font and size boxes -----------------------------------------------------------------

void TElementCommands::ValueChanged(const QString &value) {
    TElement *e = main_.ActiveElement();
    if (auto *t = dynamic_cast<TTextElement *>(e)) {
        t->SetValueText(value);
    } else if (TBarcodeElement *b = e ? e->AsBarcode() : nullptr) {
        // A contact card is composed in the element window; the box only shows it.
        if (b->ValueEditable()) b->SetValueText(value);
    } else if (auto *g = dynamic_cast<TGraphElement *>(e)) {
        // A missing or unreadable picture is reported, and the element keeps its picture.
        if (!g->LoadPicture(value)) main_.ShowElementValue(e->ValueText(), e->ValueEditable());
    }
    Reload();
}

void TElementCommands::ValueButton() {
    TElement *e = main_.ActiveElement();
    if (!e) return;
    const TBarcodeElement *barcode = e->AsBarcode();
    if (barcode && !barcode->ValueEditable()) {
        // A contact card's parts are edited in the element window.
        if (windows_.showProperties) windows_.showProperties(e);
    } else if (dynamic_cast<TTextElement *>(e) || barcode) {
        if (!windows_.editText) return;
        if (const auto edited = windows_.editText(controls_.elementValue->text())) ShowAndApplyValue(*edited);
    } else {
        if (!windows_.choosePicture) return;
        const QString chosen = windows_.choosePicture(controls_.elementValue->text());
        if (!chosen.isEmpty()) ShowAndApplyValue(chosen);
    }
}

void TElementCommands::ShowAndApplyValue(const QString &value) {
    {
        // Not typed: the value is one change of the step the command makes.
        const QSignalBlocker quiet(controls_.elementValue);
        controls_.elementValue->setText(value);
    }
    ValueChanged(value);
}

void TElementCommands::FontChosen(const QString &listed) {
    const QString name = FamilyOf(listed);
    if (TTextElement *t = SelectedText(); t && t->FontName() != name) t->SetFontName(name);
    Reload();
}

void TElementCommands::SizeTyped(const QString &text) {
    TTextElement *t = SelectedText();
    if (!t) return;
    bool ok = false;
    const int size = text.trimmed().toInt(&ok);
    // Letters, or nothing, are ignored without a word.
    if (!ok || size < 1) return;
    if (size != t->FontSize()) t->SetFontSize(size);
    Reload();
}

void TElementCommands::ShowProperties() {
    TElement *e = main_.ActiveElement();
    if (!e || qobject_cast<TToolForm *>(QApplication::activeWindow())) return;
    if (windows_.showProperties) windows_.showProperties(e);
}
