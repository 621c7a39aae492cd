#pragma once

#include "frame/analysis/analysis_declaration.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

#include <functional>

// How the hub's analyses read the service's answers: the first of several member names, the
// answer's totals, "-" for what is missing. Shared by the trip, breakage and maintenance
// declarations.
namespace brenmoor::screens::hub {

using Reader = std::function<QVariant(const QJsonObject&)>;

frame::TableColumn column(const QString& header, frame::ColumnKind kind, Reader read);
// A figure of a row: the first of `names` present, in the figure format.
Reader figureOf(const QStringList& names);
Reader textAt(const QStringList& paths, const QString& missing = QStringLiteral("-"));
// Money that may be a loss, sign first ("-₦1,234.50"); a dash when the member is null or absent.
Reader signedMoneyAt(const QString& name);
Reader dateAt(const QStringList& names, const QString& missing = QStringLiteral("-"));
// A figure card read from the answer's totals.
frame::analysis::FigureCard totalCard(const QString& title, const QString& icon,
                                      const QString& tone, const QStringList& names);
std::function<QJsonArray(const QJsonObject&)> rowsAt(const QStringList& names);
std::function<double(const QJsonObject&)> valueAt(const QStringList& names);
QString badgeTone(const QString& status, const QString& green, const QString& blue);

QList<frame::analysis::FilterField> dateFilters();
frame::analysis::FilterField lookupFilter(const QString& key, const QString& label,
                                          const QString& allText, const QString& lookup);
frame::analysis::FilterField fixedFilter(const QString& key, const QString& label,
                                         const QString& allText,
                                         const frame::PickerOptions& options);

}  // namespace brenmoor::screens::hub
