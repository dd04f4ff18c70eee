#pragma once
// A catchment with every input of the input stage: the fixture catchment of input/fixture.h
// (chain 3 -> 2 -> 1, one rain gauge, water site 1 observed) with a model-parameter block that
// passes every range test, the greenness archives, the yearly fraction files, the seasonal
// factors, the value files and the recession weighting file, all for a run of 1990 and 1991.
//
//   InputCatchment c = full_catchment();
//   c.files.erase(grns_key(c, ".sea"));   // one file missing
//   PassRun run(c);
//   begin_pass(run.m());
//   FINDDATA(run.m());
#include <string>
#include <vector>

#include "input/fixture.h"

namespace brimot::testing {

// The 44 lines of a block whose values pass every test, each line labelled after its values.
std::vector<std::string> valid_parameter_block();
// The console line of its B_bar (500), which every reading of the block writes.
inline const std::string kBbarLine = "    500.000000000000     ";

// Text files in the layouts the model reads.
// Count line, then one line per value: columns 1-4 the number, the value in 5-10 (I6).
std::string whole_value_file(const std::vector<int>& values, int count);
// The same with the value in columns 5-11 (F7.3).
std::string real_value_file(const std::vector<double>& values, int count);
// Header "n first last", then one line of percentages per year.
std::string fraction_file(int n, int first, int last, const std::vector<std::vector<int>>& years);
// One factor per line.
std::string seasonal_file(const std::vector<double>& factors);
// A heading line, then the lines as given (number and eight weights each, a 0 line at the end).
std::string recession_file(const std::vector<std::string>& lines);

// Keys of `InputCatchment::files` for the catchment's files in the shared data directories
// ("archive/grnsdata/creek.sea") and its recession weighting file.
std::string archive_key(const InputCatchment& c, const std::string& dir, const std::string& suffix);
std::string grns_key(const InputCatchment& c, const std::string& suffix);
std::string rec_key(const InputCatchment& c);

// The fixture catchment with all the files above; `nsub` subcatchments in a chain.
InputCatchment full_catchment(int nsub = 3, const std::string& name = "creek");

// The input stage of one set-up pass as the driver runs it up to FINDDATA (begin_pass, then
// FINDDATA); the channels stay open for inspection.
void read_all_inputs(Model& m);

}  // namespace brimot::testing
