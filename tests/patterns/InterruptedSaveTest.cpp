#include "PatternFixture.h"
#include "patterns/FileReplace.h"

#include <QDir>
#include <QFile>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Step = FileReplace::Step;

const char *StepName(Step step) {
    switch (step) {
    case Step::Staged: return "staged";
    case Step::BackedUp: return "backed up";
    case Step::Replaced: return "replaced";
    }
    return "?";
}

// Moves a file's modification time `seconds` into the past: file times tick coarsely, and a design
// saved a moment before a stopped save could otherwise look as new as what that save left.
void Age(const QString &fileName, int seconds) {
    const std::filesystem::path path(QFile::encodeName(fileName).toStdString());
    std::filesystem::last_write_time(path,
                                     std::filesystem::file_time_type::clock::now() - std::chrono::seconds(seconds));
}

class InterruptedSave : public PatternFixture {
protected:
    void TearDown() override {
        FileReplace::SetStepHook({});
        PatternFixture::TearDown();
    }
    // The bytes a design of one text element saves to.
    QByteArray DesignBytes(const QString &text) {
        TPattern p(Path("reference.tqp"));
        AddText(p)->SetText(text);
        EXPECT_TRUE(p.Save());
        return TestSupport::ReadFile(p.FileName());
    }
    // A design saved with "version 1", then changed to "version 2" and not saved yet.
    std::unique_ptr<TPattern> SavedThenChanged(const QString &name) {
        auto p = NewPattern(name);
        AddText(*p)->SetText("version 1");
        EXPECT_TRUE(p->Save());
        Age(p->FileName(), 60);
        static_cast<TTextElement *>(p->FindElement("Text1"))->SetText("version 2");
        return p;
    }
    static QString TextOf(TPattern &p) { return static_cast<TTextElement *>(p.FindElement("Text1"))->Text(); }
};

struct Stop {
    Step step;
    bool replaced;  // the design's name holds the new content already
};
const Stop kStops[] = {{Step::Staged, false}, {Step::BackedUp, false}, {Step::Replaced, true}};

TEST_F(InterruptedSave, AKilledSaveLeavesAWholeDesignAndNothingIsLost) {
    const QByteArray oldBytes = DesignBytes("version 1"), newBytes = DesignBytes("version 2");
    for (const Stop &stop : kStops) {
        SCOPED_TRACE(StepName(stop.step));
        const QString name = QStringLiteral("killed-%1.tqp").arg(static_cast<int>(stop.step));
        auto p = SavedThenChanged(name);
        const QString design = p->FileName();
        ASSERT_EQ(TestSupport::ReadFile(design), oldBytes);

        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Killed for real: no destructor, no clean-up runs, as when the power goes.
            FileReplace::SetStepHook([&stop](Step reached) {
                if (reached == stop.step) ::kill(::getpid(), SIGKILL);
            });
            try {
                p->Save();
            } catch (...) {
                _exit(2);
            }
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the save did not reach the step";

        EXPECT_EQ(TestSupport::ReadFile(design), stop.replaced ? newBytes : oldBytes);
        if (stop.step != Step::Staged) EXPECT_EQ(TestSupport::ReadFile(TPattern::BackupFileName(design)), oldBytes);

        // Opening it offers what the stopped save left; the default answer takes it.
        boxes.shown.clear();
        TPattern back(design);
        back.Load();
        EXPECT_EQ(boxes.shown.size(), stop.replaced ? 0u : 1u);
        EXPECT_EQ(TextOf(back), "version 2");
        EXPECT_EQ(TestSupport::ReadFile(design), newBytes);
        EXPECT_EQ(TestSupport::ReadFile(TPattern::BackupFileName(design)), oldBytes);
        EXPECT_FALSE(QFile::exists(FileReplace::StagedName(design)));
    }
}

