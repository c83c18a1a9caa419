#include "PatternFixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QImage>

#include <sys/stat.h>

namespace {

// Files that are named as designs but are none, or whose content cannot be what it claims.
using DesignInput = PatternFixture;

TEST_F(DesignInput, AFileThatIsNoDesignIsSaidToBeNone) {
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(Path("picture.png"), "PNG"));
    struct Case {
        const char *name;
        QByteArray content;
    } cases[] = {
        {"picture", TestSupport::ReadFile(Path("picture.png"))},
        {"text with a NUL byte", QByteArray("[Pattern options]\r\nWidth=50\r\n\0\r\n", 30)},
        {"no options section", "[PatternElement_A]\r\nClassType=TTextElement\r\nText=a\r\n"},
        {"empty", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TestSupport::WriteFile(Path("input.tqp"), c.content);
        TPattern p(Path("input.tqp"));
        try {
            p.Load();
            ADD_FAILURE() << "loaded";
        } catch (const EInputError &e) {
            EXPECT_EQ(e.Message(), LangString("rsNotADesign").arg(Path("input.tqp")));
        }
        EXPECT_TRUE(p.Elements().empty());
        EXPECT_FALSE(p.HasFile());
    }
    // The section's name ignores letter case, as every name of the file does.
    TestSupport::WriteFile(Path("case.tqp"), "[PATTERN OPTIONS]\r\n[PatternElement_A]\r\nClassType=TTextElement\r\n");
    TPattern p(Path("case.tqp"));
    p.Load();
    EXPECT_EQ(Names(p), QStringList{"A"});
}

TEST_F(DesignInput, AFileTooLargeForADesignIsRefusedBeforeItIsRead) {
    // Sparse files: the sizes cost no disk, and reading one whole would take seconds and gigabytes.
    for (const qint64 size : {TPattern::kMaxFileSize + 1, qint64{3} << 30}) {
        SCOPED_TRACE(size);
        QFile file(Path("huge.tqp"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_TRUE(file.write("[Pattern options]\r\n") == 19 && file.resize(size));
        file.close();
        QElapsedTimer timer;
        timer.start();
        TPattern p(Path("huge.tqp"));
        try {
            p.Load();
            ADD_FAILURE() << "loaded";
        } catch (const EInputError &e) {
            EXPECT_EQ(e.Message(), LangString("fsDesignTooLarge")
                                       .arg(Path("huge.tqp"))
                                       .arg(size / (1024 * 1024))
                                       .arg(TPattern::kMaxFileSize / (1024 * 1024)));
        }
        EXPECT_LT(timer.elapsed(), 2000);
        EXPECT_FALSE(p.HasFile());
    }
}

// A path that is there but no file, named as a design or as its data file, is said to be what it
// is: "does not exist" would send the user looking for something that is in plain sight.
TEST_F(DesignInput, APathThatIsNoFileIsSaidToBeWhatItIs) {
    ASSERT_EQ(mkfifo(QFile::encodeName(Path("pipe.tqp")).constData(), 0600), 0);
    ASSERT_EQ(mkfifo(QFile::encodeName(Path("pipe.csv")).constData(), 0600), 0);
    ASSERT_TRUE(QDir().mkpath(Path("folder.tqp")) && QDir().mkpath(Path("folder.csv")));
    const struct {
        const char *name;
        QString design, data;
        const char *key;
    } cases[] = {
        {"a FIFO", Path("pipe.tqp"), Path("pipe.csv"), "rsPathIsFifo"},
        {"a device", "/dev/null", "/dev/zero", "rsPathIsDevice"},
        {"a folder", Path("folder.tqp"), Path("folder.csv"), "rsPathIsFolder"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        boxes.shown.clear();
        TPattern design(c.design);
        design.Load();
        auto p = NewPattern();
        p->SetExtDataFile(c.data);
        EXPECT_EQ(boxes.Texts(), QStringList({LangString(c.key).arg(c.design), LangString(c.key).arg(c.data)}));
        EXPECT_FALSE(design.HasFile());
        EXPECT_FALSE(p->HasExternalData());
    }
}

TEST_F(DesignInput, ARecordCountBeyondTheRecordLinesIsAnError) {
    struct Case {
        const char *name;
        QByteArray fields;  // the TextElements value
        int count;
        int lines;  // Record1 ... Record<lines>, one value each
    } cases[] = {
        {"more than the lines, no fields", "", 5, 2},
        {"more than the lines, with a field", "A#NEWLINE#", 3, 2},
        {"the largest number, no lines", "", 2147483647, 0},
        {"a hundred million, no lines", "", 100000000, 0},
        {"negative", "A#NEWLINE#", -1, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray content =
            "[Pattern options]\r\n[PatternElement_A]\r\nClassType=TTextElement\r\nText=own\r\n[Data]\r\nTextElements=" +
            c.fields + "\r\nRecordCount=" + QByteArray::number(c.count) + "\r\n";
        for (int k = 1; k <= c.lines; ++k)
            content += "Record" + QByteArray::number(k) + "=v" + QByteArray::number(k) + "#NEWREC#\r\n";
        TestSupport::WriteFile(Path("records.tqp"), content);
        TPattern p(Path("records.tqp"));
        try {
            p.Load();
            ADD_FAILURE() << "loaded";
        } catch (const EInputError &e) {
            EXPECT_EQ(e.Message(), LangString("rsBadRecordCount").arg(c.count).arg(c.lines));
        }
        EXPECT_EQ(p.Records().RecordCount(), 1);
        EXPECT_EQ(p.DataMode(), dmSingle);
    }
}

TEST_F(DesignInput, RecordLinesBeyondTheCountAreLeftOut) {
    TestSupport::WriteFile(Path("records.tqp"), "[Pattern options]\r\n[PatternElement_A]\r\nClassType=TTextElement\r\n"
                                                "[Data]\r\nTextElements=A#NEWLINE#\r\nRecordCount=2\r\n"
                                                "Record1=a#NEWREC#\r\nrecord2=b#NEWREC#\r\nRecord3=c#NEWREC#\r\n");
    TPattern p(Path("records.tqp"));
    p.Load();
    EXPECT_EQ(p.Records().RecordCount(), 2);
    p.Records().Last();
    EXPECT_EQ(p.Records().Value("A"), "b");
}

// An external data file named in a design relative to where the design lies.
class ExternalDataPath : public PatternFixture {
protected:
    void SetUp() override {
        PatternFixture::SetUp();
        csv = QString::fromUtf8("Name;City\r\nAnna;Kraków\r\nBeata;Łódź\r\n").toUtf8();
    }
    QString WriteDesign(const QString &name, const QString &dataFile) {
        TestSupport::WriteFile(Path(name),
                               "[Pattern options]\r\nExtDataFile=" + dataFile.toUtf8() +
                                   "\r\n[PatternElement_Town]\r\nClassType=TTextElement\r\nDataColumn=City\r\n");
        return Path(name);
    }
    static QString Town(TPattern &p) { return static_cast<TTextElement *>(p.FindElement("Town"))->Text(); }
    QByteArray csv;
};

TEST_F(ExternalDataPath, ARelativeNameCountsFromTheDesignsFolder) {
    TestSupport::WriteFile(Path("designs/data/people.csv"), csv);
    TestSupport::WriteFile(Path("app/data/people.csv"), csv);
    struct Case {
        const char *stored;
        bool relative;  // leads elsewhere once the design is saved into another folder
    } cases[] = {
        {"data\\people.csv", true},
        {"data/people.csv", true},
        {"./data/../data/people.csv", true},
        {"$data\\people.csv", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored);
        OverrideApplicationFolder(Path("app"));
        const QString design = WriteDesign("designs/card.tqp", c.stored);
        TPattern p(design);
        p.Load();
        ASSERT_TRUE(boxes.shown.empty()) << boxes.Texts().join("; ").toStdString();
        ASSERT_TRUE(p.HasExternalData());
        p.GoToRecord(2);
        EXPECT_EQ(Town(p), QString::fromUtf8("Łódź"));

        // Saved in place, the name is written back as it was.
        p.SetChanged(true);
        ASSERT_TRUE(p.Save());
        EXPECT_EQ(TIniFile(design).ReadString("Pattern options", "ExtDataFile", ""), c.stored);

        // Saved into another folder, the design still finds its data.
        saveDialogs.answer = Path("elsewhere/card.tqp");
        QDir().mkpath(Path("elsewhere"));
        ASSERT_TRUE(p.SaveAs());
        saveDialogs.answer.clear();
        const QString written = TIniFile(Path("elsewhere/card.tqp")).ReadString("Pattern options", "ExtDataFile", "");
        if (c.relative)
            EXPECT_EQ(written, Path("designs/data/people.csv"));
        else
            EXPECT_EQ(written, c.stored);
        TPattern moved(Path("elsewhere/card.tqp"));
        moved.Load();
        EXPECT_TRUE(boxes.shown.empty()) << boxes.Texts().join("; ").toStdString();
        moved.GoToRecord(2);
        EXPECT_EQ(Town(moved), QString::fromUtf8("Łódź"));
    }
}

TEST_F(ExternalDataPath, AMissingRelativeFileIsNamedWhereItWasLookedFor) {
    const QString design = WriteDesign("designs/card.tqp", "data\\gone.csv");
    TPattern p(design);
    p.Load();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text,
              LangString("fsDataFileKept").arg(LangString("rsFileNotExists").arg(Path("designs/data/gone.csv"))));
    EXPECT_TRUE(p.ExtDataMissing());
}

// A data file that is not there when the design opens (a network share not mounted yet) is kept:
// saving writes the design's keys as they were, the file opens once it is back, and only the user
// clears it.
TEST_F(ExternalDataPath, AnUnreachableFileIsKeptUntilItIsBackOrTheUserClearsIt) {
    struct Case {
        const char *name;
        QString stored;        // ExtDataFile
        const char *table;     // ExtDataTable
        const char *codePage;  // ExtDataCodePage; null: none
        QString fixture;       // what comes back at the stored place
    } cases[] = {
        {"a text table in a chosen code page", "share\\people.csv", "", "65001", {}},
        {"an Access table", Path("share/base.mdb"), "Table3", nullptr,
         QDir(TestSupport::TestDataDir()).filePath("access/testV1997.mdb")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QDir(Path("designs/share")).removeRecursively();
        QDir(Path("share")).removeRecursively();
        QByteArray options = "[Pattern options]\r\nExtDataFile=" + c.stored.toUtf8() + "\r\nExtDataTable=" + c.table +
                             "\r\n";
        if (c.codePage) options += QByteArray("ExtDataCodePage=") + c.codePage + "\r\n";
        TestSupport::WriteFile(Path("designs/card.tqp"),
                               options + "[PatternElement_Town]\r\nClassType=TTextElement\r\nDataColumn=City\r\n");
        TPattern p(Path("designs/card.tqp"));
        boxes.shown.clear();
        p.Load();
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].type, TMsgDlgType::mtError);
        const QString path = ResolveDesignPath(c.stored, p.FileName());
        EXPECT_EQ(boxes.shown[0].text, LangString("fsDataFileKept").arg(LangString("rsFileNotExists").arg(path)));
        EXPECT_TRUE(p.HasExternalData());
        EXPECT_TRUE(p.ExtDataMissing());
        EXPECT_EQ(p.DataMode(), dmDatabase);
        EXPECT_EQ(p.DataModeText(), LangString("rsDataModeDbMissing"));
        EXPECT_EQ(&p.CurrentDataSet(), &p.Records());

        // Saved, the keys are what the file held; naming the same file again keeps it so.
        p.SetExtDataFile(c.stored);
        p.SetChanged(true);
        ASSERT_TRUE(p.Save());
        const TIniFile saved(Path("designs/card.tqp"));
        EXPECT_EQ(saved.ReadString("Pattern options", "ExtDataFile", ""), c.stored);
        EXPECT_EQ(saved.ReadString("Pattern options", "ExtDataTable", ""), c.table);
        EXPECT_EQ(saved.ReadString("Pattern options", "ExtDataCodePage", "(none)"), c.codePage ? c.codePage : "(none)");
        EXPECT_EQ(saved.ReadString("PatternElement_Town", "DataColumn", ""), "City");
        EXPECT_EQ(boxes.shown.size(), 1u) << boxes.Texts().join("; ").toStdString();

        // The share is back: the same name opens the file, with the table and code page kept.
        if (c.fixture.isEmpty())
            TestSupport::WriteFile(path, csv);
        else
            ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()) && QFile::copy(c.fixture, path));
        p.SetExtDataFile(c.stored);
        EXPECT_FALSE(p.ExtDataMissing());
        ASSERT_TRUE(p.ExternalTable());
        EXPECT_EQ(p.ExtDataTable(), c.table);
        EXPECT_EQ(p.ExtDataCodePage(), c.codePage ? QByteArray(c.codePage).toInt() : 0);
        if (c.fixture.isEmpty()) {
            p.GoToRecord(2);
            EXPECT_EQ(Town(p), QString::fromUtf8("Łódź"));
        }

        // Cleared by the user, the design has no external data any more.
        p.SetExtDataFile(QString());
        EXPECT_FALSE(p.HasExternalData());
        ASSERT_TRUE(p.Save());
        EXPECT_EQ(TIniFile(Path("designs/card.tqp")).ReadString("Pattern options", "ExtDataFile", "(none)"), "");
    }
}

}  // namespace
