/*
 * Turns the chosen filter values into the query of a request, walking the declared filters so that
 * a value under an undeclared key is never sent.
 */
#include "frame/analysis/analysis_query.h"

#include <QDate>

namespace brenmoor::frame::analysis {

QueryParams analysisQuery(const QList<FilterField>& filters, const FilterValues& values) {
    QueryParams query;
    for (const FilterField& f : filters) {
        const QVariant v = values.value(f.key);
        if (!v.isValid() || v.isNull())
            continue;
        if (f.kind == FilterField::Kind::Date) {
            const QDate d = v.toDate();
            if (d.isValid())
                query.append({f.key, d.toString(Qt::ISODate)});
            continue;
        }
        if (f.numeric) {
            bool ok = false;
            const qint64 id = v.toLongLong(&ok);
            // Both a failed conversion and a number below 1 drop the filter: "12" is sent as the
            // number 12, while "abc" and 0 are left out.
            if (ok && id > 0)
                query.append({f.key, id});
            continue;
        }
        const QString text = v.toString();
        if (!text.isEmpty())
            query.append({f.key, text});
    }
    return query;
}

}  // namespace brenmoor::frame::analysis
