#pragma once

#include "screens/accounting/books_report.h"

#include "common/money.h"

#include <QDate>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QVariantList>

namespace brenmoor::screens {

// One ledger of a trial balance with its six figures.
struct TrialRow {
    qint64 ledgerId = 0;
    QString code;
    QString name;
    QString group;
    common::Money openingDr, openingCr, periodDr, periodCr, closingDr, closingCr;
};

// The ledgers of one nature, with the section's closing sums counted here.
struct TrialSection {
    QString nature;
    QString heading;  // "Assets"
    QList<TrialRow> rows;
    common::Money closingDr;
    common::Money closingCr;
};

// A trial balance as the service answered it, grouped into sections by nature in the fixed
// nature order; rows of any other nature are not shown.
class TrialBalance : public BooksReport {
public:
    explicit TrialBalance(const QJsonObject& answer);

    QString from() const { return from_; }
    QString to() const { return to_; }
    const QList<TrialSection>& sections() const { return sections_; }
    common::Money totalDr() const { return totalDr_; }
    common::Money totalCr() const { return totalCr_; }
    bool balanced() const { return balanced_; }

    QString sheetName() const override { return QStringLiteral("Trial Balance"); }
    QList<QVariantList> workbookRows(const QDate& today) const override;
    static QList<double> workbookWidths();
    QList<double> columnWidths() const override { return workbookWidths(); }
    // "trial-balance-2026-01-01-2026-01-31." and the extension.
    QString fileName(const QString& extension) const override;
    static QStringList csvHeader();
    QStringList csvColumns() const override { return csvHeader(); }
    QList<QVariantList> csvRows() const override;
    QString printHtml(const QDateTime& now) const override;

private:
    QString from_;
    QString to_;
    QList<TrialSection> sections_;
    common::Money totalDr_;
    common::Money totalCr_;
    bool balanced_ = false;
};

}  // namespace brenmoor::screens
