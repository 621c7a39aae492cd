#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

namespace brenmoor::frame {

class DownloadFolder;

// One-sheet Office Open XML workbooks made in the program (ledger statement, trial balance).
// A row is a list of cells, each text or a number (a number type in the QVariant); an empty
// row leaves a blank line; a null cell is left blank. Column widths are in characters.
class SpreadsheetWriter {
public:
    // The workbook's bytes, or nothing with `error` set.
    static std::optional<QByteArray> build(const QString& sheetName,
                                           const QList<QVariantList>& rows,
                                           const QList<double>& columnWidths,
                                           QString* error = nullptr);

    // Builds the workbook and saves it into the download folder; returns its path.
    static std::optional<QString> write(const DownloadFolder& folder, const QString& fileName,
                                        const QString& sheetName, const QList<QVariantList>& rows,
                                        const QList<double>& columnWidths,
                                        QString* error = nullptr);

    // A name the format accepts: at most 31 characters, none of []:*?/\, not empty.
    static QString safeSheetName(const QString& name);
};

}  // namespace brenmoor::frame
