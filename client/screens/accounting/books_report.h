#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace brenmoor::screens {

// A books report as its three outputs need it: the workbook's sheet, the CSV file's rows and the
// printed body, and the name both files take.
class BooksReport {
public:
    virtual ~BooksReport() = default;

    virtual QString sheetName() const = 0;
    // The file name with `extension` ("xlsx", "csv").
    virtual QString fileName(const QString& extension) const = 0;
    // The workbook's rows, made on `today`, and its column widths.
    virtual QList<QVariantList> workbookRows(const QDate& today) const = 0;
    virtual QList<double> columnWidths() const = 0;
    virtual QStringList csvColumns() const = 0;
    virtual QList<QVariantList> csvRows() const = 0;
    virtual QString printHtml(const QDateTime& now) const = 0;
};

}  // namespace brenmoor::screens
