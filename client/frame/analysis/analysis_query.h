#pragma once

#include "frame/analysis/analysis_declaration.h"

#include <QMap>
#include <QVariant>

namespace brenmoor::frame::analysis {

// The chosen filter values, by query member: a QDate for dates, the option's value for choices;
// invalid (or an empty text) for "all".
using FilterValues = QMap<QString, QVariant>;

// The query of a request: every filter that has a value, in the declared order, dates as
// yyyy-MM-dd and ids as whole numbers; nothing at all when no filter is set.
QueryParams analysisQuery(const QList<FilterField>& filters, const FilterValues& values);

}  // namespace brenmoor::frame::analysis
