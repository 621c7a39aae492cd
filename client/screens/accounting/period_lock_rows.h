#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

// How the period lock reads: its history in words and the checks made before a change is sent.
namespace brenmoor::screens::period_lock {

// "Locked up to 28 Feb 2026" or "The books are open".
QString stateText(const QJsonObject& lock);
// "2026-01-31 → 2026-02-28 by Ada Eze on 01 Mar 2026, 9:00 am: Month end".
QString historyLine(const QJsonObject& entry);
// Whether `next` (empty: unlock) opens days the current lock closes.
bool movesBack(const QString& current, const QString& next);
// The message that stops a change before it is sent; empty when it may go.
QString lockProblem(const QString& current, const QString& next, const QString& reason);
// The exceptions still in force (not revoked), as the table lists them.
QJsonArray openExceptions(const QJsonObject& lock);

}  // namespace brenmoor::screens::period_lock
