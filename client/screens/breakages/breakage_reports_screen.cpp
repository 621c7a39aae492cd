/*
 * Shows one breakage report at a time, weekly or monthly, beside a week picker, and redraws the
 * page whenever one of its queries changes. The list of report weeks comes first; its handler
 * picks a week, and selectWeek() leads on to fetch(), which keys the query of the current period
 * and clears the other. When that query changes, show() rebuilds the figures, buttons and fleet
 * tables. period_ and week_ decide what is read, so a change to either must end in fetch().
 * Screen, print and CSV all take their data from report().
 */
#include "screens/breakages/breakage_reports_screen.h"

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
#include "frame/output/csv_download.h"
#include "frame/output/export_button.h"
#include "frame/output/print_window.h"
#include "service/app_context.h"
#include "shell/metrics.h"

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

// Year first, without padding: week 11 of 2026 gives "2026-11". counts_ is filled and searched
// through this one function, so both sides agree on the form.
QString weekKey(int week, int year) {
    return QStringLiteral("%1-%2").arg(year).arg(week);
}

// A query without a key, one without data and a payload that is not an object all give an empty
// object, so callers need only test isEmpty().
QJsonObject reportOf(const frame::Query* q) {
    return q->hasKey() && q->hasData() ? frame::jsonOf(q->data()).toObject() : QJsonObject();
}

}  // namespace

