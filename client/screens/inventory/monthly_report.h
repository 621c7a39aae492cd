#pragma once

#include "service/service_client.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace brenmoor::screens {

// A month of the ledger and the way to its neighbours.
struct ReportMonth {
    int month = 1;
    int year = 2000;

    // Back from January is December of the year before; forward from December is January.
    ReportMonth previous() const;
    ReportMonth next() const;
    // "March 2025".
    QString label() const;

    friend bool operator==(const ReportMonth&, const ReportMonth&) = default;
};

// The monthly report's request, its printed form and its CSV file.
class MonthlyReport {
public:
    // `month` and `year`, then `type` and `search` when chosen.
    static QueryParams query(const ReportMonth& month, const QString& type, const QString& search);

    static QStringList csvHeader();
    // One row per movement: the ledger's columns, dates as yyyy-mm-dd, amounts with two decimals.
    static QList<QVariantList> csvRows(const QJsonArray& movements);
    // "inventory-ledger-2025-03.csv".
    static QString csvFileName(const ReportMonth& month);

    // The ledger for the print window: header, the four totals, the table, the footer line.
    // `filters` names the type and search in force (empty: none).
    static QString printHtml(const QJsonObject& answer, const ReportMonth& month,
                             const QString& filters, const QDateTime& now);
};

}  // namespace brenmoor::screens
