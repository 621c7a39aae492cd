/*
 * Builds the payroll year page once in the constructor and from then on only refills it. A year
 * change goes through setYear, which sets the titles and calls fetch; fetch points the query at
 * the new year, and showSummary draws whatever the query holds, both at once and again on each
 * change signal. The cards are matched to their figures by position, so the lists in the
 * constructor and the ones in showSummary must keep the same order. Resizing only moves the cards
 * between two grid arrangements and loads nothing.
 */
#include "screens/payroll/payroll_overview_screen.h"

#include "frame/cache/query_cache.h"
#include "frame/cache/service_fetch.h"
#include "frame/controls/icon_button.h"
#include "frame/controls/page_header.h"
#include "frame/controls/screen_blocks.h"
#include "frame/controls/spinner.h"
#include "frame/controls/summary_card.h"
#include "screens/payroll/payroll_chart.h"
#include "screens/payroll/payroll_format.h"
#include "screens/payroll/payroll_link_card.h"
#include "screens/payroll/payroll_summary.h"
#include "service/app_context.h"
#include "shell/metrics.h"
#include "shell/router.h"
#include "shell/theme.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QScrollArea>
#include <QTableWidget>
#include <QVBoxLayout>

namespace brenmoor::screens {

namespace {

// Month, a count and an amount for each of three groups, and the total: 1 + 3 * 2 + 1 = 8. The
// month and footer rows must bring as many cells.
constexpr int kColumns = 8;
constexpr int kHeadRows = 2;

// Makes one table cell that can be neither selected nor edited, as it carries only the enabled
// flag. `head` wins over `amount`: a head cell is centred and bold whatever `amount` says. The
// caller hands the item to the table, which then owns it.
QTableWidgetItem* cell(const QString& text, bool head, bool amount) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled);
    item->setTextAlignment((head ? Qt::AlignCenter : (amount ? Qt::AlignRight : Qt::AlignLeft)) |
                           Qt::AlignVCenter);
    if (head) {
        QFont font = item->font();
        font.setBold(true);
        item->setFont(font);
    }
    return item;
}

}  // namespace

