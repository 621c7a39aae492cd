#pragma once

#include "frame/controls/picker_option.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

namespace brenmoor::screens {

// The mappings of one category, in the order received.
struct MappingGroup {
    QString category;
    QString heading;
    QStringList natures;  // the ledger natures offered; empty: every active ledger
    QList<QJsonObject> mappings;
};

// The rules of the ledger mappings screen: categories and their headings, the ledgers each key
// is offered, and the body of "Save All Mappings".
class MappingRows {
public:
    // The text before the first dot; "system" when that is empty.
    static QString categoryOf(const QString& key);
    // The known categories in their order, then the others in order of first appearance.
    static QList<MappingGroup> groups(const QJsonArray& mappings);

    // The edits as the answer stands: key → ledger id text, empty for an unassigned key.
    static QHash<QString, QString> edits(const QJsonArray& mappings);

    // The active ledgers offered to `group`, labelled "code — name"; the chosen ledger added at
    // the end when it is active but of another nature.
    static frame::PickerOptions options(const MappingGroup& group, const QString& chosen,
                                        const QJsonArray& activeLedgers);

    // {"mappings": [{mapping_key, ledger_account_id}, …]} for every key with a ledger, in the
    // order of `mappings`.
    static QJsonObject body(const QJsonArray& mappings, const QHash<QString, QString>& edits);
};

}  // namespace brenmoor::screens
