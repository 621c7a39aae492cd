#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace brenmoor::frame {

class DownloadFolder;

// The bytes of a CSV file: the header row, then the rows in order. A cell holding nothing
// (null or invalid) is an empty field; any other value is written as text.
QByteArray csvBytes(const QStringList& header, const QList<QVariantList>& rows);

// Writes the CSV file into the download folder under `fileName`; returns its path. Shows no
// notification: the screen decides what to say.
std::optional<QString> writeCsv(const DownloadFolder& folder, const QString& fileName,
                                const QStringList& header, const QList<QVariantList>& rows,
                                QString* error = nullptr);

}  // namespace brenmoor::frame
