#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace fleet::test {

// A real SMTP server on a loopback port of its own (smtp_sink.py, Debian's aiosmtpd), for the
// account tests. Mails it accepted are read back whole; `setDown` makes it refuse mail for a
// while, as a server down for maintenance does.
class MailSink {
public:
    MailSink();
    ~MailSink();
    MailSink(const MailSink&) = delete;
    MailSink& operator=(const MailSink&) = delete;

    std::uint16_t port() const { return port_; }
    std::string url() const { return "smtp://127.0.0.1:" + std::to_string(port_); }

    // Every mail accepted so far, in order of arrival.
    std::vector<std::string> mails() const;
    // Waits until at least `count` mails have arrived; fails the test after `timeout`.
    std::vector<std::string> waitForMails(std::size_t count,
                                          std::chrono::seconds timeout = std::chrono::seconds(30));
    void setDown(bool down);

    // The token a mail carries (after "token=").
    static std::string tokenIn(const std::string& mail);

private:
    pid_t pid_ = -1;
    std::uint16_t port_ = 0;
    std::string folder_;
};

// Runs a command and answers its standard output and exit status.
struct CommandResult {
    int status = -1;
    std::string output;
};
CommandResult runCommand(const std::vector<std::string>& args);

}  // namespace fleet::test
