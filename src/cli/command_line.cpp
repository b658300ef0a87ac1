#include "cli/command_line.h"

#include <CLI/CLI.hpp>
#include <optional>
#include <string>

#include "cli/blend_command.h"
#include "cli/chart_command.h"
#include "cli/closed_streams.h"
#include "cli/exit_status.h"
#include "cli/messages.h"
#include "cli/number_text.h"
#include "cli/summary_command.h"
#include "cli/table_command.h"

namespace olitra::cli {
namespace {

constexpr char kVersion[] = "olitra 2.0 (OLITRA V2.0-G1 model and report)";

// "usage: olitra table [OPTIONS]" for the command the arguments reached, with where to
// read more.
std::string usageLine(const CLI::App& program) {
    for (const CLI::App* command : program.get_subcommands()) {
        const std::string path = "olitra " + command->get_name();
        return "usage: " + path + " [OPTIONS]  (" + path + " --help lists them)";
    }
    return "usage: olitra [--help | --version | COMMAND [OPTIONS]]  (without arguments: the "
           "interactive program)";
}

// CLI11 would only say that a command is required.
std::optional<std::string> unknownCommand(const CLI::App& program, int argc, char** argv) {
    if (argc < 2 || argv[1][0] == '-') return std::nullopt;
    std::string names;
    for (const CLI::App* command : program.get_subcommands({})) {
        if (command->get_name() == argv[1]) return std::nullopt;
        names += names.empty() ? "" : ", ";
        names += command->get_name();
    }
    return "unknown command '" + quotedForMessage(argv[1]) + "': the commands are " + names;
}

int usageError(const CLI::App& program, const std::string& message) {
    reportLine("olitra: " + message);
    reportLine(usageLine(program));
    return kExitUsage;
}

}  // namespace

int run(int argc, char** argv) {
    holdClosedStandardStreams();
    CLI::App program{
        "OLITRA: temperature-dependent properties of lubricating oils.\n"
        "Without arguments olitra runs the interactive program.",
        "olitra"};
    program.set_version_flag("--version", kVersion);
    program.require_subcommand(1);
    TableOptions table;
    CLI::App* tableCommand = addTableCommand(program, table);
    SummaryOptions summary;
    CLI::App* summaryCommand = addSummaryCommand(program, summary);
    BlendOptions blend;
    CLI::App* blendCommand = addBlendCommand(program, blend);
    ChartOptions chart;
    CLI::App* chartCommand = addChartCommand(program, chart);
    if (const std::optional<std::string> unknown = unknownCommand(program, argc, argv))
        return usageError(program, *unknown);
    try {
        program.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return program.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return program.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return program.exit(e);
    } catch (const CLI::ParseError& e) {
        return usageError(program, e.what());
    }
    try {
        if (tableCommand->parsed()) return runTable(table);
        if (summaryCommand->parsed()) return runSummary(summary);
        if (blendCommand->parsed()) return runBlend(blend);
        if (chartCommand->parsed()) return runChart(chart);
    } catch (const UsageError& e) {
        return usageError(program, e.message);
    }
    return usageError(program, "no command given");
}

}  // namespace olitra::cli
