/*
 * Turns a JSON paging object into integers and a display line; a field that is missing or not a
 * whole number takes the struct's own default, so an empty object reads as page 1 of 1.
 */
#include "frame/cache/page_info.h"

namespace brenmoor::frame {

PageInfo PageInfo::fromJson(const QJsonObject& page) {
    PageInfo info;
    info.currentPage = page.value(QLatin1String("current_page")).toInt(1);
    info.lastPage = page.value(QLatin1String("last_page")).toInt(1);
    info.perPage = page.value(QLatin1String("per_page")).toInt(0);
    info.total = page.value(QLatin1String("total")).toInt(0);
    info.from = page.value(QLatin1String("from")).toInt(0);
    info.to = page.value(QLatin1String("to")).toInt(0);
    return info;
}

QString PageInfo::showingText() const {
    return QStringLiteral("Showing %1\u2013%2 of %3").arg(from).arg(to).arg(total);
}

}  // namespace brenmoor::frame
