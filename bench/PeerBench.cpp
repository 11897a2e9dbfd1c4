// The three works of a translator's day against the tools people compare us
// with, measured in the same run on the same files: loading and saving a TMX
// file (xmllint --noout), reading and writing a text file (cp) and counting
// the texts that hold a word (grep -ciF). Our side of the first two runs as a
// child process like the peers, so that time and peak memory compare alike.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <utility>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "Corpus.h"
#include "framework/core/String.h"
#include "framework/services/StreamManager.h"
#include "framework/services/TextFile.h"
#include "framework/services/URI.h"
#include "framework/services/XmlDocument.h"

using namespace vexa;
using plv::bench::corpus;

namespace {

using plv::bench::bestOf;
using plv::bench::Run;
using plv::bench::runChild;
using plv::bench::self;

// Searched ignoring case. It must stay the same word as the "datei" given to grep in comparePeers,
// or the two counts printed side by side stop being comparable.
const char16_t* const searchedWord = u"datei";

P<IURI> uriOf(const std::string& path) {
    return createURIFromString(String::fromUTF8("file://" + path));
}

// Our side of the TMX task: parse the whole file into one document and write it back under another
// path. It runs in-process for the processor time and in the child for the memory.
void loadAndSaveXml(const std::string& in, const std::string& out) {
    P<CXmlDocument> document = makeObject<CXmlDocument>(String("utf-8"), String("1.0"));
    document->load(uriOf(in).get());
    document->save(uriOf(out).get());
}

// The whole file is read as UTF-8 into one String and written out again. The flush keeps the write
// inside the measured work, and in the child it comes before the peak is printed.
void readAndWriteText(const std::string& in, const std::string& out) {
    P<CTextFileReader> reader = makeObject<CTextFileReader>(uriOf(in).get(), textEncodingUTF8);
    String all = reader->readToEnd();
    P<CTextFileWriter> writer = makeObject<CTextFileWriter>(uriOf(out).get(), false);
    writer->writeLines(all);
    writer->flush();
}

// Each corpus text is converted once, outside any timed loop. With wide set, the texts go through
// toWCharString; the printouts label this form UTF-16, while the other form keeps the UTF-8
// String.
std::vector<String> textsInMemory(bool wide) {
    std::vector<String> texts;
    texts.reserve(corpus().texts.size());
    for (const std::string& text : corpus().texts) {
        String s = String::fromUTF8(text);
        texts.push_back(wide ? toWCharString(s) : s);
    }
    return texts;
}

// Texts are counted, not occurrences: each text adds at most one, as grep -c counts matching
// lines.
int countContaining(const std::vector<String>& texts) {
    int found = 0;
    for (const String& text : texts) found += text->findIgnoreCase(searchedWord).isEnd() ? 0 : 1;
    return found;
}

// The VmHWM line of /proc/self/status is the process's peak resident memory in kB; std::stol skips
// the blanks after the field name and stops at " kB". Gives 0 if the line is absent.
long peakKilobytesNow() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}

// Processor time of this thread only, so waiting on disk or other threads is not counted; the
// smallest of the runs is kept. With start 1.9 s and stop 2.1 s, the seconds differ by 1 and the
// nanoseconds by -0.8 s, giving 0.2 s. The starting 1e9 ensures the first run always replaces it.
template <class Work>
double bestProcessorSeconds(Work work, int times = 5) {
    double best = 1e9;
    for (int i = 0; i < times; ++i) {
        timespec start{}, stop{};
        ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &start);
        work();
        ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &stop);
        best = std::min(best, double(stop.tv_sec - start.tv_sec) + double(stop.tv_nsec - start.tv_nsec) * 1e-9);
    }
    return best;
}

// Our peak memory for a task, from the task itself: at its start and its end.
std::pair<long, long> ourPeak(const std::string& task, const std::string& in, const std::string& out) {
    // Of three child runs, the one with the lowest end peak is kept. leastStart comes from that
    // same run, so the pair stays consistent.
    long least = 0, leastStart = 0;
    for (int i = 0; i < 3; ++i) {
        // The child is this same program with a task flag, handled at the top of main, which
        // prints "start end" in kB.
        Run run = runChild({self(), task, in, out}, false);
        long start = 0, end = 0;
        std::sscanf(run.output.c_str(), "%ld %ld", &start, &end);
        if (i == 0 || end < least) least = end, leastStart = start;
    }
    return {leastStart, least};
}

