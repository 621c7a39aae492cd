/*
 * Reads a report one page at a time and joins the pages into a single answer. start() asks for
 * page 1, and take() adds each page's movements and asks for the next only once the previous one
 * is in, which keeps them in order. The first page's answer is the yardstick for later ones: if
 * one disagrees, restart() goes back to page 1.
 */
#include "screens/inventory/whole_month_report.h"

#include "frame/cache/page_info.h"
#include "service/service_reply.h"

namespace brenmoor::screens {

namespace {
// A month being written to all day may shift under a long read a few times; beyond that the
// read gives up rather than print lines that do not match their totals.
constexpr int kRestarts = 3;
}  // namespace

WholeMonthReport::WholeMonthReport(InventoryService service, QueryParams query, int perPage,
                                   QObject* parent)
    : QObject(parent), service_(service), query_(std::move(query)), perPage_(perPage) {}

void WholeMonthReport::start() {
    fetchPage(1);
}

void WholeMonthReport::fetchPage(int page) {
    QueryParams query = query_;
    query.append({QStringLiteral("page"), page});
    query.append({QStringLiteral("per_page"), perPage_});
    // A service error ends the read at once; only a month that changed is tried again.
    service_.monthlyReport(query)->then(
        this, [this, page](const QJsonValue& data) { take(page, data.toObject()); },
        [this](const ServiceError&) {
            emit failed();
            deleteLater();
        });
}

void WholeMonthReport::take(int page, const QJsonObject& answer) {
    const frame::PageInfo info = frame::PageInfo::fromJson(answer);
    // Page 1 empties the collection, on the first pass and after a restart, so rows from an
    // abandoned pass are not kept.
    if (page == 1) {
        first_ = answer;
        movements_ = QJsonArray();
    } else if (answer.value(QLatin1String("total")) != first_.value(QLatin1String("total")) ||
               answer.value(QLatin1String("summary")) != first_.value(QLatin1String("summary"))) {
        restart();
        return;
    }
    for (const QJsonValue& movement : answer.value(QLatin1String("movements")).toArray())
        movements_.append(movement);
    emit progress(static_cast<int>(movements_.size()), info.total);
    // With 1200 movements at 500 a page, pages 1 and 2 each ask for the next and page 3 ends the
    // read.
    if (page < info.lastPage) {
        fetchPage(page + 1);
        return;
    }
    QJsonObject whole;
    for (const char* key : {"month", "year", "summary"}) {
        if (first_.contains(QLatin1String(key)))
            whole.insert(QLatin1String(key), first_.value(QLatin1String(key)));
    }
    whole.insert(QStringLiteral("movements"), movements_);
    emit finished(whole);
    deleteLater();
}

void WholeMonthReport::restart() {
    // Counts over the whole read: the first three mismatches start over, the fourth ends it with
    // failed().
    if (++restarts_ > kRestarts) {
        emit failed();
        deleteLater();
        return;
    }
    fetchPage(1);
}

}  // namespace brenmoor::screens
