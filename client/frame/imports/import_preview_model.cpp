/*
 * Shows a sheet as a read-only table with two columns put in front of its own: the sheet line and
 * the verdict on it. Problems are stored by sheet line and not by model row, so lookups convert
 * with lineOf first. Before setReport has run the verdict is "Checking…"; afterwards a row the
 * report gives no problems for counts as ready, even if the report does not mention it.
 */
#include "frame/imports/import_preview_model.h"

#include <QJsonArray>

namespace brenmoor::frame {

namespace {
// Sheet column 0 is model column 2, so data and headerData subtract this to get back to the sheet.
constexpr int kFixedColumns = 2;  // Row, Problems
// The sheet row of data row `row`: the headings are row 1.
int lineOf(int row) {
    return row + 2;
}
}  // namespace

ImportPreviewModel::ImportPreviewModel(Sheet sheet, QObject* parent)
    : QAbstractTableModel(parent), sheet_(std::move(sheet)) {}

// Each report replaces the one before it. A full reset is used because the verdict of every row
// may change at once.
void ImportPreviewModel::setReport(const QJsonObject& report) {
    beginResetModel();
    problems_.clear();
    for (const auto& value : report.value(QLatin1String("rows")).toArray()) {
        const QJsonObject row = value.toObject();
        QStringList messages;
        for (const auto& problem : row.value(QLatin1String("problems")).toArray()) {
            const QJsonObject p = problem.toObject();
            const QString column = p.value(QLatin1String("column")).toString();
            const QString message = p.value(QLatin1String("message")).toString();
            // A problem tied to a column reads "column: message"; one about the whole row has no
            // column and shows the message alone.
            messages << (column.isEmpty() ? message : column + QStringLiteral(": ") + message);
        }
        // The key is the row number the service reports, which must count the heading line as
        // lineOf does. A missing number becomes 0, which matches no line, and a repeated number
        // keeps the later entry.
        problems_.insert(row.value(QLatin1String("row")).toInt(), messages);
    }
    // Set before the reset ends, because views read the data again from then on.
    reported_ = true;
    endResetModel();
}

// Takes a sheet line, not a model row; a line without an entry gives an empty list.
QStringList ImportPreviewModel::problemsOf(int line) const {
    return problems_.value(line);
}

// The table is flat, so a valid parent, meaning a cell, has no rows below it.
int ImportPreviewModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(sheet_.rows.size());
}

int ImportPreviewModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kFixedColumns + static_cast<int>(sheet_.headings.size());
}

QVariant ImportPreviewModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    const int line = lineOf(index.row());
    const QStringList problems = problems_.value(line);
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole) {
        if (index.column() == 0)
            return line;
        if (index.column() == 1) {
            if (!reported_)
                return QStringLiteral("Checking…");
            // The tooltip puts each problem on its own line, while the cell joins them with
            // semicolons to stay on one.
            return problems.isEmpty()
                       ? QStringLiteral("Ready")
                       : problems.join(role == Qt::ToolTipRole ? QStringLiteral("\n")
                                                               : QStringLiteral("; "));
        }
        const QStringList& cells = sheet_.rows[index.row()];
        const int cell = index.column() - kFixedColumns;
        // A row may hold fewer cells than there are headings: with 5 headings and 3 cells, model
        // column 5 asks for cell 3 and shows blank.
        return cell < cells.size() ? cells[cell] : QString();
    }
    // The badge tone the shared table delegate draws for the verdict.
    if (role == Qt::UserRole && index.column() == 1)
        return !reported_ ? QStringLiteral("gray")
                          : (problems.isEmpty() ? QStringLiteral("green") : QStringLiteral("red"));
    return {};
}

QVariant ImportPreviewModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    if (section == 0)
        return QStringLiteral("Row");
    if (section == 1)
        return QStringLiteral("Problems");
    // value() gives an empty string for a section past the last heading, where indexing would be
    // out of range.
    return sheet_.headings.value(section - kFixedColumns);
}

}  // namespace brenmoor::frame
