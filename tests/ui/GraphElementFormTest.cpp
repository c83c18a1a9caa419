// The graphic element window with real widgets: the file field that loads at each change the user
// makes, the "..." button that only fills it, Apply loading the field; and the picture dialog: its
// filter, its start folder and its preview.

#include "Child.h"
#include "ElementFormFixture.h"
#include "patterns/PatternHistory.h"
#include "platform/PictureLoader.h"
#include "ui/data/DataSourceForm.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QRegularExpression>

// Fixture that makes a new graphic element and opens its window before every test. The tests reach
// the window's widgets by object name through Child, and read the message boxes that showed from
// boxes.
class GraphElementWindow : public ElementFormFixture {
protected:
    // The base set-up runs first, before the element is made and its window opened. If no window
    // comes back, ASSERT_TRUE ends SetUp with a fatal failure, and gtest then skips the test body.
    void SetUp() override {
        ElementFormFixture::SetUp();
        graph = NewGraph();
        window = OpenGraph(graph);
        ASSERT_TRUE(window);
    }
    // The colour of the middle of the element's picture.
    QColor PictureColor() const {
        // Comparing only the centre pixel lets a test tell which of its single-colour files is
        // drawn, whatever the picture's size.
        const QImage image = graph->Picture()->ToImage();
        return image.pixelColor(image.width() / 2, image.height() / 2);
    }

    // Both are set in SetUp and stay nullptr until then.
    TGraphElement *graph = nullptr;
    TGraphElementForm *window = nullptr;
};

TEST_F(GraphElementWindow, LoadsNameFileAndPosition) {
    const QString red = WritePicture("red.png", Qt::red);
    ASSERT_TRUE(graph->LoadPicture(red));
    // Called after LoadPicture so that the window is checked against the element's new file name.
    GraphElementDialog(graph);
    EXPECT_EQ(Child<QLineEdit>(window, "eName")->text(), graph->Name());
    EXPECT_EQ(Child<QLineEdit>(window, "ElementValue")->text(), red);
    EXPECT_EQ(Child<QToolButton>(window, "ElementValueButton")->text(), "...");
    EXPECT_EQ(Child<QDoubleSpinBox>(window, "sePosX")->value(), 10);
    EXPECT_EQ(Child<QDoubleSpinBox>(window, "seWidth")->value(), 40);
}

// A paste is one change of the field, so the file loads at once with no message box, and the main
// window's value box follows it. Cancel then takes back only the position change that was not
// applied: the loaded file and Left() of 10 stay.
TEST_F(GraphElementWindow, APastedPathLoadsAtOnceAndCloseKeepsIt) {
    const QString red = WritePicture("red.png", Qt::red);
    QGuiApplication::clipboard()->setText(red);
    Child<QLineEdit>(window, "ElementValue")->setFocus();
    Child<QLineEdit>(window, "ElementValue")->paste();
    // The streamed texts name any box that did show, so a failure says which message came.
    EXPECT_TRUE(boxes.shown.empty()) << boxes.Texts().join("\n").toStdString();
    EXPECT_EQ(graph->FileName(), red);
    EXPECT_EQ(PictureColor(), QColor(Qt::red));
    // The main window's value box shows the new file.
    EXPECT_EQ(form->findChild<QLineEdit *>("ElementValue")->text(), red);
    Child<QDoubleSpinBox>(window, "sePosX")->setValue(60);
    Child<QPushButton>(window, "bCancel")->click();
    EXPECT_EQ(graph->FileName(), red);
    EXPECT_EQ(graph->Left(), 10);
}

