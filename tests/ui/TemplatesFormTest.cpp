// The templates dialog: its answer and path, the list of a folder, the folder dialog's start, and
// the preview of the product's background with the template's elements over it.

#include "Child.h"
#include "UiFixture.h"
#include "patterns/PictureFile.h"
#include "platform/Picture.h"
#include "platform/Units.h"
#include "ui/common/PictureBox.h"
#include "ui/design/TemplatesForm.h"

#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

namespace {

// Tests the templates dialog against business cards and their blue-wave design. It uses template
// files written below the temporary folder.
class Templates : public UiFixture {
protected:
    TPatternSizeType *Cards() const { return SizeType("ptBusinessCards"); }
    TPatternType *CardDesign() const { return Cards()->FindPatternType("ptCardBlueWave"); }
    // A template of a product in a folder below the temporary one, with `texts` black texts.
    QString WriteTemplate(const QString &file, const char *sizeType, const char *design, int texts) {
        // The template's own subfolder is created before saving into it.
        QDir(tempDir.path()).mkpath(QFileInfo(Path(file)).path());
        TPattern p(Path(file));
        p.SetSizeType(SizeType(sizeType));
        p.SetPatternType(SizeType(sizeType)->FindPatternType(design));
        p.SetOrientation(orLandscape);
        // Each text box starts at x 10, is 60 wide and 12 tall, and stands 14 below the one
        // before. Dense glyphs at size 24 fill much of the box in a preview.
        for (int i = 0; i < texts; ++i) {
            TTextElement *text = AddText(p, 10, 10 + 14 * i, 60, 12);
            text->SetText("WWWWW");
            text->SetFontSize(24);
        }
        EXPECT_TRUE(p.Save());
        return Path(file);
    }
    // Three templates, and files and folders that are none.
    QString WriteFolderOfThree() {
        // The three templates differ in the case of their names and extensions. The text file, the
        // backup ending in ~ and the folder named .tqp must not be listed.
        WriteTemplate("three/Modern.tqp", "ptBusinessCards", "ptCardBlueWave", 1);
        WriteTemplate("three/classic.tqp", "ptBusinessCards", "ptCardBlueWave", 2);
        WriteTemplate("three/Garden.TQP", "ptBusinessCards", "ptCardBlueWave", 0);
        TestSupport::WriteFile(Path("three/notes.txt"), "not a template");
        TestSupport::WriteFile(Path("three/Modern.tqp~"), "a backup");
        QDir(tempDir.path()).mkpath("three/folder.tqp");
        return Path("three");
    }
    // Returns the list's texts in the order shown.
    static QStringList Entries(const TTemplatesForm &dialog) {
        QStringList names;
        for (int i = 0; i < Child<QListWidget>(&dialog, "lbTemplates")->count(); ++i)
            names << Child<QListWidget>(&dialog, "lbTemplates")->item(i)->text();
        return names;
    }
};

// OK returns true, and a path only when template mode has a selected entry. Cancel returns false.
// Every case overwrites the "untouched" path, even to empty.
TEST_F(Templates, TheAnswerIsOkWithAPathOnlyForAChosenTemplate) {
    const QString folder = WriteFolderOfThree();
    struct Case {
        const char *name;
        std::function<void(TTemplatesForm *)> act;
        bool ok;
        QString path;
    } cases[] = {
        {"OK at once", [](TTemplatesForm *d) { Child<QPushButton>(d, "bOK")->click(); }, true, ""},
        {"a template",
         [&](TTemplatesForm *d) {
             d->SetTemplatesFolder(folder);
             Child<QListWidget>(d, "lbTemplates")->setCurrentRow(1);
             Child<QPushButton>(d, "bOK")->click();
         },
         true, folder + "/Garden.TQP"},
        {"own after a template",
         [&](TTemplatesForm *d) {
             d->SetTemplatesFolder(folder);
             Child<QListWidget>(d, "lbTemplates")->setCurrentRow(0);
             Child<QRadioButton>(d, "rbOwn")->click();
             EXPECT_FALSE(Child<QListWidget>(d, "lbTemplates")->isEnabled());
             Child<QPushButton>(d, "bOK")->click();
         },
         true, ""},
        {"template without a folder",
         [](TTemplatesForm *d) {
             Child<QRadioButton>(d, "rbTemplate")->click();
             Child<QPushButton>(d, "bOK")->click();
         },
         true, ""},
        {"a folder but no entry",
         [&](TTemplatesForm *d) {
             Child<QRadioButton>(d, "rbTemplate")->click();
             d->SetTemplatesFolder(folder);
             Child<QPushButton>(d, "bOK")->click();
         },
         true, ""},
        {"Cancel after a template",
         [&](TTemplatesForm *d) {
             d->SetTemplatesFolder(folder);
             Child<QListWidget>(d, "lbTemplates")->setCurrentRow(2);
             Child<QPushButton>(d, "bCancel")->click();
         },
         false, ""},
    };
    for (const Case &c : cases) {
        // The answer is registered first, because TemplatesDialog runs the dialog modally and only
        // returns once it is closed.
        AnswerWindow<TTemplatesForm>([&](TTemplatesForm *dialog) {
            // Each showing starts with "own": the folder and the list wait for "template".
            EXPECT_TRUE(Child<QRadioButton>(dialog, "rbOwn")->isChecked()) << c.name;
            EXPECT_FALSE(Child<QListWidget>(dialog, "lbTemplates")->isEnabled()) << c.name;
            EXPECT_FALSE(Child<QToolButton>(dialog, "drTemplatesDirExe")->isEnabled()) << c.name;
            EXPECT_EQ(dialog->windowTitle(), LangString("rsTemplates"));
            c.act(dialog);
        });
        QString path = "untouched";
        // Row 1 is Garden, because the list sorts by name regardless of case. Its path keeps the
        // file's own .TQP spelling.
        EXPECT_EQ(TemplatesDialog(Cards(), CardDesign(), path, form.get()), c.ok) << c.name;
        EXPECT_EQ(path, c.path) << c.name;
    }
}

// Without picking a folder, the dialog lists the product's shipped templates, sorted by name.
// Choosing one gives a preview, and its path under Templates/ in the application folder. No
// message box may appear.
TEST_F(Templates, TheProductsShippedTemplatesAreListedAsTheWindowOpens) {
    struct Case {
        const char *sizeType;
        QStringList entries;
        int row;
        QString chosen;
    } cases[] = {
        {"ptBusinessCards",
         {"Business card with contact code", "Classic business card", "Company business card", "Garden business card",
          "Modern business card"},
         2,
         "BusinessCards/Company business card.tqp"},
        {"ptDiplomaPortrait",
         {"Course diploma", "Diploma of honour", "School diploma", "Sports diploma"},
         3,
         "Diplomas/Sports diploma.tqp"},
    };
    for (const Case &c : cases) {
        TPatternSizeType *product = SizeType(c.sizeType);
        AnswerWindow<TTemplatesForm>([&](TTemplatesForm *dialog) {
            // No folder to pick: "template" and an entry are all it takes.
            EXPECT_EQ(Entries(*dialog), c.entries) << c.sizeType;
            Child<QRadioButton>(dialog, "rbTemplate")->click();
            Child<QListWidget>(dialog, "lbTemplates")->setCurrentRow(c.row);
            EXPECT_FALSE(dialog->Preview().isNull()) << c.sizeType;
            Child<QPushButton>(dialog, "bOK")->click();
        });
        QString path;
        EXPECT_TRUE(TemplatesDialog(product, product->PatternTypes.front().get(), path, form.get())) << c.sizeType;
        EXPECT_EQ(path, ApplicationFolder() + "Templates/" + c.chosen) << c.sizeType;
    }
    EXPECT_TRUE(boxes.shown.empty());
}

// Entries are file names without extensions, sorted regardless of case. The folder field shows
// native separators. A new folder replaces the list, and a missing one empties it.
TEST_F(Templates, AFolderListsItsTemplatesByName) {
    const QString folder = WriteFolderOfThree();
    TTemplatesForm dialog(Cards(), CardDesign(), form.get());
    dialog.show();
    dialog.SetTemplatesFolder(folder);
    EXPECT_EQ(Entries(dialog), QStringList({"classic", "Garden", "Modern"}));
    EXPECT_EQ(Child<QLineEdit>(&dialog, "drTemplatesDir")->text(), QDir::toNativeSeparators(folder));
    // Another folder replaces the list.
    WriteTemplate("other/Only.tqp", "ptBusinessCards", "ptCardBlueWave", 0);
    dialog.SetTemplatesFolder(Path("other"));
    EXPECT_EQ(Entries(dialog), QStringList({"Only"}));
    dialog.SetTemplatesFolder(Path("nowhere"));
    EXPECT_TRUE(Entries(dialog).isEmpty());
}

// Starting in template mode, the folder picker opens at the product's shipped folder. After a pick
// it opens where the user went. A rejected pick keeps the list as it was.
TEST_F(Templates, TheFolderButtonStartsAtTheShippedTemplatesOfTheProduct) {
    const QString folder = WriteFolderOfThree();
    const QString shipped = ApplicationFolder() + "Templates/" + Cards()->TemplatesDir;
    ASSERT_TRUE(QFileInfo(shipped).isDir()) << shipped.toStdString();
    TTemplatesForm dialog(Cards(), CardDesign(), form.get());
    dialog.show();
    Child<QRadioButton>(&dialog, "rbTemplate")->click();
    EXPECT_EQ(dialog.StartFolder(), shipped);
    QString started;
    AnswerWindow<QFileDialog>([&](QFileDialog *picker) {
        started = picker->directory().absolutePath();
        EXPECT_EQ(picker->fileMode(), QFileDialog::Directory);
        picker->selectFile(folder);
        // accept is called through the meta-object system on the open picker.
        QMetaObject::invokeMethod(picker, "accept");
    });
    Child<QToolButton>(&dialog, "drTemplatesDirExe")->click();
    EXPECT_EQ(started, QDir(shipped).absolutePath());
    EXPECT_EQ(Entries(dialog).size(), 3);
    // The next time it starts where the user went; a cancelled pick changes nothing.
    AnswerWindow<QFileDialog>([&](QFileDialog *picker) {
        started = picker->directory().absolutePath();
        picker->reject();
    });
    Child<QToolButton>(&dialog, "drTemplatesDirExe")->click();
    EXPECT_EQ(started, QDir(folder).absolutePath());
    EXPECT_EQ(Entries(dialog).size(), 3);
    // A product without a folder of its own starts at the Templates folder.
    TTemplatesForm plain(SizeType("ptColoured105x74"), nullptr, form.get());
    EXPECT_EQ(plain.StartFolder(), ApplicationFolder() + "Templates");
}

// The preview is the product at 100 % in landscape. Plain designs show the size's colour, others
// the design's picture. The texts may change pixels only inside their boxes.
TEST_F(Templates, ThePreviewIsTheBackgroundWithTheElementsOverIt) {
    struct Case {
        const char *sizeType, *design;
        QSize pixels;  // the product at 100 %, landscape
    } cases[] = {
        {"ptBusinessCards", "ptCardBlueWave", {425, 275}},
        {"ptColoured70x37Pink", "ptPastelPink", {350, 185}},
    };
    for (const Case &c : cases) {
        TPatternSizeType *size = SizeType(c.sizeType);
        TPatternType *design = size->FindPatternType(c.design);
        const QString name = QString(c.sizeType) + "/";
        WriteTemplate(name + "Bare.tqp", c.sizeType, c.design, 0);
        WriteTemplate(name + "Texts.tqp", c.sizeType, c.design, 2);
        TTemplatesForm dialog(size, design, form.get());
        // A dialog of 700 × 450 gives the picture panel room for the fitting checks below.
        dialog.resize(700, 450);
        dialog.show();
        dialog.SetTemplatesFolder(Path(c.sizeType));
        ASSERT_EQ(Entries(dialog), QStringList({"Bare", "Texts"}));
        // Selecting a row switches the dialog to template mode, as the next check shows.
        Child<QListWidget>(&dialog, "lbTemplates")->setCurrentRow(0);
        EXPECT_TRUE(Child<QRadioButton>(&dialog, "rbTemplate")->isChecked());
        const QImage bare = dialog.Preview();
        Child<QListWidget>(&dialog, "lbTemplates")->setCurrentRow(1);
        const QImage texts = dialog.Preview();
        ASSERT_EQ(bare.size(), c.pixels) << c.sizeType;
        ASSERT_EQ(texts.size(), c.pixels) << c.sizeType;

        // The background: the product's picture, or its colour for a plain face.
        if (design->IsPlain()) {
            EXPECT_EQ(bare.pixel(5, 5), QColor::fromRgb(ColorRefToRgb(size->Color)).rgb());
        } else {
            // The design's picture, scaled to the preview size, is compared at three points,
            // allowing 24 per colour channel for scaling.
            const QImage picture = RequirePicture(design->BitmapPath())->ToImage().scaled(c.pixels);
            for (QPoint at : {QPoint(5, 5), QPoint(400, 250), QPoint(200, 140)}) {
                const QColor shown(bare.pixel(at)), expected(picture.pixel(at));
                EXPECT_NEAR(shown.red(), expected.red(), 24) << at.x() << "," << at.y();
                EXPECT_NEAR(shown.green(), expected.green(), 24);
                EXPECT_NEAR(shown.blue(), expected.blue(), 24);
            }
        }
        // The texts cover their boxes (from 10 mm in and down, 60 mm wide, two lines of 12 mm
        // 14 mm apart) and nothing else.
        const QRect boxes(50, 50, 300, 130);
        // The boxes use 5 px per mm: 10 mm in is 50 px, 60 mm is 300 px, and the two lines reach
        // 10 + 14 + 12 = 36 mm, so 26 mm = 130 px tall.
        int changedInside = 0, changedOutside = 0;
        for (int y = 0; y < c.pixels.height(); ++y)
            for (int x = 0; x < c.pixels.width(); ++x)
                if (bare.pixel(x, y) != texts.pixel(x, y)) ++(boxes.contains(x, y) ? changedInside : changedOutside);
        EXPECT_GT(changedInside, 500) << c.sizeType;
        EXPECT_EQ(changedOutside, 0) << c.sizeType;

        // Fitted into the panel, 10 pixels clear of it, with the product's proportions.
        const QRect shown = Child<TPictureBox>(&dialog, "Image1")->PictureRect();
        const QSize panel = Child<TPictureBox>(&dialog, "Image1")->size();
        EXPECT_TRUE(shown.left() == 10 || shown.top() == 10) << c.sizeType;
        EXPECT_GE(shown.left(), 10);
        EXPECT_GE(shown.top(), 10);
        EXPECT_LE(shown.right(), panel.width() - 10);
        EXPECT_LE(shown.bottom(), panel.height() - 10);
        EXPECT_NEAR(double(shown.width()) / shown.height(), double(c.pixels.width()) / c.pixels.height(), 0.02);
    }
}

// A file that cannot be read as a design gives exactly one error box, and no preview.
TEST_F(Templates, AnUnreadableTemplateIsReportedWithoutAPreview) {
    QDir(tempDir.path()).mkpath("broken");
    TestSupport::WriteFile(Path("broken/Torn.tqp"), "\x01\x02 not a design");
    TTemplatesForm dialog(Cards(), CardDesign(), form.get());
    dialog.show();
    dialog.SetTemplatesFolder(Path("broken"));
    Child<QListWidget>(&dialog, "lbTemplates")->setCurrentRow(0);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].type, TMsgDlgType::mtError);
    EXPECT_TRUE(dialog.Preview().isNull());
}

}  // namespace