TEST_F(InterruptedSave, ASaveThatFailsAtAStepKeepsAWholeDesignAndStaysChanged) {
    const QByteArray oldBytes = DesignBytes("version 1"), newBytes = DesignBytes("version 2");
    for (const Stop &stop : kStops) {
        SCOPED_TRACE(StepName(stop.step));
        auto p = SavedThenChanged(QStringLiteral("failed-%1.tqp").arg(static_cast<int>(stop.step)));
        const QString design = p->FileName();
        FileReplace::SetStepHook([&stop](Step reached) {
            if (reached == stop.step) throw EError("stopped");
        });
        EXPECT_THROW(p->Save(), EError);
        FileReplace::SetStepHook({});
        EXPECT_TRUE(p->Changed());
        EXPECT_EQ(TestSupport::ReadFile(design), stop.replaced ? newBytes : oldBytes);
        // The save said it failed: nothing is left to offer on the next opening.
        EXPECT_FALSE(QFile::exists(FileReplace::StagedName(design)));
        boxes.shown.clear();
        TPattern back(design);
        back.Load();
        EXPECT_TRUE(boxes.shown.empty());
    }
}

TEST_F(InterruptedSave, ADesignNamedLikeItsBackupIsKept) {
    // "x.tq~" is its own backup name: making the backup must not remove the design first.
    auto p = NewPattern("named.tq~");
    AddText(*p)->SetText("version 1");
    ASSERT_TRUE(p->Save());
    static_cast<TTextElement *>(p->FindElement("Text1"))->SetText("version 2");
    ASSERT_TRUE(p->Save());
    TPattern back(p->FileName());
    back.Load();
    EXPECT_EQ(TextOf(back), "version 2");
}

// A design opened through a symbolic link (a link on the desktop into the designs folder, a link
// to such a link) is saved into the file the links lead to: the link stays a link, so every name
// of the design sees the new content, and the backup is a file of its own with the old content.
TEST_F(InterruptedSave, ASaveThroughALinkReplacesTheFileItLeadsTo) {
    namespace fs = std::filesystem;
    const auto native = [](const QString &name) { return fs::path(QFile::encodeName(name).toStdString()); };
    ASSERT_TRUE(QDir(tempDir.path()).mkpath("real") && QDir(tempDir.path()).mkpath("links"));
    const QString real = Path("real/card.tqp");
    struct Case {
        const char *name;
        QString link;
        QString leadsTo;
    } cases[] = {
        {"relative", "links/relative.tqp", "../real/card.tqp"},
        {"absolute", "links/absolute.tqp", real},
        {"to a link", "links/chained.tqp", "relative.tqp"},
    };
    for (const Case &c : cases) fs::create_symlink(native(c.leadsTo), native(Path(c.link)));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        {
            TPattern first(real);
            AddText(first)->SetText("version 1");
            ASSERT_TRUE(first.Save());
        }
        QFile::remove(TPattern::BackupFileName(real));
        Age(real, 60);
        const QString link = Path(c.link);
        TPattern p(link);
        p.Load();
        ASSERT_EQ(TextOf(p), "version 1");
        static_cast<TTextElement *>(p.FindElement("Text1"))->SetText("version 2");
        ASSERT_TRUE(p.Save());

        EXPECT_TRUE(fs::is_symlink(native(link)));
        std::error_code error;
        EXPECT_EQ(fs::read_symlink(native(link), error), native(c.leadsTo));
        TPattern throughFile(real);
        throughFile.Load();
        EXPECT_EQ(TextOf(throughFile), "version 2");
        const QString backup = TPattern::BackupFileName(link);
        EXPECT_FALSE(fs::is_symlink(native(backup)));
        TPattern old(backup);
        old.Load();
        EXPECT_EQ(TextOf(old), "version 1");
        EXPECT_EQ(QDir(Path("real")).entryList(QDir::Files | QDir::Hidden), QStringList{"card.tqp"});
        EXPECT_TRUE(boxes.shown.empty());
        QFile::remove(backup);
    }
}

// What a stopped save left beside a design, and what opening the design makes of it.
class UnsavedContent : public PatternFixture {
protected:
    static QByteArray Design(const char *text) {
        return QByteArray("[Pattern options]\r\nWidth=50\r\n[PatternElement_T]\r\nClassType=TTextElement\r\nText=") +
               text + "\r\n";
    }
    QString design = Path("design.tqp");
    QString staged = Path("design.tqp.saving");
};