// The order matters in here: the queries exist before the widgets that use them, the handlers are
// connected before the first key is set, and selectPeriod() comes last because it ends in show(),
// which touches the cards, both buttons and the stack.
BreakageReportsScreen::BreakageReportsScreen(const frame::ScreenContext& context,
                                             BreakagesService breakages, QWidget* parent)
    : QWidget(parent), context_(context), breakages_(breakages) {
    setObjectName(QStringLiteral("breakageReportsScreen"));
    const frame::Look& look = context.look;
    reportWeeks_ = new frame::Query(&context.cache, this);
    weekly_ = new frame::Query(&context.cache, this);
    monthly_ = new frame::Query(&context.cache, this);

    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(metrics::kSpaceXl);
    weeks_ = new frame::WeekPicker(look, this);
    weeks_->setToday(context.clock.today());
    // Reads counts_ each time it is called, so it follows later reloads. A week missing from
    // counts_ gets no tag at all, while a week listed with no entries gets the tag "0".
    weeks_->setTagProvider([this](const frame::WeekEntry& w) {
        const QString key = weekKey(w.weekNumber, w.year);
        if (!counts_.contains(key))
            return QList<frame::WeekTag>();
        return QList<frame::WeekTag>{{QString::number(counts_.value(key)), QStringLiteral("gray"),
                                      QStringLiteral("Breakage entries"), false}};
    });
    // Its weeks arrive after it is laid out: it takes the page's height rather than its first.
    outer->addWidget(weeks_);
    connect(weeks_, &frame::WeekPicker::weekSelected, this, &BreakageReportsScreen::selectWeek);

    auto* main = new QWidget(this);
    auto* layout = new QVBoxLayout(main);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(metrics::kSpaceXl);
    outer->addWidget(main, 1);

    auto* header =
        new frame::PageHeader(QStringLiteral("Breakage Reports"),
                              QStringLiteral("Weekly and monthly driver breakage summaries"), main);
    auto* switchBox = new QWidget(main);
    auto* switchRow = new QHBoxLayout(switchBox);
    switchRow->setContentsMargins(0, 0, 0, 0);
    switchRow->setSpacing(metrics::kSpaceSm);
    const QStringList periods{QStringLiteral("Weekly"), QStringLiteral("Monthly")};
    // Position 0 is Weekly and 1 is Monthly; the click handler here and the highlighting in
    // selectPeriod() both rely on that order. The index is captured by value, as the loop variable
    // is gone by the time of a click.
    for (int i = 0; i < periods.size(); ++i) {
        QPushButton* b = frame::makeButton(look, periods.at(i), QString(),
                                           QStringLiteral("secondary"), switchBox);
        b->setObjectName(QStringLiteral("reportPeriod"));
        switchRow->addWidget(b);
        switch_.append(b);
        connect(b, &QPushButton::clicked, this, [this, i]() {
            selectPeriod(i == 0 ? ReportPeriod::Weekly : ReportPeriod::Monthly);
        });
    }
    switchRow->addStretch(1);
    auto* refresh = new frame::RefreshButton(look, header);
    // Both queries are registered once, since fetch() changes which of them holds the report.
    refresh->addQuery(weekly_);
    refresh->addQuery(monthly_);
    header->addAction(refresh);
    print_ = frame::makeButton(look, QStringLiteral("Print"), QStringLiteral("printer"),
                               QStringLiteral("secondary"), header);
    print_->setObjectName(QStringLiteral("printReport"));
    // The HTML is made at the click, so it carries the period, week and time of that moment.
    connect(print_, &QPushButton::clicked, this,
            [this]() { frame::PrintWindow::printReport(printHtml(), window()); });
    header->addAction(print_);
    export_ = new frame::ExportButton(look, context.app.notifier, context.downloads, header);
    // The CSV is built from the report already loaded, with no further service call. Exactly one
    // of the two callbacks runs: failed() when there is no report, done() with the bytes
    // otherwise.
    export_->setAction(
        [this](const std::function<void(QByteArray)>& done, const std::function<void()>& failed) {
            if (report().isEmpty()) {
                failed();
                return;
            }
            done(frame::csvBytes(BreakageReport::csvHeader(), BreakageReport::csvRows(report())));
        });
    header->addAction(export_);
    layout->addWidget(header);
    layout->addWidget(switchBox);

    cardGrid_ = new frame::CardGrid(this, 1200, main);
    // These must stay in the order of BreakageReport::cards(): show() fills in the values by
    // position and does not compare titles.
    const QList<std::tuple<QString, QString, QString>> cardLooks{
        {QStringLiteral("Total Trips"), QStringLiteral("truck"), QStringLiteral("blue")},
        {QStringLiteral("Total Breakage Value"), QStringLiteral("banknote"), QStringLiteral("red")},
        {QStringLiteral("F&V Total"), QStringLiteral("boxes"), QStringLiteral("orange")},
        {QStringLiteral("KT Total"), QStringLiteral("boxes"), QStringLiteral("purple")}};
    for (const auto& [title, icon, tone] : cardLooks) {
        auto* card = new frame::SummaryCard(look, title, icon, tone, main);
        card->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        cardGrid_->addCard(card);
    }
    layout->addWidget(cardGrid_);

    // show() switches pages by number, so the order of adding is fixed: 0 is the spinner, 1 the
    // message, 2 the fleet cards.
    body_ = new QStackedWidget(main);
    auto* loading = new QWidget;
    auto* loadingLayout = new QVBoxLayout(loading);
    loadingLayout->addWidget(new frame::Spinner(look, 28, loading), 0, Qt::AlignCenter);
    loading->setMinimumHeight(160);
    body_->addWidget(loading);
    auto* emptyCard = new QFrame;
    emptyCard->setProperty("role", QStringLiteral("card"));
    auto* emptyLayout = new QVBoxLayout(emptyCard);
    empty_ = new QLabel(emptyCard);
    empty_->setObjectName(QStringLiteral("reportEmpty"));
    empty_->setProperty("role", QStringLiteral("muted"));
    empty_->setAlignment(Qt::AlignCenter);
    empty_->setMinimumHeight(160);
    emptyLayout->addWidget(empty_);
    body_->addWidget(emptyCard);
    fleets_ = new QWidget;
    fleetLayout_ = new QVBoxLayout(fleets_);
    fleetLayout_->setContentsMargins(0, 0, 0, 0);
    fleetLayout_->setSpacing(metrics::kSpaceLg);
    body_->addWidget(fleets_);
    layout->addWidget(body_);
    layout->addStretch(1);

    connect(reportWeeks_, &frame::Query::changed, this, [this]() {
        const QJsonArray list =
            reportWeeks_->hasData() ? frame::jsonOf(reportWeeks_->data()).toArray() : QJsonArray();
        // The counts are renewed before setWeeks() so that tags drawn for the new list find the
        // new numbers. Clearing first drops weeks that are no longer listed.
        counts_.clear();
        for (const auto& v : list) {
            const QJsonObject o = v.toObject();
            counts_.insert(weekKey(o.value(QLatin1String("week_number")).toInt(),
                                   o.value(QLatin1String("year")).toInt()),
                           o.value(QLatin1String("breakage_count")).toInteger());
        }
        const QList<frame::WeekEntry> entries = BreakageReport::weekEntries(list);
        weeks_->setWeeks(entries);
        // A week number of 0 means none is chosen yet. Only then is the first entry taken, so a
        // reload of the list keeps the user's week. selectWeek() redraws through fetch(), hence
        // show() is needed only in the other branch.
        if (week_.weekNumber == 0 && !entries.isEmpty())
            selectWeek(entries.first().weekNumber, entries.first().year);
        else
            show();
    });
    for (frame::Query* q : {weekly_, monthly_})
        connect(q, &frame::Query::changed, this, &BreakageReportsScreen::show);
    // A local copy lets the closure hold the service by value instead of reaching through this
    // screen. It has to be mutable because the service's calls are not const.
    BreakagesService service = breakages_;
    reportWeeks_->setKey(
        {QStringLiteral("breakage-report-weeks")},
        frame::serviceFetch([service]() mutable { return service.reportWeeks(); }));
    // Marks the starting button and gives the page its first drawing.
    selectPeriod(ReportPeriod::Weekly);
}

