/*
 * Keeps JSON values as compact text under string keys in local storage. save and load both use a
 * one-element array to carry bare scalars, so whatever save writes load can parse.
 */
#include "frame/format/draft_store.h"

#include "shell/local_storage.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace brenmoor::frame {

void DraftStore::save(const QString& key, const QJsonValue& value) {
    QByteArray text;
    if (value.isObject())
        text = QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    else if (value.isArray())
        text = QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    else
        // A bare scalar: wrap and unwrap so it is written as plain JSON text.
        text = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact).mid(1).chopped(1);
    storage_.setItem(key, QString::fromUtf8(text));
}

std::optional<QJsonValue> DraftStore::load(const QString& key) const {
    const auto text = storage_.item(key);
    if (!text)
        return std::nullopt;
    // Wrapping lets scalars parse too.
    QJsonParseError error{};
    const QJsonDocument doc =
        QJsonDocument::fromJson(QByteArray("[") + text->toUtf8() + QByteArray("]"), &error);
    // The size check catches text that is valid only inside the brackets: an empty text parses as
    // "[]" with no element, and "1,2" as two.
    if (error.error != QJsonParseError::NoError || !doc.isArray() || doc.array().size() != 1)
        return std::nullopt;
    return doc.array().at(0);
}

void DraftStore::clear(const QString& key) {
    storage_.removeItem(key);
}

}  // namespace brenmoor::frame
