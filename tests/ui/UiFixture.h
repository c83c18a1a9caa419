#pragma once

#include "PatternFixture.h"
#include "patterns/Patterns.h"
#include "ui/EditorForm.h"
#include "ui/MainForm.h"

#include <QApplication>
#include <QMouseEvent>

#include <memory>

// A main window on the shipped data, with the designs and the user's patterns folder in a temporary
// folder and message boxes answered by the test. The window is made but not shown.
class UiFixture : public PatternFixture {
protected:
    void SetUp() override {
        PatternFixture::SetUp();
        form = std::make_unique<TMainForm>();
        form->resize(1100, 800);
    }
    void TearDown() override {
        form.reset();
        TPatterns &list = OpenPatterns();
        while (list.Count() > 0) list.ClosePattern(list.Items().back());
        PatternFixture::TearDown();
    }

    // A design file of the given sides (no product), with `texts` text elements.
    QString WriteDesign(const QString &name, double width = 60, double height = 80, int texts = 1) {
        TPattern p(Path(name));
        p.SetWidth(width);
        p.SetHeight(height);
        for (int i = 0; i < texts; ++i) AddText(p, 5, 5 + 12 * i, 30, 10);
        EXPECT_TRUE(p.Save());
        return Path(name);
    }
    // A business card on the shipped catalogue, its gold-corner face and two texts.
    QString WriteBusinessCard(const QString &name) {
        TPattern p(Path(name));
        TPatternSizeType *card = SizeType("ptBusinessCards");
        p.SetSizeType(card);
        p.SetPatternType(card->FindPatternType("ptCardGoldCorner"));
        p.SetOrientation(orLandscape);
        auto *title = AddText(p, 10, 10, 65, 12);
        title->SetText("Anna Kowalska");
        title->SetFontSize(18);
        auto *role = AddText(p, 10, 24, 65, 8);
        role->SetText("Paper designer");
        role->SetFontSize(10);
        EXPECT_TRUE(p.Save());
        return Path(name);
    }

    TEditorForm *Editor(int index) const { return form->EditorWindows().value(index); }
    TPattern *PatternOf(TEditorForm *editor) const { return editor ? editor->Pattern() : nullptr; }

public:
    static void Mouse(QWidget *w, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent event(type, QPointF(pos), QPointF(w->mapToGlobal(pos)), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(w, &event);
    }
    static void Click(QWidget *w, QPoint pos, Qt::MouseButton button = Qt::LeftButton) {
        Mouse(w, QEvent::MouseButtonPress, pos, button, button);
        Mouse(w, QEvent::MouseButtonRelease, pos, button, Qt::NoButton);
    }

protected:
    std::unique_ptr<TMainForm> form;
};
