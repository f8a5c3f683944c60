#pragma once
// `orvanta solve spider …`: the Spider solver on the command line, one JSON line per deal.
#include <iosfwd>

// argv[0] is "solve", argv[1] "spider". Exit code 0 when every deal was searched, 2 for a bad
// command line or unreadable input.
int runSpiderSolve(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

// The Spider lines of `orvanta solve`'s usage.
const char* spiderSolveUsage();
