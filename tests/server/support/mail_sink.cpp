/*
 * Runs an SMTP server as a child process and lets tests read the mails it took. Parent and child
 * share only a temporary folder: the child reports its port there, accepted mails are read from
 * numbered files, and a flag file switches mail refusal. The constructor returns once the port is
 * known, and the destructor stops the child before deleting the folder. A separate helper runs a
 * command to its end and collects its output.
 */
#include "tests/server/support/mail_sink.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <thread>

#include <gtest/gtest.h>

namespace fleet::test {

namespace fs = std::filesystem;

MailSink::MailSink() {
    static std::atomic<int> counter{0};
    folder_ = (fs::temp_directory_path() /
               ("fleet-mail-" + std::to_string(::getpid()) + "-" + std::to_string(counter++)))
                  .string();
    // A folder left by an earlier run with the same process id could hold an old port file, which
    // the loop below would take for this sink's port.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    pid_ = ::fork();
    if (pid_ == 0) {
        const std::string python = FLEET_DEBIAN_PYTHON;
        const std::string script = FLEET_SMTP_SINK;
        const std::string dirFlag = "--dir";
        ::execl(python.c_str(), python.c_str(), script.c_str(), dirFlag.c_str(), folder_.c_str(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
        std::ifstream in(folder_ + "/port");
        unsigned port = 0;
        // A missing or still empty file fails the read, and the loop tries again 20 ms later.
        if (in >> port && port > 0) {
            port_ = static_cast<std::uint16_t>(port);
            return;
        }
        int status = 0;
        // With WNOHANG the call returns 0 while the child runs, so an early exit is reported at
        // once and not after 30 seconds.
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            throw std::runtime_error("the SMTP sink exited during start");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    throw std::runtime_error("the SMTP sink did not start in time");
}

MailSink::~MailSink() {
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
}

std::vector<std::string> MailSink::mails() const {
    std::vector<std::string> found;
    // Numbers start at 1 and the first missing one ends the search: with mail-1 and mail-2
    // present, two mails are returned.
    for (int n = 1;; ++n) {
        std::ifstream in(folder_ + "/mail-" + std::to_string(n) + ".eml");
        if (!in) {
            break;
        }
        std::stringstream text;
        text << in.rdbuf();
        found.push_back(text.str());
    }
    return found;
}

std::vector<std::string> MailSink::waitForMails(std::size_t count, std::chrono::seconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    auto found = mails();
    while (found.size() < count && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
        found = mails();
    }
    // A timeout marks the test failed but does not stop it; the caller still gets the mails found,
    // possibly fewer than `count`, and must check before indexing.
    EXPECT_GE(found.size(), count) << "mails did not arrive in time";
    return found;
}

void MailSink::setDown(bool down) {
    const std::string flag = folder_ + "/down";
    if (down) {
        std::ofstream(flag) << "down\n";
    } else {
        // Removing a flag that does not exist is no error, so this may be called when the sink is
        // already up.
        fs::remove(flag);
    }
}

// Returns the first match up to a character outside the set: "token=ab_9-x&k=1" gives "ab_9-x". A
// mail without a token gives an empty string.
std::string MailSink::tokenIn(const std::string& mail) {
    static const std::regex kToken("token=([A-Za-z0-9_-]+)");
    std::smatch match;
    return std::regex_search(mail, match, kToken) ? match[1].str() : std::string();
}

// args[0] must be the path of the program, since execv does not search PATH. Standard error is not
// captured.
CommandResult runCommand(const std::vector<std::string>& args) {
    int out[2];
    if (::pipe(out) != 0) {
        throw std::runtime_error("pipe failed");
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out[1], 1);
        ::close(out[0]);
        ::close(out[1]);
        std::vector<char*> argv;
        argv.reserve(args.size() + 1);
        for (const auto& arg : args) {
            argv.push_back(const_cast<char*>(arg.c_str()));
        }
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    CommandResult result;
    char buffer[4096];
    ssize_t n = 0;
    // Reads to the end before waiting for the child: a command with more output than the pipe
    // holds would otherwise block in its write while the parent waits.
    while ((n = ::read(out[0], buffer, sizeof buffer)) > 0) {
        result.output.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(out[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // An exit code of 3 gives 3, a command that could not be executed gives 127, and one ended by
    // a signal gives -1.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

}  // namespace fleet::test
