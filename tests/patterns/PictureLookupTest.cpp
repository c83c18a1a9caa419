#include "NullEditorWindow.h"
#include "PatternFixture.h"
#include "patterns/PatternView.h"
#include "patterns/PictureFile.h"
#include "platform/PictureLoader.h"

#include <QDir>
#include <QFile>
#include <QImage>

namespace {

// Pictures named by designs that were made on another machine: the Windows version writes full
// paths of its system, or the "$" form of its own application folder.
class PictureLookup : public PatternFixture {
protected:
    void SetUp() override {
        PatternFixture::SetUp();
        app = Path("app/");
        OverrideApplicationFolder(app);
        for (const QString &file : {Path("designs/logo.png"), Path("designs/seal.png"), app + "Graphics/seal.png",
                                    app + "System/Graph/Card_Blue.bmp"}) {
            QDir().mkpath(QFileInfo(file).path());
            QImage picture(4, 4, QImage::Format_RGB32);
            picture.fill(Qt::red);
            ASSERT_TRUE(picture.save(file));
        }
    }
    QString Design() const { return Path("designs/card.tqp"); }
    QString app;
};

TEST_F(PictureLookup, APictureNotWhereAWindowsDesignSaysIsFoundByItsName) {
    struct Case {
        const char *stored;
        QString found;  // relative to the temporary folder; empty: not found
    } cases[] = {
        {"C:\\Users\\anna\\Pictures\\logo.png", "designs/logo.png"},
        {"\\\\office\\share\\LOGO.PNG", "designs/logo.png"},                              // Windows ignores letter case
        {"C:\\Users\\anna\\seal.png", "designs/seal.png"},                                // beside the design first
        {"$Graphics\\seal.png", "app/Graphics/seal.png"},                                 // where it says
        {"$Graphics\\Old\\seal.png", "designs/seal.png"},                                 // beside, then shipped
        {"$Graphics\\Logos\\SEAL.png", "designs/seal.png"},                               //
        {"D:\\Tessara\\System\\Graph\\card_blue.BMP", "app/System/Graph/Card_Blue.bmp"},  // shipped
        {"$System\\Graph\\card_blue.bmp", "app/System/Graph/Card_Blue.bmp"},
        {"logo.png", "designs/logo.png"},  // relative to the design
        {"C:\\Users\\anna\\gone.png", ""},
        {"pictures\\logo.png", ""},  // a path of ours is not looked for elsewhere
        {"", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored);
        const QString found = FindDesignPicture(QString::fromUtf8(c.stored), Design());
        EXPECT_EQ(found, c.found.isEmpty() ? QString() : Path(c.found));
    }
}

TEST_F(PictureLookup, TheDesignKeepsEveryNameAsItsFileGaveIt) {
    const QStringList stored = {"C:\\Users\\anna\\Pictures\\logo.png", "$graphics\\old\\Seal.png",
                                "C:\\Users\\anna\\gone.png", "$Graphics\\gone.png", "logo.png"};
    QByteArray content = "[Pattern options]\r\nWidth=90\r\nHeight=50\r\n";
    for (qsizetype i = 0; i < stored.size(); ++i)
        content += "[PatternElement_P" + QByteArray::number(i) +
                   "]\r\nClassType=TGraphElement\r\nWidth=10\r\n"
                   "Height=10\r\nFileName=" +
                   stored[i].toUtf8() + "\r\n";
    TestSupport::WriteFile(Design(), content);
    TPattern p(Design());
    p.Load();
    const auto graph = [&p](qsizetype i) {
        return static_cast<TGraphElement *>(p.FindElement("P" + QString::number(i)));
    };
    // The Windows path shows the picture found beside the design, the missing ones the placeholder.
    EXPECT_EQ(graph(0)->Picture(), PictureLoader::Load(Path("designs/logo.png")).picture);
    EXPECT_FALSE(graph(0)->PictureMissing());
    EXPECT_EQ(graph(0)->FileName(), stored[0]);
    for (qsizetype i : {2, 3}) {
        EXPECT_TRUE(graph(i)->PictureMissing());
        EXPECT_EQ(graph(i)->Picture(), PictureLoader::NoFilePicture());
    }
    EXPECT_EQ(p.MissingPictures(), QStringList({"C:\\Users\\anna\\gone.png", app + "Graphics/gone.png"}));
    // An editor shows the same without asking again.
    ASSERT_EQ(boxes.shown.size(), 1u);
    NullEditorWindow editor;
    {
        const TPatternView view(p, &editor);
        EXPECT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(graph(2)->Picture(), PictureLoader::NoFilePicture());
        EXPECT_EQ(graph(1)->Picture(), PictureLoader::Load(Path("designs/seal.png")).picture);
    }

    p.SetChanged(true);
    ASSERT_TRUE(p.Save());
    const TIniFile saved(Design());
    for (qsizetype i = 0; i < stored.size(); ++i)
        EXPECT_EQ(saved.ReadString("PatternElement_P" + QString::number(i), "FileName", ""), stored[i]);

    // Saved into another folder, a relative name would lead elsewhere: the full path goes in.
    saveDialogs.answer = Path("elsewhere/card.tqp");
    QDir().mkpath(Path("elsewhere"));
    ASSERT_TRUE(p.SaveAs());
    const TIniFile moved(Path("elsewhere/card.tqp"));
    EXPECT_EQ(moved.ReadString("PatternElement_P4", "FileName", ""), Path("designs/logo.png"));
    EXPECT_EQ(moved.ReadString("PatternElement_P0", "FileName", ""), stored[0]);

    // A picture the user picks replaces the name.
    ASSERT_TRUE(graph(2)->LoadPicture(app + "Graphics/seal.png"));
    EXPECT_FALSE(graph(2)->PictureMissing());
    ASSERT_TRUE(p.Save());
    EXPECT_EQ(TIniFile(Path("elsewhere/card.tqp")).ReadString("PatternElement_P2", "FileName", ""),
              "$Graphics\\seal.png");
}

TEST_F(PictureLookup, TheSameNameAppliedAgainLooksForTheFileWithoutAReport) {
    // A property window applies the element's file name with every other change.
    TestSupport::WriteFile(Design(), "[Pattern options]\r\n[PatternElement_P]\r\nClassType=TGraphElement\r\n"
                                     "FileName=C:\\Users\\anna\\photo.png\r\n");
    TPattern p(Design());
    p.Load();
    auto *graph = static_cast<TGraphElement *>(p.FindElement("P"));
    boxes.shown.clear();
    EXPECT_TRUE(graph->LoadPicture(graph->FileName()));
    EXPECT_TRUE(graph->PictureMissing());
    EXPECT_TRUE(boxes.shown.empty()) << boxes.Texts().join("; ").toStdString();
    // The file is back beside the design.
    ASSERT_TRUE(QFile::copy(Path("designs/logo.png"), Path("designs/photo.png")));
    EXPECT_TRUE(graph->LoadPicture(graph->FileName()));
    EXPECT_FALSE(graph->PictureMissing());
    EXPECT_EQ(graph->Picture(), PictureLoader::Load(Path("designs/photo.png")).picture);
    EXPECT_FALSE(p.Changed());
    EXPECT_EQ(graph->StoredFileName(), "C:\\Users\\anna\\photo.png");
}

}  // namespace
