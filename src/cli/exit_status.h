// The exit status of every command, decided in one place: 0 when every oil was written in
// full, 1 when any oil failed (or the output could not be written), 2 for a usage error,
// before anything was read or computed.
#pragma once

#include <string>

namespace olitra::cli {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

// What a command run came to.
struct RunTally {
    long oils = 0;    // oils and refused records met
    long failed = 0;  // of them, refused or not computed in full
    bool outputFailed = false;
};

inline int exitStatusOf(const RunTally& tally) {
    return tally.failed > 0 || tally.outputFailed ? kExitFailure : kExitSuccess;
}

// A usage error: thrown by the option checks, reported with the usage line, status 2.
struct UsageError {
    std::string message;  // one line, naming the option: "--visc: ..."
};

}  // namespace olitra::cli
