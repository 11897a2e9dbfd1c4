// Real translation texts for the benchmarks: the machine's gettext
// catalogues made into a TMX file and a file of one text per line.
#pragma once

#include <string>
#include <vector>

namespace plv::bench {

struct Corpus {
    std::string folder;
    std::string tmxPath;
    std::string textPath;
    // The target texts, one per line of the text file.
    std::vector<std::string> texts;
    // How many units came from catalogues; the rest are synthetic texts of
    // the same lengths.
    int realUnits = 0;
};

// Made once per run, in a folder in memory where there is one, so that the
// peers and we read and write at the same speed.
const Corpus& corpus();

constexpr int corpusUnits = 100000;

}  // namespace plv::bench
