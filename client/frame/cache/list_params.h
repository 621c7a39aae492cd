#pragma once

#include "frame/cache/query_cache.h"
#include "service/service_client.h"

#include <QObject>
#include <QStringList>
#include <QVariant>

namespace brenmoor::frame {

// The paging and filter state of one list screen. Changing a filter, the search text or the
// page size puts the list back on page 1; changing the page keeps the filters. Every state gives
// its own cache key, so returning to an earlier combination shows the cached result.
class ListParams : public QObject {
    Q_OBJECT

public:
    // `filterNames` fixes the order of the filter values in the cache key and the names of the
    // query parameters. The search text, when the screen has one, is one of them (e.g. "search").
    ListParams(QString resource, QStringList filterNames, int pageSize, QObject* parent = nullptr);

    const QString& resource() const { return resource_; }
    int page() const { return page_; }
    int pageSize() const { return pageSize_; }
    QVariant filter(const QString& name) const;

    void setFilter(const QString& name, const QVariant& value);
    void setPage(int page);
    void setPageSize(int size);

    // {resource, filter values in order, page, page size}.
    QueryKey key() const;
    // `page`, `per_page` and every filter that has a value; empty text and null are left out.
    QueryParams query() const;

    // A value counts as absent when it is null, invalid or empty text.
    static bool isAbsent(const QVariant& value);

signals:
    void changed();

private:
    QString resource_;
    QStringList names_;
    QVariantList values_;
    int page_ = 1;
    int pageSize_;
};

}  // namespace brenmoor::frame
