#pragma once

#include "frame/list/list_declaration.h"

#include <QJsonValue>

#include <optional>

namespace brenmoor::screens {

// The figure cards of the staff lists, bound to the list answer's `status_counts` (counts over
// the whole filtered set).
namespace staff_figures {

// "Total Staff" (from `total`, else the answer's total, else the rows) and "Active Staff" (from
// `active`, else the page's active rows).
QList<frame::FigureBinding> general();
// Total, Active, On Leave, Suspended of a worker-type list, each falling back to the page's rows.
QList<frame::FigureBinding> byType(const QString& totalTitle, const QString& totalNote);

// The general staff figure: everyone the filters select less the drivers and T-Mates among them.
// The three are the `status_counts` totals of the same filters with no type, with `driver` and
// with `tmate`; none until all three are known.
std::optional<qint64> generalStaff(const QJsonValue& everyone, const QJsonValue& drivers,
                                   const QJsonValue& tmates);

}  // namespace staff_figures

}  // namespace brenmoor::screens
