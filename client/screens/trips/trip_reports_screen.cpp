/*
 * Builds the trip reports page: a week picker beside a header, four summary cards and a table with
 * three tabs. fetch() points two cached queries at the chosen week and at that week's month;
 * whenever either reports a change, show() redraws everything from what the queries hold. Choosing
 * a week fetches again, while choosing a tab only swaps the table's model and regroups data
 * already there. The table, the CSV export and the print all take their rows from rows(), so they
 * agree on figures and order.
 */
#include "screens/trips/trip_reports_screen.h"

#include "frame/cache/query_cache.h"
#include "frame/cache/service_fetch.h"
#include "frame/controls/card_grid.h"
#include "frame/controls/data_table.h"
#include "frame/controls/look.h"
#include "frame/controls/page_header.h"
#include "frame/controls/record_table_model.h"
#include "frame/controls/refresh_button.h"
#include "frame/controls/screen_blocks.h"
#include "frame/controls/spinner.h"
#include "frame/controls/summary_card.h"
#include "frame/controls/week_picker.h"
#include "frame/format/formatters.h"
#include "frame/output/csv_download.h"
#include "frame/output/download_notice.h"
#include "frame/output/print_window.h"
#include "frame/output/report_html.h"
#include "service/app_context.h"
#include "shell/metrics.h"
#include "shell/notifier.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QVBoxLayout>