void comparePeers() {
    const auto& c = corpus();
    long fileKilobytes = 0;
    {
        // Opened at the end, so tellg gives the size in bytes; dividing by 1024 truncates to whole
        // KB.
        std::ifstream text(c.textPath, std::ios::binary | std::ios::ate);
        fileKilobytes = long(text.tellg()) / 1024;
    }
    std::ifstream tmx(c.tmxPath, std::ios::binary | std::ios::ate);
    std::printf("\nPeers, same run, same files (%d units, %d from the machine's catalogues; TMX %ld KB, texts %ld KB);\n"
                "processor time, best of five; peak resident memory\n",
                plv::bench::corpusUnits, c.realUnits, long(tmx.tellg()) / 1024, fileKilobytes);

    Run xmlPeer = bestOf({"xmllint", "--noout", c.tmxPath});
    // Three rounds here, against five for the text and counting tasks.
    double xmlOurs = bestProcessorSeconds([&] { loadAndSaveXml(c.tmxPath, c.folder + "/saved.tmx"); }, 3);
    auto [xmlStart, xmlPeak] = ourPeak("--task=xml", c.tmxPath, c.folder + "/saved.tmx");
    std::printf("XML load + save:   ours %7.1f ms %7ld KB | xmllint --noout %7.1f ms %7ld KB | time %.2fx, memory %.2fx\n",
                xmlOurs * 1e3, xmlPeak, xmlPeer.seconds * 1e3, xmlPeer.kilobytes, xmlOurs / xmlPeer.seconds,
                double(xmlPeak) / double(xmlPeer.kilobytes));

    Run textPeer = bestOf({"cp", c.textPath, c.folder + "/copied.txt"});
    double textOurs = bestProcessorSeconds([&] { readAndWriteText(c.textPath, c.folder + "/written.txt"); });
    // The start is kept so that the memory the work itself adds can be reported. For example,
    // start 4000 KB, end 10000 KB and a 2000 KB file give 6000 KB, or 3.00x the file.
    auto [textStart, textPeak] = ourPeak("--task=text", c.textPath, c.folder + "/written.txt");
    std::printf("Text read + write: ours %7.1f ms %7ld KB (%ld KB for the work) | cp %7.1f ms %7ld KB | time %.2fx, "
                "memory for the work %.2fx the file\n",
                textOurs * 1e3, textPeak, textPeak - textStart, textPeer.seconds * 1e3, textPeer.kilobytes,
                textOurs / textPeer.seconds, double(textPeak - textStart) / double(fileKilobytes));

    // grep's printed count is parsed with atol and shown beside ours, so the two totals can be
    // checked against each other.
    Run grepPeer = bestOf({"grep", "-ciF", "datei", c.textPath});
    // Both string forms are timed against the same single grep run.
    for (bool wide : {true, false}) {
        std::vector<String> texts = textsInMemory(wide);
        int found = 0;
        double ours = bestProcessorSeconds([&] { found = countContaining(texts); });
        std::printf("Count word ignoring case, %s texts: ours %7.1f ms (%d) | grep -ciF %7.1f ms (%ld) | time %.2fx\n",
                    wide ? "UTF-16" : "UTF-8 ", ours * 1e3, found, grepPeer.seconds * 1e3,
                    std::atol(grepPeer.output.c_str()), ours / grepPeer.seconds);
    }
}

// The same task under the benchmark library, in-process, writing to bench.tmx so the files of the
// peer comparison are not overwritten.
void xmlTmxLoadAndSave(benchmark::State& state) {
    const auto& c = corpus();
    for (auto _ : state) loadAndSaveXml(c.tmxPath, c.folder + "/bench.tmx");
}
BENCHMARK(xmlTmxLoadAndSave)->Unit(benchmark::kMillisecond);

void textFileOfTextsReadAndWrite(benchmark::State& state) {
    const auto& c = corpus();
    for (auto _ : state) readAndWriteText(c.textPath, c.folder + "/bench.txt");
}
BENCHMARK(textFileOfTextsReadAndWrite)->Unit(benchmark::kMillisecond);

void countTextsHoldingAWord(benchmark::State& state) {
    // Arg(1) selects the wide texts, Arg(0) the UTF-8 ones.
    std::vector<String> texts = textsInMemory(state.range(0) != 0);
    for (auto _ : state) benchmark::DoNotOptimize(countContaining(texts));
}
BENCHMARK(countTextsHoldingAWord)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void utf8ToUtf16AndBack(benchmark::State& state) {
    std::string all;
    for (const std::string& text : corpus().texts) all += text + "\n";
    String utf8 = String::fromUTF8(all);
    for (auto _ : state) {
        String wide = toWCharString(utf8);
        String back = toUTF8String(wide);
        benchmark::DoNotOptimize(back->getByteLength());
    }
    // Each iteration converts in both directions, so the UTF-8 size is counted twice.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(all.size()) * 2);
}
BENCHMARK(utf8ToUtf16AndBack)->Unit(benchmark::kMillisecond);

void countingCharacters(benchmark::State& state) {
    std::string all;
    for (const std::string& text : corpus().texts) all += text + "\n";
    // The conversion from UTF-8 is part of every iteration, not only the length query.
    for (auto _ : state) benchmark::DoNotOptimize(String::fromUTF8(all)->length());
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(all.size()));
}
BENCHMARK(countingCharacters)->Unit(benchmark::kMillisecond);

}  // namespace

// Called with exactly three arguments and a task flag, the program acts as the measuring child and
// skips the benchmark library. Otherwise it runs the benchmarks and then prints the peer table.
int main(int argc, char** argv) {
    // Our side of a peer comparison, run as a child process.
    bool xml = argc == 4 && std::strcmp(argv[1], "--task=xml") == 0;
    if (xml || (argc == 4 && std::strcmp(argv[1], "--task=text") == 0)) {
        // The peak is read before the work so the parent can tell start-up memory from the memory
        // the work adds.
        long start = peakKilobytesNow();
        if (xml)
            loadAndSaveXml(argv[2], argv[3]);
        else
            readAndWriteText(argv[2], argv[3]);
        std::printf("%ld %ld\n", start, peakKilobytesNow());
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    comparePeers();
    benchmark::Shutdown();
    return 0;
}