// week_ takes the whole entry from the picker's list, not just the two numbers, because monthOf(),
// the file name and the printed report need the entry itself. It changes only when the list holds
// that week and year.
void BreakageReportsScreen::selectWeek(int week, int year) {
    for (const frame::WeekEntry& e : weeks_->weeks()) {
        if (e.is(week, year))
            week_ = e;
    }
    weeks_->setSelected(week, year);
    fetch();
}

void BreakageReportsScreen::selectPeriod(ReportPeriod period) {
    period_ = period;
    for (int i = 0; i < switch_.size(); ++i) {
        // True for the button that matches the period. For Monthly, button 0 compares true with
        // false and is off, while button 1 compares false with false and is on.
        const bool on = (i == 0) == (period == ReportPeriod::Weekly);
        switch_.at(i)->setProperty("variant",
                                   on ? QStringLiteral("primary") : QStringLiteral("secondary"));
        // Qt does not reapply style sheet rules by itself when a dynamic property changes; without
        // this pair the old variant would stay on screen.
        switch_.at(i)->style()->unpolish(switch_.at(i));
        switch_.at(i)->style()->polish(switch_.at(i));
    }
    fetch();
}

void BreakageReportsScreen::fetch() {
    BreakagesService service = breakages_;
    // Without a week there is nothing to ask for, so only the page is redrawn.
    if (week_.weekNumber == 0) {
        show();
        return;
    }
    // Only the report of the period on show is asked for.
    if (period_ == ReportPeriod::Weekly) {
        // Plain copies, so the closure still asks for this week if it runs after week_ has moved
        // on.
        const int week = week_.weekNumber;
        const int year = week_.year;
        monthly_->clear();
        weekly_->setKey({QStringLiteral("breakage-weekly-report"), week, year},
                        frame::serviceFetch([service, week, year]() mutable {
                            return service.weeklyReport(week, year);
                        }));
    } else {
        // Weeks that start in the same month share one key: those of 9 and 16 March 2026 both give
        // month 3, year 2026. The week of 30 March still counts as March although it runs into
        // April.
        const BreakageReport::Month m = BreakageReport::monthOf(week_);
        weekly_->clear();
        monthly_->setKey({QStringLiteral("breakage-monthly-report"), m.month, m.year},
                         frame::serviceFetch([service, m]() mutable {
                             return service.monthlyReport(m.month, m.year);
                         }));
    }
    // Set here because both a new week and a new period pass through this point.
    export_->setFileName(BreakageReport::fileName(period_, week_));
    show();
}

QJsonObject BreakageReportsScreen::report() const {
    return reportOf(period_ == ReportPeriod::Weekly ? weekly_ : monthly_);
}

// Read from the report data, not from the widgets, so it can name fleets while show() still has
// the spinner up.
QStringList BreakageReportsScreen::fleetTitles() const {
    QStringList titles;
    for (const auto& f : report().value(QLatin1String("by_fleet")).toArray())
        titles.append(BreakageReport::fleetTitle(f.toObject()));
    return titles;
}