PayrollOverviewScreen::PayrollOverviewScreen(const frame::ScreenContext& context,
                                             PayrollService service, QWidget* parent)
    : QWidget(parent),
      context_(context),
      service_(service),
      currentYear_(context.clock.today().year()),
      year_(context.clock.today().year()),
      query_(new frame::Query(&context.cache, this)) {
    setObjectName(QStringLiteral("payrollOverviewScreen"));
    const frame::Look& look = context.look;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(metrics::kSpaceXl);

    auto* header = new frame::PageHeader(
        QStringLiteral("Payroll"),
        QStringLiteral(
            "Monthly expense overview for staff payslips, driver payslips, and invoices"),
        this);
    auto* switcher = new QWidget(header);
    auto* switcherLayout = new QHBoxLayout(switcher);
    switcherLayout->setContentsMargins(0, 0, 0, 0);
    switcherLayout->setSpacing(metrics::kSpaceSm);
    back_ =
        new frame::IconButton(look, QStringLiteral("chevron-left"), QStringLiteral("Previous year"),
                              QStringLiteral("text-muted"), switcher);
    yearLabel_ = new QLabel(switcher);
    yearLabel_->setObjectName(QStringLiteral("payrollYear"));
    yearLabel_->setProperty("role", QStringLiteral("card-title"));
    forward_ =
        new frame::IconButton(look, QStringLiteral("chevron-right"), QStringLiteral("Next year"),
                              QStringLiteral("text-muted"), switcher);
    switcherLayout->addWidget(back_);
    switcherLayout->addWidget(yearLabel_);
    switcherLayout->addWidget(forward_);
    header->addAction(switcher);
    layout->addWidget(header);
    // The handlers read year_ at the click, so repeated clicks step on from the year last set.
    connect(back_, &QToolButton::clicked, this, [this]() { setYear(year_ - 1); });
    connect(forward_, &QToolButton::clicked, this, [this]() { setYear(year_ + 1); });

    // showSummary fills these cards by index: the order here must match its `counts`, and the
    // invoices must stay fifth, since index 4 picks the invoice wording.
    const QList<std::tuple<QString, QString, QString>> links{
        {QStringLiteral("Staff Payslip"), QStringLiteral("/dashboard/payroll/staff-payslip"),
         QStringLiteral("users")},
        {QStringLiteral("Driver Payslip"), QStringLiteral("/dashboard/payroll/driver-payslip"),
         QStringLiteral("truck")},
        {QStringLiteral("T-Mate Payslip"), QStringLiteral("/dashboard/payroll/tmate-payslip"),
         QStringLiteral("user")},
        {QStringLiteral("Others Payslip"), QStringLiteral("/dashboard/payroll/others-payslip"),
         QStringLiteral("receipt")},
        {QStringLiteral("Invoices"), QStringLiteral("/dashboard/payroll/invoices"),
         QStringLiteral("file-text")}};
    linkGrid_ = new QGridLayout;
    linkGrid_->setSpacing(metrics::kSpaceLg);
    for (const auto& [title, route, icon] : links) {
        auto* card = new PayrollLinkCard(look, title, icon, this);
        links_.append(card);
        // The route is copied into the handler, because `links` is gone when the constructor ends.
        connect(card, &PayrollLinkCard::clicked, this,
                [this, path = route]() { context_.app.router.navigate(path); });
    }
    layout->addLayout(linkGrid_);

    totalsRow_ = new QWidget(this);
    totalsGrid_ = new QGridLayout(totalsRow_);
    totalsGrid_->setContentsMargins(0, 0, 0, 0);
    totalsGrid_->setSpacing(metrics::kSpaceLg);
    // The order is the one in which showSummary writes the four values.
    const QList<std::tuple<QString, QString, QString>> totals{
        {QStringLiteral("Staff Net Pay"), QStringLiteral("users"), QStringLiteral("blue")},
        {QStringLiteral("Driver Salary"), QStringLiteral("truck"), QStringLiteral("green")},
        {QStringLiteral("Invoices Total"), QStringLiteral("file-text"), QStringLiteral("purple")},
        {QStringLiteral("Grand Total"), QStringLiteral("banknote"), QStringLiteral("orange")}};
    for (const auto& [title, icon, tone] : totals) {
        auto* card = new frame::SummaryCard(look, title, icon, tone, totalsRow_);
        totals_.append(card);
    }
    // Puts the link cards and the total cards into their grids for the first time, so both lists
    // must be filled by now. It matches wide_, which starts true; the first resize corrects it on
    // a narrow page.
    arrangeCards(true);
    layout->addWidget(totalsRow_);

    QVBoxLayout* chartBody = nullptr;
    auto* chartCard = frame::makeCard(QString(), &chartBody, this);
    chartCard_ = chartCard;
    chartTitle_ = new QLabel(chartCard);
    chartTitle_->setProperty("role", QStringLiteral("card-title"));
    chartBody->setContentsMargins(metrics::kSpaceXl, metrics::kSpaceLg, metrics::kSpaceXl,
                                  metrics::kSpaceMd);
    chartBody->addWidget(chartTitle_);
    chart_ = new PayrollChart(context.app.theme, chartCard);
    chartBody->addWidget(chart_);
    layout->addWidget(chartCard);

    QVBoxLayout* tableBody = nullptr;
    auto* tableCard = frame::makeCard(QString(), &tableBody, this);
    tableTitle_ = new QLabel(tableCard);
    tableTitle_->setProperty("role", QStringLiteral("card-title"));
    tableTitle_->setContentsMargins(metrics::kSpaceXl - 1, 0, metrics::kSpaceXl, 0);
    tableBody->addWidget(tableTitle_);
    loading_ = new QWidget(tableCard);
    auto* loadingLayout = new QHBoxLayout(loading_);
    loadingLayout->addStretch(1);
    loadingLayout->addWidget(new frame::Spinner(look, 24, loading_));
    auto* loadingText = new QLabel(QStringLiteral("Loading summary..."), loading_);
    loadingText->setProperty("role", QStringLiteral("muted"));
    loadingLayout->addWidget(loadingText);
    loadingLayout->addStretch(1);
    tableBody->addWidget(loading_);
    table_ = new QTableWidget(tableCard);
    table_->setObjectName(QStringLiteral("payrollBreakdown"));
    table_->setColumnCount(kColumns);
    // Both headers are hidden because the two-line head with its merged cells is drawn as ordinary
    // rows 0 and 1. The vertical header still measures the rows, which showSummary uses for the
    // height.
    table_->horizontalHeader()->hide();
    table_->verticalHeader()->hide();
    table_->setSelectionMode(QAbstractItemView::NoSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setFocusPolicy(Qt::NoFocus);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // The table is always as high as its rows, so it needs no scroll bar of its own.
    table_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tableBody->addWidget(table_);
    layout->addWidget(tableCard);
    layout->addStretch(1);

    // These come last: setYear writes to the labels and runs showSummary, which touches the cards,
    // the chart and the table, so all of them must exist.
    connect(query_, &frame::Query::changed, this, &PayrollOverviewScreen::showSummary);
    setYear(year_);
}

// Lays both card lists out row by row. With three columns the fifth link (index 4) lands in row 4
// / 3 = 1, column 4 % 3 = 1; with two columns the fourth total lands in row 1, column 1.
void PayrollOverviewScreen::arrangeCards(bool wide) {
    const auto place = [](QGridLayout* grid, const auto& cards, int columns) {
        // The cards leave the grid before they are placed again, so none keeps its old cell. On
        // the first call there is nothing to remove.
        for (auto* card : cards)
            grid->removeWidget(card);
        for (int i = 0; i < cards.size(); ++i)
            grid->addWidget(cards.at(i), i / columns, i % columns);
        // Runs over five columns, the widest arrangement, to take the stretch from columns no
        // longer used. Otherwise going from five to three columns would leave two empty ones
        // claiming width.
        for (int c = 0; c < 5; ++c)
            grid->setColumnStretch(c, c < columns ? 1 : 0);
    };
    place(linkGrid_, links_, wide ? 5 : 3);
    place(totalsGrid_, totals_, wide ? 4 : 2);
    wide_ = wide;
}

void PayrollOverviewScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Below this the five links and four large figures no longer fit side by side.
    constexpr int kWideEnough = 1080;
    // The cards move only when the width crosses the limit, not on every resize step; exactly 1080
    // counts as wide.
    const bool wide = width() >= kWideEnough;
    if (wide != wide_)
        arrangeCards(wide);
}

