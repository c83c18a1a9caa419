// Generated designs through a save and a load: every value comes back, and every value the Windows
// version can hold it reads back from what was saved. The Windows version's reading is modelled
// here on its own rules (WindowsReading), not on this program's reader.

#include "PatternFixture.h"

#include "platform/TextCodec.h"

#include <QRegularExpression>

#include <charconv>
#include <random>

namespace {

constexpr unsigned kSeed = 20261217;

// A design file as the Windows version reads it: "[name]" to the first "]", "key=value", names
// ignoring letter case and the first of a key or section counting, a value without the blanks
// (spaces, tabs) around it and one pair of enclosing quotes; a file in its system's code page.
class WindowsReading {
public:
    WindowsReading(const QByteArray &bytes, const char *codePage) {
        const QString text = TextCodec::IsValidUtf8(bytes) ? QString::fromUtf8(bytes)
                                                           : TextCodec::Decode(bytes, codePage);
        Section *current = nullptr;
        for (QString line : text.split(QRegularExpression("\r\n|\r|\n"))) {
            line = Trimmed(line);
            if (line.startsWith('[')) {
                const QString name = line.mid(1, line.indexOf(']') - 1);
                current = Find(name) ? nullptr : &sections_.emplace_back(Section{name, {}, {}});
                continue;
            }
            const qsizetype eq = line.indexOf('=');
            if (!current || eq <= 0) continue;
            const QString key = Trimmed(line.left(eq));
            if (current->values.contains(key.toLower())) continue;
            QString value = Trimmed(line.mid(eq + 1));
            if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
                value = value.mid(1, value.size() - 2);
            current->values.insert(key.toLower(), value);
            current->keys << key;
        }
    }
    QStringList Sections() const {
        QStringList names;
        for (const Section &s : sections_) names << s.name;
        return names;
    }
    QStringList Keys(const QString &section) const { return Find(section) ? Find(section)->keys : QStringList(); }
    // Empty when missing, as the Windows version's reading gives it.
    QString Value(const QString &section, const QString &key) const {
        const Section *s = Find(section);
        return s ? s->values.value(key.toLower()) : QString();
    }
    // A text value: "#NEWLINE#" is a line break.
    QString Text(const QString &section, const QString &key) const {
        return Value(section, key).replace("#NEWLINE#", "\r\n");
    }
    // A record's line: values each ended by "#NEWREC#".
    QStringList Record(const QString &key) const {
        QStringList values = Value("Data", key).split("#NEWREC#");
        if (!values.isEmpty() && values.back().isEmpty()) values.removeLast();
        for (QString &v : values) v.replace("#NEWLINE#", "\r\n");
        return values;
    }

private:
    struct Section {
        QString name;
        QHash<QString, QString> values;
        QStringList keys;
    };
    static QString Trimmed(const QString &s) {
        qsizetype from = 0, to = s.size();
        while (from < to && (s.at(from) == ' ' || s.at(from) == '\t')) ++from;
        while (to > from && (s.at(to - 1) == ' ' || s.at(to - 1) == '\t')) --to;
        return s.mid(from, to - from);
    }
    const Section *Find(const QString &name) const {
        for (const Section &s : sections_)
            if (s.name.compare(name, Qt::CaseInsensitive) == 0) return &s;
        return nullptr;
    }
    std::vector<Section> sections_;
};

QString WithCrLf(QString text) { return text.replace(QRegularExpression("\r\n|\r|\n"), "\r\n"); }

// Whether the Windows version can hold the text at all: it has no escape for its own two words.
bool WindowsCanHold(const QString &text) {
    return !text.contains(QChar()) && !text.contains("#NEWLINE") && !text.contains("#NEWREC");
}

struct CodePage {
    const char *name;  // empty: UTF-8
    int32_t number;
    const char *letters;
};
const CodePage kCodePages[] = {
    {"", 0, "ŻółćЖёœ€"}, {"CP1250", 1250, "ŻółćŚź"}, {"CP1251", 1251, "ЖёЩюЯ"}, {"CP1252", 1252, "éàçÆœ"}};

class Generator {
public:
    explicit Generator(unsigned seed) : random_(seed) {}
    int Int(int from, int to) { return std::uniform_int_distribution<int>(from, to)(random_); }
    bool Chance(int percent) { return Int(1, 100) <= percent; }
    template <typename T> const T &Pick(const std::vector<T> &from) {
        return from[static_cast<size_t>(Int(0, static_cast<int>(from.size()) - 1))];
    }
    double Double(double from, double to) { return std::uniform_real_distribution<double>(from, to)(random_); }
    // A text of `pieces` pieces: letters of the code page, blanks, quotes, the escape words and their
    // beginnings, brackets, numbers of 17 digits; `lines` with line breaks of every kind.
    QString Text(const CodePage &cp, int pieces, bool lines, bool escapeWords) {
        std::vector<QString> from = {"a",
                                     "Zy",
                                     "0",
                                     " ",
                                     "  ",
                                     "\t",
                                     "\u00A0",
                                     "\"",
                                     "'",
                                     "#",
                                     "[",
                                     "]",
                                     "=",
                                     ";",
                                     "%",
                                     "%23",
                                     "12345678901234567",
                                     "-0,5"};
        for (const QChar c : QString::fromUtf8(cp.letters)) from.push_back(c);
        if (lines) from.insert(from.end(), {"\r\n", "\n", "\r"});
        if (escapeWords) from.insert(from.end(), {"#NEWLINE#", "#NEWLINE", "#NEWREC#", "#NEWREC", QString(QChar())});
        QString text;
        for (int i = 0; i < pieces; ++i) text += Pick(from);
        return text;
    }
    std::mt19937 &Random() { return random_; }

private:
    std::mt19937 random_;
};

template <typename T> QString Shortest(T value, QChar separator) {
    char digits[64];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    return QString::fromLatin1(digits, end - digits).replace('.', separator);
}

using RoundTrip = PatternFixture;

// Designs made in the program, with every property of every kind, names typed into the element
// window, and records: saved and read back, every value is the one saved; saved again, the file is
// the same; and the Windows version reads every value it can hold from the file.
TEST_F(RoundTrip, ADesignMadeHereReadsBackWhole) {
    Generator g(kSeed);
    int namesTaken = 0, namesRefused = 0, exactTexts = 0;
    for (int d = 0; d < 40; ++d) {
        const CodePage &cp = kCodePages[d % std::size(kCodePages)];
        const QChar separator = d % 2 ? ',' : '.';
        SCOPED_TRACE(
            QString("design %1, %2, '%3'").arg(d).arg(*cp.name ? cp.name : "UTF-8").arg(separator).toStdString());
        boxes.shown.clear();
        SetDesignCodePage(cp.number);
        // The design begins as a file in its code page and with its separator, with a key and a
        // section of the Windows version's that the program does not know.
        const QString start = "[Pattern options]\r\nWidth=90" + QString(separator) +
                              "5\r\nHeight=50\r\nPatternSizeType=ptUser\r\nNote=" + QString::fromUtf8(cp.letters) +
                              "\r\n[Printer]\r\nTray=2\r\n";
        TestSupport::WriteFile(Path("made.tqp"), *cp.name ? TextCodec::Encode(start, cp.name) : start.toUtf8());
        TPattern p(Path("made.tqp"));
        p.Load();
        ASSERT_TRUE(boxes.shown.empty()) << boxes.Texts().join("; ").toStdString();

        const TOrientation orientation = g.Chance(50) ? orLandscape : orPortrait;
        p.SetOrientation(orientation);
        p.SetWidth(g.Double(20, 400));
        p.SetHeight(g.Double(20, 400));
        p.UserColumns = g.Int(1, 9);
        p.UserRows = g.Int(1, 20);
        p.UserSpaceX = g.Double(0, 10);
        p.UserSpaceY = g.Double(0, 10);
        p.UserLeft = g.Double(0, 20);
        p.UserTop = g.Double(0, 20);

        const int elements = g.Int(1, 6);
        for (int i = 0; i < elements; ++i) {
            const bool text = g.Chance(70);
            const float w = static_cast<float>(p.GetWidth()), h = static_cast<float>(p.GetHeight());
            TElement *e = p.AddElement(text ? TPattern::ElementKind::Text : TPattern::ElementKind::Graph, {0, 0},
                                       {1, 1});
            e->SetBounds(static_cast<float>(g.Double(0, w / 3)), static_cast<float>(g.Double(0, h / 3)),
                         static_cast<float>(g.Double(0, w / 3)), static_cast<float>(g.Double(0, h / 3)));
            // A name as typed into the element window: taken as the rule takes it, or refused.
            const QString typed = (g.Chance(20) ? " " : "") + g.Text(cp, g.Int(0, 4), g.Chance(10), g.Chance(10)) +
                                  (g.Chance(20) ? "\u00A0" : "") + QString::number(i);
            try {
                e->SetName(typed);
                ++namesTaken;
            } catch (const EElemName &) {
                ++namesRefused;
            }
            if (auto *t = e->AsText()) {
                t->SetAngle(g.Chance(30) ? g.Int(0, 359) : 0);
                t->SetFontName(g.Text(cp, g.Int(0, 3), false, false));
                t->SetDataColumn(g.Text(cp, g.Int(0, 3), false, false));
                t->SetFontSize(g.Int(-3, 300));
                t->SetTextColor(static_cast<uint32_t>(g.Random()()));
                t->SetTextBColor(static_cast<uint32_t>(g.Random()()));
                t->SetFontStyles(static_cast<TFontStyles>(g.Int(0, 7)));
                t->SetAlignment(static_cast<TTextAlignment>(g.Int(0, 2)));
                t->SetLayout(static_cast<TTextLayout>(g.Int(0, 2)));
                t->SetText(g.Text(cp, g.Int(0, 8), true, g.Chance(30)));
            } else {
                auto *graph = e->AsGraph();
                graph->SetStretch(g.Chance(50));
                graph->SetCenter(g.Chance(50));
            }
        }
        // Records of their own, whose values hold what a text can.
        const int records = p.Records().FieldCount() > 0 ? g.Int(1, 4) : 1;
        p.SetDataMode(records > 1 ? dmMultiple : dmSingle);
        for (int r = 1; r < records; ++r) {
            p.InsertRecord();
            for (TElement *e : p.Elements())
                if (auto *t = e->AsText()) t->SetText(g.Text(cp, g.Int(0, 8), true, g.Chance(30)));
        }
        p.GoToRecord(1);
        ASSERT_TRUE(p.Save());
        const QByteArray saved = TestSupport::ReadFile(Path("made.tqp"));

        boxes.shown.clear();
        TPattern back(Path("made.tqp"));
        back.Load();
        EXPECT_TRUE(boxes.shown.empty()) << boxes.Texts().join("; ").toStdString();
        EXPECT_EQ(back.Orientation(), orientation);
        EXPECT_EQ(back.GetWidth(), p.GetWidth());
        EXPECT_EQ(back.GetHeight(), p.GetHeight());
        EXPECT_EQ(back.UserColumns, p.UserColumns);
        EXPECT_EQ(back.UserRows, p.UserRows);
        EXPECT_EQ(back.UserSpaceX, p.UserSpaceX);
        EXPECT_EQ(back.UserSpaceY, p.UserSpaceY);
        EXPECT_EQ(back.UserLeft, p.UserLeft);
        EXPECT_EQ(back.UserTop, p.UserTop);
        ASSERT_EQ(Names(back), Names(p));
        for (size_t i = 0; i < p.Elements().size(); ++i) {
            const TElement *e = p.Elements()[i];
            const TElement *b = back.Elements()[i];
            SCOPED_TRACE(e->Name().toStdString());
            EXPECT_TRUE(b->Values() == e->Values());
            if (const TTextElement *t = e->AsText()) {
                ASSERT_TRUE(b->AsText());
                EXPECT_TRUE(b->AsText()->TextValues() == t->TextValues());
                EXPECT_EQ(b->AsText()->Text(), WithCrLf(t->Text()));
            } else {
                ASSERT_TRUE(b->AsGraph());
                EXPECT_EQ(b->AsGraph()->Stretch(), e->AsGraph()->Stretch());
                EXPECT_EQ(b->AsGraph()->Center(), e->AsGraph()->Center());
            }
        }
        ASSERT_EQ(back.Records().FieldNames(), p.Records().FieldNames());
        ASSERT_EQ(back.Records().RecordCount(), p.Records().RecordCount());
        for (int r = 1; r <= p.Records().RecordCount(); ++r) {
            p.Records().SetRecNo(r);
            back.Records().SetRecNo(r);
            std::vector<QString> expected = p.Records().CurrentValues();
            for (QString &v : expected) v = WithCrLf(v);
            EXPECT_EQ(back.Records().CurrentValues(), expected) << "record " << r;
        }
        // The file the Windows version reads: every value it can hold, as it was.
        p.GoToRecord(1);
        const WindowsReading windows(saved, *cp.name ? cp.name : "CP1250");
        EXPECT_EQ(windows.Value("Printer", "Tray"), "2");
        EXPECT_EQ(windows.Value("Pattern options", "Note"), QString::fromUtf8(cp.letters));
        for (const TElement *e : p.Elements()) {
            const QString section = "PatternElement_" + e->Name();
            EXPECT_EQ(windows.Value(section, "ClassType"), e->ClassName());
            const TTextElement *t = e->AsText();
            if (!t) continue;
            EXPECT_EQ(windows.Value(section, "FontName"), t->FontName());
            EXPECT_EQ(windows.Value(section, "DataColumn"), t->DataColumn());
            if (WindowsCanHold(t->Text())) {
                EXPECT_EQ(windows.Text(section, "Text"), WithCrLf(t->Text()));
            } else {
                ++exactTexts;
            }
        }
        if (records > 1) {
            QStringList fields = windows.Text("Data", "TextElements").split("\r\n");
            fields.removeLast();
            EXPECT_EQ(fields, p.Records().FieldNames());
            for (int r = 1; r <= records; ++r) {
                p.Records().SetRecNo(r);
                const QStringList read = windows.Record("Record" + QString::number(r));
                ASSERT_EQ(read.size(), p.Records().FieldCount()) << "record " << r;
                for (int f = 0; f < read.size(); ++f) {
                    if (WindowsCanHold(p.Records().Value(f))) {
                        EXPECT_EQ(read[f], WithCrLf(p.Records().Value(f))) << "record " << r << " field " << f;
                    }
                }
            }
        }
        // Saved again, nothing changes.
        back.GoToRecord(1);
        back.SetFileName(Path("again.tqp"));
        ASSERT_TRUE(back.Save());
        EXPECT_EQ(TestSupport::ReadFile(Path("again.tqp")), saved);
    }
    // The generator gave names of both kinds, and texts the Windows version cannot hold.
    EXPECT_GT(namesTaken, 40);
    EXPECT_GT(namesRefused, 5);
    EXPECT_GT(exactTexts, 5);
}

// Designs as the Windows version writes them, with keys and sections this program does not know,
// words and numbers it cannot read, boxes reaching past the design: loaded and saved here, the
// Windows version reads from the saved file every value it read from its own.
TEST_F(RoundTrip, AWindowsDesignSavedHereReadsTheSameInWindows) {
    Generator g(kSeed + 1);
    for (int d = 0; d < 40; ++d) {
        const CodePage &cp = kCodePages[1 + d % 3];
        const QChar separator = d % 2 ? ',' : '.';
        SCOPED_TRACE(QString("design %1, %2, '%3'").arg(d).arg(cp.name).arg(separator).toStdString());
        boxes.shown.clear();
        SetDesignCodePage(cp.number);
        // What the Windows version writes (no quotes; blanks and quotes at a value's ends are its
        // reader's to take off), and which the program cannot take as it is.
        const auto text = [&](bool lines) {
            QString t = g.Text(cp, g.Int(0, 6), false, false);
            if (lines) t = t + "#NEWLINE#" + g.Text(cp, g.Int(0, 4), false, false);
            return t.replace("\u00A0", "_");  // whether its reader takes a no-break space off is not known
        };
        const bool landscape = g.Chance(50);
        double w = g.Double(20, 400), h = g.Double(20, 400);
        if ((w > h) != landscape) std::swap(w, h);
        QStringList lines = {"[Pattern options]",
                             "Width=" + Shortest(w, separator),
                             "Height=" + Shortest(h, separator),
                             QString("Orientation=%1").arg(landscape ? 1 : 0),
                             "PatternSizeType=ptUser",
                             "PatternType=" + QString(g.Chance(50) ? "ptFromALaterCatalogue" : ""),
                             "ExtDataFile=",
                             "ExtDataTable=",
                             QString("UserColumns=%1").arg(g.Int(1, 5)),
                             "UserRows=" + QString(g.Chance(20) ? "many" : QString::number(g.Int(1, 9))),
                             "UserSpaceX=" + Shortest(g.Double(0, 9), separator),
                             "UserSpaceY=" + Shortest(2.5, separator),
                             "UserLeft=" + Shortest(g.Double(0, 20), separator),
                             "UserTop=0",
                             "LaterOption=" + text(false)};
        if (g.Chance(40))
            lines << "[Later section]"
                  << "Key=" + text(false);
        const int elements = g.Int(1, 5);
        QStringList texts;
        for (int i = 0; i < elements; ++i) {
            const QString name =
                QString("E%1").arg(i) +
                g.Text(cp, g.Int(0, 2), false, false).remove('\t').trimmed().remove('[').remove(']').remove('#');
            lines << "[PatternElement_" + name + "]";
            // Now and then a box reaching past the design, which reading moves into it.
            const float left = g.Chance(15) ? static_cast<float>(w) - 1 : static_cast<float>(g.Int(0, 200)) / 8;
            lines << "Left=" + Shortest(left, separator)
                  << "Top=" + Shortest(static_cast<float>(g.Int(0, 80)) / 4, separator)
                  << "Width=" + Shortest(static_cast<float>(g.Int(1, 40)) / 2, separator)
                  << "Height=" + Shortest(static_cast<float>(g.Int(1, 40)) / 2, separator);
            if (g.Chance(70)) {
                texts << name;
                lines << "ClassType=TTextElement"
                      << "Text=" + text(true) << "DataColumn=" + text(false) << "FontName=" + text(false)
                      << "FontSize=" + QString(g.Chance(15) ? "abc" : QString::number(g.Int(4, 72)))
                      << QString("TextAngle=%1").arg(g.Pick(std::vector<int>{0, 0, 90, -90, 400}))
                      << QString("TextColor=%1").arg(static_cast<int32_t>(g.Random()()))
                      << QString("TextBColor=%1").arg(static_cast<int32_t>(g.Random()()))
                      << QString("FontStylesB=%1").arg(g.Int(0, 1)) << QString("FontStylesI=%1").arg(g.Int(0, 1))
                      << QString("FontStylesU=%1").arg(g.Int(0, 1))
                      << "Alignment=" + g.Pick(std::vector<QString>{"Left", "Right", "Center", "right", "centre"})
                      << "Layout=" + g.Pick(std::vector<QString>{"Top", "Center", "Bottom", "middle"});
            } else {
                lines << "ClassType=TGraphElement"
                      << "FileName=" << QString("Stretch=%1").arg(g.Int(0, 1)) << QString("Center=%1").arg(g.Int(0, 1));
            }
            if (g.Chance(50)) lines << "Transparent=" + QString::number(g.Int(0, 1));
            if (g.Chance(20))
                lines << "[Later element kind " + QString::number(i) + "]"
                      << "Shape=ellipse";
        }
        const int records = texts.isEmpty() ? 0 : g.Int(0, 3);
        if (records > 1) {
            // Each text shows its value of the first record, as the Windows version saves it.
            lines << "[Data]"
                  << "TextElements=" + texts.join("#NEWLINE#") + "#NEWLINE#" << QString("RecordCount=%1").arg(records);
            QStringList first;
            for (int r = 1; r <= records; ++r) {
                QString line;
                for (int f = 0; f < texts.size(); ++f) {
                    QString value = text(g.Chance(30));
                    value = value.trimmed().remove('"').remove('\'');
                    if (r == 1) first << value;
                    line += value + "#NEWREC#";
                }
                lines << QString("Record%1=").arg(r) + line;
            }
            lines << "Stamp=" + text(false);
            for (int f = 0; f < texts.size(); ++f) {
                const qsizetype at = lines.indexOf(QRegularExpression("^Text=.*"),
                                                   lines.indexOf("[PatternElement_" + texts[f] + "]"));
                lines[at] = "Text=" + first[f];
            }
        }
        const QByteArray original = TextCodec::Encode(lines.join("\r\n") + "\r\n", cp.name);
        TestSupport::WriteFile(Path("windows.tqp"), original);
        TPattern p(Path("windows.tqp"));
        p.Load();
        ASSERT_TRUE(boxes.shown.empty()) << boxes.Texts().join("; ").toStdString();
        p.SetChanged(true);
        ASSERT_TRUE(p.Save());
        const QByteArray saved = TestSupport::ReadFile(Path("windows.tqp"));

        const WindowsReading before(original, cp.name), after(saved, cp.name);
        for (const QString &section : before.Sections()) {
            SCOPED_TRACE(section.toStdString());
            ASSERT_TRUE(after.Sections().contains(section));
            for (const QString &key : before.Keys(section)) {
                if (key.startsWith("Record") || key == "TextElements" || key == "Text")
                    continue;  // compared as values below
                EXPECT_EQ(after.Value(section, key), before.Value(section, key)) << key.toStdString();
            }
            if (section.startsWith("PatternElement_")) {
                EXPECT_EQ(after.Text(section, "Text"), before.Text(section, "Text"));
            }
        }
        EXPECT_EQ(after.Text("Data", "TextElements"), before.Text("Data", "TextElements"));
        for (int r = 1; r <= records; ++r)
            EXPECT_EQ(after.Record(QString("Record%1").arg(r)), before.Record(QString("Record%1").arg(r))) << r;
        // Read here again, the design is the one read first.
        TPattern back(Path("windows.tqp"));
        back.Load();
        EXPECT_EQ(Names(back), Names(p));
        for (size_t i = 0; i < p.Elements().size(); ++i) {
            EXPECT_TRUE(back.Elements()[i]->Values() == p.Elements()[i]->Values()) << i;
            if (const TTextElement *t = p.Elements()[i]->AsText()) {
                EXPECT_TRUE(back.Elements()[i]->AsText()->TextValues() == t->TextValues()) << i;
                EXPECT_EQ(back.Elements()[i]->AsText()->Text(), t->Text()) << i;
            }
        }
    }
}

}  // namespace
