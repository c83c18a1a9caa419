#pragma once

#include "UiFixture.h"
#include "ui/elements/ElementForms.h"
#include "ui/elements/GraphElementForm.h"
#include "ui/elements/PictureFileDialog.h"
#include "ui/elements/TextElementForm.h"

#include <QColor>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

// The element property windows over a design open in the main window: a 100 by 100 mm design whose
// elements each test makes.
class ElementFormFixture : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        form->show();
        form->OpenPatternFiles({WriteDesign("design.tqp", 100, 100, 0)});
        pattern = form->ActivePattern();
        ASSERT_TRUE(pattern);
        ASSERT_TRUE(pattern->Elements().empty());
    }
    void TearDown() override {
        ElementForms::SetColorChooser(nullptr);
        TPictureFileDialog::SetLastFolder(QString());
        UiFixture::TearDown();
        FlushDeletes();
    }

    // Windows close now and are destroyed once the event loop comes round.
    static void FlushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // Elements from a string of kinds, front to back: "T" a text, "G" a picture. A new element goes
    // in front of those there are, so the last is made first.
    std::vector<TElement *> Build(const std::string &kinds) {
        std::vector<TElement *> made(kinds.size());
        for (size_t i = kinds.size(); i-- > 0;) {
            const auto kind = kinds[i] == 'T' ? TPattern::ElementKind::Text : TPattern::ElementKind::Graph;
            made[i] = pattern->AddElement(kind, {10, 10}, {40, 20});
        }
        return made;
    }
    TTextElement *NewText() { return static_cast<TTextElement *>(Build("T").front()); }
    TGraphElement *NewGraph() { return static_cast<TGraphElement *>(Build("G").front()); }

    // A picture file of one colour.
    QString WritePicture(const QString &name, QColor color, QSize size = {20, 10}) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(color);
        EXPECT_TRUE(image.save(Path(name)));
        return Path(name);
    }

    // Each text shown is its key's text in the language, and not empty.
    static void ExpectLanguageTexts(std::initializer_list<std::pair<QString, const char *>> shown) {
        for (const auto &[text, key] : shown) {
            EXPECT_FALSE(text.isEmpty()) << key;
            EXPECT_EQ(text, LangString(key)) << key;
        }
    }

    TTextElementForm *OpenText(TTextElement *element) {
        ElementForms::ShowProperties(element, {"8", "10", "12"}, form.get());
        return TextElementForm();
    }
    TGraphElementForm *OpenGraph(TGraphElement *element) {
        ElementForms::ShowProperties(element, {}, form.get());
        return GraphElementForm();
    }

    TPattern *pattern = nullptr;
};
