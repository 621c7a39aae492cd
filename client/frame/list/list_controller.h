#pragma once

#include "frame/cache/page_info.h"
#include "frame/list/list_declaration.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QTimer>

#include <optional>

namespace brenmoor::frame {

class ListParams;
class Query;
class QueryCache;

// The state and answers of one list screen, without widgets: filters and paging, the search
// sent once typing has paused, one request per refresh, and the figures read from the answer's
// counts. The list screen draws it; tests drive it directly.
class ListController : public QObject {
    Q_OBJECT

public:
    // How long the search waits after the last keystroke before it is sent.
    static constexpr int kSearchPauseMs = 400;

    ListController(QueryCache& cache, ListDeclaration declaration, QObject* parent = nullptr);

    const ListDeclaration& declaration() const { return declaration_; }
    ListParams* params() const { return params_; }
    Query* query() const { return query_; }

    // Typed search text: sent once no key has come for kSearchPauseMs.
    void setSearchText(const QString& text);
    QString searchText() const { return pendingSearch_; }
    // Sends a waiting search now (Enter in the box).
    void sendSearch();
    // Text typed into a filter's field (a make, a distance): sent with the search, once no key
    // has come for kSearchPauseMs; empty or blank text drops the filter.
    void setTypedFilter(const QString& name, const QString& text);
    // Whether any filter or the search has a value in force.
    bool isFiltered() const;
    void setFilter(const QString& name, const QVariant& value);
    void setPage(int page);
    void setPageSize(int size);
    // Empties the search and every filter, then sets `values`, and returns to page 1; the page
    // size stays. One request for the whole change.
    void clearFilters(const QList<QPair<QString, QVariant>>& values = {});
    // "Refresh": the list once more, one request.
    void refresh();

    QJsonValue answer() const;
    QJsonArray records() const;
    PageInfo pageInfo() const;
    bool isLoading() const;
    // Figure `i`'s value: none while the first answer is awaited or when the answer has no
    // count for it and its fallback is None.
    std::optional<qint64> figure(int i) const;
    // The figure as shown on its card: the grouped number, "…" while loading, "—" without one.
    QString figureText(int i) const;

    // The figure of `binding` in `answer` (a page object), as figure() reads it.
    static std::optional<qint64> figureOf(const FigureBinding& binding, const QJsonValue& answer);

signals:
    // The answer, the loading state or the paging changed.
    void changed();

private:
    void fetch();

    ListDeclaration declaration_;
    QueryCache& cache_;
    ListParams* params_;
    Query* query_;
    QTimer searchPause_;
    QString pendingSearch_;
    QList<QPair<QString, QString>> pendingTyped_;
};

}  // namespace brenmoor::frame
