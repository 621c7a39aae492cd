/*
 * Turns rows of cells into a workbook file by way of a separately loaded module. write() calls
 * build() for the bytes and hands them to the download folder; build() looks up the module's entry
 * point on each call and cleans the sheet name before passing it on. The first step to fail ends
 * the chain with an empty result.
 */
#include "frame/output/spreadsheet_writer.h"

#include "frame/output/download_folder.h"
#include "frame/output/workbook_module.h"
#include "shell/module_loader.h"

namespace brenmoor::frame {

QString SpreadsheetWriter::safeSheetName(const QString& name) {
    QString out;
    for (QChar c : name)
        out += QStringLiteral("[]:*?/\\").contains(c) ? QLatin1Char('_') : c;
    out = out.trimmed();
    // Apostrophes go from the start before the cut and from the end after it, because cutting at
    // 31 can leave one last. "'Q1/Q2'" becomes "'Q1_Q2'", then "Q1_Q2'", then "Q1_Q2"; a name of
    // apostrophes alone ends up as "Sheet1".
    while (out.startsWith(QLatin1Char('\'')))
        out.remove(0, 1);
    out = out.left(31);
    while (out.endsWith(QLatin1Char('\'')))
        out.chop(1);
    return out.isEmpty() ? QStringLiteral("Sheet1") : out;
}

std::optional<QByteArray> SpreadsheetWriter::build(const QString& sheetName,
                                                   const QList<QVariantList>& rows,
                                                   const QList<double>& columnWidths,
                                                   QString* error) {
    const auto buildWorkbook = ModuleLoader::function<BuildWorkbook>(QStringLiteral("spreadsheet"),
                                                                     kBuildWorkbookSymbol, error);
    if (buildWorkbook == nullptr)
        return std::nullopt;
    QByteArray bytes;
    if (!buildWorkbook(safeSheetName(sheetName), rows, columnWidths, &bytes, error))
        return std::nullopt;
    return bytes;
}

std::optional<QString> SpreadsheetWriter::write(const DownloadFolder& folder,
                                                const QString& fileName, const QString& sheetName,
                                                const QList<QVariantList>& rows,
                                                const QList<double>& columnWidths, QString* error) {
    const auto bytes = build(sheetName, rows, columnWidths, error);
    if (!bytes)
        return std::nullopt;
    return folder.save(fileName, *bytes, error);
}

}  // namespace brenmoor::frame
