#pragma once

#include "frame/controls/picker_option.h"
#include "frame/controls/record_table_model.h"
#include "service/service_client.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace brenmoor {
class ServiceReply;
}

namespace brenmoor::frame::analysis {

// An analysis screen is declared, not built: filters, the buttons that send the request, the
// inner tabs that pick the call, and per call how its answer shows as figure cards, tables and
// charts. AnalysisTab draws any declaration.

// One figure card of a result, read from the whole answer.
struct FigureCard {
    QString title;
    QString icon;
    QString tone;
    std::function<QString(const QJsonObject& payload)> value;
};

// A chart of a card's rows: one bar per row, of the first `limit` rows (0: all of them).
struct RowChart {
    QString seriesName;
    int height = 250;
    int limit = 10;
    std::function<QString(const QJsonObject& row)> label;
    std::function<double(const QJsonObject& row)> value;
    // One colour per bar, taken from the slice colours in turn, with a legend line per bar
    // under the chart (a share of a whole: records by status).
    bool slices = false;
    // Bars run sideways, the names on an axis at the left (drivers, reasons).
    bool horizontal = false;
};

// A card of rows: a table and/or a chart, shown only when it has rows.
struct RowSection {
    QString title;  // the card's title; in a tabbed card, the tab's text
    // Sections with the same non-empty group share one card, one tab each, the first open.
    QString tabGroup{};
    std::function<QJsonArray(const QJsonObject& payload)> rows;
    int tableLimit = 0;            // rows shown in the table (0: all)
    QList<TableColumn> columns{};  // none: the card holds only its chart
    std::optional<RowChart> chart{};
    // A further condition on the whole answer (details only when there are no breakdowns).
    std::function<bool(const QJsonObject& payload)> shownWhen = nullptr;
    // Sits beside the next section on a wide window.
    bool besideNext = false;
};

struct ResultLayout {
    QList<FigureCard> cards;
    QList<RowSection> sections;
};

// A filter of the request: a date, or a choice of "all" and a list (fixed or a look-up list).
struct FilterField {
    enum class Kind { Date, Choice };
    QString key;  // the query member
    QString label;
    Kind kind = Kind::Date;
    QString allText{};
    PickerOptions options{};  // fixed choices
    QString lookup{};         // or the name of a look-up list (LookupLists)
    bool numeric = false;     // the value is sent as a whole number (an id)
};

// A button that sends the request; `action` is handed to the call.
struct ReportAction {
    QString action;
    QString text;
    bool showsBusy = false;  // reads "Generating..." while any request runs
};

// An inner tab: its call and how its answers show.
struct AnalysisPage {
    QString key;
    QString tabText;
    std::function<ServiceReply*(const QString& action, const QueryParams& query)> call;
    std::function<ResultLayout(const QString& action)> layout;
};

struct AnalysisDeclaration {
    QString objectName;
    QString filtersTitle;
    QList<FilterField> filters;
    QList<ReportAction> actions;
    QList<AnalysisPage> pages;  // one page: no inner tabs
    QString successText;
    QString failureText;
    QString printTitle;
    QString fileStem;  // the export's file name without the date range
};

}  // namespace brenmoor::frame::analysis
