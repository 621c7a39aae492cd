/*
 * Shows one month of one section as four total cards, a bar chart and a table, with separate pages
 * for loading and for a month without weeks. show() stores the month and points the query at it;
 * the query's answer, or the direct call from show(), leads to arrived(), which reads the query's
 * state and fills every part from one parsed PnlMonthly. The widgets are built once in the
 * constructor and only their contents change later. Table cells get finished text, while the chart
 * gets plain numbers.
 */
#include "screens/reports/pnl_monthly_view.h"

#include "frame/cache/query_cache.h"
#include "frame/cache/service_fetch.h"
#include "frame/charts/bar_chart.h"
#include "frame/controls/data_table.h"
#include "frame/controls/look.h"
#include "frame/controls/record_table_model.h"
#include "frame/controls/screen_blocks.h"
#include "frame/controls/spinner.h"
#include "frame/controls/summary_card.h"
#include "frame/format/formatters.h"
#include "frame/format/json_fields.h"
#include "screens/reports/pnl_monthly.h"
#include "screens/reports/pnl_statement.h"
#include "shell/metrics.h"
#include "shell/theme.h"

#include <QGridLayout>
#include <QJsonArray>
#include <QLabel>
#include <QLocale>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace brenmoor::screens {

namespace {

using common::Money;

// The values are page indexes of pages_, so their order must match the order in which the
// constructor adds the pages.
enum MonthlyPage { MonthlyLoading, MonthlyEmpty, MonthlyShown };

// 100 kobo make one naira, so 12,345 kobo become 123.45. The double is good enough for bar
// heights; amounts shown as text are written from Money itself.
double naira(Money m) {
    return double(m.kobo()) / 100.0;
}

// Months count from 1 here. The name is English whatever the locale of the machine, to match the
// other texts.
QString monthName(int month) {
    return QLocale(QLocale::English).standaloneMonthName(month, QLocale::LongFormat);
}

// A table record of one row: money already written, the status as shown.
QJsonObject record(const QString& week, const PnlMonthly::Row& r, const QString& status) {
    // The keys must agree with those the table columns read. "negative" travels as its own flag
    // because "net" is already text by now and the badge colour could not be told from it
    // reliably.
    return {{QStringLiteral("week"), week},
            {QStringLiteral("income"), PnlStatement::moneyText(r.loadingIncome)},
            {QStringLiteral("diesel"), PnlStatement::moneyText(r.totalDiesel)},
            {QStringLiteral("tripage"), PnlStatement::moneyText(r.tripage)},
            {QStringLiteral("breakages"), PnlStatement::moneyText(r.breakages)},
            {QStringLiteral("expenses"), PnlStatement::moneyText(r.totalExpenses)},
            {QStringLiteral("md_ed"), PnlStatement::moneyText(r.mdEdSalary)},
            {QStringLiteral("lease"), PnlStatement::moneyText(r.leaseRental)},
            {QStringLiteral("net"), PnlStatement::signedMoneyText(r.netProfitLoss)},
            {QStringLiteral("negative"), r.netProfitLoss.kobo() < 0},
            {QStringLiteral("status"), status}};
}

}  // namespace

