#pragma once

#include "service/service_client.h"

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>

namespace brenmoor::screens {

// The filters of the compliance list, each absent while empty, and the queries they make.
class ComplianceFilters {
public:
    // The filter names in the order of the filters card.
    static const QStringList& names();
    // The status choices: label and value ("All" is the empty value).
    static const QList<QPair<QString, QString>>& statusChoices();

    // Stores a filter; an emptied value removes it.
    void set(const QString& name, const QString& value);
    QString value(const QString& name) const { return values_.value(name); }
    bool isEmpty() const { return values_.isEmpty(); }
    void clear() { values_.clear(); }

    // The list's query: the filters that are set and `page`.
    QueryParams listQuery(int page) const;
    // The export's query: the same filters, no page.
    QueryParams exportQuery() const;

private:
    QMap<QString, QString> values_;
};

// How a compliance row reads on screen.
class ComplianceRows {
public:
    // Grouped kilometres ("125,400"); empty when absent.
    static QString km(const QJsonValue& value);
    // "₦" and the grouped amount, no fixed decimals; "₦0" when absent.
    static QString naira(const QJsonValue& value);
    // Income less maintenance cost in kobo, an absent amount counting as 0.
    static qint64 netProfitKobo(const QJsonObject& row);
    static QString netProfit(const QJsonObject& row);
    // green / yellow / red; any other value grey.
    static QString statusTone(const QString& status);
    // The value with every underscore as a space.
    static QString statusText(const QString& status);
};

// The record-service panel's rule: both fields filled, the odometer a whole number.
class RecordServiceForm {
public:
    // Empty when it may be sent; else the notification to show.
    static QString check(const QString& odometer, const QString& serviceDate);
    static QJsonObject body(const QString& odometer, const QString& serviceDate);
};

}  // namespace brenmoor::screens
