#include "screens/personnel/personnel_cells.h"

#include "frame/controls/status_badge.h"
#include "frame/controls/table_cell.h"
#include "frame/format/formatters.h"
#include "screens/personnel/employment_status.h"

#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QStringList>
#include <QTableView>

namespace brenmoor::screens {

namespace personnel_cells {

QString statusSince(const QJsonObject& record) {
    const QJsonObject latest = record.value(QStringLiteral("latest_status_history")).toObject();
    const QString changed = latest.value(QStringLiteral("changed_at")).toString();
    return changed.isEmpty() ? QStringLiteral("-") : frame::formatDate(changed);
}

QString dateOrHyphen(const QJsonObject& record, const char* field) {
    const QString text = record.value(QLatin1String(field)).toString();
    return text.isEmpty() ? QStringLiteral("-") : frame::formatDate(text);
}

void fitBadge(QLabel* badge) {
    // Sized from the sheet's font and padding, so a table column can make room for it.
    badge->ensurePolished();
    badge->setMinimumWidth(badge->fontMetrics().horizontalAdvance(badge->text()) + 24);
}

QWidget* statusBadge(const QString& status) {
    const QString label = employment_status::label(status);
    auto* badge = new frame::StatusBadge;
    badge->setToneTable({{label, employment_status::tone(status)}});
    badge->setStatus(label);
    fitBadge(badge);
    return badge;
}

QWidget* cell(QWidget* content) {
    return frame::tableCell({content}, QMargins(12, 0, 8, 0), 2);
}

QWidget* actionsCell(const QList<QWidget*>& buttons) {
    return frame::tableCell(buttons, QMargins(8, 0, 8, 0), 2);
}

void fitWidgetColumns(QTableView* table, const QList<int>& columns) {
    for (int column : columns) {
        int width = table->horizontalHeader()->sectionSizeHint(column);
        for (int row = 0; row < table->model()->rowCount(); ++row) {
            if (QWidget* w = table->indexWidget(table->model()->index(row, column))) {
                // The style sheet's padding counts only once the widget is polished.
                w->ensurePolished();
                for (QWidget* child : w->findChildren<QWidget*>())
                    child->ensurePolished();
                if (w->layout())
                    w->layout()->invalidate();
                width = std::max(width, w->sizeHint().width() + 8);
            }
        }
        table->setColumnWidth(column, width);
    }
}

}  // namespace personnel_cells

const QStringList& allPersonnelLists() {
    static const QStringList lists{QStringLiteral("staff"),    QStringLiteral("staff-biodata"),
                                   QStringLiteral("drivers"),  QStringLiteral("tmates"),
                                   QStringLiteral("artisans"), QStringLiteral("biodata-overlay")};
    return lists;
}

}  // namespace brenmoor::screens