TEST_F(GraphElementWindow, TypingAPathLoadsAtEachKeystroke) {
    const QString blue = WritePicture("b.png", Qt::blue);
    // setText leaves the cursor at the end, so the typed keys are appended to the path, which
    // lacks its last "g".
    Child<QLineEdit>(window, "ElementValue")->setText(blue.chopped(1));
    Child<QLineEdit>(window, "ElementValue")->setFocus();
    // Each key the user types is a change of the name, loaded at once.
    const auto type = [this](QChar c) {
        // For a letter, the Qt::Key code equals the upper-case character's unicode. The event text
        // carries the character itself, which is what QLineEdit inserts.
        QKeyEvent press(QEvent::KeyPress, c.toUpper().unicode(), Qt::NoModifier, QString(c));
        QApplication::sendEvent(Child<QLineEdit>(window, "ElementValue"), &press);
    };
    // The path now ends in ".pnx", which names no file: one error box shows and the element gets
    // no file name.
    type('x');
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].type, TMsgDlgType::mtError);
    EXPECT_TRUE(graph->FileName().isEmpty());
    // Deleting a character is a change too, so the path ending ".pn" shows a second error box.
    Child<QLineEdit>(window, "ElementValue")->backspace();
    ASSERT_EQ(boxes.shown.size(), 2u);
    // end(false) moves the cursor to the end without selecting, so the typed "g" completes ".png".
    // The box count stays at 2 because that load succeeds.
    Child<QLineEdit>(window, "ElementValue")->end(false);
    type('g');
    EXPECT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(graph->FileName(), blue);
    EXPECT_EQ(PictureColor(), QColor(Qt::blue));
}

TEST_F(GraphElementWindow, TheDotsButtonFillsTheFieldAndApplyLoadsIt) {
    const QString green = WritePicture("green.png", Qt::green);
    QString title;
    // The handler is registered before the click that opens the dialog; inside it, the dialog
    // selects the file and accepts.
    AnswerWindow<TPictureFileDialog>([&](TPictureFileDialog *dialog) {
        title = dialog->windowTitle();
        dialog->selectFile(green);
        // As the Open button does.
        QMetaObject::invokeMethod(dialog, "accept");
    });
    Child<QToolButton>(window, "ElementValueButton")->click();
    EXPECT_EQ(title, LangString("rsSelectGraphFile"));
    EXPECT_EQ(Child<QLineEdit>(window, "ElementValue")->text(), green);
    // The dialog only fills the field; the element still has no file until Apply.
    EXPECT_TRUE(graph->FileName().isEmpty());
    Child<QPushButton>(window, "bApply")->click();
    EXPECT_EQ(graph->FileName(), green);
    EXPECT_EQ(PictureColor(), QColor(Qt::green));
}

TEST_F(GraphElementWindow, ACancelledPictureDialogLeavesTheField) {
    const QString red = WritePicture("red.png", Qt::red);
    ASSERT_TRUE(graph->LoadPicture(red));
    GraphElementDialog(graph);
    // Both values are read inside the handler while the dialog is open, before reject closes it.
    QString folder, selected;
    AnswerWindow<TPictureFileDialog>([&](TPictureFileDialog *dialog) {
        folder = dialog->directory().absolutePath();
        selected = dialog->selectedFiles().value(0);
        dialog->reject();
    });
    Child<QToolButton>(window, "ElementValueButton")->click();
    // The dialog opened on the element's file.
    EXPECT_EQ(folder, QDir(tempDir.path()).absolutePath());
    EXPECT_EQ(QFileInfo(selected).fileName(), "red.png");
    // A rejected dialog leaves the field's text as it was.
    EXPECT_EQ(Child<QLineEdit>(window, "ElementValue")->text(), red);
}

TEST_F(GraphElementWindow, ApplyReportsAFileThatCannotLoadAndKeepsThePicture) {
    const QString red = WritePicture("red.png", Qt::red);
    ASSERT_TRUE(graph->LoadPicture(red));
    GraphElementDialog(graph);
    // No test writes missing.png, so the load that OK triggers fails.
    Child<QLineEdit>(window, "ElementValue")->setText(Path("missing.png"));
    Child<QPushButton>(window, "bOK")->click();
    ASSERT_EQ(boxes.shown.size(), 1u);
    // One error box shows, and the element keeps the file it had.
    EXPECT_EQ(graph->FileName(), red);
}

// Fixture for the picture dialog on its own; no element window is opened.
class PictureDialog : public ElementFormFixture {};

