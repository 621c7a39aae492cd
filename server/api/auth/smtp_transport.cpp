#include "server/api/auth/smtp_transport.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <memory>

namespace fleet::api {

namespace {
// A header value may not carry line breaks: they would start a header of the sender's choice.
std::string headerValue(std::string text) {
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    return text;
}

// RFC 2047 encoded word, so names and subjects outside ASCII arrive intact.
std::string encodedWord(const std::string& text) {
    const bool ascii = std::all_of(text.begin(), text.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii) {
        return text;
    }
    static const char* kDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out = "=?UTF-8?B?";
    std::size_t i = 0;
    for (; i + 2 < text.size(); i += 3) {
        const unsigned v = (static_cast<unsigned char>(text[i]) << 16) |
                           (static_cast<unsigned char>(text[i + 1]) << 8) |
                           static_cast<unsigned char>(text[i + 2]);
        out += kDigits[(v >> 18) & 63];
        out += kDigits[(v >> 12) & 63];
        out += kDigits[(v >> 6) & 63];
        out += kDigits[v & 63];
    }
    if (i < text.size()) {
        unsigned v = static_cast<unsigned char>(text[i]) << 16;
        if (i + 1 < text.size()) {
            v |= static_cast<unsigned char>(text[i + 1]) << 8;
        }
        out += kDigits[(v >> 18) & 63];
        out += kDigits[(v >> 12) & 63];
        out += i + 1 < text.size() ? kDigits[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out + "?=";
}

// Body lines end in CR LF; a line that is a lone "." would end the message early.
std::string wireBody(const std::string& body) {
    std::string out;
    std::size_t start = 0;
    while (start <= body.size()) {
        auto end = body.find('\n', start);
        std::string line =
            body.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (!line.empty() && line.front() == '.') {
            line.insert(line.begin(), '.');
        }
        out += line + "\r\n";
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    return out;
}

struct Upload {
    std::string bytes;
    std::size_t sent = 0;
};

std::size_t readUpload(char* buffer, std::size_t size, std::size_t count, void* user) {
    auto* upload = static_cast<Upload*>(user);
    const std::size_t room = size * count;
    const std::size_t left = upload->bytes.size() - upload->sent;
    const std::size_t n = std::min(room, left);
    std::memcpy(buffer, upload->bytes.data() + upload->sent, n);
    upload->sent += n;
    return n;
}

struct CurlGlobal {
    CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
};
}  // namespace

SmtpTransport::SmtpTransport(MailSettings settings) : settings_(std::move(settings)) {
    static CurlGlobal once;
}

std::string SmtpTransport::message(const std::string& from, const OutgoingMail& mail,
                                   const std::string& messageId, const std::string& date) {
    std::string out;
    out += "Date: " + date + "\r\n";
    out += "From: Brenmoor Logistics <" + headerValue(from) + ">\r\n";
    out += "To: <" + headerValue(mail.recipient) + ">\r\n";
    out += "Subject: " + encodedWord(headerValue(mail.subject)) + "\r\n";
    out += "Message-ID: <" + headerValue(messageId) + ">\r\n";
    out += "MIME-Version: 1.0\r\n";
    out += "Content-Type: text/plain; charset=utf-8\r\n";
    out += "Content-Transfer-Encoding: 8bit\r\n";
    out += "\r\n";
    out += wireBody(mail.body);
    return out;
}

std::string SmtpTransport::send(const OutgoingMail& mail, const std::string& messageId,
                                domain::TimePoint now) const {
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl) {
        return "the mail library could not start";
    }
    char date[64];
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    std::strftime(date, sizeof date, "%a, %d %b %Y %H:%M:%S +0000", &utc);

    Upload upload{message(settings_.from, mail, messageId, date)};
    const std::string from = "<" + settings_.from + ">";
    const std::string to = "<" + headerValue(mail.recipient) + ">";
    curl_slist* recipients = curl_slist_append(nullptr, to.c_str());
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> guard(recipients,
                                                                      curl_slist_free_all);
    char error[CURL_ERROR_SIZE] = {};
    CURL* h = curl.get();
    curl_easy_setopt(h, CURLOPT_URL, settings_.smtpUrl.c_str());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    if (!settings_.user.empty()) {
        curl_easy_setopt(h, CURLOPT_USERNAME, settings_.user.c_str());
        curl_easy_setopt(h, CURLOPT_PASSWORD, settings_.password.c_str());
    }
    curl_easy_setopt(h, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_TRY));
    curl_easy_setopt(h, CURLOPT_MAIL_FROM, from.c_str());
    curl_easy_setopt(h, CURLOPT_MAIL_RCPT, recipients);
    curl_easy_setopt(h, CURLOPT_READFUNCTION, readUpload);
    curl_easy_setopt(h, CURLOPT_READDATA, &upload);
    curl_easy_setopt(h, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, 15L);
    curl_easy_setopt(h, CURLOPT_TIMEOUT, 60L);
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, error);
    const CURLcode code = curl_easy_perform(h);
    if (code == CURLE_OK) {
        return {};
    }
    std::string why = error[0] != '\0' ? error : curl_easy_strerror(code);
    return why.empty() ? "delivery failed" : why;
}

}  // namespace fleet::api
