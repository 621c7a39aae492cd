/*
 * Lays out a page listing one week's records and keeps it in step with a list controller. Input
 * flows one way: the week picker, search box, selects and page control end in calls on the
 * controller. Answers come back through its changed signal to showAnswer, which updates the
 * subtitle, the showing line and the page control, and calls showRows only when the rows differ.
 * Both the filters sent and the subtitle come from week_, so selectWeek sets it before it touches
 * the controller.
 */
#include "screens/trips/week_list_page.h"

#include "frame/cache/list_params.h"
#include "frame/cache/page_info.h"
#include "frame/cache/query_cache.h"
#include "frame/controls/data_table.h"
#include "frame/controls/empty_state.h"
#include "frame/controls/flow_layout.h"
#include "frame/controls/look.h"
#include "frame/controls/page_header.h"
#include "frame/controls/pagination_bar.h"
#include "frame/controls/query_view.h"
#include "frame/controls/record_table_model.h"
#include "frame/controls/refresh_button.h"
#include "frame/controls/week_picker.h"
#include "frame/list/list_controller.h"
#include "shell/metrics.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace brenmoor::screens {

// The range goes out as ISO year-month-day text, with the week's Sunday as its last day. The
// constructor and selectWeek both build it here, so the first request and later ones name it the
// same way.
QList<QPair<QString, QVariant>> weekFilters(const TripWeek& week) {
    return {{QStringLiteral("start_date"), week.monday.toString(Qt::ISODate)},
            {QStringLiteral("end_date"), week.sunday.toString(Qt::ISODate)}};
}

WeekListPage::WeekListPage(const frame::ScreenContext& context, frame::ListDeclaration declaration,
                           const QDate& today, QWidget* parent)
    : QWidget(parent), context_(context) {
    const frame::Look& look = context.look;
    const QList<frame::WeekEntry> weeks = offeredWeekEntries(today, WeekLabel::WithYear);
    if (!weeks.isEmpty())
        week_ = TripWeek::of(weeks.first().weekNumber, weeks.first().year);
    // Replaces any initial filters in the caller's declaration, and must come before the move
    // below so that the controller starts out with the week's range.
    declaration.initialFilters = weekFilters(week_);
    controller_ = new frame::ListController(context.cache, std::move(declaration), this);
    // The parameter has been moved from, so everything below reads the controller's declaration
    // instead.
    const frame::ListDeclaration& d = controller_->declaration();

    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(metrics::kSpaceXl);
    weeks_ = new frame::WeekPicker(look, this);
    weeks_->setToday(today);
    weeks_->setWeeks(weeks);
    weeks_->setSelected(week_.week, week_.year);
    outer->addWidget(weeks_, 0, Qt::AlignTop);

    auto* main = new QWidget(this);
    auto* layout = new QVBoxLayout(main);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(metrics::kSpaceLg);
    outer->addWidget(main, 1);

    header_ = new frame::PageHeader(d.title, QString(), main);
    refresh_ = new frame::RefreshButton(look, header_);
    refresh_->addQuery(controller_->query());
    header_->addAction(refresh_);
    layout->addWidget(header_);

    // Many rates and fleets wrap onto a second line rather than widen the page.
    chipBox_ = new QWidget(main);
    chipRow_ = new frame::FlowLayout(chipBox_, metrics::kSpaceSm);
    layout->addWidget(chipBox_);

    auto* filterCard = new QFrame(main);
    filterCard->setProperty("role", QStringLiteral("card"));
    filterRow_ = new QHBoxLayout(filterCard);
    filterRow_->setContentsMargins(metrics::kSpaceLg, metrics::kSpaceMd, metrics::kSpaceLg,
                                   metrics::kSpaceMd);
    filterRow_->setSpacing(metrics::kSpaceMd);
    search_ = new QLineEdit(filterCard);
    search_->setObjectName(QStringLiteral("listSearch"));
    search_->setPlaceholderText(d.searchPlaceholder);
    search_->addAction(look.icon(QStringLiteral("search")), QLineEdit::LeadingPosition);
    search_->setClearButtonEnabled(true);
    filterRow_->addWidget(search_, 1);
    connect(search_, &QLineEdit::textChanged, controller_, &frame::ListController::setSearchText);
    connect(search_, &QLineEdit::returnPressed, controller_, &frame::ListController::sendSearch);
    pageSize_ = new QComboBox(filterCard);
    pageSize_->setObjectName(QStringLiteral("pageSizeSelect"));
    for (int size : d.pageSizes)
        pageSize_->addItem(QStringLiteral("%1 / page").arg(size), size);
    // indexOf gives -1 for a size that is not offered, and max turns that into the first entry;
    // with sizes 10, 25 and 50 and a page size of 25 the index is 1. Filling and choosing come
    // before the connect below, so building the page does not call setPageSize.
    pageSize_->setCurrentIndex(std::max(0, int(d.pageSizes.indexOf(d.pageSize))));
    filterRow_->addWidget(pageSize_);
    connect(pageSize_, &QComboBox::currentIndexChanged, this,
            [this]() { controller_->setPageSize(pageSize_->currentData().toInt()); });
    layout->addWidget(filterCard);

    auto* listCard = new QFrame(main);
    listCard->setProperty("role", QStringLiteral("card"));
    auto* body = new QVBoxLayout(listCard);
    body->setContentsMargins(1, metrics::kSpaceSm, 1, metrics::kSpaceMd);
    auto* content = new QWidget(listCard);
    auto* contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->setSpacing(metrics::kSpaceMd);
    model_ = new frame::RecordTableModel(d.columns, this);
    table_ = new frame::DataTable(look, content);
    table_->setModel(model_);
    table_->setLeadingColumns(d.leadingColumns);
    contentLayout->addWidget(table_);
    auto* foot = new QHBoxLayout;
    foot->setContentsMargins(metrics::kSpaceLg, 0, metrics::kSpaceLg, 0);
    showing_ = new QLabel(content);
    showing_->setObjectName(QStringLiteral("showingText"));
    showing_->setProperty("role", QStringLiteral("muted"));
    foot->addWidget(showing_);
    foot->addStretch(1);
    pages_ = new frame::PaginationBar(look, content);
    foot->addWidget(pages_);
    contentLayout->addLayout(foot);
    body->addWidget(new frame::QueryView(
        look, controller_->query(), content,
        new frame::EmptyState(look, d.emptyTitle, d.emptyHint, d.emptyIcon), listCard));
    layout->addWidget(listCard);
    layout->addStretch(1);

    connect(pages_, &frame::PaginationBar::pageRequested, controller_,
            &frame::ListController::setPage);
    connect(weeks_, &frame::WeekPicker::weekSelected, this, &WeekListPage::selectWeek);
    connect(controller_, &frame::ListController::changed, this, &WeekListPage::showAnswer);
    // The signal covers only later changes, so the labels and the page control are filled once
    // here from what the controller holds now.
    showAnswer();
}

