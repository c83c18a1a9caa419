#pragma once

#include "UiFixture.h"
#include "patterns/BarcodeElement.h"
#include "ui/elements/BarcodeElementForm.h"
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

    // The kind a letter of Build stands for: "T" a text, "G" a picture, "B" a barcode.
    static TPattern::ElementKind KindOf(char letter) {
        if (letter == 'T') return TPattern::ElementKind::Text;
        return letter == 'B' ? TPattern::ElementKind::Barcode : TPattern::ElementKind::Graph;
    }
    // Elements from a string of kinds (KindOf), front to back. A new element goes in front of those
    // there are, so the last is made first.
    std::vector<TElement *> Build(const std::string &kinds) {
        std::vector<TElement *> made(kinds.size());
        for (size_t i = kinds.size(); i-- > 0;) made[i] = pattern->AddElement(KindOf(kinds[i]), {10, 10}, {40, 20});
        return made;
    }
    TTextElement *NewText() { return static_cast<TTextElement *>(Build("T").front()); }
    TGraphElement *NewGraph() { return static_cast<TGraphElement *>(Build("G").front()); }
    TBarcodeElement *NewBarcode() { return Build("B").front()->AsBarcode(); }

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
    TBarcodeElementForm *OpenBarcode(TBarcodeElement *element) {
        ElementForms::ShowProperties(element, {}, form.get());
        return BarcodeElementForm();
    }

    TPattern *pattern = nullptr;
};
