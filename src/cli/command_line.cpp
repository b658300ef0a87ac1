#include "cli/command_line.h"

#include <CLI/CLI.hpp>
#include <string>

#include "cli/exit_status.h"
#include "cli/messages.h"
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
    return "usage: olitra [--help | --version | table [OPTIONS]]  (without arguments: the "
           "interactive program)";
}

int usageError(const CLI::App& program, const std::string& message) {
    reportLine("olitra: " + message);
    reportLine(usageLine(program));
    return kExitUsage;
}

}  // namespace

int run(int argc, char** argv) {
    CLI::App program{
        "OLITRA: temperature-dependent properties of lubricating oils.\n"
        "Without arguments olitra runs the interactive program.",
        "olitra"};
    program.set_version_flag("--version", kVersion);
    program.require_subcommand(1);
    TableOptions table;
    CLI::App* tableCommand = addTableCommand(program, table);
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
    } catch (const UsageError& e) {
        return usageError(program, e.message);
    }
    return usageError(program, "no command given");
}

}  // namespace olitra::cli
