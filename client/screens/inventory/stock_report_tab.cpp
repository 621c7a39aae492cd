/*
 * Shows a month's stock ledger with totals, filters and paging, and prints or exports the whole
 * month. The month, page, type and search text make up the state; each change to them ends in
 * fetch(), which does nothing while the tab is inactive. The query's changed signal leads to
 * showAnswer(), which fills the table, pager and cards. Print and export do not use the page on
 * view: readWholeMonth() reads the movements afresh with the same filters and hands the result to
 * a callback.
 */
#include "screens/inventory/stock_report_tab.h"

#include "frame/cache/page_info.h"
#include "frame/cache/query_cache.h"
#include "frame/cache/service_fetch.h"
#include "frame/controls/data_table.h"
#include "frame/controls/empty_state.h"
#include "frame/controls/look.h"
#include "frame/controls/pagination_bar.h"
#include "frame/controls/query_view.h"
#include "frame/controls/record_table_model.h"
#include "frame/controls/screen_blocks.h"
#include "frame/controls/summary_card.h"
#include "frame/office_clock.h"
#include "frame/output/csv_download.h"
#include "frame/output/export_button.h"
#include "frame/output/print_window.h"
#include "screens/inventory/inventory_cells.h"
#include "screens/inventory/inventory_labels.h"
#include "screens/inventory/whole_month_report.h"
#include "service/app_context.h"
#include "shell/metrics.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace brenmoor::screens {