TEST_F(UnsavedContent, EachAnswerKeepsBothContents) {
    struct Case {
        const char *name;
        bool designThere;
        bool asideTaken;  // "design.unsaved.tqp" exists already
        TModalResult answer;
        const char *loaded;  // the text the opened design shows; none when it did not open
        QString aside;       // where the unsaved content was set aside, or none
    } cases[] = {
        {"Yes", true, false, TModalResult::mrYes, "unsaved", {}},
        {"Yes without a design", false, false, TModalResult::mrYes, "unsaved", {}},
        {"No", true, false, TModalResult::mrNo, "saved", "design.unsaved.tqp"},
        {"No with the aside name taken", true, true, TModalResult::mrNo, "saved", "design.unsaved2.tqp"},
        {"No without a design", false, false, TModalResult::mrNo, nullptr, "design.unsaved.tqp"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString &leftover : QDir(tempDir.path()).entryList(QDir::Files)) QFile::remove(Path(leftover));
        if (c.designThere) {
            TestSupport::WriteFile(design, Design("saved"));
            Age(design, 60);
        }
        if (c.asideTaken) TestSupport::WriteFile(Path("design.unsaved.tqp"), "someone else's");
        TestSupport::WriteFile(staged, Design("unsaved"));
        boxes.shown.clear();
        boxes.answers = {c.answer};

        TPattern p(design);
        p.Load();
        ASSERT_GE(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].buttons, TMsgDlgButtons(mbYes | mbNo));
        const QString asideName = c.asideTaken ? "design.unsaved2.tqp" : "design.unsaved.tqp";
        EXPECT_EQ(boxes.shown[0].text,
                  LangString("rsRecoverUnsaved").arg("design.tqp", "design.tqp.saving", "design.tq~", asideName))
            << boxes.shown[0].text.toStdString();
        if (c.loaded)
            EXPECT_EQ(static_cast<TTextElement *>(p.FindElement("T"))->Text(), c.loaded);
        else
            EXPECT_FALSE(p.HasFile());
        EXPECT_FALSE(QFile::exists(staged));
        if (c.answer == TModalResult::mrYes) {
            EXPECT_EQ(TestSupport::ReadFile(design), Design("unsaved"));
            EXPECT_EQ(QFile::exists(Path("design.tq~")), c.designThere);
            if (c.designThere) EXPECT_EQ(TestSupport::ReadFile(Path("design.tq~")), Design("saved"));
        } else {
            EXPECT_EQ(TestSupport::ReadFile(Path(c.aside)), Design("unsaved"));
            EXPECT_EQ(QFile::exists(design), c.designThere);
            if (c.designThere) EXPECT_EQ(TestSupport::ReadFile(design), Design("saved"));
        }
        if (c.asideTaken) EXPECT_EQ(TestSupport::ReadFile(Path("design.unsaved.tqp")), "someone else's");
    }
}

// What a stopped save through a link left lies beside the file the link leads to; opening the
// design through the link offers it, and taking it keeps the link.
TEST_F(UnsavedContent, IsOfferedThroughALink) {
    namespace fs = std::filesystem;
    ASSERT_TRUE(QDir(tempDir.path()).mkpath("real"));
    const QString real = Path("real/design.tqp"), link = Path("link.tqp");
    TestSupport::WriteFile(real, Design("saved"));
    Age(real, 60);
    TestSupport::WriteFile(real + ".saving", Design("unsaved"));
    fs::create_symlink("real/design.tqp", QFile::encodeName(link).toStdString());
    boxes.answers = {TModalResult::mrYes};
    TPattern p(link);
    p.Load();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(static_cast<TTextElement *>(p.FindElement("T"))->Text(), "unsaved");
    EXPECT_TRUE(fs::is_symlink(QFile::encodeName(link).toStdString()));
    EXPECT_EQ(TestSupport::ReadFile(real), Design("unsaved"));
    EXPECT_FALSE(QFile::exists(real + ".saving"));
    EXPECT_EQ(TestSupport::ReadFile(Path("link.tq~")), Design("saved"));
}

