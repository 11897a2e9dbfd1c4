// Opening and saving a TMX file of 100,000 units as a translation project,
// against xmllint --noout parsing the same file: processor time and peak
// resident memory, each side in a process of its own.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "Corpus.h"
#include "formats/tmx/TmxProject.h"
#include "formats/tmx/TmxSettings.h"
#include "framework/core/GlobalObjFactory.h"
#include "framework/services/URI.h"

namespace {

using plv::bench::bestOf;
using plv::bench::corpus;
using plv::bench::Run;
using plv::bench::self;

// The catalogues' units are English with their translation.
class CCatalogueLanguages : public vexa::CObject, public virtual plv::formats::tmx::ITmxSettings {
public:
    bool askLanguages(const std::vector<orv_lang::CLanguageID>&, const orv_lang::CLanguageID&,
                      orv_lang::CLanguageID& source, orv_lang::CLanguageID& target) override {
        source = orv_lang::CLanguageID(vexa::String("en"), orv_lang::ByISO639_1);
        target = orv_lang::CLanguageID(vexa::String("de"), orv_lang::ByISO639_1);
        return true;
    }
};

vexa::P<vexa::IURI> uriOf(const std::string& path) {
    return vexa::createURIFromString(vexa::String::fromUTF8("file://" + path));
}

void openAndSave(const std::string& in, const std::string& out) {
    vexa::get<plv::formats::tmx::ITmxSettings>() = vexa::makeObject<CCatalogueLanguages>();
    vexa::P<plv::core::IProject> project = plv::formats::tmx::newTmxProject();
    project->loadFromFile(uriOf(in));
    project->saveToFile(uriOf(out));
}

long statusKilobytes(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::string(field).size()));
    return 0;
}

// In the child started by the comparison: one open and save, the processor
// time it took and the memory before it, then the process ends.
void tmxChildTask(benchmark::State& state) {
    const char* task = std::getenv("PLV_BENCH_TASK");
    if (!task) {
        for (auto _ : state) {
        }
        return;
    }
    std::string paths(task);
    size_t split = paths.find('\n');
    long before = statusKilobytes("VmHWM:");
    timespec start{}, stop{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &start);
    openAndSave(paths.substr(0, split), paths.substr(split + 1));
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &stop);
    std::printf("tmx-task %ld %ld %.6f\n", before, statusKilobytes("VmHWM:"),
                double(stop.tv_sec - start.tv_sec) + double(stop.tv_nsec - start.tv_nsec) * 1e-9);
    std::fflush(stdout);
    ::_exit(0);
}
BENCHMARK(tmxChildTask)->Iterations(1);

void tmxProjectOpenAndSave(benchmark::State& state) {
    const auto& c = corpus();
    for (auto _ : state) openAndSave(c.tmxPath, c.folder + "/project.tmx");
}
BENCHMARK(tmxProjectOpenAndSave)->Unit(benchmark::kMillisecond);

// Printed once: ours (open and save as a project) against xmllint's parse.
void tmxAgainstXmllint(benchmark::State& state) {
    const auto& c = corpus();
    for (auto _ : state) {
    }
    std::ifstream tmx(c.tmxPath, std::ios::binary | std::ios::ate);
    Run peer = bestOf({"xmllint", "--noout", c.tmxPath}, 5);
    Run ours = bestOf({self(), "--benchmark_filter=^tmxChildTask"}, 3, c.tmxPath + "\n" + c.folder + "/child.tmx");
    long before = 0, after = 0;
    double work = 0;
    size_t marker = ours.output.find("tmx-task ");
    if (marker != std::string::npos)
        std::sscanf(ours.output.c_str() + marker, "tmx-task %ld %ld %lf", &before, &after, &work);
    std::printf("\nTMX open + save (%d units, %ld KB): ours %.1f ms (%.1f ms for the work) %ld KB | "
                "xmllint --noout %.1f ms %ld KB | time %.2fx, memory %.2fx\n",
                plv::bench::corpusUnits, long(tmx.tellg()) / 1024, ours.seconds * 1e3, work * 1e3, ours.kilobytes,
                peer.seconds * 1e3, peer.kilobytes, ours.seconds / peer.seconds,
                double(ours.kilobytes) / double(peer.kilobytes));
}
BENCHMARK(tmxAgainstXmllint)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
