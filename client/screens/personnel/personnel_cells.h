#pragma once

#include <QJsonObject>
#include <QString>
#include <QVariant>

class QWidget;

namespace brenmoor::screens {

// Cells shared by the staff and worker-type lists.
namespace personnel_cells {

// The date of the latest status change in the screens' date form, or "-".
QString statusSince(const QJsonObject& record);
// A date field in the screens' date form, or "-".
QString dateOrHyphen(const QJsonObject& record, const char* field);
// The employment status as a coloured badge with its label.
QWidget* statusBadge(const QString& status);
// A widget laid out for a table cell, holding `content` at its left.
QWidget* cell(QWidget* content);

}  // namespace personnel_cells

// Every cached list of people, marked stale after a change to anyone: the general list also
// shows drivers, T-Mates and artisans, and the bio-data overviews show them all.
const QStringList& allPersonnelLists();

}  // namespace brenmoor::screens
