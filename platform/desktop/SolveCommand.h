#pragma once
// `orvanta solve GAME …`: the solvers on the command line, one JSON line per deal.
#include <iosfwd>

// argv[0] is "solve". Returns the process's exit code: 0 when every deal was searched, 2 for a
// bad command line or unreadable input.
int runSolveCommand(int argc, const char* const* argv, std::ostream& out, std::ostream& err);
