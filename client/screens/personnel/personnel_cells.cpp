/*
 * Supplies the column and filter definitions that personnel lists are assembled from, along with
 * the text helpers behind them. Each column is a small closure that reads one JSON record and
 * returns display text, with badge columns adding a second closure for the colour. Missing values
 * become a placeholder in the helpers, before any date formatting. The list of cache names at the
 * end is what callers pass when a change to a person must refresh the cached lists.
 */
#include "screens/personnel/personnel_cells.h"

#include "frame/format/formatters.h"
#include "screens/personnel/employment_status.h"

#include <QStringList>

namespace brenmoor::screens {

namespace personnel_cells {

namespace {

// A missing field or one that isn't text gives an empty string, so the cell stays blank.
QVariant text(const QJsonObject& o, const char* field) {
    return o.value(QLatin1String(field)).toString();
}

}  // namespace

QString textMember(const QJsonObject& record, const char* field) {
    const QJsonValue v = record.value(QLatin1String(field));
    return v.isString() ? v.toString() : QString();
}

QString orDash(const QString& text) {
    return text.isEmpty() ? QStringLiteral("\u2014") : text;
}

// The empty case is handled first, so formatDate() is never given an empty text.
QString dateOrDash(const QString& text) {
    return text.isEmpty() ? orDash(text) : frame::formatDate(text);
}

// With no status history, toObject() yields an empty object and the result falls through to "-".
QString statusSince(const QJsonObject& record) {
    const QJsonObject latest = record.value(QStringLiteral("latest_status_history")).toObject();
    const QString changed = latest.value(QStringLiteral("changed_at")).toString();
    return changed.isEmpty() ? QStringLiteral("-") : frame::formatDate(changed);
}

// Uses a plain hyphen for the table cells, where dateOrDash() uses an em dash.
QString dateOrHyphen(const QJsonObject& record, const char* field) {
    const QString value = record.value(QLatin1String(field)).toString();
    return value.isEmpty() ? QStringLiteral("-") : frame::formatDate(value);
}

// The choices after "All Status" follow the order of employment_status::values(), each pairing a
// label for the user with the raw value.
frame::ListFilter statusFilter() {
    frame::ListFilter filter{QStringLiteral("status"), {{QStringLiteral("All Status"), QString()}}};
    for (const QString& value : employment_status::values())
        filter.choices.append({employment_status::label(value), value});
    return filter;
}

frame::TableColumn nameColumn() {
    return {QStringLiteral("Name"), [](const QJsonObject& o) { return text(o, "name"); }, kLeft,
            nullptr, frame::ColumnKind::Name};
}

frame::TableColumn phoneColumn() {
    return {QStringLiteral("Phone"), [](const QJsonObject& o) { return text(o, "phone_number"); },
            kLeft, nullptr, frame::ColumnKind::Code};
}

// Label and tone are looked up from the same raw status, one closure for each.
frame::TableColumn statusColumn() {
    return {QStringLiteral("Status"),
            [](const QJsonObject& o) -> QVariant {
                return employment_status::label(o.value(QStringLiteral("status")).toString());
            },
            kLeft,
            nullptr,
            frame::ColumnKind::Badge,
            [](const QJsonObject& o) {
                return employment_status::tone(o.value(QStringLiteral("status")).toString());
            }};
}

frame::TableColumn statusSinceColumn() {
    return {QStringLiteral("Status Since"),
            [](const QJsonObject& o) -> QVariant { return statusSince(o); }, kLeft, nullptr,
            frame::ColumnKind::Date};
}

frame::TableColumn employmentDateColumn() {
    return {QStringLiteral("Employment Date"),
            [](const QJsonObject& o) -> QVariant { return dateOrHyphen(o, "employment_date"); },
            kLeft, nullptr, frame::ColumnKind::Date};
}

// The currency is captured by value because the closure is used after this call has returned.
frame::TableColumn salaryColumn(Currency currency) {
    return {QStringLiteral("Salary"),
            [currency](const QJsonObject& o) -> QVariant {
                // The sign is taken out after grouping, so if the formatter gives "₦150,000" the
                // cell shows "150,000".
                QString amount =
                    frame::nairaGrouped(o.value(QStringLiteral("base_salary")).toVariant());
                // Without the sign where the column head says what it is.
                if (currency == Currency::Left)
                    amount.remove(QChar(0x20A6));
                return amount;
            },
            kLeft, nullptr, frame::ColumnKind::Amount};
}

// The cell value is empty on purpose: the column kind marks where the row's actions go.
frame::TableColumn actionsColumn() {
    return {QStringLiteral("Actions"), [](const QJsonObject&) { return QVariant(); }, kLeft,
            nullptr, frame::ColumnKind::Actions};
}

}  // namespace personnel_cells

// Built on the first call and shared by reference afterwards. A new cached list of people must be
// named here, or callers that refresh through this list will miss it.
const QStringList& allPersonnelLists() {
    static const QStringList lists{QStringLiteral("staff"),       QStringLiteral("staff-biodata"),
                                   QStringLiteral("drivers"),     QStringLiteral("tmates"),
                                   QStringLiteral("artisans"),    QStringLiteral("biodata-overlay"),
                                   QStringLiteral("free-drivers")};
    return lists;
}

}  // namespace brenmoor::screens