TEST_F(PictureDialog, TheFilterListsEveryFormatTheLoaderReads) {
    const QStringList filters = TPictureFileDialog::NameFilters();
    ASSERT_FALSE(filters.isEmpty());
    EXPECT_TRUE(filters[0].startsWith(LangString("rsAllPictures") + " ("));
    const auto patterns = [](const QString &filter) {
        // Captures the text inside the parentheses that end a filter, then splits it at spaces:
        // "JPEG (*.jpg *.jpeg)" gives {"*.jpg", "*.jpeg"}. A filter without parentheses at its end
        // gives an empty capture, and so no patterns.
        const QRegularExpressionMatch m = QRegularExpression(R"(\(([^)]*)\)$)").match(filter);
        return m.captured(1).split(' ', Qt::SkipEmptyParts);
    };
    QStringList each;
    // mid(1) skips the all-pictures entry, which is checked on its own.
    for (const QString &filter : filters.mid(1)) each << patterns(filter);
    // The formats of the loader, each alone and all together.
    const QStringList formats = {"*.bmp", "*.ico", "*.png", "*.svg", "*.jpg", "*.jpeg", "*.wmf", "*.emf"};
    for (const QString &format : formats) {
        EXPECT_TRUE(patterns(filters[0]).contains(format)) << format.toStdString();
        EXPECT_TRUE(each.contains(format)) << format.toStdString();
    }
    // No pattern offers a file the loader would refuse.
    for (const QString &pattern : patterns(filters[0]))
        EXPECT_TRUE(PictureLoader::IsSupportedExtension("x" + pattern.mid(1))) << pattern.toStdString();
    // Order counts as well as content: the all-pictures list must be the single filters' patterns,
    // one after the other.
    EXPECT_EQ(each, patterns(filters[0]));
    EXPECT_TRUE(filters.contains(LangString("fsPictureFiles").arg("PNG") + " (*.png)"));
}

// The appended "Graphics" shows that the returned app folder ends in a separator. When Graphics is
// missing, the expected folder is that app folder with its trailing slash stripped.
TEST_F(PictureDialog, StartsInTheCurrentFilesFolderElseTheLastElseGraphics) {
    const QString app = UseTempAppFolder();
    QDir(tempDir.path()).mkpath("pictures/more");
    const QString current = tempDir.path() + "/pictures/a.png";
    struct Case {
        QString currentFile, lastFolder;
        bool graphicsExists;
        QString expected;
    } cases[] = {
        {current, "", true, tempDir.path() + "/pictures"},
        {current, tempDir.path() + "/pictures/more", true, tempDir.path() + "/pictures"},
        {"", tempDir.path() + "/pictures/more", true, tempDir.path() + "/pictures/more"},
        {"", "", true, app + "Graphics"},
        {"", "", false, StripFolderSlash(app)},
    };
    // Each case sets up both the Graphics folder and the last folder itself, so no case depends on
    // the one before. a.png is never written: its folder is what counts.
    for (const Case &c : cases) {
        if (c.graphicsExists)
            QDir(app).mkpath("Graphics");
        else
            QDir(app + "Graphics").removeRecursively();
        TPictureFileDialog::SetLastFolder(c.lastFolder);
        EXPECT_EQ(TPictureFileDialog::StartFolder(c.currentFile), c.expected) << c.currentFile.toStdString();
    }
}

// ChoosePicture returns the accepted file and remembers its folder for the next start. A rejected
// dialog returns an empty string, even when a current file is passed in.
TEST_F(PictureDialog, AChosenFileIsReturnedAndItsFolderKeptForTheNextTime) {
    QDir(tempDir.path()).mkpath("art");
    const QString chosen = WritePicture("art/star.png", Qt::yellow);
    AnswerWindow<TPictureFileDialog>([&](TPictureFileDialog *dialog) {
        EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
        EXPECT_EQ(dialog->windowTitle(), LangString("rsSelectGraphicFile"));
        dialog->selectFile(chosen);
        // As the Open button does.
        QMetaObject::invokeMethod(dialog, "accept");
    });
    EXPECT_EQ(ElementForms::ChoosePicture(QString(), form.get()), chosen);
    // With no current file, StartFolder falls back to the folder just remembered.
    EXPECT_EQ(TPictureFileDialog::StartFolder(QString()), tempDir.path() + "/art");
    AnswerWindow<TPictureFileDialog>([](TPictureFileDialog *dialog) { dialog->reject(); });
    EXPECT_EQ(ElementForms::ChoosePicture(chosen, form.get()), QString());
}

