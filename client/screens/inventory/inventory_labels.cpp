/*
 * Turns fields of the stores' JSON records into text for screen and paper, keeping no state
 * between calls. Quantities and unit costs are parsed into Decimal and Money first, so comparing
 * and multiplying work on whole thousandths and kobo, not on doubles. Timestamps pass through
 * localMoment into office time. Unreadable input gives a fallback such as the raw text, a dash or
 * a default value, not an error.
 */
#include "screens/inventory/inventory_labels.h"

#include "frame/office_clock.h"

#include "common/decimal.h"
#include "common/money.h"
#include "frame/format/formatters.h"

#include <QDateTime>
#include <QLocale>

namespace brenmoor::screens {

namespace {

// A missing or unreadable number becomes a default-constructed Decimal, so callers need no error
// path; moneyOf does the same for Money.
common::Decimal decimalOf(const QJsonValue& value) {
    return common::Decimal::parse(frame::numberText(value.toVariant()).toStdString())
        .value_or(common::Decimal());
}

common::Money moneyOf(const QJsonValue& value) {
    return common::Money::parse(frame::numberText(value.toVariant()).toStdString())
        .value_or(common::Money());
}

// Text that is not an ISO date gives an invalid moment, which callers must test with isValid
// before formatting.
QDateTime localMoment(const QString& text) {
    QDateTime moment = QDateTime::fromString(text, Qt::ISODate);
    return frame::OfficeClock::inOfficeTime(moment);
}

}  // namespace

QString InventoryLabels::movementText(const QString& type) {
    if (type == QLatin1String("stock_in"))
        return QStringLiteral("Stock In");
    if (type == QLatin1String("stock_out"))
        return QStringLiteral("Stock Out");
    if (type == QLatin1String("adjustment"))
        return QStringLiteral("Adjustment");
    return type;
}

QString InventoryLabels::movementTone(const QString& type) {
    if (type == QLatin1String("stock_in"))
        return QStringLiteral("green");
    if (type == QLatin1String("stock_out"))
        return QStringLiteral("red");
    if (type == QLatin1String("adjustment"))
        return QStringLiteral("blue");
    return QStringLiteral("gray");
}

QList<QPair<QString, QVariant>> InventoryLabels::typeChoices() {
    return {{QStringLiteral("All Types"), QString()},
            {QStringLiteral("Received (Stock In)"), QStringLiteral("stock_in")},
            {QStringLiteral("Issued (Stock Out)"), QStringLiteral("stock_out")},
            {QStringLiteral("Adjustments"), QStringLiteral("adjustment")}};
}

// Formats from whole thousandths: 2.5 is 2500, so whole is 2, the rest "500" loses its zeros and
// the result is "2.5". For 1250 the rest is "000", which trims to nothing, and no decimal point is
// added.
QString InventoryLabels::quantity(const QJsonValue& value) {
    const common::Decimal q = decimalOf(value);
    const QLocale locale;
    const qint64 thousandths = q.thousandths();
    const qint64 whole = (thousandths < 0 ? -thousandths : thousandths) / 1000;
    // The padding to three digits matters: 2.005 leaves a rest of 5, which must read "005", or it
    // would show as 2.5.
    QString fraction = QStringLiteral("%1").arg(
        (thousandths < 0 ? -thousandths : thousandths) % 1000, 3, 10, QLatin1Char('0'));
    while (fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    QString text = locale.toString(whole);
    if (!fraction.isEmpty())
        text += locale.decimalPoint() + fraction;
    // The sign comes from thousandths because whole has lost it: -0.5 has a whole part of 0.
    return thousandths < 0 ? locale.negativeSign() + text : text;
}

QString InventoryLabels::quantityWithUnit(const QJsonObject& item) {
    return quantity(item.value(QLatin1String("quantity"))) + QLatin1Char(' ') +
           item.value(QLatin1String("unit")).toString();
}

// Compares thousandths, so 0.001 still counts as stock, while 0 and negative quantities do not.
bool InventoryLabels::isOutOfStock(const QJsonObject& item) {
    return decimalOf(item.value(QLatin1String("quantity"))).thousandths() <= 0;
}

QString InventoryLabels::naira(const QJsonValue& value) {
    return frame::nairaTwoDecimals(value.toVariant());
}

QString InventoryLabels::historyDate(const QString& createdAt) {
    const QDateTime moment = localMoment(createdAt);
    if (!moment.isValid())
        return createdAt;
    // A fixed English locale keeps the month names the same whatever the display locale is.
    return QLocale(QLocale::English, QLocale::UnitedStates)
        .toString(moment, QStringLiteral("MMM dd, HH:mm"));
}

QString InventoryLabels::ledgerDate(const QString& createdAt) {
    const QDateTime moment = localMoment(createdAt);
    if (!moment.isValid())
        return createdAt;
    // Month and day are not padded: 5 March 2025 gives "3.5.2025".
    return QStringLiteral("%1.%2.%3")
        .arg(moment.date().month())
        .arg(moment.date().day())
        .arg(moment.date().year());
}

// QString::number adds no group separator, so the year stays "2025" and not "2,025".
QString InventoryLabels::monthLabel(int month, int year) {
    return QLocale(QLocale::English, QLocale::UnitedStates).standaloneMonthName(month) +
           QLatin1Char(' ') + QString::number(year);
}

// For example, a quantity of 2.5 at a unit cost of 400.00 comes to 1,000.00 naira.
QString InventoryLabels::ledgerAmount(const QJsonObject& movement) {
    const QJsonValue cost = movement.value(QLatin1String("unit_cost"));
    const common::Money unitCost = moneyOf(cost);
    if (cost.isNull() || cost.isUndefined() || unitCost.kobo() == 0)
        return QStringLiteral("-");
    const common::Money amount =
        common::money_product(decimalOf(movement.value(QLatin1String("quantity"))), unitCost);
    return frame::nairaTwoDecimals(QString::fromStdString(amount.to_string()));
}

// Notes made of blanks count as missing and give way to the reference.
QString InventoryLabels::ledgerNotes(const QJsonObject& movement) {
    const QString notes = movement.value(QLatin1String("notes")).toString();
    if (!notes.trimmed().isEmpty())
        return notes;
    return orDash(movement, "reference");
}

QString InventoryLabels::orDash(const QJsonObject& record, const char* key) {
    const QString text = record.value(QLatin1String(key)).toString();
    return text.trimmed().isEmpty() ? QStringLiteral("-") : text;
}

QString InventoryLabels::stockValue(const QJsonObject& page) {
    return frame::nairaTwoDecimals(QString::fromStdString(
        moneyOf(page.value(QLatin1String("total_stock_value"))).to_string()));
}

}  // namespace brenmoor::screens