// Redraws the page from the current state. The name hides QWidget::show() inside this class, so a
// bare show() here does not make the widget visible. The figures and buttons depend only on
// whether a report is held; the stack looks at loading first, then at the week, then at the
// fleets.
void BreakageReportsScreen::show() {
    const frame::Query* current = period_ == ReportPeriod::Weekly ? weekly_ : monthly_;
    const QJsonObject shown = report();
    // The week list counts as well: until it is in, no week can be chosen, and the prompt to
    // select one would appear too early.
    const bool loading = reportWeeks_->isLoading() || current->isLoading();
    const bool hasReport = !shown.isEmpty();
    // Called for an empty report too, and read by position below, so it has to return an entry for
    // each card in the grid even then.
    const QList<QPair<QString, QString>> values = BreakageReport::cards(shown);
    for (int i = 0; i < cardGrid_->cards().size(); ++i) {
        cardGrid_->cards().at(i)->setVisible(hasReport);
        cardGrid_->cards().at(i)->setValueText(values.at(i).second);
    }
    print_->setEnabled(hasReport);
    export_->setEnabled(hasReport);

    // Taking an item out of a layout does not delete its widget, so both are deleted. This comes
    // before the early returns so that no fleet card of an earlier report is left behind.
    while (QLayoutItem* item = fleetLayout_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const QJsonArray fleets = shown.value(QLatin1String("by_fleet")).toArray();
    if (loading) {
        body_->setCurrentIndex(0);
        return;
    }
    if (week_.weekNumber == 0) {
        empty_->setText(QStringLiteral("Select a week to view reports"));
        body_->setCurrentIndex(1);
        return;
    }
    // A report can hold totals and yet no fleets; the message then stands below figures that are
    // still visible.
    if (fleets.isEmpty()) {
        empty_->setText(BreakageReport::emptyText(period_));
        body_->setCurrentIndex(1);
        return;
    }
    const frame::Look& look = context_.look;
    for (const auto& f : fleets) {
        const QJsonObject fleet = f.toObject();
        auto* card = new QFrame(fleets_);
        card->setProperty("role", QStringLiteral("card"));
        card->setObjectName(QStringLiteral("fleetCard"));
        auto* cardLayout = new QVBoxLayout(card);
        // The sides keep just 1 pixel so the table nearly fills the card; the title row brings its
        // own indent.
        cardLayout->setContentsMargins(1, metrics::kSpaceMd, 1, metrics::kSpaceSm);
        auto* titleRow = new QHBoxLayout;
        titleRow->setContentsMargins(metrics::kSpaceLg, 0, metrics::kSpaceLg, 0);
        auto* title = new QLabel(BreakageReport::fleetTitle(fleet), card);
        title->setObjectName(QStringLiteral("fleetTitle"));
        title->setProperty("role", QStringLiteral("card-title"));
        auto* total =
            new QLabel(BreakageReport::money(fleet.value(QLatin1String("total_breakages"))), card);
        total->setObjectName(QStringLiteral("fleetTotal"));
        total->setProperty("role", QStringLiteral("card-title"));
        titleRow->addWidget(title);
        titleRow->addStretch(1);
        titleRow->addWidget(total);
        cardLayout->addLayout(titleRow);

        const QStringList heads = BreakageReport::columns();
        QList<frame::TableColumn> columns;
        for (int i = 0; i < heads.size(); ++i) {
            // Chosen by position, so it must follow BreakageReport::columns(): 0 and 2 are
            // numbers, 1 is the name, and the rest are amounts.
            frame::ColumnKind kind = i == 1   ? frame::ColumnKind::Name
                                     : i == 2 ? frame::ColumnKind::Number
                                     : i == 0 ? frame::ColumnKind::Number
                                              : frame::ColumnKind::Amount;
            frame::TableColumn column{
                heads.at(i),
                [i](const QJsonObject& o) {
                    return o.value(QLatin1String("cells")).toArray().at(i).toVariant();
                },
                Qt::AlignLeft | Qt::AlignVCenter, nullptr, kind};
            // A driver's total is what is owed: shown in red.
            if (i == heads.size() - 1) {
                // Goes by the row's flag, not by the amount: the totals row keeps the normal
                // colour.
                column.tone = [](const QJsonObject& o) {
                    return o.value(QLatin1String("total")).toBool() ? QString()
                                                                    : QStringLiteral("red");
                };
            }
            columns.append(column);
        }
        // Model and table belong to the card, so deleting the card in the next redraw removes them
        // too.
        auto* model = new frame::RecordTableModel(columns, card);
        QJsonArray records;
        const QList<QStringList> rows = BreakageReport::fleetRows(fleet);
        // Each row of texts becomes a record with its cells and a flag for the totals row, which
        // comes last. With three drivers there are four rows, and r == 3 is flagged.
        for (int r = 0; r < rows.size(); ++r)
            records.append(
                QJsonObject{{QStringLiteral("cells"), QJsonArray::fromStringList(rows.at(r))},
                            {QStringLiteral("total"), r == rows.size() - 1}});
        model->setRecords(records);
        auto* table = new frame::DataTable(look, card);
        table->setObjectName(QStringLiteral("fleetTable"));
        table->setModel(model);
        cardLayout->addWidget(table);
        fleetLayout_->addWidget(card);
    }
    body_->setCurrentIndex(2);
}

QString BreakageReportsScreen::printHtml() const {
    return BreakageReport::printHtml(period_, week_, report(), context_.clock.now());
}

}  // namespace brenmoor::screens