TEST_F(PictureDialog, ThePreviewShowsTheHighlightedPicture) {
    const QString red = WritePicture("wide.png", Qt::red, {40, 10});
    QFile text(Path("notes.txt"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a picture");
    text.close();
    // Built on the stack, with the main form as parent, and shown without exec so the test goes on
    // while it is open.
    TPictureFileDialog dialog(form.get());
    dialog.setDirectory(tempDir.path());
    dialog.show();
    ASSERT_TRUE(dialog.Preview()->isVisible());
    ExpectLanguageTexts({
        {dialog.findChild<QLabel *>("PreviewCaption")->text(), "rsPicturePreview"},
        {dialog.labelText(QFileDialog::LookIn), "rsLookIn"},
        {dialog.labelText(QFileDialog::FileName), "rsGraphFile"},
        {dialog.labelText(QFileDialog::FileType), "rsFilesOfType"},
        {dialog.labelText(QFileDialog::Accept), "rsOpenFile"},
        {dialog.labelText(QFileDialog::Reject), "rsCancel"},
    });
    struct Case {
        QString file;
        bool shown;
    } cases[] = {
        {red, true}, {Path("notes.txt"), false}, {tempDir.path(), false}, {Path("gone.png"), false}, {red, true},
    };
    for (const Case &c : cases) {
        // currentChanged is emitted directly, as the dialog does when the highlighted file
        // changes, so nothing has to be picked in its list.
        emit dialog.currentChanged(c.file);
        const QPixmap shown = dialog.Preview()->pixmap();
        EXPECT_EQ(!shown.isNull(), c.shown) << c.file.toStdString();
        // A text file, a folder and a missing file each leave an empty pixmap. The final red case
        // checks that the picture comes back after one of them.
        if (!c.shown) continue;
        // Fitted into the box: a wide picture fills the middle and leaves white above and below.
        const QImage image = shown.toImage();
        EXPECT_EQ(image.pixelColor(image.width() / 2, image.height() / 2), QColor(Qt::red));
        EXPECT_EQ(image.pixelColor(image.width() / 2, 2), QColor(Qt::white));
    }
}

// The column naming each record's picture: the design's columns are offered after "no column", and
// Apply binds the picture in the same step as the other fields, so one undo unbinds it.
TEST_F(GraphElementWindow, ThePictureColumnIsOfferedAndBoundInOneStep) {
    // own.png is the element's file; it stays as the file name after the column is bound.
    const QString own = WritePicture("own.png", Qt::red);
    // The 9×7 size tells the record's picture apart from own.png once the column is bound.
    WritePicture("anna.png", Qt::blue, {9, 7});
    // One record whose PHOTO value names anna.png, written next to it in the temp folder.
    TestSupport::WriteFile(Path("staff.csv"), "NAME;PHOTO\r\nAnna;anna.png\r\n");
    ASSERT_TRUE(graph->LoadPicture(own));
    // In database mode with the CSV as its external data, the design's columns are NAME and PHOTO.
    pattern->SetDataMode(dmDatabase);
    pattern->SetExtDataFile(Path("staff.csv"));
    GraphElementDialog(graph);
    auto *columns = Child<QComboBox>(window, "cbPictureColumn");
    ExpectLanguageTexts({{Child<QLabel>(window, "lPictureColumn")->text(), "rsPictureColumn"}});
    QStringList items;
    for (int i = 0; i < columns->count(); ++i) items << columns->itemText(i);
    EXPECT_EQ(items, (QStringList{TDataSourceForm::kNoColumn, "NAME", "PHOTO"}));
    // Nothing is bound yet, so index 0 ("no column") is selected.
    EXPECT_EQ(columns->currentIndex(), 0);

    // Index 2 is PHOTO, after "no column" and NAME.
    columns->setCurrentIndex(2);
    EXPECT_TRUE(graph->PictureColumn().isEmpty()) << "waits for Apply";
    Child<QPushButton>(window, "bApply")->click();
    EXPECT_EQ(graph->PictureColumn(), "PHOTO");
    // After Apply, the file name is still own.png while the drawn picture is the record's 9×7 one.
    EXPECT_EQ(graph->FileName(), own);
    EXPECT_EQ(graph->Picture()->Size(), QSizeF(9, 7));
    // A single Undo takes back the whole Apply: the column is unbound and the red own.png is drawn
    // again.
    pattern->History().Undo();
    EXPECT_TRUE(graph->PictureColumn().isEmpty());
    EXPECT_EQ(PictureColor(), QColor(Qt::red));
    EXPECT_TRUE(boxes.shown.empty()) << boxes.Texts().join("\n").toStdString();
}
