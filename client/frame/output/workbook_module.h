#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

namespace brenmoor::frame {

// The entry point of the spreadsheet module (see ModuleLoader): the bytes of a one-sheet
// workbook, or false with `error` set. `sheetName` is already a name the format accepts.
using BuildWorkbook = bool (*)(const QString& sheetName, const QList<QVariantList>& rows,
                               const QList<double>& columnWidths, QByteArray* out, QString* error);
inline constexpr const char* kBuildWorkbookSymbol = "brenmoor_build_workbook";

}  // namespace brenmoor::frame