// Builds the pages and connects the query, but asks for nothing: the query has no key until show()
// is called.
PnlMonthlyView::PnlMonthlyView(const frame::ScreenContext& context, ReportsService reports,
                               QWidget* parent)
    : QWidget(parent),
      context_(context),
      reports_(reports),
      query_(new frame::Query(&context.cache, this)) {
    setObjectName(QStringLiteral("pnlMonthly"));
    const frame::Look& look = context.look;
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    pages_ = new QStackedWidget(this);
    auto* loading = new QWidget(pages_);
    auto* loadingLayout = new QVBoxLayout(loading);
    loadingLayout->addWidget(new frame::Spinner(look, 28, loading), 0, Qt::AlignCenter);
    loadingLayout->addStretch(1);
    pages_->addWidget(loading);
    empty_ = new QLabel(pages_);
    empty_->setObjectName(QStringLiteral("pnlMonthlyEmpty"));
    empty_->setProperty("role", QStringLiteral("muted"));
    empty_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    empty_->setContentsMargins(0, 80, 0, 0);
    pages_->addWidget(empty_);

    auto* content = new QWidget(pages_);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(metrics::kSpaceLg);
    heading_ = new QLabel(content);
    heading_->setProperty("role", QStringLiteral("card-title"));
    layout->addWidget(heading_);
    weeksLine_ = new QLabel(content);
    weeksLine_->setProperty("role", QStringLiteral("muted"));
    layout->addWidget(weeksLine_);
    auto* cards = new QGridLayout;
    cards->setSpacing(metrics::kSpaceLg);
    // arrived() addresses the cards by position, 0 to 3, so a change of order here needs the same
    // change there.
    const QList<std::tuple<QString, QString, QString>> cardLooks{
        {QStringLiteral("Total Income"), QStringLiteral("banknote"), QStringLiteral("green")},
        {QStringLiteral("Total Expenses"), QStringLiteral("receipt"), QStringLiteral("red")},
        {QStringLiteral("Total Diesel"), QStringLiteral("gauge"), QStringLiteral("orange")},
        {QStringLiteral("Net Profit / Loss"), QStringLiteral("chart-pie"), QStringLiteral("blue")}};
    for (const auto& [title, icon, tone] : cardLooks) {
        auto* card = new frame::SummaryCard(look, title, icon, tone, content);
        // Two by two: four month totals side by side are wider than the view beside the weeks.
        cards->addWidget(card, int(cards_.size()) / 2, int(cards_.size()) % 2);
        // Appended only after it was placed, so the size used for the cell runs from 0 to 3 and
        // gives row and column 0,0 then 0,1 then 1,0 then 1,1.
        cards_.append(card);
    }
    layout->addLayout(cards);

    // makeCard returns the frame and hands back the layout for its contents through the pointer.
    QVBoxLayout* chartBody = nullptr;
    QFrame* chartCard = frame::makeCard(QStringLiteral("Weekly Breakdown"), &chartBody, content);
    const Theme& theme = look.theme();
    frame::BarChartLook chartLook;
    chartLook.background = theme.color(QStringLiteral("card"));
    chartLook.axisText = theme.color(QStringLiteral("text-muted"));
    chartLook.legendText = theme.color(QStringLiteral("text-secondary"));
    chartLook.gridLine = theme.color(QStringLiteral("border"));
    chart_ = new frame::BarChart(chartLook, 320, chartCard);
    chartBody->addWidget(chart_);
    layout->addWidget(chartCard);

    QVBoxLayout* tableBody = nullptr;
    QFrame* tableCard = frame::makeCard(QString(), &tableBody, content);
    // Makes a cell reader for one record key. The returned function keeps only the pointer to the
    // name, which is fine for string literals, as they last as long as the program; a temporary
    // buffer would not do.
    const auto text = [](const char* name) {
        return [name](const QJsonObject& o) -> QVariant {
            return o.value(QLatin1String(name)).toString();
        };
    };
    QList<frame::TableColumn> columns;
    columns.append({QStringLiteral("Week"), text("week")});
    const QList<std::pair<QString, const char*>> amounts{
        {QStringLiteral("Income"), "income"},       {QStringLiteral("Diesel"), "diesel"},
        {QStringLiteral("Tripage"), "tripage"},     {QStringLiteral("Breakages"), "breakages"},
        {QStringLiteral("Total Exp."), "expenses"}, {QStringLiteral("MD/ED"), "md_ed"},
        {QStringLiteral("Lease"), "lease"}};
    for (const auto& [header, name] : amounts) {
        frame::TableColumn c{header, text(name)};
        c.kind = frame::ColumnKind::Amount;
        columns.append(c);
    }
    frame::TableColumn net{QStringLiteral("Net P/L"), text("net")};
    net.kind = frame::ColumnKind::Badge;
    // A result of exactly zero is not negative and so shows green.
    net.tone = [](const QJsonObject& o) {
        return o.value(QLatin1String("negative")).toBool() ? QStringLiteral("red")
                                                           : QStringLiteral("green");
    };
    columns.append(net);
    frame::TableColumn status{QStringLiteral("Status"), text("status")};
    status.kind = frame::ColumnKind::Badge;
    // The total row has an empty status and gets no tone, while a week is green when final and
    // yellow otherwise. The text compared here is the one arrived() writes, so both must change
    // together.
    status.tone = [](const QJsonObject& o) {
        const QString s = o.value(QLatin1String("status")).toString();
        if (s.isEmpty())
            return QString();
        return s == QLatin1String("Final") ? QStringLiteral("green") : QStringLiteral("yellow");
    };
    columns.append(status);
    model_ = new frame::RecordTableModel(columns, this);
    // Only the record that arrived() adds last carries this flag; for the weeks the key is absent
    // and reads as false.
    model_->setTotalRows(
        [](const QJsonObject& o) { return o.value(QLatin1String("total")).toBool(); });
    table_ = new frame::DataTable(look, tableCard);
    table_->setObjectName(QStringLiteral("pnlMonthlyTable"));
    table_->setModel(model_);
    tableBody->addWidget(table_);
    layout->addWidget(tableCard);
    layout->addStretch(1);
    pages_->addWidget(content);
    outer->addWidget(pages_);
    // Connected after all parts exist, since arrived() writes to them without checking.
    connect(query_, &frame::Query::changed, this, &PnlMonthlyView::arrived);
}