namespace {

// Describes the ledger's columns, each with a function that reads its value from one movement
// record. These are the on-screen columns only; the CSV and the printed ledger get theirs from
// MonthlyReport, so a column added here does not appear there.
QList<frame::TableColumn> ledgerColumns() {
    using frame::ColumnKind;
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    // Makes a reader for a plain text field, with orDash() dealing with a missing one. Only the
    // key's pointer is captured, so the key has to be a string literal.
    const auto text = [](const char* key) {
        return [key](const QJsonObject& o) { return QVariant(InventoryLabels::orDash(o, key)); };
    };
    return {{QStringLiteral("Date"),
             [](const QJsonObject& o) {
                 return QVariant(
                     InventoryLabels::ledgerDate(o.value(QLatin1String("created_at")).toString()));
             },
             left, nullptr, ColumnKind::Date},
            {QStringLiteral("Description"),
             [](const QJsonObject& o) {
                 // The item's name is inside the nested `item` object; a record without it gives
                 // an empty object, and orDash() handles that as a missing name.
                 return QVariant(
                     InventoryLabels::orDash(o.value(QLatin1String("item")).toObject(), "name"));
             },
             left, nullptr, ColumnKind::Name},
            {QStringLiteral("Qty"),
             [](const QJsonObject& o) {
                 return QVariant(InventoryLabels::quantity(o.value(QLatin1String("quantity"))));
             },
             left, nullptr, ColumnKind::Number},
            {QStringLiteral("Vendor"), text("vendor"), left, nullptr, ColumnKind::Text},
            {QStringLiteral("Receipt No"), text("receipt_number"), left, nullptr, ColumnKind::Text},
            {QStringLiteral("Vehicle No"), text("vehicle_number"), left, nullptr, ColumnKind::Text},
            {QStringLiteral("Amount"),
             [](const QJsonObject& o) { return QVariant(InventoryLabels::ledgerAmount(o)); }, left,
             nullptr, ColumnKind::Amount},
            {QStringLiteral("Received By"), text("received_by"), left, nullptr, ColumnKind::Text},
            {QStringLiteral("Issued To"), text("issued_to"), left, nullptr, ColumnKind::Text},
            {QStringLiteral("Type"),
             [](const QJsonObject& o) {
                 return QVariant(
                     InventoryLabels::movementText(o.value(QLatin1String("type")).toString()));
             },
             left, nullptr, ColumnKind::Badge,
             [](const QJsonObject& o) {
                 // The tone is worked out from the raw type code and not from the badge's text, so
                 // rewording a label does not alter its colour.
                 return InventoryLabels::movementTone(o.value(QLatin1String("type")).toString());
             }},
            {QStringLiteral("Notes"),
             [](const QJsonObject& o) { return QVariant(InventoryLabels::ledgerNotes(o)); }, left,
             nullptr, ColumnKind::Text}};
}

// Makes a month arrow, which has an icon and no text, so the tooltip is what tells the user its
// purpose.
QToolButton* arrowButton(const frame::Look& look, const QString& icon, const QString& tip,
                         QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setIcon(look.icon(icon, QStringLiteral("text-secondary")));
    button->setToolTip(tip);
    button->setProperty("variant", QStringLiteral("ghost"));
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

}  // namespace

// Builds the bar, cards and ledger, connects them, and finally applies the starting month. The
// clock is kept for the time printed on the report.
StockReportTab::StockReportTab(const frame::ScreenContext& context, InventoryService service,
                               ReportMonth start, QWidget* parent)
    : QWidget(parent),
      clock_(context.clock),
      service_(service),
      month_(start),
      query_(new frame::Query(&context.cache, this)) {
    const frame::Look& look = context.look;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(metrics::kSpaceLg);

    auto* barCard = new QFrame(this);
    barCard->setProperty("role", QStringLiteral("card"));
    auto* bar = new QHBoxLayout(barCard);
    bar->setContentsMargins(metrics::kSpaceLg, metrics::kSpaceLg, metrics::kSpaceLg,
                            metrics::kSpaceLg);
    bar->setSpacing(metrics::kSpaceMd);
    auto* back = arrowButton(look, QStringLiteral("chevron-left"), QStringLiteral("Previous month"),
                             barCard);
    back->setObjectName(QStringLiteral("previousMonth"));
    monthLabel_ = new QLabel(barCard);
    monthLabel_->setObjectName(QStringLiteral("reportMonth"));
    monthLabel_->setProperty("role", QStringLiteral("card-title"));
    monthLabel_->setAlignment(Qt::AlignCenter);
    // Month names differ in length; a minimum width keeps the arrows from shifting as the user
    // steps through the months.
    monthLabel_->setMinimumWidth(150);
    auto* forward =
        arrowButton(look, QStringLiteral("chevron-right"), QStringLiteral("Next month"), barCard);
    forward->setObjectName(QStringLiteral("nextMonth"));
    bar->addWidget(back);
    bar->addWidget(monthLabel_);
    bar->addWidget(forward);
    search_ = new QLineEdit(barCard);
    search_->setObjectName(QStringLiteral("reportSearch"));
    search_->setPlaceholderText(QStringLiteral("Search items..."));
    search_->addAction(look.icon(QStringLiteral("search")), QLineEdit::LeadingPosition);
    search_->setClearButtonEnabled(true);
    bar->addWidget(search_, 1);
    type_ = frame::makeSelect(InventoryLabels::typeChoices(), barCard);
    type_->setObjectName(QStringLiteral("reportType"));
    bar->addWidget(type_);
    print_ = frame::makeButton(look, QStringLiteral("Print"), QStringLiteral("printer"),
                               QStringLiteral("secondary"), barCard);
    print_->setObjectName(QStringLiteral("printReport"));
    bar->addWidget(print_);
    export_ = new frame::ExportButton(look, context.app.notifier, context.downloads, barCard);
    export_->setObjectName(QStringLiteral("exportReport"));
    bar->addWidget(export_);
    progress_ = new QLabel(barCard);
    progress_->setObjectName(QStringLiteral("reportProgress"));
    progress_->setProperty("role", QStringLiteral("muted"));
    progress_->hide();
    bar->addWidget(progress_);
    layout->addWidget(barCard);

    // The lambdas read month_ at the time of the click, so repeated clicks go on from the month
    // last chosen. Going back from January 2025 gives December 2024.
    connect(back, &QToolButton::clicked, this, [this]() { setMonth(month_.previous()); });
    connect(forward, &QToolButton::clicked, this, [this]() { setMonth(month_.next()); });
    // Reacts to each edit of the text, not to Enter, so every change of the search goes through
    // refilter() and starts again at page 1.
    connect(search_, &QLineEdit::textChanged, this, &StockReportTab::refilter);
    connect(type_, &QComboBox::currentIndexChanged, this, &StockReportTab::refilter);
    connect(print_, &QPushButton::clicked, this, [this]() {
        print_->setEnabled(false);
        // The filters and month are copied before the read starts, because it finishes later and
        // the user may have moved on by then. Reading them in the callback could put April's
        // heading over March's movements.
        const QString filters = filterText();
        const ReportMonth month = month_;
        readWholeMonth(
            [this, filters, month](const QJsonObject& whole) {
                // Restores the button by the same test as showAnswer(), and not simply to enabled,
                // since the query may have lost its data while the month was being read. The
                // failure callback does the same.
                print_->setEnabled(query_->hasData());
                frame::PrintWindow::printReport(
                    MonthlyReport::printHtml(whole, month, filters, clock_.now()), window());
            },
            [this]() { print_->setEnabled(query_->hasData()); });
    });
    // The export button supplies two callbacks, and one of them has to be called to end the
    // export. Without data on view the action reports failure at once and makes no request.
    export_->setAction([this](std::function<void(QByteArray)> done, std::function<void()> failed) {
        if (!query_->hasData()) {
            failed();
            return;
        }
        // Only the movements go into the CSV file; the totals and the filters in force appear in
        // the printed form but not here.
        readWholeMonth(
            [done](const QJsonObject& whole) {
                done(frame::csvBytes(
                    MonthlyReport::csvHeader(),
                    MonthlyReport::csvRows(whole.value(QLatin1String("movements")).toArray())));
            },
            failed);
    });

    cardRow_ = new QWidget(this);
    auto* cards = new QHBoxLayout(cardRow_);
    cards->setContentsMargins(0, 0, 0, 0);
    cards->setSpacing(metrics::kSpaceLg);
    // The order is a contract with showAnswer(), which fills cards_ by index: 0 received, 1
    // received value, 2 issued, 3 issued value. Reordering this list alone would put figures under
    // the wrong titles.
    const QList<std::tuple<QString, QString, QString>> figures{
        {QStringLiteral("Total Received"), QStringLiteral("download"), QStringLiteral("green")},
        {QStringLiteral("Received Value"), QStringLiteral("banknote"), QStringLiteral("green")},
        {QStringLiteral("Total Issued"), QStringLiteral("log-out"), QStringLiteral("red")},
        {QStringLiteral("Issued Value"), QStringLiteral("wallet"), QStringLiteral("red")}};
    for (const auto& [title, icon, tone] : figures) {
        auto* card = new frame::SummaryCard(look, title, icon, tone, cardRow_);
        cards->addWidget(card, 1);
        cards_.append(card);
    }
    // Stays hidden until an answer brings a summary, so the cards do not stand empty.
    cardRow_->hide();
    layout->addWidget(cardRow_);

    QVBoxLayout* body = nullptr;
    auto* card = frame::makeCard(QString(), &body, this);
    ledgerTitle_ = new QLabel(card);
    ledgerTitle_->setObjectName(QStringLiteral("ledgerTitle"));
    ledgerTitle_->setProperty("role", QStringLiteral("card-title"));
    ledgerTitle_->setContentsMargins(metrics::kSpaceXl - 1, 0, metrics::kSpaceXl, 0);
    body->addWidget(ledgerTitle_);
    model_ = new frame::RecordTableModel(ledgerColumns(), this);
    table_ = new frame::DataTable(look, card);
    table_->setModel(model_);
    auto* cells = new InventoryCells(look, table_, table_);
    // Tints a row by the direction of its movement. Any type other than these two gets an empty
    // name, meaning no tint.
    cells->setRowTint([](const QJsonObject& m) {
        const QString type = m.value(QLatin1String("type")).toString();
        if (type == QLatin1String("stock_in"))
            return QStringLiteral("green-soft");
        if (type == QLatin1String("stock_out"))
            return QStringLiteral("red-soft");
        return QString();
    });
    table_->setItemDelegate(cells);
    auto* view = new frame::QueryView(
        look, query_, table_,
        new frame::EmptyState(look, QStringLiteral("No movements recorded for this month"),
                              QString(), QStringLiteral("clipboard-list")),
        card);
    // The answer is an object that also carries a summary and page details, so the test has to
    // look at its `movements` array. A month with a summary but no movements counts as empty, as
    // does an answer without the array.
    view->setEmptyTest([](const QVariant& data) {
        return frame::jsonOf(data).toObject().value(QLatin1String("movements")).toArray().isEmpty();
    });
    body->addWidget(view);
    pages_ = new frame::PaginationBar(look, card);
    pages_->setObjectName(QStringLiteral("reportPages"));
    body->addWidget(pages_);
    connect(pages_, &frame::PaginationBar::pageRequested, this, &StockReportTab::setPage);
    layout->addWidget(card);
    layout->addStretch(1);
    connect(query_, &frame::Query::changed, this, &StockReportTab::showAnswer);
    // Comes last because setMonth() writes to the month label, the ledger title and the export
    // button, which must exist by then. Using it here gives the first month its texts and file
    // name the same way as the arrows do.
    setMonth(month_);
}

// Fetches on becoming active, and leaves the query as it is on becoming inactive. Changes of
// month, page or filter made in the meantime are stored, and this fetch picks them up.
void StockReportTab::setActive(bool active) {
    active_ = active;
    if (active)
        fetch();
}

// Moves to another month and brings everything named after it along: the label, the ledger title
// and the export file's name. The type and search stay as they are.
void StockReportTab::setMonth(const ReportMonth& month) {
    month_ = month;
    // The page number belongs to the former month; page 4 of a busy month may not exist in a quiet
    // one.
    page_ = 1;
    monthLabel_->setText(month_.label());
    ledgerTitle_->setText(QStringLiteral("Inventory Ledger \u2014 ") + month_.label());
    export_->setFileName(MonthlyReport::csvFileName(month_));
    fetch();
}

// Gives an empty object when there is no data, so callers can read keys without a check of their
// own and get empty arrays or undefined values.
QJsonObject StockReportTab::answer() const {
    return query_->hasData() ? frame::jsonOf(query_->data()).toObject() : QJsonObject();
}

// Describes the filters for the printed heading. The first entry of the type list counts as no
// choice, and a search of only spaces is ignored. With a type chosen and "tyre" typed, the result
// is the type's text, a comma, and tyre in curly quotes.
QString StockReportTab::filterText() const {
    QStringList parts;
    if (type_->currentIndex() > 0)
        parts.append(type_->currentText());
    if (!search_->text().trimmed().isEmpty())
        parts.append(QStringLiteral("\u201c%1\u201d").arg(search_->text().trimmed()));
    return parts.join(QStringLiteral(", "));
}

void StockReportTab::setPage(int page) {
    // Only the lower end is limited here; the pages on offer come from the last page that
    // showAnswer() gives to the pagination bar.
    page_ = std::max(1, page);
    fetch();
}

// A narrower filter may leave fewer pages than the one on view, so any change of filter goes back
// to the first.
void StockReportTab::refilter() {
    page_ = 1;
    fetch();
}

// The single source of month, type and search for the table, the print and the export, which keeps
// the three in agreement. It has no paging, as fetch() and WholeMonthReport need different pages.
QueryParams StockReportTab::reportQuery() const {
    return MonthlyReport::query(month_, type_->currentData().toString(), search_->text());
}

// Reads the month with a new reader for each call, then runs `done` with the complete report or
// `failed` without one. The filters are taken at the moment of the call, so later changes on the
// tab do not alter a read under way.
void StockReportTab::readWholeMonth(std::function<void(const QJsonObject&)> done,
                                    std::function<void()> failed) {
    auto* reader = new WholeMonthReport(service_, reportQuery(), WholeMonthReport::kPerPage, this);
    connect(reader, &WholeMonthReport::progress, this, [this](int fetched, int total) {
        progress_->setText(QStringLiteral("Reading %1 of %2 movements\u2026")
                               .arg(QLocale().toString(fetched), QLocale().toString(total)));
        // Shows the label only while something is left to read: 200 of 450 is shown, 450 of 450
        // hides it, and so does 0 of 0.
        progress_->setVisible(fetched < total);
    });
    // The progress label is hidden before the callback runs, so it is already gone when the
    // callback opens a print window or hands over the file.
    connect(reader, &WholeMonthReport::finished, this, [this, done](const QJsonObject& whole) {
        progress_->hide();
        done(whole);
    });
    connect(reader, &WholeMonthReport::failed, this, [this, failed]() {
        progress_->hide();
        failed();
    });
    // Started only after the three signals are connected, so that none can be missed, even one
    // sent during start() itself.
    reader->start();
}

// Asks for the current page of the current month and filters. While the tab is inactive it returns
// at once, which lets the setters call it freely.
void StockReportTab::fetch() {
    if (!active_)
        return;
    const QString type = type_->currentData().toString();
    const QString search = search_->text();
    QueryParams query = reportQuery();
    // Paging is added to a local copy of the query, so the parameters that print and export use
    // stay free of it.
    query.append({QStringLiteral("page"), page_});
    query.append({QStringLiteral("per_page"), kPerPage});
    InventoryService service = service_;
    // The key lists the values that can change the answer. The page size is left out because it
    // does not vary between calls. The fetch function holds its own copies of the service and
    // query, so it asks for what the key says even if the tab has since changed.
    query_->setKey(
        {QStringLiteral("inventory-report"), month_.month, month_.year, type, search, page_},
        frame::serviceFetch([service, query]() mutable { return service.monthlyReport(query); }));
}

// Brings the table, pager, cards and print button in line with the query. With no data, answer()
// is an empty object, so the table is emptied and the cards are hidden.
void StockReportTab::showAnswer() {
    const QJsonObject report = answer();
    model_->setRecords(report.value(QLatin1String("movements")).toArray());
    const frame::PageInfo info = frame::PageInfo::fromJson(report);
    pages_->setPages(info.currentPage, info.lastPage);
    const QJsonValue summary = report.value(QLatin1String("summary"));
    // The cards need a summary object; if it is missing or null the row is hidden, so old totals
    // do not stand beside another month's ledger.
    cardRow_->setVisible(summary.isObject());
    if (summary.isObject()) {
        const QJsonObject s = summary.toObject();
        // The totals are the service's own and not sums of the table, which holds just one page of
        // the month. The indexes follow the order in which the constructor created the cards.
        cards_.at(0)->setValueText(
            InventoryLabels::quantity(s.value(QLatin1String("total_received"))));
        cards_.at(1)->setValueText(
            InventoryLabels::naira(s.value(QLatin1String("total_received_value"))));
        cards_.at(2)->setValueText(
            InventoryLabels::quantity(s.value(QLatin1String("total_issued"))));
        cards_.at(3)->setValueText(
            InventoryLabels::naira(s.value(QLatin1String("total_issued_value"))));
    }
    print_->setEnabled(query_->hasData());
}

}  // namespace brenmoor::screens
