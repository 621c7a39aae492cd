/*
 * Answers what can be downloaded by scanning one folder anew on each call, keeping entries by file
 * type and by name. A read goes through the same scan, so a requested name has to equal a listed
 * one before it is joined to the folder path. No listing is kept between calls, and a file system
 * error leaves an entry out or ends the scan early.
 */
#include "server/api/system/download_folder.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace fleet::api {

namespace {
namespace fs = std::filesystem;

// What a published name may hold: no slash, no leading dot, nothing a header would mangle.
bool publishable(const std::string& name) {
    if (name.empty() || name.size() > 200 || name.front() == '.') {
        return false;
    }
    return std::all_of(name.begin(), name.end(), [](char c) {
        // Spelled-out ASCII ranges do not depend on the locale, and the bytes of a UTF-8 letter
        // fail them.
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '.' || c == '-' || c == '_' || c == '+' || c == '~';
    });
}
}  // namespace

DownloadFolder::DownloadFolder(std::string folder, std::string ownVersion)
    : folder_(std::move(folder)), ownVersion_(std::move(ownVersion)) {}

// Takes the text between the first two underscores: `tool_1.4_amd64.deb` gives `1.4`, while
// `notes.txt`, `tool_1.4` and `tool__amd64.deb` give the fallback.
std::string DownloadFolder::versionOf(const std::string& fileName, const std::string& fallback) {
    const auto first = fileName.find('_');
    const auto second = first == std::string::npos ? first : fileName.find('_', first + 1);
    if (second == std::string::npos || second == first + 1) {
        return fallback;
    }
    return fileName.substr(first + 1, second - first - 1);
}

std::vector<DownloadFolder::Entry> DownloadFolder::list() const {
    std::vector<Entry> entries;
    if (folder_.empty()) {
        return entries;
    }
    std::error_code ec;
    for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        // Plain files only: a link could lead out of the folder.
        const auto status = it->symlink_status(ec);
        const std::string name = it->path().filename().string();
        // `continue` still runs `it.increment(ec)`, which sets `ec` afresh, so one unreadable
        // entry is skipped without ending the loop.
        if (ec || !fs::is_regular_file(status) || !publishable(name)) {
            continue;
        }
        const auto size = it->file_size(ec);
        if (ec) {
            continue;
        }
        entries.push_back(Entry{name, size, versionOf(name, ownVersion_)});
    }
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.name < b.name; });
    return entries;
}

std::optional<std::string> DownloadFolder::read(const std::string& name) const {
    const auto entries = list();
    const bool listed = std::any_of(entries.begin(), entries.end(),
                                    [&name](const Entry& e) { return e.name == name; });
    if (!listed) {
        return std::nullopt;
    }
    std::ifstream in(fs::path(folder_) / name, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace fleet::api