// May be called again at any time for another month or section. The members are set before the
// key, because arrived() builds its title from them.
void PnlMonthlyView::show(int month, int year, const QString& section) {
    month_ = month;
    year_ = year;
    section_ = section;
    // Section and month are part of the key, so each combination has its own cached answer. The
    // fetch works on copies, so a later call of show() cannot change what an earlier fetch asks
    // for.
    query_->setKey({QStringLiteral("pnl-monthly"), month, year, section},
                   frame::serviceFetch([reports = reports_, month, year, section]() mutable {
                       return reports.pnlMonthly(month, year, section);
                   }));
    // Called directly as well, so the page fits the new key at once and does not wait for the
    // query to report a change.
    arrived();
}

// Brings the page in line with the query's present state. It can run any number of times, since it
// replaces contents and never adds to them.
void PnlMonthlyView::arrived() {
    const QString title = monthName(month_) + QLatin1Char(' ') + QString::number(year_);
    if (query_->isLoading()) {
        pages_->setCurrentIndex(MonthlyLoading);
        return;
    }
    // Without data an empty object is parsed, which yields no weeks and so leads to the empty page
    // below.
    const PnlMonthly monthly = PnlMonthly::fromJson(
        query_->hasData() ? frame::answerJson(query_->data()).toObject() : QJsonObject());
    if (monthly.weeks.isEmpty()) {
        empty_->setText(QStringLiteral("No P&L reports saved for ") + title +
                        QStringLiteral(". Save weekly reports first."));
        pages_->setCurrentIndex(MonthlyEmpty);
        return;
    }
    // Any section other than "kt" is labelled F&V.
    const QString label =
        section_ == QLatin1String("kt") ? QStringLiteral("KT") : QStringLiteral("F&V");
    heading_->setText(QStringLiteral("Monthly P&L \u2014 ") + title);
    weeksLine_->setText(PnlMonthly::weeksLine(label, monthly.weeks.size()));
    const PnlMonthly::Row& t = monthly.totals;
    cards_.at(0)->setValueText(PnlStatement::moneyText(t.loadingIncome));
    cards_.at(1)->setValueText(PnlStatement::moneyText(t.totalExpenses));
    cards_.at(2)->setValueText(PnlStatement::moneyText(t.totalDiesel));
    cards_.at(3)->setValueText(PnlStatement::signedMoneyText(t.netProfitLoss));
    // The tone is set in both cases, because the card may still carry the colour of the month
    // shown before.
    cards_.at(3)->setTone(t.netProfitLoss.kobo() < 0 ? QStringLiteral("red")
                                                     : QStringLiteral("green"));

    const Theme& theme = context_.look.theme();
    frame::BarChartData data;
    // The order of the series must match the order of the values array in the loop below.
    data.series = {{QStringLiteral("Income"), theme.color(QStringLiteral("green")), {}},
                   {QStringLiteral("Expenses"), theme.color(QStringLiteral("red")), {}},
                   {QStringLiteral("Net P/L"), theme.color(QStringLiteral("blue")), {}}};
    // Starting at 1 keeps the axis from having no height when all amounts are zero or negative.
    double highest = 1;
    QJsonArray records;
    for (const PnlMonthly::Row& r : monthly.weeks) {
        data.categories.append(QStringLiteral("Wk %1").arg(r.week));
        const double values[] = {naira(r.loadingIncome), naira(r.totalExpenses),
                                 naira(r.netProfitLoss)};
        for (int s = 0; s < 3; ++s) {
            // Bars start at the zero line, so a loss is drawn with no height. The tooltip still
            // gives its signed amount.
            data.series[s].values.append(std::max(values[s], 0.0));
            highest = std::max(highest, values[s]);
        }
        // The week is filled in first, then the three amounts in one pass over the remaining
        // markers.
        data.tooltips.append(QStringLiteral("Wk %1\nIncome: %2\nExpenses: %3\nNet P/L: %4")
                                 .arg(r.week)
                                 .arg(PnlStatement::moneyText(r.loadingIncome),
                                      PnlStatement::moneyText(r.totalExpenses),
                                      PnlStatement::signedMoneyText(r.netProfitLoss)));
        records.append(record(QStringLiteral("Week %1").arg(r.week), r,
                              r.finalized ? QStringLiteral("Final") : QStringLiteral("Draft")));
    }
    // Four equal steps make five ticks, with a little room above the tallest bar. For a highest
    // value of 2,000,000 the ticks read 0, 500K, 1.0M, 1.5M and 2.0M, and the axis ends at
    // 2,100,000.
    const double step = highest / 4;
    data.top = highest * 1.05;
    for (int i = 0; i <= 4; ++i)
        data.ticks.append({step * i, PnlMonthly::axisLabel(step * i)});
    chart_->setData(data);
    // The total row uses the delivered totals and is added after the weeks, so it stands last. It
    // has no status of its own.
    QJsonObject total = record(QStringLiteral("Total"), t, QString());
    total.insert(QStringLiteral("total"), true);
    records.append(total);
    model_->setRecords(records);
    // The page is switched last, when all its parts hold the new month.
    pages_->setCurrentIndex(MonthlyShown);
}

}  // namespace brenmoor::screens
