// The workbook writer, loaded on first export: libxlsxwriter (and the crypto library it links)
// stays out of the program's start-up.
#include "frame/output/workbook_module.h"

#include <QFile>
#include <QTemporaryDir>

#include <xlsxwriter.h>

namespace {

// Goes by the stored type, not the content: an int 42 becomes a number cell, while the string "42"
// stays text. A bool is not listed, so it is written as "true" or "false".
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

// Builds the workbook as a temporary file and reads its bytes back into out, which must not be
// null and is written only on success. error may be null.
extern "C" Q_DECL_EXPORT bool brenmoor_build_workbook(const QString& sheetName,
                                                      const QList<QVariantList>& rows,
                                                      const QList<double>& columnWidths,
                                                      QByteArray* out, QString* error) {
    // Removes the directory and the file in it on every return path.
    QTemporaryDir work;
    if (!work.isValid()) {
        if (error != nullptr)
            *error = work.errorString();
        return false;
    }
    const QByteArray path = QFile::encodeName(work.filePath(QStringLiteral("book.xlsx")));
    const QByteArray tmp = QFile::encodeName(work.path());
    lxw_workbook_options options{};
    options.constant_memory = LXW_FALSE;
    // The option only points into tmp, so tmp has to live until the workbook is closed.
    options.tmpdir = const_cast<char*>(tmp.constData());
    lxw_workbook* book = workbook_new_opt(path.constData(), &options);
    if (book == nullptr) {
        if (error != nullptr)
            *error = QStringLiteral("Cannot start the workbook");
        return false;
    }
    const QByteArray name = sheetName.toUtf8();
    lxw_worksheet* sheet = workbook_add_worksheet(book, name.constData());
    // Columns beyond the given widths keep the default width.
    for (int c = 0; c < columnWidths.size(); ++c)
        worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), columnWidths.at(c), nullptr);
    for (int r = 0; r < rows.size(); ++r) {
        const QVariantList& row = rows.at(r);
        for (int c = 0; c < row.size(); ++c) {
            const QVariant& cell = row.at(c);
            // A skipped cell still uses up its column: a row of "A", null, 5 fills columns 0 and
            // 2.
            if (!cell.isValid() || cell.isNull())
                continue;
            if (isNumber(cell)) {
                // Cells hold doubles, so integers beyond 2^53 may be rounded.
                worksheet_write_number(sheet, lxw_row_t(r), lxw_col_t(c), cell.toDouble(), nullptr);
            } else {
                const QByteArray text = cell.toString().toUtf8();
                if (!text.isEmpty())
                    worksheet_write_string(sheet, lxw_row_t(r), lxw_col_t(c), text.constData(),
                                           nullptr);
            }
        }
    }
    // Closing is what writes the file, so it must come before the read below. It also frees the
    // book, even on failure, so book and sheet must not be used afterwards.
    const lxw_error closed = workbook_close(book);
    if (closed != LXW_NO_ERROR) {
        if (error != nullptr)
            *error = QString::fromUtf8(lxw_strerror(closed));
        return false;
    }
    QFile file(QString::fromLocal8Bit(path));
    if (!file.open(QIODevice::ReadOnly)) {
        if (error != nullptr)
            *error = file.errorString();
        return false;
    }
    *out = file.readAll();
    return true;
}
