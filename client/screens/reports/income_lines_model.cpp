/*
 * Supplies the trips table with its cells, reading each column through one table of heads, kinds
 * and JSON members. show() takes a copy of the section and a pointer to the screen's edits; from
 * then on text() decides for every cell whether the typed value or the service's value appears.
 * Typing runs through setData(), which stores nothing itself: it emits edited(), expects the
 * receiver to record the edit, and then has the cell read again. A finalized section ignores edits
 * and offers no editable cells.
 */
#include "screens/reports/income_lines_model.h"

#include "frame/controls/record_table_model.h"
#include "frame/format/formatters.h"
#include "frame/list/column_kind.h"

namespace brenmoor::screens {

namespace {

using frame::ColumnKind;

// How one column is drawn: its heading, the kind that sets alignment and number formatting, and
// the key of its value in the line's JSON.
struct ColumnLook {
    const char* head;
    ColumnKind kind;
    const char* member;
};

// Rows are looked up by column number, so their order must match the Column enum. A column added
// to the enum alone leaves the last row here with null pointers.
const ColumnLook kColumns[IncomeLinesModel::ColumnCount] = {
    {"Date", ColumnKind::Date, "date"},
    {"Vehicle", ColumnKind::Code, "vehicle_no"},
    {"Shipment", ColumnKind::Code, "shipment_number"},
    {"Products", ColumnKind::Name, "products"},
    {"Rate/km", ColumnKind::Number, "freight_per_km"},
    {"Act KM", ColumnKind::Number, "act_km"},
    {"2-Way KM", ColumnKind::Number, "two_ways_km"},
    {"Freight", ColumnKind::Amount, "freight"},
    {"Customer", ColumnKind::Text, "customer"},
    {"Location", ColumnKind::Text, "location"},
    {"Loading Loc", ColumnKind::Text, "loading_location"},
    {"Driver", ColumnKind::Text, "driver_name"},
    {"T-Mate", ColumnKind::Text, "tmate_name"},
    {"Capacity", ColumnKind::Number, "capacity"},
    {"Fuel (L)", ColumnKind::Number, "fuel_liters"},
    {"Driver Feed", ColumnKind::Amount, "driver_feeding"},
    {"TMate Feed", ColumnKind::Amount, "tmate_feeding"},
};

QString orDash(const QString& text) {
    return text.isEmpty() ? QStringLiteral("-") : text;
}

}  // namespace

IncomeLinesModel::IncomeLinesModel(QObject* parent) : QAbstractTableModel(parent) {}

QString IncomeLinesModel::head(int column) {
    return column >= 0 && column < ColumnCount ? QString::fromLatin1(kColumns[column].head)
                                               : QString();
}

// Because the section is copied, a changed report needs another show(). The edits are read through
// the pointer, so a new edit needs only lineChanged().
void IncomeLinesModel::show(const IncomeSection& section,
                            const QHash<QString, SectionEdits>* edits) {
    // The reset must enclose both assignments, as the row count can change and views have to drop
    // their old indexes.
    beginResetModel();
    section_ = section;
    edits_ = edits;
    endResetModel();
}

void IncomeLinesModel::clear() {
    show(IncomeSection{}, nullptr);
}

// A row outside the table gives 0, which callers must read as no trip.
qint64 IncomeLinesModel::tripIdAt(int row) const {
    return row >= 0 && row < section_.lines.size() ? section_.lines.at(row).tripId : 0;
}

int IncomeLinesModel::rowOf(qint64 tripId) const {
    return section_.lineIndexOf(tripId);
}

// Repaints the whole row; a trip that is not in the shown section is ignored.
void IncomeLinesModel::lineChanged(qint64 tripId) {
    const int row = rowOf(tripId);
    if (row >= 0)
        emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
}

int IncomeLinesModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(section_.lines.size());
}

int IncomeLinesModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

