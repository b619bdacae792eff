#pragma once
// What must hold after every soak run, whatever its input: the exit status due
// (0, or the number of the report that must end it), no hang, a login script
// of whole records whose lines all end in CR LF, each record for a listed file
// the catalog describes, in listing order, by each program's own matching
// rule, the listing file deleted or kept as the program must, no file left
// that the run should not make, and on a terminal the terminal restored.

#include "soak/expected_run.h"
#include "soak/program_runs.h"

#include <string>
#include <vector>

namespace raken::soak {

// One line per property broken; none when the run was sound.
std::vector<std::string> checkRun(const Scenario& scenario, const ExpectedRun& expected, const RunOutcome& outcome,
                                  const tests::TempFolder& work);

// The number of records in a login script (its lines divided by the lines of
// one record).
std::size_t recordsIn(const Scenario& scenario, const std::string& loginScript);

}  // namespace raken::soak
