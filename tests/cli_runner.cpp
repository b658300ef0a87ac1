#include "cli_runner.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <sstream>

namespace olitra::cli_testing {
namespace {

std::string slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

[[noreturn]] void startChild(const std::vector<std::string>& arguments,
                             const CommandOptions& options, int keyboard,
                             const std::filesystem::path& dir, const std::filesystem::path& outPath,
                             const std::filesystem::path& errPath) {
    ::dup2(keyboard, 0);
    const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(out, 1);
    ::dup2(err, 2);
    if (options.closeStdout) ::close(1);
    if (options.fileSizeLimit >= 0) {
        // The program must see the failed write, not die of SIGXFSZ.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{static_cast<rlim_t>(options.fileSizeLimit),
                           static_cast<rlim_t>(options.fileSizeLimit)};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    if (::chdir(dir.c_str()) != 0) ::_exit(126);
    std::vector<char*> argv{const_cast<char*>("olitra")};
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(OLITRA_BINARY, argv.data());
    ::_exit(127);
}

}  // namespace

CommandDirectory::CommandDirectory() {
    char pattern[] = "/tmp/olitra-cli-XXXXXX";
    path = ::mkdtemp(pattern);
}

CommandDirectory::~CommandDirectory() {
    std::filesystem::remove_all(path);
}

void CommandDirectory::write(const std::string& name, const std::string& bytes) const {
    std::ofstream(file(name), std::ios::binary) << bytes;
}

std::string CommandDirectory::read(const std::string& name) const {
    return slurp(file(name));
}

CommandRun CommandDirectory::run(const std::vector<std::string>& arguments,
                                 const CommandOptions& options) const {
    std::signal(SIGPIPE, SIG_IGN);  // the program may stop reading before the input ends
    int keyboard[2];
    if (::pipe(keyboard) != 0) return {};
    const std::filesystem::path outPath =
        options.stdoutPath.empty() ? path / ".stdout" : options.stdoutPath;
    const std::filesystem::path errPath = path / ".stderr";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(keyboard[1]);
        startChild(arguments, options, keyboard[0], path, outPath, errPath);
    }
    ::close(keyboard[0]);
    std::size_t done = 0;
    while (done < options.input.size()) {
        const ssize_t n =
            ::write(keyboard[1], options.input.data() + done, options.input.size() - done);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    ::close(keyboard[1]);
    int status = 0;
    ::waitpid(child, &status, 0);
    CommandRun result;
    result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (options.stdoutPath.empty()) result.out = slurp(outPath);
    result.err = slurp(errPath);
    std::filesystem::remove(path / ".stdout");
    std::filesystem::remove(errPath);
    return result;
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::vector<std::string> plainCsvFields(const std::string& line) {
    std::vector<std::string> fields;
    std::istringstream in(line);
    for (std::string field; std::getline(in, field, ',');) fields.push_back(field);
    return fields;
}

}  // namespace olitra::cli_testing
