#include "NullEditorWindow.h"
#include "PatternFixture.h"
#include "patterns/PatternView.h"
#include "platform/PictureLoader.h"
#include "platform/PrinterDevice.h"
#include "printing/PatternCanvas.h"
#include "printing/PrintJob.h"
#include "printing/PrintRun.h"

#include <QImage>

namespace {

// A design from another machine whose pictures are not here: it opens with one message, shows
// and prints placeholders after asking, and keeps the names it was given.
class MissingPictures : public PatternFixture {
protected:
    void SetUp() override {
        PatternFixture::SetUp();
        SetCurrentPrinter(std::make_shared<TFixedPrinterDevice>("test", 25, 210, 297, 0));
        QImage logo(8, 8, QImage::Format_RGB32);
        logo.fill(Qt::blue);
        ASSERT_TRUE(logo.save(Path("logo.png")));
    }
    void TearDown() override {
        SetCurrentPrinter(nullptr);
        PatternFixture::TearDown();
    }
    // Two pictures that are nowhere, and one a Windows path names that lies beside the design.
    QString WriteDesign(const QString &name, const QByteArray &first, const QByteArray &second) {
        const QByteArray element = "ClassType=TGraphElement\r\nStretch=1\r\nHeight=20\r\nWidth=20\r\n";
        TestSupport::WriteFile(
            Path(name), "[Pattern options]\r\nWidth=90\r\nHeight=50\r\nOrientation=1\r\n"
                        "[PatternElement_Photo]\r\nLeft=2\r\nTop=2\r\n" +
                            element + "FileName=" + first + "\r\n[PatternElement_Firm]\r\nLeft=30\r\nTop=2\r\n" +
                            element + "FileName=" + second + "\r\n[PatternElement_Logo]\r\nLeft=60\r\nTop=2\r\n" +
                            element + "FileName=C:\\Users\\anna\\logo.png\r\n");
        return Path(name);
    }
    // Prints the design's one copy and returns the page, or nothing when the run did not print.
    std::vector<QImage> Print(TPattern &p, bool *printed) {
        TImagePrintJob job;
        TPatternCanvas canvas(nullptr, &p, pdScreen);
        canvas.Rows = canvas.Columns = 1;
        canvas.SetRecordRange("Current");
        *printed = RunPrint(canvas, job, 1);
        return job.Pages();
    }
    static TGraphElement *Graph(TPattern &p, const QString &name) {
        return static_cast<TGraphElement *>(p.FindElement(name));
    }
};

TEST_F(MissingPictures, OneMessageAPlaceholderAQuestionBeforePrintingAndTheNamesKept) {
    const QByteArray photo = "C:\\Users\\anna\\Pictures\\photo.jpg";
    const QByteArray firm = "$Graphics\\Logos\\firm.png";
    TPattern p(WriteDesign("card.tqp", photo, firm));
    p.Load();
    const QStringList missing = {photo, ApplicationFolder() + "Graphics/Logos/firm.png"};
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].type, TMsgDlgType::mtWarning);
    EXPECT_EQ(boxes.shown[0].text, LangString("rsPicturesNotFound").arg("card.tqp", "\n" + missing.join("\n")));
    EXPECT_EQ(p.MissingPictures(), missing);
    EXPECT_FALSE(p.Changed());

    // The editor shows the placeholder and asks nothing more.
    NullEditorWindow editor;
    {
        const TPatternView view(p, &editor);
        EXPECT_EQ(Graph(p, "Photo")->Picture(), PictureLoader::NoFilePicture());
        EXPECT_EQ(Graph(p, "Firm")->Picture(), PictureLoader::NoFilePicture());
        EXPECT_EQ(Graph(p, "Logo")->Picture(), PictureLoader::Load(Path("logo.png")).picture);
    }
    EXPECT_EQ(boxes.shown.size(), 1u);

    // Printing asks once, naming both; No prints nothing.
    boxes.shown.clear();
    boxes.answers = {TModalResult::mrNo};
    bool printed = true;
    EXPECT_TRUE(Print(p, &printed).empty());
    EXPECT_FALSE(printed);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, LangString("rsPrintWithoutPictures").arg("\n" + missing.join("\n")));

    // Yes prints the placeholders where the pictures go: the page of a design whose two elements
    // have no picture at all, as the placeholder is what an element without a file shows.
    boxes.answers = {TModalResult::mrYes};
    const std::vector<QImage> pages = Print(p, &printed);
    EXPECT_TRUE(printed);
    ASSERT_EQ(pages.size(), 1u);
    TPattern none(WriteDesign("none.tqp", "", ""));
    none.Load();
    const std::vector<QImage> expected = Print(none, &printed);
    ASSERT_EQ(expected.size(), 1u);
    EXPECT_TRUE(pages[0] == expected[0]);
    none.DeleteElement(none.FindElement("Photo"));
    none.DeleteElement(none.FindElement("Firm"));
    const std::vector<QImage> logoOnly = Print(none, &printed);
    ASSERT_EQ(logoOnly.size(), 1u);
    EXPECT_FALSE(pages[0] == logoOnly[0]) << "the placeholders are printed";

    // Saved, the file names every picture as it did.
    p.SetChanged(true);
    ASSERT_TRUE(p.Save());
    const TIniFile saved(p.FileName());
    EXPECT_EQ(saved.ReadString("PatternElement_Photo", "FileName", ""), photo);
    EXPECT_EQ(saved.ReadString("PatternElement_Firm", "FileName", ""), firm);
    EXPECT_EQ(saved.ReadString("PatternElement_Logo", "FileName", ""), "C:\\Users\\anna\\logo.png");
}

}  // namespace
