/*
 * Starts a command as a child process, reads its standard output through a pipe, and returns that
 * output with the processor time wait4 reports for the child. Measured runs also return the peak
 * memory that /usr/bin/time writes into the corpus folder. bestOf repeats measured runs of
 * runChild and keeps the lowest figures, and self gives this program's path so it can run itself
 * as a child.
 */
#include "ChildProcess.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "Corpus.h"

namespace plv::bench {

namespace {

// User plus system time. The microsecond parts are summed as a double, so 1 s 500000 µs of user
// time and 0 s 750000 µs of system time give 1 + 1.25 = 2.25 s.
double processorSeconds(const rusage& usage) {
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

}  // namespace

Run runChild(std::vector<std::string> arguments, bool measured, const std::string& environment) {
    const std::string memoryFile = corpus().folder + "/peak.txt";
    // GNU time's %M is the peak resident size in kilobytes. The -o option writes it to a file, so
    // the pipe carries only the command's own output.
    if (measured) arguments.insert(arguments.begin(), {"/usr/bin/time", "-f", "%M", "-o", memoryFile});
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return {};
    pid_t child = ::fork();
    // In the child, the pipe's write end becomes standard output, and both original ends are
    // closed.
    if (child == 0) {
        ::dup2(pipeEnds[1], 1);
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        if (!environment.empty()) ::setenv("PLV_BENCH_TASK", environment.c_str(), 1);
        std::vector<char*> argv;
        for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
        // If exec fails, _exit skips static destructors, so the child cannot run the corpus
        // owner's cleanup and delete the folder shared with the parent.
        argv.push_back(nullptr);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(pipeEnds[1]);
    Run run;
    char buffer[4096];
    // Reads until end of file, which comes once the child has exited, because the parent's copy of
    // the write end is already closed.
    for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;) run.output.append(buffer, size_t(n));
    ::close(pipeEnds[0]);
    // The child is reaped only after its output is drained, so a child that writes more than the
    // pipe holds is not left blocked.
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    run.seconds = processorSeconds(usage);
    if (measured) std::ifstream(memoryFile) >> run.kilobytes;
    // Exit status 1 counts as finished, as grep answers 1 when nothing matches. Other failures are
    // only reported, and the run is still returned.
    if (!WIFEXITED(status) || (WEXITSTATUS(status) != 0 && WEXITSTATUS(status) != 1))
        std::fprintf(stderr, "child %s failed (%d)\n", arguments[0].c_str(), status);
    return run;
}

Run bestOf(const std::vector<std::string>& arguments, int times, const std::string& environment) {
    Run best;
    for (int i = 0; i < times; ++i) {
        Run run = runChild(arguments, true, environment);
        // Seconds and output come from the fastest run. Kilobytes is the least over all runs and
        // may come from a different run. If times is zero or less, the result is an empty Run.
        if (i == 0 || run.seconds < best.seconds) best.seconds = run.seconds, best.output = run.output;
        best.kilobytes = i == 0 ? run.kilobytes : std::min(best.kilobytes, run.kilobytes);
    }
    return best;
}

std::string self() {
    char path[4096];
    ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    // readlink does not end the path with a NUL, so only n bytes are taken. A failure gives an
    // empty string.
    return std::string(path, n > 0 ? size_t(n) : 0);
}

}  // namespace plv::bench