TEST_F(UnsavedContent, OnlyANewerDesignIsOffered) {
    struct Case {
        const char *name;
        QByteArray leftover;
        int leftoverAge, designAge;  // seconds into the past
    } cases[] = {
        {"older than the design", Design("unsaved"), 120, 60},
        {"not a design", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), 0, 60},
        {"without its section", "[PatternElement_T]\r\nText=x\r\n", 0, 60},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TestSupport::WriteFile(design, Design("saved"));
        TestSupport::WriteFile(staged, c.leftover);
        Age(design, c.designAge);
        Age(staged, c.leftoverAge);
        boxes.shown.clear();
        TPattern p(design);
        p.Load();
        EXPECT_TRUE(boxes.shown.empty());
        EXPECT_EQ(static_cast<TTextElement *>(p.FindElement("T"))->Text(), "saved");
        // Left where it is, untouched: it is not ours to move.
        EXPECT_EQ(TestSupport::ReadFile(staged), c.leftover);
    }
}

// Runs `body` in a child process in which `folder` is a file system of its own, a few pages large:
// a tmpfs in a mount namespace of the child alone, so that nothing outside it sees the mount.
// Gives back what the body returns; nothing when the system lets the child make no such namespace.
std::optional<QString> InSmallFileSystem(const QString &folder, const std::function<QString()> &body) {
    int channel[2];
    if (pipe(channel) != 0) return std::nullopt;
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        const uid_t uid = getuid();
        const gid_t gid = getgid();
        // As root a mount namespace will do; otherwise a user namespace brings the right to mount.
        if (unshare(CLONE_NEWNS) != 0) {
            if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) _exit(2);
            const auto write = [](const char *file, const std::string &text) {
                const int fd = open(file, O_WRONLY);
                return fd >= 0 && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) &&
                       close(fd) == 0;
            };
            if (!write("/proc/self/setgroups", "deny") ||
                !write("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
                !write("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
                _exit(2);
        }
        if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, "size=16k") != 0)
            _exit(2);
        const QByteArray result = body().toUtf8();
        const bool sent = ::write(channel[1], result.constData(), static_cast<size_t>(result.size())) == result.size();
        _exit(sent ? 0 : 1);
    }
    close(channel[1]);
    QByteArray result;
    char buffer[4096];
    for (ssize_t n; (n = read(channel[0], buffer, sizeof buffer)) > 0;) result.append(buffer, n);
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) == 2) return std::nullopt;
    return QString::fromUtf8(result);
}

// A save onto a full disk says so, naming the folder, and leaves the design as it was.
TEST_F(InterruptedSave, AFullDiskIsSaidToBeFullNamingTheFolder) {
    const QString folder = Path("small");
    ASSERT_TRUE(QDir().mkpath(folder));
    const std::optional<QString> said = InSmallFileSystem(folder, [&] {
        auto p = std::make_unique<TPattern>(folder + "/card.tqp");
        AddText(*p)->SetText("first");
        if (!p->Save()) return QStringLiteral("the first save failed");
        const QByteArray first = TestSupport::ReadFile(p->FileName());
        // The rest of the disk, taken.
        QFile filler(folder + "/filler");
        if (!filler.open(QIODevice::WriteOnly)) return QStringLiteral("no filler");
        const QByteArray block(512, 'x');
        while (filler.write(block) == block.size() && filler.flush()) {
        }
        static_cast<TTextElement *>(p->Elements().front())->SetText(QString(3000, 'y'));
        QString message = QStringLiteral("saved");
        try {
            p->Save();
        } catch (const EError &e) {
            message = e.Message();
        }
        if (TestSupport::ReadFile(p->FileName()) != first) message += QStringLiteral(" (the design changed)");
        return message;
    });
    if (!said) GTEST_SKIP() << "no mount namespace for a small file system";
    EXPECT_EQ(
        said->toStdString(),
        (Path("small/card.tqp") + ": " + LangString("fsDiskFull").arg(QDir::toNativeSeparators(folder))).toStdString());
}

}  // namespace