// The choices are added before the connect, so filling the select does not call setFilter. The
// first choice has to be the one that filters nothing, because selectWeek puts the select back to
// index 0 without telling the controller its value.
QComboBox* WeekListPage::addFilterSelect(const QString& filter,
                                         const QList<QPair<QString, QVariant>>& choices) {
    auto* select = new QComboBox;
    select->setObjectName(filter + QStringLiteral("Filter"));
    for (const auto& [label, value] : choices)
        select->addItem(label, value);
    // Inserting at the page size select's place keeps that one last and the filters in the order
    // they were added. The layout also gives the parentless select its parent, which then owns it.
    filterRow_->insertWidget(filterRow_->indexOf(pageSize_), select);
    selects_.append(select);
    connect(select, &QComboBox::currentIndexChanged, this,
            [this, select, filter]() { controller_->setFilter(filter, select->currentData()); });
    return select;
}

void WeekListPage::addHeaderAction(QWidget* action) {
    header_->addAction(action);
}

void WeekListPage::setChips(const QList<TripChip>& chips) {
    // takeAt hands the item to the caller, and deleting a layout item leaves its widget alive, so
    // both are deleted; the widget goes first because it is reached through the item.
    while (QLayoutItem* item = chipRow_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const TripChip& c : chips) {
        auto* chip = new QLabel(c.text, chipBox_);
        chip->setObjectName(QStringLiteral("tripChip"));
        chip->setProperty("role", QStringLiteral("badge"));
        chip->setProperty("tone", c.tone);
        chip->setFixedHeight(24);
        chipRow_->addWidget(chip);
    }
    // A hidden box takes no room in the layout, so a week without chips leaves no gap above the
    // filters.
    chipBox_->setVisible(!chips.isEmpty());
}

// Goes straight to showRows, without the comparison in showAnswer, so the new order applies at
// once to the records already loaded. An empty function brings back the controller's own order.
void WeekListPage::setRowOrder(std::function<QJsonArray(QJsonArray)> order) {
    order_ = std::move(order);
    showRows();
}

QString WeekListPage::showingText() const {
    const frame::PageInfo page = controller_->pageInfo();
    return QStringLiteral("Showing %1\u2013%2 of %3").arg(page.from).arg(page.to).arg(page.total);
}

void WeekListPage::showRows() {
    const QJsonArray rows = order_ ? order_(controller_->records()) : controller_->records();
    // Sent while the model still holds the old rows; rowsShown follows once it holds the new ones.
    // The refit comes last, after directly connected listeners have done their work on the new
    // rows.
    emit rowsChanging();
    model_->setRecords(rows);
    emit rowsShown();
    table_->refit();
}

void WeekListPage::showAnswer() {
    const frame::PageInfo page = controller_->pageInfo();
    header_->setSubtitle(weekSubtitle(week_, page.total));
    showing_->setText(showingText());
    pages_->setPages(page.currentPage, page.lastPage);
    // The order is applied before comparing because the model holds reordered rows; raw records
    // would seem changed whenever the order moved a row. Equal rows leave the model alone and send
    // neither rowsChanging nor rowsShown.
    const QJsonArray rows = order_ ? order_(controller_->records()) : controller_->records();
    if (model_->records() != rows)
        showRows();
}

void WeekListPage::selectWeek(int week, int year) {
    week_ = TripWeek::of(week, year);
    weeks_->setSelected(week, year);
    {
        // With signals blocked, these resets do not reach setSearchText or setFilter one by one;
        // the single clearFilters call below hands the controller the new week's range.
        const QSignalBlocker quiet(search_);
        search_->clear();
    }
    for (QComboBox* select : std::as_const(selects_)) {
        const QSignalBlocker quiet(select);
        select->setCurrentIndex(0);
    }
    controller_->clearFilters(weekFilters(week_));
    emit weekChanged();
}

}  // namespace brenmoor::screens
