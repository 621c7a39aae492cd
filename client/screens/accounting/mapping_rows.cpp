/*
 * Turns the service's mappings and ledgers into what the mappings screen shows, and the screen's
 * edits back into a request body. Ledger ids travel as text in between: empty text means
 * unassigned, from idText through edits() and the user's choice to body(), which drops it.
 * groups() sorts the mappings by key prefix, and the natures it puts on a group decide in
 * options() which ledgers are offered. Nothing is kept between calls.
 */
#include "screens/accounting/mapping_rows.h"

#include "screens/accounting/accounting_labels.h"

namespace brenmoor::screens {

namespace {

struct Known {
    const char* category;
    const char* heading;
    const char* nature;  // empty: every active ledger
};

// The order here is the order of the groups on screen. A category not listed still gets a group,
// headed by its raw name and offered every active ledger.
constexpr Known kKnown[] = {{"system", "System Accounts", ""},
                            {"income", "Income Reports", "income"},
                            {"retirement", "Retirement Reports", "expense"},
                            {"pnl", "Profit & Loss Reports", "expense"},
                            {"salary", "Payroll / Salary", "expense"},
                            {"invoice", "Invoices", "liability"},
                            {"maintenance", "Maintenance", "expense"},
                            {"breakage", "Breakages", "expense"}};

QString keyOf(const QJsonObject& m) {
    return m.value(QLatin1String("mapping_key")).toString();
}

// The number 12 gives "12". Null, a string, zero and negative numbers give empty text, which the
// rest of the code reads as unassigned.
QString idText(const QJsonValue& v) {
    const qint64 id = qint64(v.toDouble());
    return v.isDouble() && id > 0 ? QString::number(id) : QString();
}

// The nature inside account_group wins; the ledger's own field is read only when that one is
// missing or empty.
QString natureOf(const QJsonObject& ledger) {
    const QString n = ledger.value(QLatin1String("account_group"))
                          .toObject()
                          .value(QLatin1String("nature"))
                          .toString();
    return n.isEmpty() ? ledger.value(QLatin1String("nature")).toString() : n;
}

}  // namespace

// "salary.basic" gives "salary" and a key without a dot is its own category, while ".basic" falls
// to "system".
QString MappingRows::categoryOf(const QString& key) {
    const QString head = key.section(QLatin1Char('.'), 0, 0);
    return head.isEmpty() ? QStringLiteral("system") : head;
}

QList<MappingGroup> MappingRows::groups(const QJsonArray& mappings) {
    QList<MappingGroup> known;
    for (const Known& k : kKnown) {
        known.append({QString::fromLatin1(k.category),
                      QString::fromLatin1(k.heading),
                      *k.nature ? QStringList{QString::fromLatin1(k.nature)} : QStringList{},
                      {}});
    }
    QList<MappingGroup> others;
    for (const auto& value : mappings) {
        const QJsonObject m = value.toObject();
        const QString category = categoryOf(keyOf(m));
        auto find = [&category](QList<MappingGroup>& list) -> MappingGroup* {
            for (MappingGroup& g : list) {
                if (g.category == category)
                    return &g;
            }
            return nullptr;
        };
        MappingGroup* group = find(known);
        if (!group)
            group = find(others);
        if (!group) {
            others.append({category, category, {}, {}});
            // The pointer is taken after the append, because growing the list can move its
            // elements, and it is used before the next append.
            group = &others.last();
        }
        group->mappings.append(m);
    }
    // Categories that received no mapping are dropped, so the screen gets no empty group.
    QList<MappingGroup> shown;
    for (const MappingGroup& g : known + others) {
        if (!g.mappings.isEmpty())
            shown.append(g);
    }
    return shown;
}

QHash<QString, QString> MappingRows::edits(const QJsonArray& mappings) {
    QHash<QString, QString> edits;
    for (const auto& value : mappings) {
        const QJsonObject m = value.toObject();
        // A key that occurs twice keeps the ledger of its last occurrence.
        edits.insert(keyOf(m), idText(m.value(QLatin1String("ledger_account_id"))));
    }
    return edits;
}

frame::PickerOptions MappingRows::options(const MappingGroup& group, const QString& chosen,
                                          const QJsonArray& activeLedgers) {
    frame::PickerOptions options;
    bool chosenOffered = false;
    std::optional<frame::PickerOption> chosenElsewhere;
    for (const auto& value : activeLedgers) {
        const QJsonObject ledger = value.toObject();
        const QString id = idText(ledger.value(QLatin1String("id")));
        const frame::PickerOption option{id, AccountingLabels::ledgerLabel(ledger)};
        if (group.natures.isEmpty() || group.natures.contains(natureOf(ledger))) {
            options.append(option);
            chosenOffered = chosenOffered || id == chosen;
        } else if (id == chosen) {
            // Held back until the loop ends so that it follows the ledgers of fitting nature: a
            // chosen income ledger "7" in an expense group is listed last.
            chosenElsewhere = option;
        }
    }
    // The current assignment always shows, even when it was made to another nature.
    if (!chosenOffered && chosenElsewhere)
        options.append(*chosenElsewhere);
    return options;
}

QJsonObject MappingRows::body(const QJsonArray& mappings, const QHash<QString, QString>& edits) {
    QJsonArray list;
    for (const auto& value : mappings) {
        const QString key = keyOf(value.toObject());
        // A key without an edit reads as empty and is skipped like an unassigned one.
        const QString ledger = edits.value(key);
        if (ledger.isEmpty())
            continue;
        list.append(QJsonObject{{QStringLiteral("mapping_key"), key},
                                {QStringLiteral("ledger_account_id"), ledger.toLongLong()}});
    }
    return {{QStringLiteral("mappings"), list}};
}

}  // namespace brenmoor::screens
