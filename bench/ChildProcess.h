// Running a peer program, or this benchmark program itself, in a process of
// its own and measuring it.
#pragma once

#include <string>
#include <vector>

namespace plv::bench {

// A child's processor time (its own and its children's) and peak resident
// memory. The load of a busy machine moves wall time far more than processor
// time, so processor time is what the ratios compare.
struct Run {
    double seconds = 0;
    long kilobytes = 0;
    std::string output;
};

// Runs the command with its standard output captured. Measured, it runs under
// /usr/bin/time, whose own small size is all that it adds to the peak; a fork
// of this process would add all of its memory. A non-empty environment text
// is handed to the child in PLV_BENCH_TASK.
Run runChild(std::vector<std::string> arguments, bool measured, const std::string& environment = {});
// The best of several measured runs: the least disturbed by the rest of the
// machine.
Run bestOf(const std::vector<std::string>& arguments, int times = 5, const std::string& environment = {});
// The path of this program.
std::string self();

}  // namespace plv::bench
