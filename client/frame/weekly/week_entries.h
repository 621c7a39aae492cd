#pragma once

#include "frame/controls/week_entry.h"

#include <QDate>
#include <QJsonValue>
#include <QList>
#include <QString>

namespace brenmoor::frame {

// Week 1 to the current ISO week of the current ISO year, newest first, as the weekly reports'
// columns offer them ("Week 11, 2026", Monday to Sunday).
QList<WeekEntry> weeksToDate(const QDate& today);

// The mark of a saved weekly document in the week column: `finalizedText` in green when the
// week's `status` is "finalized", "Draft" in yellow for any other status, none without one. The
// week list names its week by `weekMember` ("week_number", or "week" for the budget's).
QList<WeekTag> documentStatusTags(const WeekEntry& week, const QJsonValue& weeks,
                                  const QString& weekMember, const QString& finalizedText);

}  // namespace brenmoor::frame
