#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace fleet::api {

// The packages the service publishes: the plain files of one folder (the package installs them
// under /usr/share/fleet-service/downloads), read-only. A file is served only under a name the
// listing gives, so no request names anything outside the folder.
class DownloadFolder {
public:
    struct Entry {
        std::string name;
        std::uintmax_t size = 0;
        std::string version;
    };

    // An empty folder path publishes nothing. `ownVersion` stands for files whose names carry
    // no version of their own.
    DownloadFolder(std::string folder, std::string ownVersion);

    // Sorted by name; read afresh on every call, so a package put in place shows at once.
    std::vector<Entry> list() const;
    // The file's bytes, or nothing when no listed file has that name.
    std::optional<std::string> read(const std::string& name) const;

    // A Debian package name is `name_version_arch.deb`: the version is its middle part.
    static std::string versionOf(const std::string& fileName, const std::string& fallback);

private:
    std::string folder_;
    std::string ownVersion_;
};

}  // namespace fleet::api
