/*
 * Runs the verifier over a project's entries and counts the errors, warnings and misspellings left
 * on them. It also collects every entry that carried such notes before or after its turn.
 * isMistake decides which notes count, and countMistakes applies it to one entry before and after
 * verification, so execute can find rows whose notes changed. With an owner window, a status
 * window shows progress and can stop the loop early. execute returns true either way.
 */
#include "ui/components/VerifyTranslations.h"

#include <wx/app.h>

#include "core/TranslationInfoMisspelling.h"
#include "core/TranslationInfos.h"
#include "formats/core/ITranslation.h"
#include "framework/core/Create.h"
#include "ui/components/Status.h"
#include "wxutil/src/wxutil/SkinManager.h"
#include "wxutil/src/wxutil/WxString.h"

namespace plv::components {

namespace {

// Only these three kinds count as mistakes; notes of any other kind are ignored by the counts and
// by the removal in execute.
bool isMistake(vexa::IGUID* kind) {
    return translationinfo::CTranslationInfoError::kind.isGUIDOf(kind) ||
           translationinfo::CTranslationInfoWarning::kind.isGUIDOf(kind) ||
           verifier::CTranslationInfoMisspelling::kind.isGUIDOf(kind);
}

}  // namespace

// Walks every note of the entry and counts the mistake kinds. The entry must not be null.
int CVerifyTranslations::countMistakes(core::ITranslation* entry) {
    int count = 0;
    const int32_t infos = entry->getInfoCount();
    for (int32_t i = 0; i < infos; ++i)
        if (isMistake(entry->getInfoAt(i)->getKindGUID().get())) ++count;
    return count;
}

// Without a project nothing runs and the previous counts and results stay as they were. Otherwise
// all three are reset first, so a second run does not add to the first.
bool CVerifyTranslations::execute() {
    if (!project) return true;
    mistakeCount = 0;
    translationCount = 0;
    results.clear();

    vexa::P<core::IStatus> status;
    if (owner) {
        status = vexa::makeObject<CStatus>(wxTheApp->GetTopWindow(), true, true);
        // The range is the entry count, so setProgress(i + 1) reaches the full range at the last
        // entry.
        status->setRange(project->getTranslationCount());
        if (wxBitmap* bitmap = vexa::get<wxutil::CSkinManager>()->getBitmap(wxS("16x16_verify.png")))
            status->setBitmap(*bitmap);
        status->setText(vexa::localizeWx(vexa::String("plv.CVerifyTranslations.status.verify_translation.text"),
                                         vexa::String("Verifying...")));
        status->show();
    }
    // The guard is built even when status is empty, which happens when there is no owner window.
    CStatusGuard guard(status);
    // The window is told only when the shown percentage changes: a poll per
    // entry would spend a 100,000-entry run in the event loop.
    int shownStep = -1;

    for (int32_t i = 0; i < project->getTranslationCount(); ++i) {
        if (status) {
            // The product is taken in 64 bits so that (i + 1) * 100 cannot overflow on huge
            // projects. The division is safe because the loop only runs when the count is above
            // zero. With 250 entries, i = 0 and i = 1 both give step 0, so only i = 0 updates; i =
            // 2 gives 300 / 250 = 1, the next update.
            const int step = int(int64_t(i + 1) * 100 / project->getTranslationCount());
            if (step != shownStep) {
                shownStep = step;
                status->setProgress(i + 1);
            }
        }
        const vexa::P<core::ITranslation> entry = project->getTranslationAt(i);
        // Counted before verify runs, so an entry whose notes all disappear can still be reported.
        const int before = countMistakes(entry.get());
        if (entry->isVisible() && !entry->getTranslation().empty()) {
            entry->verify();
        } else if (before > 0) {
            // A translation that was emptied or hidden has nothing left to
            // check; its old notes would point into a text that is gone.
            entry->removeInfos(translationinfo::CTranslationInfoError::kind.get(), nullptr);
            entry->removeInfos(translationinfo::CTranslationInfoWarning::kind.get(), nullptr);
            entry->removeInfos(verifier::CTranslationInfoMisspelling::kind.get(), nullptr);
        }
        const int after = countMistakes(entry.get());
        mistakeCount += after;
        if (after > 0) ++translationCount;
        // Entries go into results whenever mistakes appeared, stayed or vanished. For example,
        // before 2 and after 0 is included so its row can be redrawn without notes.
        if (before > 0 || after > 0) results.push_back(entry);
        // Abort is checked after the entry is fully handled, so the counts include it. Entries
        // after it are not visited and keep their old notes.
        if (status && status->isAborted()) break;
    }
    return true;
}

}  // namespace plv::components
