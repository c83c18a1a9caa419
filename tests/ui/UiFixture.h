#pragma once

#include "PatternFixture.h"
#include "patterns/PatternView.h"
#include "patterns/Patterns.h"
#include "ui/editor/EditorForm.h"
#include "ui/main/MainForm.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>

#include <functional>
#include <memory>

// Answers the next window of type W that shows (a modal dialog the code under test is waiting
// in): `answer` gets the window once it is visible.
template <class W> void AnswerWindow(std::function<void(W *)> answer) {
    auto *timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, answer = std::move(answer)] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *window = qobject_cast<W *>(w); window && window->isVisible()) {
                timer->stop();
                timer->deleteLater();
                answer(window);
                return;
            }
        }
    });
    timer->start();
}

// A main window on the shipped data, with the designs and the user's patterns folder in a temporary
// folder and message boxes answered by the test. The window is made but not shown.
class UiFixture : public PatternFixture {
protected:
    void SetUp() override {
        PatternFixture::SetUp();
        form = std::make_unique<TMainForm>();
        form->resize(1100, 800);
    }
    // The active editor window's view: its zoom, selection and element controls.
    TPatternView *View() const { return form->ActiveView(); }
    // An element's control in the active editor window.
    QWidget *ControlOf(const TElement *e) const { return dynamic_cast<QWidget *>(View()->Control(e)); }
    // An element's rectangle in the active editor window's panel.
    QRect ScreenRectOf(const TElement *e) const { return View()->ScreenRect(*e); }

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

    // Shows the main window with one design open, 120 x 80 mm with one text at 5/5; its pattern.
    TPattern *ShowOneDesign() {
        form->show();
        form->OpenPatternFiles({WriteDesign("a.tqp", 120, 80, 1)});
        return form->ActivePattern();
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
    // Drags a widget (a selection frame) from `from` to `to`, both in its coordinates at the time of
    // the press: the positions stay where the mouse is on the parent, whatever the widget did meanwhile.
    static void Drag(QWidget *w, QPoint from, QPoint to) {
        Mouse(w, QEvent::MouseMove, from, Qt::NoButton, Qt::NoButton);
        Mouse(w, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        const QPoint origin = w->pos();
        Mouse(w, QEvent::MouseMove, to + origin - w->pos(), Qt::NoButton, Qt::LeftButton);
        Mouse(w, QEvent::MouseButtonRelease, to + origin - w->pos(), Qt::LeftButton, Qt::NoButton);
    }
    // Types text into a widget key by key, as the keyboard would.
    static void Type(QWidget *w, const QString &text) {
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, c.toUpper().unicode(), Qt::NoModifier, QString(c));
            QApplication::sendEvent(w, &press);
            QKeyEvent release(QEvent::KeyRelease, c.toUpper().unicode(), Qt::NoModifier, QString(c));
            QApplication::sendEvent(w, &release);
        }
    }
    static void PressKey(QWidget *w, Qt::Key key) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(w, &release);
    }

protected:
    std::unique_ptr<TMainForm> form;
};

// A shown main window with one design open (see ShowOneDesign): its pattern and its text.
class OneDesignFixture : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        p = ShowOneDesign();
        ASSERT_NE(p, nullptr);
        text = static_cast<TTextElement *>(p->Elements().front());
    }
    // Selects an element (none: nothing) and lets the main window follow as it does when idle.
    void Select(TElement *e) {
        View()->SelectElement(e);
        form->RefreshMainWindow(true);
        form->UpdateActions();
    }
    QAction *Act(TCommandId id) const { return form->Action(id); }
    TPattern *p = nullptr;
    TTextElement *text = nullptr;
};
