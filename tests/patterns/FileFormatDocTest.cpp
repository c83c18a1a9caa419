// docs/file-format.md is what people who generate designs from scripts go by: every section and key
// name the program reads or writes must be in it. A key added to PatternFileKeys.h without a word
// in the document fails here, named.

#include "TestSupport.h"

#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

struct TKeyConstant {
    QString name;   // the constant, "FontSize"
    QString value;  // its string, as the file spells it
};

std::vector<TKeyConstant> KeyConstants(const QString &header) {
    std::vector<TKeyConstant> keys;
    static const QRegularExpression declaration(
        QStringLiteral(R"re(inline\s+const\s+QString\s+(\w+)\s*=\s*QStringLiteral\(\s*"([^"]*)"\s*\))re"));
    for (auto it = declaration.globalMatch(header); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        keys.push_back({m.captured(1), m.captured(2)});
    }
    return keys;
}

// The document's code: inline `spans` and fenced blocks, where names are spelled as in a file.
QString CodeText(const QString &markdown) {
    QStringList code;
    bool fenced = false;
    static const QRegularExpression span(QStringLiteral("`([^`]+)`"));
    for (const QString &line : markdown.split(QLatin1Char('\n'))) {
        if (line.trimmed().startsWith(QLatin1String("```"))) {
            fenced = !fenced;
            continue;
        }
        if (fenced) {
            code << line;
            continue;
        }
        for (auto it = span.globalMatch(line); it.hasNext();) code << it.next().captured(1);
    }
    return code.join(QLatin1Char('\n'));
}

// Whether `code` spells `value` as a name of its own: "Text" is not found in "TextColor", while
// "Record" is in "Record1" and "PatternElement_" in "PatternElement_Logo".
bool Mentions(const QString &code, const QString &value) {
    // A letter or digit at either end of the name must not go on in the code around it; "#NEWREC#"
    // and "PatternElement_" end themselves.
    QString pattern = QRegularExpression::escape(value);
    if (value.front().isLetterOrNumber()) pattern.prepend(QStringLiteral("(?<![A-Za-z0-9])"));
    if (value.back().isLetterOrNumber()) pattern += QStringLiteral("(?![A-Za-z])");
    return QRegularExpression(pattern).match(code).hasMatch();
}

TEST(FileFormatDoc, NamesEveryKeyOfTheDesignFile) {
    const QString header = QString::fromUtf8(
        TestSupport::ReadFile(TestSupport::SourceDir() + "/patterns/PatternFileKeys.h"));
    const QString doc = QString::fromUtf8(TestSupport::ReadFile(TestSupport::SourceDir() + "/docs/file-format.md"));
    ASSERT_FALSE(doc.isEmpty()) << "docs/file-format.md is missing";
    const std::vector<TKeyConstant> keys = KeyConstants(header);
    // The declarations are still read as written: the section every design has is among them.
    ASSERT_TRUE(std::any_of(keys.begin(), keys.end(), [](const TKeyConstant &k) {
        return k.name == QLatin1String("Options") && k.value == QLatin1String("Pattern options");
    }));

    const QString code = CodeText(doc);
    QStringList missing;
    for (const TKeyConstant &k : keys)
        if (!Mentions(code, k.value)) missing << QStringLiteral("PatternKeys::%1 (\"%2\")").arg(k.name, k.value);
    EXPECT_TRUE(missing.isEmpty()) << "not in docs/file-format.md: "
                                   << missing.join(QStringLiteral(", ")).toStdString();
}

TEST(FileFormatDoc, FindsANameOnlyAsAWholeName) {
    const struct {
        const char *code, *value;
        bool found;
    } cases[] = {
        {"TextColor=0", "Text", false},
        {"Text=Anna", "Text", true},
        {"Record1=a#NEWREC#", "Record", true},
        {"Record1=a#NEWREC#", "#NEWREC#", true},
        {"[PatternElement_Logo]", "PatternElement_", true},
        {"UserTop", "Top", false},
        {"[Pattern options]", "Pattern options", true},
    };
    for (const auto &c : cases) EXPECT_EQ(Mentions(c.code, c.value), c.found) << c.code << " / " << c.value;
    EXPECT_EQ(CodeText("a `Width` b\n```ini\n[Data]\n```\nHeight"), "Width\n[Data]");
}

}  // namespace
