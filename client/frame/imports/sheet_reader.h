#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace brenmoor::frame {

// The first sheet of a spreadsheet file as an import sends it: the headings of the first row
// and the cells of every row after it, as text. Rows with no text at all are left out.
struct Sheet {
    QStringList headings;
    QList<QStringList> rows;
};

// Reads CSV (as the exports write it: UTF-8, quotes doubled, CR LF or LF) and XLSX (the zip
// read by libzip, its parts by Qt's XML reader). Nothing on failure, with `error` in words.
class SheetReader {
public:
    static std::optional<Sheet> readFile(const QString& path, QString* error);
    static std::optional<Sheet> readCsv(const QByteArray& bytes, QString* error);
    static std::optional<Sheet> readXlsx(const QByteArray& bytes, QString* error);
};

}  // namespace brenmoor::frame
