/*
 * Turns a table of variants into CSV bytes and hands them to the download folder. Cells become
 * UTF-8 strings first, and common::write_csv then builds the text from them.
 */
#include "frame/output/csv_download.h"

#include "common/csv_writer.h"
#include "frame/output/download_folder.h"

namespace brenmoor::frame {

namespace {

// A value with no text conversion, such as a nested list, also ends up empty, because toString
// returns an empty string for it.
std::string cellText(const QVariant& cell) {
    if (!cell.isValid() || cell.isNull())
        return {};
    return cell.toString().toStdString();
}

}  // namespace

QByteArray csvBytes(const QStringList& header, const QList<QVariantList>& rows) {
    std::vector<std::string> head;
    head.reserve(header.size());
    for (const QString& h : header)
        head.push_back(h.toStdString());
    std::vector<std::vector<std::string>> body;
    body.reserve(rows.size());
    // Rows go on at their own length; nothing here pads or cuts them to match the header.
    for (const QVariantList& row : rows) {
        std::vector<std::string> cells;
        cells.reserve(row.size());
        for (const QVariant& cell : row)
            cells.push_back(cellText(cell));
        body.push_back(std::move(cells));
    }
    return QByteArray::fromStdString(common::write_csv(head, body));
}

std::optional<QString> writeCsv(const DownloadFolder& folder, const QString& fileName,
                                const QStringList& header, const QList<QVariantList>& rows,
                                QString* error) {
    return folder.save(fileName, csvBytes(header, rows), error);
}

}  // namespace brenmoor::frame
