#pragma once

#include "frame/cache/query_cache.h"
#include "frame/controls/week_entry.h"

#include <QDate>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <functional>

namespace brenmoor {
class ServiceReply;
}

namespace brenmoor::frame {

// What a weekly report screen is, declared once per report: where its week list comes from,
// how a week is marked in the column, and how one week's document is fetched. WeeklyScreen
// does the rest (the week column, the cache, the spinner and the empty text); the report adds
// only the pane that shows a loaded document.
struct WeeklyDocument {
    // Cache head and fetch of the week list the column's marks (or its weeks) come from.
    QString weeksResource;
    FetchFn fetchWeeks;
    // The weeks the column offers, from the week list answer (undefined before it arrives or
    // after it failed) and the program's today.
    std::function<QList<WeekEntry>(const QJsonValue& weeks, const QDate& today)> weekEntries;
    // Marks beside a week's label, from the week list answer and the loaded document (either
    // may be undefined). Optional.
    std::function<QList<WeekTag>(const WeekEntry& week, const QJsonValue& weeks,
                                 const QVariant& document)>
        weekTags;
    // Cache head and fetch of one week's document.
    QString documentResource;
    std::function<FetchFn(int week, int year)> fetchDocument;
    // More of the document's cache key than its week (a section the screen switches between).
    // Optional; after it changes the screen chooses the week again.
    std::function<QVariantList()> documentKeyExtra;
    // Shown in the main pane when no document is loaded.
    QString emptyText;

    // The heading over a loaded document, and the line under it (from the document).
    QString title;
    std::function<QString(const QVariant& document)> subtitle;
    // "Export CSV": the service call that makes the week's file and its name. Optional.
    std::function<ServiceReply*(int week, int year)> exportCall;
    std::function<QString(int week, int year)> exportFileName;
    // "Print / PDF": the body of the printed document as the screen shows it now. Optional.
    std::function<QString()> printHtml;
};

}  // namespace brenmoor::frame