// A later year than the current one is cut to the current one, and the forward button is disabled
// there. There is no lower limit. The current year is read once, when the screen is made.
void PayrollOverviewScreen::setYear(int year) {
    year_ = std::min(year, currentYear_);
    yearLabel_->setText(QString::number(year_));
    forward_->setEnabled(year_ < currentYear_);
    chartTitle_->setText(QStringLiteral("Monthly Comparison \u2014 %1").arg(year_));
    tableTitle_->setText(QStringLiteral("Monthly Breakdown \u2014 %1").arg(year_));
    fetch();
}

void PayrollOverviewScreen::fetch() {
    // The loader gets its own copies of the service and the year, so it neither reaches into the
    // screen nor picks up a later year_ when it runs. It is mutable because summary() is not
    // const.
    PayrollService service = service_;
    const int year = year_;
    // The year is part of the key, so each year's answer is kept apart from the others.
    query_->setKey(
        {QStringLiteral("payroll-summary"), year},
        frame::serviceFetch([service, year]() mutable { return service.summary(year); }));
    // Draws the state for the new key at once, without waiting for the change signal; the previous
    // year's figures do not stay on screen under the new title.
    showSummary();
}

// Redraws the whole page from the query and may run any number of times. Loading and loaded are
// asked separately: the first shows the spinner row, the second the totals, the chart and the
// month rows.
void PayrollOverviewScreen::showSummary() {
    const bool loaded = query_->hasData();
    const bool loading = query_->isLoading();
    loading_->setVisible(loading);
    totalsRow_->setVisible(loaded);
    chartCard_->setVisible(loaded);

    // Starts over: the old spans go first, then cutting the table to the head rows drops the month
    // and footer rows of the last run. The head cells are set anew, and setItem replaces the ones
    // already there.
    table_->clearSpans();
    table_->setRowCount(kHeadRows);
    table_->setItem(0, 0, cell(QStringLiteral("Month"), true, false));
    table_->setSpan(0, 0, 2, 1);
    const QStringList groups{QStringLiteral("Staff Payslips"), QStringLiteral("Driver Payslips"),
                             QStringLiteral("Invoices")};
    // Group g covers columns 1 + 2g and 2 + 2g, so the drivers (g = 1) take columns 3 and 4. The
    // group name spans both in row 0, with "#" and "Amount" under it in row 1.
    for (int g = 0; g < groups.size(); ++g) {
        table_->setItem(0, 1 + 2 * g, cell(groups.at(g), true, false));
        table_->setSpan(0, 1 + 2 * g, 1, 2);
        table_->setItem(1, 1 + 2 * g, cell(QStringLiteral("#"), true, false));
        table_->setItem(1, 2 + 2 * g, cell(QStringLiteral("Amount"), true, false));
    }
    table_->setItem(0, kColumns - 1, cell(QStringLiteral("Total"), true, false));
    table_->setSpan(0, kColumns - 1, 2, 1);

    const PayrollSummary summary =
        loaded ? PayrollSummary::fromJson(frame::jsonOf(query_->data()).toObject())
               : PayrollSummary{};
    const PayrollSummary::Totals& t = summary.totals;
    // Same order as the link cards. Until the year is loaded the lines are blank rather than
    // showing a zero that is not known.
    const QList<int> counts{t.staffCount, t.driverCount, t.tmateCount, t.othersCount,
                            t.invoicesCount};
    for (int i = 0; i < links_.size(); ++i)
        links_.at(i)->setLine(loaded ? PayrollSummary::countLine(counts.at(i), i == 4) : QString());
    // Without data only the two head rows stay, and the totals and the chart, hidden above, keep
    // their old values unseen.
    if (!loaded) {
        table_->setFixedHeight(table_->verticalHeader()->length() + 4);
        return;
    }
    totals_.at(0)->setValueText(PayrollFormat::money(t.staffNetPay));
    totals_.at(1)->setValueText(PayrollFormat::money(t.driverSalary));
    totals_.at(2)->setValueText(PayrollFormat::money(t.invoicesTotal));
    totals_.at(3)->setValueText(PayrollFormat::money(t.grandTotal));
    chart_->setSummary(summary);

    for (const PayrollSummary::Month& month : summary.months) {
        // The row is added at the end, so the first month goes into row 2, just under the head.
        const int row = table_->rowCount();
        table_->insertRow(row);
        const QStringList cells = month.cells();
        for (int c = 0; c < cells.size(); ++c) {
            // Every column but the month name is right-aligned, the counts as well as the amounts.
            QTableWidgetItem* item = cell(cells.at(c), false, c > 0);
            // A month with nothing stored is drawn greyed.
            if (month.isEmpty())
                item->setForeground(context_.app.theme.color(QStringLiteral("text-muted")));
            table_->setItem(row, c, item);
        }
    }
    const int footer = table_->rowCount();
    table_->insertRow(footer);
    // The footer uses the head style, so its figures are bold and centred, unlike those of the
    // months above.
    const QStringList cells = t.cells();
    for (int c = 0; c < cells.size(); ++c)
        table_->setItem(footer, c, cell(cells.at(c), true, c > 0));
    // Fits the table to the rows now present: the header's length is the sum of the row heights,
    // and 4 more pixels leave room around them.
    table_->setFixedHeight(table_->verticalHeader()->length() + 4);
}

}  // namespace brenmoor::screens
