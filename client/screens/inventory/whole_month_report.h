#pragma once

#include "screens/inventory/inventory_service.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QObject>

namespace brenmoor::screens {

// The whole of a month's report for print and export, fetched page by page so that no answer
// holds a busy month at once: the month's summary and every movement, in the order listed. Should
// the month change while it is read (the total or the summary of a later page differs), it starts
// again from the first page, so the lines always add up to the summary printed above them. Ends
// once, with finished() or failed(), and deletes itself.
class WholeMonthReport : public QObject {
    Q_OBJECT

public:
    static constexpr int kPerPage = 500;

    // `query` is the report's own (month, year and filters), without paging.
    WholeMonthReport(InventoryService service, QueryParams query, int perPage = kPerPage,
                     QObject* parent = nullptr);

    void start();

signals:
    // Movements read so far out of the month's total.
    void progress(int fetched, int total);
    // The report answer as one unpaged call would give it: summary and movements.
    void finished(const QJsonObject& answer);
    void failed();

private:
    void fetchPage(int page);
    void take(int page, const QJsonObject& answer);
    void restart();

    InventoryService service_;
    QueryParams query_;
    int perPage_;
    int restarts_ = 0;
    QJsonObject first_;
    QJsonArray movements_;
};

}  // namespace brenmoor::screens
