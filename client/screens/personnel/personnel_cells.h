#pragma once

#include <QJsonObject>
#include <QString>
#include <QVariant>

class QLabel;
class QTableView;
class QWidget;

namespace brenmoor::screens {

// Cells shared by the staff and worker-type lists.
namespace personnel_cells {

// The date of the latest status change in the screens' date form, or "-".
QString statusSince(const QJsonObject& record);
// A date field in the screens' date form, or "-".
QString dateOrHyphen(const QJsonObject& record, const char* field);
// Gives a badge the width its text and padding need.
void fitBadge(QLabel* badge);
// The employment status as a coloured badge with its label.
QWidget* statusBadge(const QString& status);
// A widget laid out for a table cell, holding `content` at its left.
QWidget* cell(QWidget* content);
// The row's icon buttons, from the left; null entries are left out.
QWidget* actionsCell(const QList<QWidget*>& buttons);
// Widens the columns that hold cell widgets to the widest widget in them.
void fitWidgetColumns(QTableView* table, const QList<int>& columns);

}  // namespace personnel_cells

// Every cached list of people, marked stale after a change to anyone: the general list also
// shows drivers, T-Mates and artisans, and the bio-data overviews show them all.
const QStringList& allPersonnelLists();

}  // namespace brenmoor::screens