namespace brenmoor::screens {

namespace {

// The cards use the same grouped form as the table's on-screen amounts.
QString moneyText(common::Money m) {
    return frame::nairaGrouped(QString::fromStdString(m.to_string()));
}

// A query without data reads as an empty report, which the report functions turn into zeros and no
// rows, so callers need no check of their own.
QJsonObject reportOf(const frame::Query* q) {
    return q->hasData() ? frame::jsonOf(q->data()).toObject() : QJsonObject();
}

}  // namespace

TripReportsScreen::TripReportsScreen(const frame::ScreenContext& context, TripsService trips,
                                     QWidget* parent)
    : QWidget(parent), context_(context), trips_(trips) {
    const QDate today = context.clock.today();
    setObjectName(QStringLiteral("tripReportsScreen"));
    const frame::Look& look = context.look;
    // The picker, this first week and the offered weeks all come from one reading of the clock, so
    // they cannot disagree if midnight passes during construction.
    week_ = TripWeek::containing(today);
    // The queries must exist before the refresh button takes them and before fetch() sets their
    // keys.
    weekly_ = new frame::Query(&context.cache, this);
    monthly_ = new frame::Query(&context.cache, this);

    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(metrics::kSpaceXl);
    weeks_ = new frame::WeekPicker(look, this);
    weeks_->setToday(today);
    weeks_->setWeeks(offeredWeekEntries(today, WeekLabel::NumberOnly));
    weeks_->setSelected(week_.week, week_.year);
    outer->addWidget(weeks_, 0, Qt::AlignTop);
    connect(weeks_, &frame::WeekPicker::weekSelected, this, &TripReportsScreen::selectWeek);

    auto* main = new QWidget(this);
    auto* layout = new QVBoxLayout(main);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(metrics::kSpaceXl);
    outer->addWidget(main, 1);

    header_ = new frame::PageHeader(QStringLiteral("Trip Reports"), QString(), main);
    auto* refresh = new frame::RefreshButton(look, header_);
    // Both queries are added, because every tab shows weekly and monthly figures side by side.
    refresh->addQuery(weekly_);
    refresh->addQuery(monthly_);
    header_->addAction(refresh);
    print_ = frame::makeButton(look, QStringLiteral("Print"), QStringLiteral("printer"),
                               QStringLiteral("secondary"), header_);
    print_->setObjectName(QStringLiteral("printReport"));
    // The HTML is made at the click, so it shows the tab and week open at that moment.
    connect(print_, &QPushButton::clicked, this,
            [this]() { frame::PrintWindow::printReport(printHtml(), window()); });
    header_->addAction(print_);
    export_ = frame::makeButton(look, QStringLiteral("Export CSV"), QStringLiteral("download"),
                                QStringLiteral("primary"), header_);
    export_->setObjectName(QStringLiteral("exportReport"));
    connect(export_, &QPushButton::clicked, this, [this]() { exportTab(); });
    header_->addAction(export_);
    layout->addWidget(header_);

    cards_ = new frame::CardGrid(this, 1200, main);
    // show() fills the cards by position, 0 to 3 in this order; moving an entry here means
    // changing the indexes there too.
    const QList<std::tuple<QString, QString, QString>> cardLooks{
        {QStringLiteral("Weekly Trips"), QStringLiteral("truck"), QStringLiteral("blue")},
        {QStringLiteral("Weekly Income"), QStringLiteral("banknote"), QStringLiteral("green")},
        {QStringLiteral("Monthly Trips"), QStringLiteral("calendar"), QStringLiteral("purple")},
        {QStringLiteral("Monthly Income"), QStringLiteral("wallet"), QStringLiteral("orange")}};
    for (const auto& [title, icon, tone] : cardLooks) {
        auto* card = new frame::SummaryCard(look, title, icon, tone, main);
        // "Monthly Income (September 2025)" wraps rather than widen the row.
        if (auto* head = card->findChild<QLabel*>(QStringLiteral("summaryTitle")))
            head->setWordWrap(true);
        card->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        cards_->addCard(card);
    }
    layout->addWidget(cards_);

    auto* listCard = new QFrame(main);
    listCard->setProperty("role", QStringLiteral("card"));
    auto* cardLayout = new QVBoxLayout(listCard);
    cardLayout->setContentsMargins(1, metrics::kSpaceMd, 1, metrics::kSpaceMd);
    auto* tabRow = new QHBoxLayout;
    tabRow->setContentsMargins(metrics::kSpaceLg, 0, metrics::kSpaceLg, 0);
    tabRow->setSpacing(metrics::kSpaceSm);
    // The order must follow ReportTab: the loop below casts a button's index straight to the enum,
    // so button 1 opens ReportTab::Truck. selectTab() and printHtml() index the buttons the same
    // way.
    const QList<QPair<QString, QString>> tabLooks{
        {QStringLiteral("By Driver"), QStringLiteral("users")},
        {QStringLiteral("By Truck"), QStringLiteral("truck")},
        {QStringLiteral("By Fleet Type"), QStringLiteral("boxes")}};
    for (int i = 0; i < tabLooks.size(); ++i) {
        QPushButton* tab = frame::makeButton(look, tabLooks.at(i).first, tabLooks.at(i).second,
                                             QStringLiteral("secondary"), listCard);
        tab->setObjectName(QStringLiteral("reportTab"));
        tabRow->addWidget(tab);
        tabs_.append(tab);
        // The index is captured by value, since the loop variable is gone by the time of a click.
        connect(tab, &QPushButton::clicked, this, [this, i]() { selectTab(ReportTab(i)); });
    }
    tabRow->addStretch(1);
    cardLayout->addLayout(tabRow);

    // The pages are added as 0 spinner, 1 table and 2 empty text, the numbers show() switches
    // between.
    body_ = new QStackedWidget(listCard);
    auto* loading = new QWidget;
    auto* loadingLayout = new QVBoxLayout(loading);
    loadingLayout->addWidget(new frame::Spinner(look, 28, loading), 0, Qt::AlignCenter);
    body_->addWidget(loading);
    table_ = new frame::DataTable(look, listCard);
    body_->addWidget(table_);
    empty_ = new QLabel;
    empty_->setObjectName(QStringLiteral("reportEmpty"));
    empty_->setProperty("role", QStringLiteral("muted"));
    empty_->setAlignment(Qt::AlignCenter);
    empty_->setMinimumHeight(160);
    body_->addWidget(empty_);
    cardLayout->addWidget(body_);
    layout->addWidget(listCard);
    layout->addStretch(1);

    // Connected only once the cards, buttons and table exist, because show() uses all of them and
    // a change may arrive as soon as fetch() sets the keys.
    for (frame::Query* q : {weekly_, monthly_})
        connect(q, &frame::Query::changed, this, &TripReportsScreen::show);
    fetch();
    // Installs the first table model. The show() inside fetch() has already run by now without
    // one, which is why show() tests model_.
    selectTab(ReportTab::Driver);
}

void TripReportsScreen::selectWeek(int week, int year) {
    // week_ has to change before fetch(), which takes its dates from it. Marking the picker as
    // well keeps it right when this is called from elsewhere.
    week_ = TripWeek::of(week, year);
    weeks_->setSelected(week, year);
    fetch();
}

void TripReportsScreen::selectTab(ReportTab tab) {
    // Set first, because the show() at the end builds its rows and cells for tab_.
    tab_ = tab;
    const QStringList icons{QStringLiteral("users"), QStringLiteral("truck"),
                            QStringLiteral("boxes")};
    for (int i = 0; i < tabs_.size(); ++i) {
        const bool open = i == int(tab);
        tabs_.at(i)->setProperty("variant",
                                 open ? QStringLiteral("primary") : QStringLiteral("secondary"));
        tabs_.at(i)->setIcon(context_.look.icon(
            icons.at(i), open ? QStringLiteral("text-inverse") : QStringLiteral("text-secondary")));
        // Qt does not reapply style sheet rules when a dynamic property changes, so without this
        // pair the buttons would keep the look of their former variant.
        tabs_.at(i)->style()->unpolish(tabs_.at(i));
        tabs_.at(i)->style()->polish(tabs_.at(i));
    }
    // The columns differ per tab: one model per tab shown.
    QList<frame::TableColumn> columns;
    const QStringList heads = reportColumns(tab);
    for (int i = 0; i < heads.size(); ++i) {
        // "#" and the trip counts are numbers, the rest after the names are amounts.
        const bool count = i == 0 || heads.at(i).endsWith(QLatin1String("Trips"));
        // On the truck tab, column 2 "Fleet Type" becomes Text, column 3 "Weekly Trips" Number and
        // column 5 "Weekly Income" Amount. On the other tabs column 2 is already a trip count,
        // hence the extra test for the truck tab.
        frame::ColumnKind kind = count ? frame::ColumnKind::Number : frame::ColumnKind::Amount;
        if (i == 1)
            kind = frame::ColumnKind::Name;
        else if (tab == ReportTab::Truck && i == 2)
            kind = frame::ColumnKind::Text;
        columns.append({heads.at(i),
                        [i](const QJsonObject& o) {
                            // Records carry no named fields, just one "cells" array in heading
                            // order, so a column simply reads its own position. show() must
                            // therefore put the row number first.
                            return o.value(QLatin1String("cells")).toArray().at(i).toVariant();
                        },
                        Qt::AlignLeft | Qt::AlignVCenter, nullptr, kind});
    }
    auto* model = new frame::RecordTableModel(columns, this);
    // The table gets the new model before the old one is deleted, so it is never left pointing at
    // a destroyed model. The new one starts without records until show() fills it.
    table_->setModel(model);
    delete model_;
    model_ = model;
    show();
}

void TripReportsScreen::fetch() {
    // The fetch functions hold their own copies of the week and the service, so a request that
    // runs after another week is chosen still asks for the dates its key names.
    const TripWeek week = week_;
    TripsService trips = trips_;
    weekly_->setKey({QStringLiteral("trip-report"), QStringLiteral("weekly"), week.week, week.year},
                    frame::serviceFetch([trips, week]() mutable {
                        return trips.report(week.monday, week.sunday);
                    }));
    const QDate first = week.monthStart();
    const QDate last = week.monthEnd();
    // Keyed by the month's first and last day, not by the week, so two weeks with the same month
    // share one key and the month need not be a separate entry for each.
    monthly_->setKey(
        {QStringLiteral("trip-report"), QStringLiteral("monthly"), first.toString(Qt::ISODate),
         last.toString(Qt::ISODate)},
        frame::serviceFetch([trips, first, last]() mutable { return trips.report(first, last); }));
    // The last arg() call fills %3 and %4 together, after the two before it have used up %1 and
    // %2.
    header_->setSubtitle(
        QStringLiteral("Week %1, %2 \u00b7 %3 \u2013 %4")
            .arg(week.week)
            .arg(week.year)
            .arg(week.monday.toString(Qt::ISODate), week.sunday.toString(Qt::ISODate)));
    // Called directly too, so that the month in the card titles follows the new week without
    // waiting for a query to change.
    show();
}

bool TripReportsScreen::firstLoad() const {
    // Either query is enough to count as loading, since a row is complete only with both its
    // weekly and its monthly half.
    return weekly_->isLoading() || monthly_->isLoading();
}

QList<ReportRow> TripReportsScreen::rows() const {
    // Merged afresh on each call, from whatever the queries hold. If only one has data, its rows
    // still come out, with zeros for the other period.
    return mergeReport(tab_, reportOf(weekly_), reportOf(monthly_));
}

void TripReportsScreen::show() {
    const ReportSummary weekly = reportSummary(reportOf(weekly_));
    const ReportSummary monthly = reportSummary(reportOf(monthly_));
    const QString month = week_.monthLabel();
    // The cards show the service's own summaries, whereas the table's last row adds up the rows;
    // the two are computed separately.
    cards_->cards().at(0)->setValue(weekly.trips);
    cards_->cards().at(1)->setValueText(moneyText(weekly.income));
    cards_->cards().at(2)->setTitle(QStringLiteral("Monthly Trips (%1)").arg(month));
    cards_->cards().at(2)->setValue(monthly.trips);
    cards_->cards().at(3)->setTitle(QStringLiteral("Monthly Income (%1)").arg(month));
    cards_->cards().at(3)->setValueText(moneyText(monthly.income));
    // Export and print stay off while a query loads, as they would otherwise write out half-filled
    // rows.
    export_->setEnabled(!firstLoad());
    print_->setEnabled(!firstLoad());

    const QList<ReportRow> list = rows();
    QJsonArray records;
    for (int i = 0; i < list.size(); ++i) {
        // The number is the place in the sorted list, so it changes with the ranking and does not
        // identify a driver or truck.
        QJsonArray cells{QString::number(i + 1)};
        for (const QString& c : reportCells(tab_, list.at(i)))
            cells.append(c);
        records.append(QJsonObject{{QStringLiteral("cells"), cells}});
    }
    // Only a list with rows gets a total; its first cell is blank to stand under "#" and keep the
    // others in their columns. The total is appended last, after the sorting, so it stays at the
    // bottom.
    if (!list.isEmpty()) {
        QJsonArray cells{QString()};
        QStringList total = reportCells(tab_, reportTotals(list));
        if (tab_ == ReportTab::Truck)
            total[1].clear();
        for (const QString& c : total)
            cells.append(c);
        records.append(QJsonObject{{QStringLiteral("cells"), cells}});
    }
    // There is no model yet when the constructor's fetch() comes through here; selectTab() calls
    // again once there is one.
    if (model_ != nullptr)
        model_->setRecords(records);
    table_->refit();
    empty_->setText(reportEmptyText(tab_));
    // Loading wins over the rest: even if the weekly rows are there, the spinner stays until the
    // monthly query has finished too. After that an empty list shows the text page.
    body_->setCurrentIndex(firstLoad() ? 0 : list.isEmpty() ? 2 : 1);
}

QString TripReportsScreen::exportTab() {
    QString error;
    // Writes the open tab for the chosen week, in the table's order. The optional path goes on to
    // the notice as it is, so announce() handles the case of no path as well.
    const std::optional<QString> path =
        frame::writeCsv(context_.downloads, reportFileName(tab_, week_), reportCsvHeader(tab_),
                        reportCsvRows(tab_, rows()), &error);
    return frame::DownloadNotice::announce(context_.app.notifier, path);
}

QString TripReportsScreen::printHtml() const {
    const QList<ReportRow> list = rows();
    const ReportSummary weekly = reportSummary(reportOf(weekly_));
    const ReportSummary monthly = reportSummary(reportOf(monthly_));
    const QString month = week_.monthLabel();
    // The button's label doubles as the report's title, so rewording a tab also rewords the print.
    const QString tabName = tabs_.at(int(tab_))->text();
    QString html = frame::reportHeader(
        QStringLiteral("Trip Report \u2014 ") + tabName,
        QStringLiteral("Week %1, %2 (%3 \u2013 %4)")
            .arg(week_.week)
            .arg(week_.year)
            .arg(week_.monday.toString(Qt::ISODate), week_.sunday.toString(Qt::ISODate)));
    html += frame::summaryBoxes(
        {{QStringLiteral("Weekly Trips"), frame::groupedNumber(weekly.trips)},
         {QStringLiteral("Weekly Income"),
          frame::printMoney(QString::fromStdString(weekly.income.to_string()))},
         {QStringLiteral("Monthly Trips (%1)").arg(month), frame::groupedNumber(monthly.trips)},
         {QStringLiteral("Monthly Income (%1)").arg(month),
          frame::printMoney(QString::fromStdString(monthly.income.to_string()))}});
    html += QStringLiteral("<div class=\"sec-title\">%1</div>").arg(tabName.toHtmlEscaped());
    // Without rows the print ends here, with its header, boxes and footer but no table.
    if (list.isEmpty())
        return html + QStringLiteral("<p>%1</p>").arg(reportEmptyText(tab_)) +
               frame::reportFooter(context_.clock.now());
    const QStringList heads = reportColumns(tab_);
    // Counts the left-aligned columns including "#": number, plate and fleet type for trucks,
    // number and name otherwise. Columns from this index on get the class "r".
    const int textColumns = tab_ == ReportTab::Truck ? 3 : 2;
    html += QStringLiteral("<table><thead><tr>");
    for (int i = 0; i < heads.size(); ++i)
        html += QStringLiteral("<th%1>%2</th>")
                    .arg(i >= textColumns ? QStringLiteral(" class=\"r\"") : QString(),
                         heads.at(i).toHtmlEscaped());
    html += QStringLiteral("</tr></thead><tbody>");
    const auto row = [&](const QString& number, const QStringList& cells, const QString& cls) {
        QString tr =
            cls.isEmpty() ? QStringLiteral("<tr>") : QStringLiteral("<tr class=\"%1\">").arg(cls);
        tr += QStringLiteral("<td>%1</td>").arg(number);
        // The cells lack the "#" column, so i + 1 is the heading's index: on the driver tab cell 0
        // is column 1 and stays text, cell 1 is column 2 and gets "r". Escaping comes before the
        // naira sign is replaced; the other way round, the ampersand of "&#8358;" would itself be
        // escaped and the code printed as text.
        for (int i = 0; i < cells.size(); ++i)
            tr += QStringLiteral("<td%1>%2</td>")
                      .arg(i + 1 >= textColumns ? QStringLiteral(" class=\"r\"") : QString(),
                           cells.at(i).toHtmlEscaped().replace(QStringLiteral("\u20a6"),
                                                               QStringLiteral("&#8358;")));
        return tr + QStringLiteral("</tr>");
    };
    for (int i = 0; i < list.size(); ++i)
        html += row(QString::number(i + 1), reportCells(tab_, list.at(i), ReportAmounts::Print),
                    QString());
    // Added up from the same list as the rows above and written with the print's two decimals, so
    // the last line matches them in form.
    QStringList total = reportCells(tab_, reportTotals(list), ReportAmounts::Print);
    if (tab_ == ReportTab::Truck)
        total[1].clear();
    html += row(QString(), total, QStringLiteral("grand"));
    html += QStringLiteral("</tbody></table>");
    return html + frame::reportFooter(context_.clock.now());
}

}  // namespace brenmoor::screens
