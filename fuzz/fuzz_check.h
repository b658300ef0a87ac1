// The one way a fuzz target reports a broken property: a message on the error output and
// an abort, which libFuzzer records as a crash and saves with the input that caused it.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

namespace olitra::fuzz {

[[noreturn]] inline void fail(const std::string& what) {
    std::fprintf(stderr, "property broken: %s\n", what.c_str());
    std::abort();
}

inline void require(bool holds, const std::string& what) {
    if (!holds) fail(what);
}

}  // namespace olitra::fuzz
