#pragma once

#include "screens/accounting/books_report.h"

#include "common/money.h"

#include <QDate>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QVariantList>

namespace brenmoor::screens {

// One row of a ledger statement as the screen, the workbook and the print show it.
struct StatementRow {
    enum class Kind { Opening, Entry, Closing };
    Kind kind = Kind::Entry;
    QString date;
    QString typeCode;  // "PV"; empty on the balance rows
    QString voucherNumber;
    QString voucherType;  // the stored value ("payment")
    QString narration;
    common::Money debit;
    common::Money credit;
    common::Money balance;  // signed: debit +, credit −
};

// The statement of one ledger over a period, read from the service's answer.
class LedgerStatement : public BooksReport {
public:
    explicit LedgerStatement(const QJsonObject& answer);

    QString ledgerLabel() const;
    QString ledgerName() const;
    QString ledgerCode() const;
    QString groupName() const;
    QString from() const { return from_; }
    QString to() const { return to_; }
    common::Money opening() const { return opening_; }
    common::Money closing() const { return closing_; }
    bool hasEntries() const { return entries_ > 0; }

    // The opening row, one row per entry, the closing row; nothing without entries.
    const QList<StatementRow>& rows() const { return rows_; }

    // The cells of the screen's table for `row`: date, voucher, narration, debit, credit,
    // balance.
    static QStringList cells(const StatementRow& row);

    // The workbook's rows, made on `today`.
    QString sheetName() const override { return QStringLiteral("Ledger Statement"); }
    QList<QVariantList> workbookRows(const QDate& today) const override;
    static QList<double> workbookWidths();
    QList<double> columnWidths() const override { return workbookWidths(); }
    // "ledger-Petty_Cash___Yard-2026-01-01-2026-01-31.xlsx" (the extension given).
    QString fileName(const QString& extension) const override;
    // The same rows as a CSV file: header then rows.
    static QStringList csvHeader();
    QStringList csvColumns() const override { return csvHeader(); }
    QList<QVariantList> csvRows() const override;
    // The printed statement's body.
    QString printHtml(const QDateTime& now) const override;

private:
    QJsonObject ledger_;
    QString from_;
    QString to_;
    common::Money opening_;
    common::Money closing_;
    int entries_ = 0;
    QList<StatementRow> rows_;
};

}  // namespace brenmoor::screens
