#include "frame/output/spreadsheet_writer.h"

#include "frame/output/download_folder.h"

#include <QFile>
#include <QTemporaryDir>

#include <xlsxwriter.h>

namespace brenmoor::frame {

namespace {

bool isNumber(const QVariant& v) {
    switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Double:
        case QMetaType::Float:
            return true;
        default:
            return false;
    }
}

}  // namespace

QString SpreadsheetWriter::safeSheetName(const QString& name) {
    QString out;
    for (QChar c : name)
        out += QStringLiteral("[]:*?/\\").contains(c) ? QLatin1Char('_') : c;
    out = out.trimmed();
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
    QTemporaryDir work;
    if (!work.isValid()) {
        if (error != nullptr)
            *error = work.errorString();
        return std::nullopt;
    }
    const QByteArray path = QFile::encodeName(work.filePath(QStringLiteral("book.xlsx")));
    const QByteArray tmp = QFile::encodeName(work.path());
    lxw_workbook_options options{};
    options.constant_memory = LXW_FALSE;
    options.tmpdir = const_cast<char*>(tmp.constData());
    lxw_workbook* book = workbook_new_opt(path.constData(), &options);
    if (book == nullptr) {
        if (error != nullptr)
            *error = QStringLiteral("Cannot start the workbook");
        return std::nullopt;
    }
    const QByteArray name = safeSheetName(sheetName).toUtf8();
    lxw_worksheet* sheet = workbook_add_worksheet(book, name.constData());
    for (int c = 0; c < columnWidths.size(); ++c)
        worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), columnWidths.at(c), nullptr);
    for (int r = 0; r < rows.size(); ++r) {
        const QVariantList& row = rows.at(r);
        for (int c = 0; c < row.size(); ++c) {
            const QVariant& cell = row.at(c);
            if (!cell.isValid() || cell.isNull())
                continue;
            if (isNumber(cell)) {
                worksheet_write_number(sheet, lxw_row_t(r), lxw_col_t(c), cell.toDouble(), nullptr);
            } else {
                const QByteArray text = cell.toString().toUtf8();
                if (!text.isEmpty())
                    worksheet_write_string(sheet, lxw_row_t(r), lxw_col_t(c), text.constData(),
                                           nullptr);
            }
        }
    }
    const lxw_error closed = workbook_close(book);
    if (closed != LXW_NO_ERROR) {
        if (error != nullptr)
            *error = QString::fromUtf8(lxw_strerror(closed));
        return std::nullopt;
    }
    QFile file(QString::fromLocal8Bit(path));
    if (!file.open(QIODevice::ReadOnly)) {
        if (error != nullptr)
            *error = file.errorString();
        return std::nullopt;
    }
    return file.readAll();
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
