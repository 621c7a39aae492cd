/*
 * Refetches a group of queries on one click and shows as busy while at least one of them is
 * fetching. addQuery ties each query's changes to update, which works out the busy state afresh
 * from the whole group.
 */
#include "frame/controls/refresh_button.h"

#include "frame/cache/query_cache.h"

namespace brenmoor::frame {

RefreshButton::RefreshButton(const Look& look, QWidget* parent)
    : BusyButton(look, QStringLiteral("Refresh"), QStringLiteral("refresh-cw"),
                 QStringLiteral("text-secondary"), true, parent) {
    setObjectName(QStringLiteral("refreshButton"));
    setProperty("variant", QStringLiteral("secondary"));
    connect(this, &QPushButton::clicked, this, [this]() {
        for (const auto& q : queries_) {
            // Entries can be null and are skipped, here and in update.
            if (q)
                q->refetch();
        }
    });
}

void RefreshButton::addQuery(Query* query) {
    queries_.append(query);
    connect(query, &Query::changed, this, &RefreshButton::update);
    // Catches a query that was already fetching when it was added.
    update();
}

void RefreshButton::update() {
    bool fetching = false;
    for (const auto& q : queries_)
        fetching = fetching || (q && q->isFetching());
    setBusy(fetching);
}

}  // namespace brenmoor::frame
