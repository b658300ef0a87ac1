// What the end-to-end tests, the benchmarks and the fuzzers know of a whole run: the worked
// example as it is typed, and the report's pages. Free of GoogleTest.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace olitra::testing {

// The worked example typed at the data entry: the name, then the seven numbers (API
// gravity, two viscosities with their temperatures, start and step of the table).
inline const std::string kWorkedExampleName = "Motor oil SAE 30";
inline const std::vector<std::string> kWorkedExampleAnswers = {"30",  "32",  "100", "5.4",
                                                               "210", "100", "10"};
// The seven numbers as one line each.
inline const std::string kWorkedExampleLines = "30\n32\n100\n5.4\n210\n100\n10\n";

// The report: two pages of 66 lines per lubricant, the name on line 18 of each page in
// its field of 38 characters.
inline constexpr int kPageLines = 66;
inline constexpr int kReportLinesPerLubricant = 2 * kPageLines;
inline constexpr int kNameLine = 18;  // counted from 1
inline constexpr std::size_t kNameWidth = 38;

// The last bytes of the screen at a normal end.
inline constexpr std::string_view kStopMessage = "\r\nStop - Program terminated.\r\n\r\n";

}  // namespace olitra::testing
