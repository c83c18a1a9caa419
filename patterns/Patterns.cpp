/*
 * Owns the open patterns as raw pointers, which it deletes in ClosePattern and in its destructor.
 * It also hands out no-name file names whose numbers stay reserved until ReleaseName frees them.
 * NewPattern reserves a name, registers the pattern, then sets it up as a new design, a template
 * or a loaded file; OnEditorClose asks about unsaved changes before ClosePattern releases the name
 * and frees the pattern. OpenPatterns gives the one list, created on first use.
 */
#include "patterns/Patterns.h"

#include "catalogue/SizeTypeCatalogue.h"
#include "platform/MessageBoxes.h"
#include "settings/LanguageStrings.h"
#include "settings/UserSettings.h"

#include <QFileInfo>

#include <algorithm>

TPatterns::~TPatterns() {
    for (TPattern *p : items_) delete p;
}

QString TPatterns::NewName() {
    const QString prefix = LangString(QStringLiteral("rsNoName"));
    const QString folder = GetPatternsFolder();
    // Counts up from 1, skipping reserved numbers and numbers whose file already exists. With 1
    // reserved and NoName2.tqp in the folder, the name is NoName3.tqp.
    for (int n = 1;; ++n) {
        const QString number = QString::number(n);
        if (reservedNumbers_.contains(number)) continue;
        if (QFileInfo::exists(folder + prefix + number + QStringLiteral(".tqp"))) continue;
        reservedNumbers_ << number;
        return prefix + number + QStringLiteral(".tqp");
    }
}

void TPatterns::ReleaseName(const QString &fileName) {
    const QString name = QFileInfo(fileName).fileName();
    const QString prefix = LangString(QStringLiteral("rsNoName"));
    if (!name.startsWith(prefix)) return;
    // Takes up to ten characters after the prefix and cuts them at the first dot, so
    // "NoName12.tqp" frees "12". A name with no dot gives an empty string, which matches no
    // reserved number.
    QString rest = name.mid(prefix.size(), 10);
    const qsizetype dot = rest.indexOf(QLatin1Char('.'));
    rest = dot < 0 ? QString() : rest.left(dot);
    reservedNumbers_.removeOne(rest);
}

TPattern *TPatterns::NewPattern(const TPatternRecord &record) {
    auto *pattern = new TPattern(GetPatternsFolder() + NewName(), this);
    // The pattern is registered before loading, so a load that throws leaves it in items_ for the
    // caller to close.
    items_.push_back(pattern);
    pattern->SetSizeType(record.SizeType);
    pattern->SetPatternType(record.PatternType);
    if (pattern->IsUserSize()) {
        pattern->SetWidth(record.Width);
        pattern->SetHeight(record.Height);
    }
    pattern->SetOrientation(static_cast<TOrientation>(record.Orientation));
    if (record.FileName.isEmpty()) {
        // A new user-sized sheet starts with its copies 5 mm in from the paper's corner.
        if (pattern->IsUserSize()) pattern->UserLeft = pattern->UserTop = 5.0;
    } else if (record.AsTemplate) {
        pattern->LoadTemplate(record.FileName, record.PatternType, record.SizeType);
    } else {
        pattern->SetFileName(record.FileName);
        pattern->Load();
    }
    // Set last, so the fresh pattern starts unchanged whatever the setup steps marked.
    pattern->SetChanged(false);
    return pattern;
}

void TPatterns::ClosePattern(TPattern *pattern) {
    ReleaseName(pattern->FileName());
    items_.erase(std::remove(items_.begin(), items_.end(), pattern), items_.end());
    delete pattern;
}

TPattern *TPatterns::FindByFileName(const QString &fileName) const {
    TPattern *found = nullptr;
    for (TPattern *p : items_)
        if (p->FileName() == fileName) found = p;
    return found;
}

bool TPatterns::OnEditorClose(TPattern *pattern) {
    if (!pattern) return true;
    if (pattern->Changed()) {
        const QString text = LangString(QStringLiteral("rsPatternWasChanged"))
                                 .arg(QFileInfo(pattern->FileName()).fileName());
        // Yes closes only if the save succeeds; No closes without saving; Cancel, or any other
        // answer, keeps the window open.
        switch (MessageDlg(text, TMsgDlgType::mtConfirmation, mbYes | mbNo | mbCancel)) {
        case TModalResult::mrYes:
            if (!pattern->Save()) return false;
            break;
        case TModalResult::mrNo: break;
        default: return false;
        }
    }
    ClosePattern(pattern);
    return true;
}

TPatterns &OpenPatterns() {
    static TPatterns patterns;
    return patterns;
}
