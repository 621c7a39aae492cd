#pragma once

#include "frame/controls/record_table_model.h"
#include "frame/list/list_declaration.h"

#include <QJsonObject>
#include <QString>
#include <QVariant>

namespace brenmoor::screens {

// Columns and filters shared by the staff and worker-type lists.
namespace personnel_cells {

inline constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;

// The text member `field` of a record; empty when it is missing or not text.
QString textMember(const QJsonObject& record, const char* field);
// The text, or an em dash standing for a missing value (bio-data and history views).
QString orDash(const QString& text);
// A date text in the screens' date form, or an em dash.
QString dateOrDash(const QString& text);

// The date of the latest status change in the screens' date form, or "-".
QString statusSince(const QJsonObject& record);
// A date field in the screens' date form, or "-".
QString dateOrHyphen(const QJsonObject& record, const char* field);

// The status select: "All Status" then the four statuses by label.
frame::ListFilter statusFilter();

enum class Currency { Shown, Left };
frame::TableColumn nameColumn();
frame::TableColumn phoneColumn();
// The employment status as a pill of its colour.
frame::TableColumn statusColumn();
frame::TableColumn statusSinceColumn();
frame::TableColumn employmentDateColumn();
// The base salary, grouped, with the naira sign or (where the head says it) without.
frame::TableColumn salaryColumn(Currency currency);
frame::TableColumn actionsColumn();

}  // namespace personnel_cells

// Every cached list of people, marked stale after a change to anyone: the general list also
// shows drivers, T-Mates and artisans, and the bio-data overviews show them all.
const QStringList& allPersonnelLists();

}  // namespace brenmoor::screens