// Null means no store, no edits for this section or none for this trip. The pointer leads into the
// hash itself, so it must not be kept across a change to the edits.
const IncomeLineEdit* IncomeLinesModel::editOf(qint64 tripId) const {
    if (edits_ == nullptr)
        return nullptr;
    const auto section = edits_->constFind(section_.key);
    if (section == edits_->constEnd())
        return nullptr;
    const auto found = section->constFind(tripId);
    return found == section->constEnd() ? nullptr : &*found;
}

QString IncomeLinesModel::text(const IncomeLine& line, int column) const {
    const QJsonValue value = line.json.value(QLatin1String(kColumns[column].member));
    const IncomeLineEdit* edit = editOf(line.tripId);
    switch (column) {
        case Date:
            return frame::formatDate(value.toString());
        case Freight:
            // An edit that is set but empty still wins, so a cleared cell stays blank instead of
            // jumping back to the service's freight.
            if (!section_.isFinalized && edit != nullptr && edit->freight)
                return *edit->freight;
            if (!line.freight)
                return {};
            // An open section gives the plain number, since this text is also what the editor
            // starts from; grouping is for finalized sections.
            return section_.isFinalized ? groupedText(*line.freight)
                                        : QString::fromStdString(line.freight->to_string());
        case TMate:
            if (!section_.isFinalized && edit != nullptr && edit->tmateName)
                return *edit->tmateName;
            return section_.isFinalized ? orDash(line.tmateName) : line.tmateName;
        default:
            break;
    }
    // Null and missing values are caught here because decimalOf() turns what it cannot read into
    // zero, which would look like a real figure.
    if (kColumns[column].kind == ColumnKind::Number || kColumns[column].kind == ColumnKind::Amount)
        return value.isNull() || value.isUndefined() ? QStringLiteral("-")
                                                     : groupedText(decimalOf(value));
    return orDash(value.isString() ? value.toString() : frame::numberText(value.toVariant()));
}

QVariant IncomeLinesModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= section_.lines.size())
        return {};
    const IncomeLine& line = section_.lines.at(index.row());
    const int column = index.column();
    switch (role) {
        // Both roles give the same text, so setData() compares the typed value with exactly what
        // the cell shows.
        case Qt::DisplayRole:
        case Qt::EditRole:
            return text(line, column);
        case frame::KindRole:
            return int(kColumns[column].kind);
        case Qt::TextAlignmentRole:
            return kColumns[column].kind == ColumnKind::Number ||
                           kColumns[column].kind == ColumnKind::Amount
                       ? int(Qt::AlignRight)
                       : int(Qt::AlignLeft);
        case PlaceholderRole:
            if (column == Freight)
                return section_.isManualFreight() ? QStringLiteral("0") : QString();
            if (column == TMate)
                return QStringLiteral("T-Mate");
            return {};
        case frame::RecordRole:
            return line.json;
        default:
            return {};
    }
}

QVariant IncomeLinesModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount)
        return {};
    if (role == Qt::DisplayRole)
        return head(section).toUpper();
    if (role == frame::KindRole)
        return int(kColumns[section].kind);
    return {};
}

Qt::ItemFlags IncomeLinesModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (!section_.isFinalized && (index.column() == Freight || index.column() == TMate))
        f |= Qt::ItemIsEditable;
    return f;
}

bool IncomeLinesModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    // The editable check above has already refused an invalid index, whose column is -1, so the
    // row can be used here.
    const qint64 tripId = tripIdAt(index.row());
    // Unchanged text is no edit. Without this, merely opening and closing an editor would record
    // one and make the summary be worked out locally.
    if (text(section_.lines.at(index.row()), index.column()) == value.toString())
        return false;
    // The screen records the edit (edits_ is its store); the cells then read it back.
    emit edited(tripId, index.column() == Freight, value.toString());
    // Comes after edited(), so that the cell is read again once the receiver has stored the new
    // text.
    emit dataChanged(index, index);
    return true;
}

}  // namespace brenmoor::screens
