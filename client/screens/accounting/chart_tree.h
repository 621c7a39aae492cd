#pragma once

#include "frame/controls/picker_option.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>

namespace brenmoor::screens {

// One shown row of the chart: a group or a ledger at its depth.
struct ChartRow {
    enum class Kind { Group, Ledger };
    Kind kind = Kind::Group;
    int depth = 0;
    QJsonObject record;
    bool expandable = false;  // a group with sub-groups or ledgers
    bool expanded = false;
};

// The group form as typed.
struct GroupInput {
    QString name;
    QString nature = QStringLiteral("expense");
    QString displayOrder = QStringLiteral("0");
    QJsonValue parentId = QJsonValue::Null;
};

// The ledger form as typed.
struct LedgerInput {
    QString groupId;
    QString name;
    QString code;
    QString accountType;
    QString openingBalance;
    QString side = QStringLiteral("Dr");
    bool active = true;
};

// The chart of accounts as a tree with its expanded groups: the rows shown, the groups in the
// order the ledger form offers them, and the bodies of the two forms.
class ChartTree {
public:
    // Takes a new answer. The first answer opens the top groups and their sub-groups; later
    // answers keep what the user opened and closed.
    void setGroups(const QJsonArray& groups);
    const QJsonArray& groups() const { return groups_; }

    // Opens or closes a group that has something under it.
    void toggle(qint64 groupId);
    bool isExpanded(qint64 groupId) const { return expanded_.contains(groupId); }

    QList<ChartRow> rows() const;
    // Every group, depth first, each parent before its sub-groups, labelled by name.
    frame::PickerOptions groupOptions() const;

    static QJsonObject groupBody(const GroupInput& input, bool adding);
    // Nothing when the opening balance is refused (openingBalanceProblem).
    static std::optional<QJsonObject> ledgerBody(const LedgerInput& input);
    // Why a typed opening balance cannot be sent: no amount, or below 0 (a balance at go-live
    // is never negative; its side is the Dr/Cr choice). Empty when it can.
    static QString openingBalanceProblem(const QString& typed);
    // "Opening Balance as at Dec 31, 2026 (₦)": balances are those at the end of the year
    // before `today`'s.
    static QString openingBalanceLabel(const QDate& today);
    static LedgerInput ledgerInput(const QJsonObject& ledger);

private:
    QJsonArray groups_;
    QSet<qint64> expanded_;
    bool seen_ = false;
};

}  // namespace brenmoor::screens
