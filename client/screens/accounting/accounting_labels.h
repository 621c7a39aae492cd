#pragma once

#include "common/money.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

namespace brenmoor::screens {

// The names, codes and money forms every books screen shares.
class AccountingLabels {
public:
    struct Nature {
        QString value;    // "asset"
        QString label;    // "Asset", in the group form
        QString heading;  // "Assets", over a section
    };
    struct VoucherType {
        QString value;  // "payment"
        QString label;  // "Payment (PV)"
        QString code;   // "PV"
    };

    // In the order every screen lists them.
    static const QList<Nature>& natures();
    static const QList<VoucherType>& voucherTypes();
    // Position in the nature order, -1 for a value outside it.
    static int natureIndex(const QString& value);
    static QString natureHeading(const QString& value);
    // The type's short code; any other value in capitals.
    static QString voucherCode(const QString& type);

    // "1101 — Cash at Hand", or the name alone without a code.
    static QString ledgerLabel(const QJsonObject& ledger);

    // An amount as the service sends it (a number or numeric text); unreadable counts as 0.
    static common::Money money(const QJsonValue& value);
    // "₦1,234.50".
    static QString naira(common::Money amount);
    // "₦1,234.50", or "—" for 0.
    static QString nairaOrDash(common::Money amount);
    // "1,234.50" without the sign, or "—" for 0.
    static QString figureOrDash(common::Money amount);
    // A signed balance: "Dr ₦205,000.00", "Cr ₦1,850,000.00", or "—" for 0.
    static QString signedBalance(common::Money balance);
    // A ledger's opening balance on its row ("Dr ₦500,000.00"), empty when it is 0.
    static QString openingBalance(const QJsonObject& ledger);
    // A plain number for a workbook cell: naira with the kobo as decimals.
    static double workbookNumber(common::Money amount);
};

}  // namespace brenmoor::screens
