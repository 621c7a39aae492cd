#pragma once

#include "frame/controls/record_table_model.h"
#include "service/service_client.h"

#include <QJsonArray>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>

namespace brenmoor {
class ServiceReply;
}

namespace brenmoor::frame {

// A figure card bound to the list answer's counts over the whole filtered register.
struct FigureBinding {
    enum class Fallback {
        None,            // without the count nothing is shown rather than a page-only figure
        AnswerTotal,     // the answer's `total`, else the rows on the page
        Rows,            // the rows on the page
        RowsWithStatus,  // the rows on the page whose `status` is `status`
    };
    QString title{};
    QString note{};
    QString icon{};
    QString tone{};
    QString count{};  // a key of the answer's `status_counts`; empty: the fallback alone
    Fallback fallback = Fallback::None;
    QString status{};
};

// A filter of the filter bar: a select whose first choice shows everything; a date typed or
// picked from the calendar, sent as it changes; or a text or whole number typed, sent once
// typing pauses. A blank field sends nothing.
struct ListFilter {
    enum class Kind { Select, Date, Text, Number };
    QString name{};  // the query parameter
    QList<QPair<QString, QVariant>> choices{};
    Kind kind = Kind::Select;
    QString placeholder{};  // a field's, while it is blank
    QString label{};        // over the field when the filters stand in a grid
};

// Everything a list screen is built from; the screen itself adds only its forms and dialogs.
struct ListDeclaration {
    QString resource{};  // the head of the cache keys ("trucks"); changes mark it stale
    QString title{};     // empty: no page header (a list inside a tab)
    QString subtitle{};
    QString searchName = QStringLiteral("search");  // empty: no search box
    QString searchPlaceholder{};
    QList<ListFilter> filters;
    // Filter values in force from the first request on (a list that means nothing without a
    // week or a period), so no request goes out without them.
    QList<QPair<QString, QVariant>> initialFilters;
    QList<int> pageSizes{20, 50, 100};  // empty: no page-size select in the bar
    // False: the whole list comes in one answer; the call gets no page or page size.
    bool paged = true;
    int pageSize = 20;  // 0: the service's own; only the page is sent
    QString pageSizeText = QStringLiteral("%1 per page");  // an entry of the page-size select
    // The page-size select stands beside the page control instead of in the filter bar.
    bool pageSizeInFoot = false;
    // Left of the page control, the rows shown of how many ("%1–%2 of %3 vouchers": first,
    // last, total); empty: none.
    QString rangeText{};
    enum class Pager {
        Buttons,  // previous, the page buttons, next
        Counter,  // "current / last" between previous and next, under every list with rows
        Words,    // "Previous", "Page current of last", "Next"
    };
    Pager pager = Pager::Buttons;
    // The foot (range, page size and pager) stands only while there is more than one page.
    bool footOnlyWhenPaged = false;
    bool clearButton = true;  // "Clear Filters" ends the filter bar
    QString clearText = QStringLiteral("Clear Filters");
    QString clearIcon{};
    // The clear button shows only while a filter or the search has a value.
    bool clearOnlyWhenFiltered = false;
    // Above 0: the filters stand labelled in a grid of this many columns, in a card titled
    // `filterTitle`, the clear button in the cell after the last; else in one row.
    int filterColumns = 0;
    QString filterTitle{};
    QList<FigureBinding> figures;
    QString listTitle{};
    QString emptyTitle{};
    QString emptyHint{};
    QString emptyIcon = QStringLiteral("inbox");
    QList<TableColumn> columns;
    // Columns from the left that stay in view while a wide table scrolls sideways.
    int leadingColumns = 1;
    // The rows shown, read from the whole answer (a tree laid out as rows); unset: the answer's
    // rows as they come.
    std::function<QJsonArray(const QJsonValue& answer)> rowsOf;
    // The list call, given the query of the current state (filters with values, page, per_page).
    std::function<ServiceReply*(const QueryParams&)> fetch;
};

}  // namespace brenmoor::frame
