// The main window with a 100,000-entry language file: open to the first
// painted rows, the "Untranslated" filter and back, and typing a search word
// into the search bar, each against grep -ciF over the same texts plus the
// file's own open time. Needs a display; without one every case is skipped.
#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/init.h>
#include <wx/log.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/AppInfo.h"
#include "app/ParlavoFrame.h"
#include "core/TranslationFilters.h"
#include "formats/core/ProjectFactory.h"
#include "formats/orvlang/OrvLangFormat.h"
#include "formats/registry/FormatRegistration.h"
#include "formats/resource/ResourceFactory.h"
#include "framework/win32/Pathes.h"
#include "ui/components/PanelTextSearch.h"
#include "wxutil/src/wxutil/DCHelper.h"

namespace {

constexpr int entryCount = 100000;
// Typed one letter at a time, as a translator would.
const char* const searchWord = "datei";

// Wall seconds since start, as a double.
double seconds(const std::chrono::steady_clock::time_point& start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The child inherits standard output, so a command's own output goes to the benchmark's output.
// Only exit status and time are used here.
double runCommand(const std::vector<std::string>& command) {
    const auto start = std::chrono::steady_clock::now();
    pid_t child = fork();
    if (child == 0) {
        std::vector<char*> arguments;
        for (const std::string& argument : command) arguments.push_back(const_cast<char*>(argument.c_str()));
        arguments.push_back(nullptr);
        execvp(arguments[0], arguments.data());
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // grep answers 1 when nothing matched; both are a finished search.
    if (!WIFEXITED(status) || WEXITSTATUS(status) > 1) return -1;
    // A run that did not exit normally, or that exited above 1, returns -1.
    return seconds(start);
}

vexa::P<vexa::IURI> uriOf(const std::filesystem::path& file) {
    vexa::P<vexa::IURI> uri;
    // Turns a local path into the URI the framework's open and save calls take.
    vexa::pathToUri(uri, vexa::String::fromUTF8(file.string()));
    return uri;
}

struct Window {
    bool ok = false;
    std::filesystem::path folder;
    std::filesystem::path file;
    std::filesystem::path texts;
    // Owned here and deleted in the destructor only when ok is set.
    wxInitializer* toolkit = nullptr;
    plv::CParlavoFrame* frame = nullptr;
    double grepSeconds = 0;
    double openSeconds = 0;

    // The folder name includes the process id. Any leftover folder of that name is cleared before
    // the subfolders are made.
    Window() {
        folder = std::filesystem::temp_directory_path() / ("plv-frame-bench-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        for (const char* sub : {"config", "data", "cache", "registry/user", "registry/machine"})
            std::filesystem::create_directories(folder / sub);
        // The program's settings go to a folder of the run, never the user's.
        ::setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);
        ::setenv("XDG_CACHE_HOME", (folder / "cache").c_str(), 1);
        ::setenv("PARLAVO_REGISTRY_USER", (folder / "registry/user").c_str(), 1);
        ::setenv("PARLAVO_REGISTRY_MACHINE", (folder / "registry/machine").c_str(), 1);

        // The instance is set before wxInitializer, so the toolkit starts with a plain wxApp
        // rather than the program's own application class.
        wxApp::SetInstance(new wxApp);
        // These are static, so the arguments given to the toolkit stay valid for the whole run.
        static int argc = 1;
        static char name[] = "parlavo_bench";
        static char* argv[] = {name, nullptr};
        toolkit = new wxInitializer(argc, argv);
        // Without a display, initialisation fails and ok stays false. Every benchmark then skips.
        if (!toolkit->IsOk()) return;
        // Deletes the log target that SetActiveTarget hands back and sends log messages to stderr.
        delete wxLog::SetActiveTarget(new wxLogStderr);
        wxTheApp->SetVendorName(plv::CAppInfo::vendorName);
        wxTheApp->SetAppName(plv::CAppInfo::applicationName);
        // Formats must be registered before the file is written and opened.
        plv::formats::registerFormats();
        vexa::get<plv::CAppInfo>();

        file = folder / "app_de-DE.orvlang";
        texts = folder / "texts.txt";
        // The language file and its text copy must exist before measurePeers greps and opens them.
        write();
        measurePeers();

        // The frame is made after the peers are timed, so its presence does not affect their
        // figures.
        frame = new plv::CParlavoFrame(nullptr);
        frame->init();
        frame->SetSize(0, 0, 1200, 800);
        frame->Show();
        ok = true;
    }

    // Taken down as the program's exit does, while the object factory still
    // stands: left to the factory's own end at process exit, the application
    // information would shut down after the services it needs are gone.
    ~Window() {
        // The frame and toolkit are taken down only if construction got that far. The folder is
        // removed in every case.
        if (ok) {
            vexa::get<plv::CAppInfo>()->shutdown();
            vexa::get<wxutil::CDCHelper>()->releaseToolkitObjects();
            delete toolkit;
        }
        std::filesystem::remove_all(folder);
    }

    // Ids, English texts and German translations; every seventh entry is
    // untranslated. The same texts, one per line, for grep.
    void write() {
        using namespace parlavo;
        // Builds an orvlang document holding an English map and a German map, and saves it to
        // file.
        vexa::P<format::IFormat> document = format::orvlang::newOrvLangFormat();
        vexa::P<resource::CResourceCollection> resources = document->getResources();
        resources->setTargetLocale(resource::CLocale::fromString(vexa::String("de-DE")).get());
        auto english = vexa::makeObject<resource::CResourceMap>(resources->getSourceLocale().get());
        auto german = vexa::makeObject<resource::CResourceMap>(resources->getTargetLocale().get());
        resources->addMap(english.get());
        resources->addMap(german.get());
        vexa::P<resource::CResourceFactory>& factory = vexa::get<resource::CResourceFactory>();
        static const char* const nouns[] = {"file", "folder", "window", "entry", "setting", "language", "project"};
        static const char* const nomen[] = {"Datei", "Ordner", "Fenster", "Eintrag", "Einstellung", "Sprache",
                                            "Projekt"};
        static const char* const verbs[] = {"Open", "Save", "Close", "Delete", "Rename", "Copy", "Check", "Show"};
        static const char* const verben[] = {"öffnen", "speichern", "schließen", "löschen",
                                             "umbenennen", "kopieren", "prüfen", "zeigen"};
        std::ofstream lines(texts, std::ios::binary);
        for (int i = 0; i < entryCount; ++i) {
            const std::string id = "msg." + std::to_string(i);
            // For example, i = 9 gives "Save the folder number 9 now" and "Ordner Nummer 9 jetzt
            // speichern", from verbs[9 % 8] and nouns[(9 / 8) % 7].
            const std::string source = std::string(verbs[i % 8]) + " the " + nouns[(i / 8) % 7] + " number " +
                                       std::to_string(i) + " now";
            const std::string translation = std::string(nomen[(i / 8) % 7]) + " Nummer " + std::to_string(i) +
                                            " jetzt " + verben[i % 8];
            english->add(factory->createStringResource(vexa::String::fromUTF8(id), vexa::String::fromUTF8(source),
                                                       vexa::String())
                             .get());
            // The text file holds each id and source as well, so grep searches them along with the
            // translations.
            lines << id << '\n' << source << '\n';
            // Residue 3 leaves the entry untranslated. For example, i = 10 has no German text, and
            // 14,286 of the 100,000 entries fall in this case.
            if (i % 7 == 3) continue;
            german->add(factory->createStringResource(vexa::String::fromUTF8(id),
                                                      vexa::String::fromUTF8(translation), vexa::String())
                            .get());
            lines << translation << '\n';
        }
        // The document is saved before any peer or window reads it.
        document->save(uriOf(file).get());
    }

    void measurePeers() {
        // Starting high lets the first valid run set each figure. Runs where grep fails are
        // ignored, so if every run fails, grepSeconds stays 1e9.
        grepSeconds = openSeconds = 1e9;
        for (int run = 0; run < 3; ++run) {
            const double grep = runCommand({"grep", "-ciF", searchWord, texts.string()});
            if (grep >= 0) grepSeconds = std::min(grepSeconds, grep);
            const auto start = std::chrono::steady_clock::now();
            // Opens the file through the project factory alone, without the window, as a measure
            // of the bare open time.
            vexa::get<plv::core::CProjectFactory>()->openProject(uriOf(file));
            openSeconds = std::min(openSeconds, seconds(start));
        }
    }

    // What the translator sees first: the rows in view, laid out and drawn.
    void paint() {
        plv::components::CTranslationList* list = frame->getTranslationList();
        const wxSize size = list->GetClientSize();
        // The bitmap is at least 1×1, as a hidden or zero-size list reports a zero client size.
        wxBitmap canvas(std::max(size.x, 1), std::max(size.y, 1), 24);
        wxMemoryDC dc(canvas);
        list->layoutAndPaint(dc);
    }

    void report(benchmark::State& state) const {
        state.counters["grep_ciF_s"] = grepSeconds;
        state.counters["file_open_s"] = openSeconds;
        // For example, a grep time of 0.02 s and an open time of 0.3 s give a budget of 5 × 0.32 =
        // 1.6 s.
        state.counters["budget_5x_s"] = 5 * (grepSeconds + openSeconds);
    }
};

Window& window() {
    // Made on the first benchmark that asks for it and shared by all three. It is destroyed at
    // program exit.
    static Window made;
    return made;
}

void openToFirstPaintedRows(benchmark::State& state) {
    Window& w = window();
    if (!w.ok) {
        state.SkipWithError("the main window needs a display");
        return;
    }
    // Closing the project is outside the timed part, so each timed pass covers the load and the
    // first paint.
    for (auto _ : state) {
        state.PauseTiming();
        w.frame->closeProject();
        state.ResumeTiming();
        // A failed load marks the benchmark as skipped, but the loop still paints.
        if (!w.frame->loadFromFile(wxString::FromUTF8(w.file.string()), 0)) state.SkipWithError("open failed");
        w.paint();
    }
    state.counters["rows"] = w.frame->getTranslationList()->getItemCount();
    w.report(state);
}
// Uses real time and three iterations, since the work is in the window and each pass reloads
// 100,000 entries.
BENCHMARK(openToFirstPaintedRows)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The main window with the benchmark's file open, or null (and the
// benchmark skipped) without a display.
Window* windowWithFileOpen(benchmark::State& state) {
    Window& w = window();
    if (!w.ok) {
        state.SkipWithError("the main window needs a display");
        return nullptr;
    }
    // Loads the file only if no project is open. After the open benchmark, its last load is
    // reused.
    if (!vexa::get<plv::CAppInfo>()->getCurrentProject())
        w.frame->loadFromFile(wxString::FromUTF8(w.file.string()), 0);
    return &w;
}

void filterUntranslatedAndBack(benchmark::State& state) {
    Window* open = windowWithFileOpen(state);
    if (!open) return;
    Window& w = *open;
    plv::components::CFilterTreeCtrl* tree = w.frame->getFilterTree();
    int untranslated = 0;
    for (auto _ : state) {
        // Both filter switches and both paints are timed, so one pass is a full round trip to the
        // filtered view and back.
        tree->selectFilter(plv::filter::CTranslationFilterUntranslated::kind.get());
        w.paint();
        // The row count is taken while the Untranslated filter is showing.
        untranslated = w.frame->getTranslationList()->getItemCount();
        tree->selectFilter(plv::filter::CTranslationFilterAll::kind.get());
        w.paint();
    }
    state.counters["untranslated_rows"] = untranslated;
    w.report(state);
}
BENCHMARK(filterUntranslatedAndBack)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void typeSearchWord(benchmark::State& state) {
    Window* open = windowWithFileOpen(state);
    if (!open) return;
    Window& w = *open;
    plv::components::CPanelTextSearch* panel = w.frame->getSearchPanel();
    const std::string word = searchWord;
    int found = 0;
    for (auto _ : state) {
        // Activated again on each pass, because the previous pass closed it outside the timing.
        panel->activate();
        // Every keystroke filters the whole file again.
        for (size_t typed = 1; typed <= word.size(); ++typed) {
            // The field gets the prefixes "d", "da", "dat", "date" and "datei", and each one is
            // painted before the next.
            panel->getSearchField()->SetValue(wxString::FromUTF8(word.substr(0, typed)));
            w.paint();
        }
        found = w.frame->getTranslationList()->getItemCount();
        // Closing the panel is left out of the timed part.
        state.PauseTiming();
        panel->close();
        state.ResumeTiming();
    }
    state.counters["rows_found"] = found;
    w.report(state);
}
BENCHMARK(typeSearchWord)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
