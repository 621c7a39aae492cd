#include "screens/personnel/staff_figures.h"

#include <QVariantList>
#include <QVariantMap>

namespace brenmoor::screens {

namespace {

struct RowCounts {
    qint64 rows = 0;
    qint64 active = 0;
    qint64 onLeave = 0;
    qint64 suspended = 0;
};

RowCounts countRows(const QVariantMap& page) {
    RowCounts counts;
    for (const QVariant& row : page.value(QStringLiteral("data")).toList()) {
        const QString status = row.toMap().value(QStringLiteral("status")).toString();
        ++counts.rows;
        if (status == QLatin1String("active"))
            ++counts.active;
        else if (status == QLatin1String("on_leave"))
            ++counts.onLeave;
        else if (status == QLatin1String("suspended"))
            ++counts.suspended;
    }
    return counts;
}

qint64 countOr(const QVariantMap& counts, const char* name, qint64 fallback) {
    const QVariant v = counts.value(QLatin1String(name));
    return v.isValid() && !v.isNull() ? v.toLongLong() : fallback;
}

}  // namespace

StaffFigures StaffFigures::fromAnswer(const QVariant& answer) {
    const QVariantMap page = answer.toMap();
    const QVariantMap counts = page.value(QStringLiteral("status_counts")).toMap();
    const RowCounts rows = countRows(page);
    StaffFigures f;
    f.total = countOr(counts, "total", countOr(page, "total", rows.rows));
    f.active = countOr(counts, "active", rows.active);
    f.onLeave = countOr(counts, "on_leave", rows.onLeave);
    f.suspended = countOr(counts, "suspended", rows.suspended);
    return f;
}

StaffFigures StaffFigures::fromAnswerByRows(const QVariant& answer) {
    const QVariantMap page = answer.toMap();
    const QVariantMap counts = page.value(QStringLiteral("status_counts")).toMap();
    const RowCounts rows = countRows(page);
    StaffFigures f;
    f.total = countOr(counts, "total", rows.rows);
    f.active = countOr(counts, "active", rows.active);
    f.onLeave = countOr(counts, "on_leave", rows.onLeave);
    f.suspended = countOr(counts, "suspended", rows.suspended);
    return f;
}

}  // namespace brenmoor::screens
