#pragma once

#include <QJsonArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace brenmoor::screens {

// How a status-history table writes missing values and the change between two statuses.
struct HistoryStyle {
    QString missing = QStringLiteral("\u2014");
    QString arrow = QStringLiteral(" \u2192 ");
};

// The cells Date, Change, Notes and By of each history entry. Statuses are shown as stored
// values, dates in the machine's short date form.
QList<QStringList> statusHistoryRows(const QJsonArray& entries, const HistoryStyle& style);

}  // namespace brenmoor::screens
