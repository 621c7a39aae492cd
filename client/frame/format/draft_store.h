#pragma once

#include <QJsonValue>
#include <QString>

#include <optional>

namespace brenmoor {
class LocalStorage;
}

namespace brenmoor::frame {

// Unsaved report drafts kept in local storage until the week's report is saved. Storage
// failures are ignored: a draft that cannot be written or read is simply not there.
class DraftStore {
public:
    explicit DraftStore(LocalStorage& storage) : storage_(storage) {}

    // Writes the JSON text of `value`.
    void save(const QString& key, const QJsonValue& value);
    // The parsed value, or nothing when the key is absent or its text is not JSON.
    std::optional<QJsonValue> load(const QString& key) const;
    void clear(const QString& key);

private:
    LocalStorage& storage_;
};

}  // namespace brenmoor::frame
