// The program from start to stop: title, information, description, the lubricant cycle
// as often as the user asks, and the closing box.
#pragma once

namespace olitra {

// Runs the whole program on the attached console; returns the exit status of the normal
// stop (every failure ends the process on its own).
int runProgram();

}  // namespace olitra
