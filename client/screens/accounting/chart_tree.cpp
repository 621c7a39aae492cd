/*
 * Turns the nested answer of groups and ledgers into the flat rows a table can show, and turns the
 * two forms into request bodies. The tree keeps the last answer and a separate set of open group
 * ids; rows() walks the answer afresh at each call and goes down only into open groups, so folding
 * never alters the data. The form helpers are static and use none of that state. A ledger body is
 * built only after its opening balance passes openingBalanceProblem, which also words the refusal
 * for the user.
 */
#include "screens/accounting/chart_tree.h"

#include "frame/format/exact_number.h"
#include "frame/format/formatters.h"
#include "frame/format/json_fields.h"

#include "common/money.h"

#include <QDate>

namespace brenmoor::screens {

namespace {

// A missing or non-array member reads as an empty array, which is what ends the recursions below
// at groups without sub-groups.
QJsonArray children(const QJsonObject& group) {
    return group.value(QLatin1String("children")).toArray();
}

QJsonArray ledgers(const QJsonObject& group) {
    return group.value(QLatin1String("ledger_accounts")).toArray();
}

// Called with depth 0, it enters the top groups, goes down once to enter their sub-groups at depth
// 1, and stops there. Groups at depth 2 and below start closed.
void openTop(const QJsonArray& groups, int depth, QSet<qint64>& expanded) {
    for (const auto& v : groups) {
        const QJsonObject g = v.toObject();
        if (depth < 2)
            expanded.insert(frame::recordId(g));
        if (depth < 1)
            openTop(children(g), depth + 1, expanded);
    }
}

void addRows(const QJsonArray& groups, int depth, const QSet<qint64>& expanded,
             QList<ChartRow>& rows) {
    for (const auto& v : groups) {
        const QJsonObject g = v.toObject();
        ChartRow row;
        row.kind = ChartRow::Kind::Group;
        row.depth = depth;
        row.record = g;
        row.expandable = !children(g).isEmpty() || !ledgers(g).isEmpty();
        // An id can be in the open set while its group has nothing under it, so both conditions
        // are needed; otherwise an empty group would be drawn as open.
        row.expanded = row.expandable && expanded.contains(frame::recordId(g));
        rows.append(row);
        // Everything below a closed group is skipped, but the ids of open groups inside it stay in
        // the set, so reopening it brings back the inner folds as they were.
        if (!row.expanded)
            continue;
        // Sub-groups come before the group's own ledgers. An open group at depth 0 with a closed
        // sub-group and one ledger gives three rows, at depths 0, 1 and 1.
        addRows(children(g), depth + 1, expanded, rows);
        for (const auto& l : ledgers(g))
            rows.append({ChartRow::Kind::Ledger, depth + 1, l.toObject(), false, false});
    }
}

void addOptions(const QJsonArray& groups, frame::PickerOptions& options) {
    for (const auto& v : groups) {
        const QJsonObject g = v.toObject();
        // The id is offered as text because LedgerInput holds the group as text; ledgerBody turns
        // it back into a number. Folds play no part, so groups inside closed ones are offered too.
        options.append(
            {QString::number(frame::recordId(g)), g.value(QLatin1String("name")).toString()});
        addOptions(children(g), options);
    }
}

}  // namespace

void ChartTree::setGroups(const QJsonArray& groups) {
    groups_ = groups;
    // An empty chart does not count as seen, so the first groups to arrive after it are still
    // opened.
    if (!seen_ && !groups.isEmpty()) {
        openTop(groups, 0, expanded_);
        seen_ = true;
    }
}

void ChartTree::toggle(qint64 groupId) {
    if (expanded_.contains(groupId))
        expanded_.remove(groupId);
    else
        expanded_.insert(groupId);
}

QList<ChartRow> ChartTree::rows() const {
    QList<ChartRow> rows;
    addRows(groups_, 0, expanded_, rows);
    return rows;
}

frame::PickerOptions ChartTree::groupOptions() const {
    frame::PickerOptions options;
    addOptions(groups_, options);
    return options;
}

QJsonObject ChartTree::groupBody(const GroupInput& input, bool adding) {
    // A display order that is blank or not a whole number is sent as 0, the result of a failed
    // toInt.
    QJsonObject body{{QStringLiteral("name"), input.name.trimmed()},
                     {QStringLiteral("parent_id"), input.parentId},
                     {QStringLiteral("display_order"), input.displayOrder.trimmed().toInt()}};
    // A group keeps the nature it was made with.
    if (adding)
        body.insert(QStringLiteral("nature"), input.nature);
    return body;
}

QString ChartTree::openingBalanceProblem(const QString& typed) {
    const QString text = typed.trimmed();
    // A blank balance is accepted, as ledgerBody sends it as 0. Zero itself also passes, since
    // only amounts below it are refused.
    if (text.isEmpty())
        return {};
    if (!frame::ExactNumber::money(text))
        return QStringLiteral("Opening balance must be an amount");
    const auto amount = common::Money::parse(text.toStdString());
    if (amount && *amount < common::Money())
        return QStringLiteral("Opening balance cannot be negative");
    return {};
}

QString ChartTree::openingBalanceLabel(const QDate& today) {
    return QStringLiteral("Opening Balance as at Dec 31, %1 (₦)").arg(today.year() - 1);
}

std::optional<QJsonObject> ChartTree::ledgerBody(const LedgerInput& input) {
    const QString typed = input.openingBalance.trimmed();
    if (!openingBalanceProblem(typed).isEmpty())
        return std::nullopt;
    const std::optional<QJsonValue> opening = typed.isEmpty()
                                                  ? std::optional<QJsonValue>(QJsonValue(0))
                                                  : frame::ExactNumber::money(typed);
    // The check above has already refused text that is not an amount; this one keeps the
    // dereference below valid on its own terms.
    if (!opening)
        return std::nullopt;
    QJsonObject body{{QStringLiteral("name"), input.name.trimmed()},
                     {QStringLiteral("account_group_id"), input.groupId.toLongLong()},
                     {QStringLiteral("opening_balance"), *opening},
                     {QStringLiteral("opening_balance_type"), input.side},
                     {QStringLiteral("is_active"), input.active}};
    if (!input.code.trimmed().isEmpty())
        body.insert(QStringLiteral("code"), input.code.trimmed());
    if (!input.accountType.trimmed().isEmpty())
        body.insert(QStringLiteral("account_type"), input.accountType.trimmed());
    return body;
}

LedgerInput ChartTree::ledgerInput(const QJsonObject& ledger) {
    LedgerInput input;
    // A missing group reads as 0 and becomes an empty text, which leaves the picker without a
    // value and the ledger form's submit button disabled until a group is chosen.
    const qint64 group = qint64(ledger.value(QLatin1String("account_group_id")).toDouble());
    input.groupId = group > 0 ? QString::number(group) : QString();
    input.name = ledger.value(QLatin1String("name")).toString();
    input.code = ledger.value(QLatin1String("code")).toString();
    input.accountType = ledger.value(QLatin1String("account_type")).toString();
    input.openingBalance =
        frame::numberText(ledger.value(QLatin1String("opening_balance")).toVariant());
    // Without a side the ledger counts as Dr, and without a status as active, the same defaults a
    // new LedgerInput has.
    input.side = ledger.value(QLatin1String("opening_balance_type")).toString(QStringLiteral("Dr"));
    input.active = ledger.value(QLatin1String("is_active")).toBool(true);
    return input;
}

}  // namespace brenmoor::screens