// Change template on a saved design: the template's elements replace the design's, which stays the
// same file on its own product and is changed (closing asks); "own" and Cancel leave it untouched.
TEST_F(Templates, ChangeTemplateReplacesTheContentOfTheOpenDesign) {
    const QString folder = WriteFolderOfThree();
    // The open design uses a different card design from the templates, and it must keep it after
    // the change.
    const QString design = WriteTemplate("mine/card.tqp", "ptBusinessCards", "ptCardGoldCorner", 1);
    form->show();
    form->OpenPatternFiles({design});
    TPattern *p = form->ActivePattern();
    ASSERT_TRUE(p && p->HasFile());
    struct Case {
        const char *name;
        std::function<void(TTemplatesForm *)> act;
        size_t elements;
        bool changed;
    } cases[] = {
        {"own", [](TTemplatesForm *d) { Child<QPushButton>(d, "bOK")->click(); }, 1, false},
        {"Cancel",
         [&](TTemplatesForm *d) {
             d->SetTemplatesFolder(folder);
             Child<QListWidget>(d, "lbTemplates")->setCurrentRow(0);
             Child<QPushButton>(d, "bCancel")->click();
         },
         1, false},
        {"the two-text template",
         [&](TTemplatesForm *d) {
             d->SetTemplatesFolder(folder);
             Child<QListWidget>(d, "lbTemplates")->setCurrentRow(0);  // "classic", by name
             Child<QPushButton>(d, "bOK")->click();
         },
         2, true},
    };
    for (const Case &c : cases) {
        // The cases run in order on the same open design, so it keeps its one element until the
        // third case.
        AnswerWindow<TTemplatesForm>(c.act);
        form->UpdateActions();
        // The command must be enabled for a design that has a file.
        ASSERT_TRUE(form->Action(Cmd::ChangeTemplate)->isEnabled());
        form->Action(Cmd::ChangeTemplate)->trigger();
        EXPECT_EQ(p->Elements().size(), c.elements) << c.name;
        EXPECT_EQ(p->Changed(), c.changed) << c.name;
        EXPECT_EQ(p->FileName(), design) << c.name;
        EXPECT_TRUE(p->HasFile()) << c.name;
        EXPECT_EQ(p->PatternType()->Name, "ptCardGoldCorner") << c.name;
    }
}
