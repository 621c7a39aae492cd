/*
 * Converts between location text and a path with a query. parse() brings differently written paths
 * to one form, which lets routes be compared through toString().
 */
#include "shell/route.h"

namespace brenmoor {

Route Route::parse(const QString& location) {
    Route route;
    QString path = location.trimmed();
    const auto queryStart = path.indexOf(QLatin1Char('?'));
    if (queryStart >= 0) {
        route.query = QUrlQuery(path.mid(queryStart + 1));
        path.truncate(queryStart);
    }
    const auto fragment = path.indexOf(QLatin1Char('#'));
    if (fragment >= 0)
        path.truncate(fragment);
    if (!path.startsWith(QLatin1Char('/')))
        path.prepend(QLatin1Char('/'));
    // "/trips//" becomes "/trips", while the size check keeps "/" from becoming empty.
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    route.path = path;
    return route;
}

QString Route::toString() const {
    const QString q = query.toString(QUrl::FullyEncoded);
    return q.isEmpty() ? path : path + QLatin1Char('?') + q;
}

}  // namespace brenmoor
