/*
 * Lays out the weekly breakage page and runs its cycle of typing and saving. The week's trips and
 * the product prices come from two queries that both lead to arrive(), which feeds grid_, the
 * store that the cards, the CSV file and the saves read. A keystroke goes through edited() into
 * grid_, marks the row busy so that a refetch keeps the typed value, and restarts the row's own
 * timer. The timer, leaving the cell or changing week calls save(), which sends one request per
 * row at a time. Success lifts the mark and invalidates the cached breakage data.
 */
#include "screens/breakages/breakage_entry_screen.h"

#include "screens/breakages/breakage_grid_csv.h"

#include "frame/cache/query_cache.h"
#include "frame/cache/service_fetch.h"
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
#include "frame/list/text_cell_delegate.h"
#include "frame/output/csv_download.h"
#include "frame/output/download_notice.h"
#include "screens/breakages/breakage_entry_values.h"
#include "screens/breakages/breakage_grid_model.h"
#include "service/app_context.h"
#include "service/error_message.h"
#include "service/service_reply.h"
#include "shell/metrics.h"
#include "shell/notifier.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace brenmoor::screens {

namespace {

// The list may be the reply itself or sit under "data" in an object; any other shape gives an
// empty array.
QJsonArray productsOf(const QJsonValue& data) {
    return data.isArray() ? data.toArray() : data.toObject().value(QLatin1String("data")).toArray();
}

}  // namespace

// The widget pointers have no initial value in the class, so each must be assigned before the
// closing selectMode() and selectWeek(), which use nearly all of them.
BreakageEntryScreen::BreakageEntryScreen(const frame::ScreenContext& context,
                                         BreakagesService breakages, QWidget* parent)
    : QWidget(parent), context_(context), breakages_(breakages) {
    const QDate today = context.clock.today();
    setObjectName(QStringLiteral("breakageEntryScreen"));
    const frame::Look& look = context.look;
    weekly_ = new frame::Query(&context.cache, this);
    products_ = new frame::Query(&context.cache, this);

    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(metrics::kSpaceXl);
    weeks_ = new frame::WeekPicker(look, this);
    weeks_->setToday(today);
    const QList<frame::WeekEntry> offered = offeredWeekEntries(today, WeekLabel::NumberOnly);
    weeks_->setWeeks(offered);
    outer->addWidget(weeks_, 0, Qt::AlignTop);
    connect(weeks_, &frame::WeekPicker::weekSelected, this, &BreakageEntryScreen::selectWeek);

    auto* main = new QWidget(this);
    auto* layout = new QVBoxLayout(main);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(metrics::kSpaceXl);
    outer->addWidget(main, 1);

    auto* header = new frame::PageHeader(
        QStringLiteral("Breakage Management"),
        QStringLiteral("Weekly inline breakage editing \u2014 one row per product per trip"), main);
    auto* refresh = new frame::RefreshButton(look, header);
    // Only the week's trips are tied to this button, not the product prices.
    refresh->addQuery(weekly_);
    header->addAction(refresh);
    export_ = frame::makeButton(look, QStringLiteral("Export CSV"), QStringLiteral("download"),
                                QStringLiteral("primary"), header);
    export_->setObjectName(QStringLiteral("exportBreakages"));
    connect(export_, &QPushButton::clicked, this, [this]() { exportCsv(); });
    header->addAction(export_);
    layout->addWidget(header);

    auto* tabRow = new QHBoxLayout;
    tabRow->setSpacing(metrics::kSpaceSm);
    const QStringList tabNames{QStringLiteral("Bottle Breakages"), QStringLiteral("Can Breakages")};
    // Tab 0 is bottles and tab 1 cans; selectMode() relies on the same order to highlight the open
    // one.
    for (int i = 0; i < tabNames.size(); ++i) {
        QPushButton* tab =
            frame::makeButton(look, tabNames.at(i), QString(), QStringLiteral("secondary"), main);
        tab->setObjectName(QStringLiteral("breakageModeTab"));
        tabRow->addWidget(tab);
        tabs_.append(tab);
        connect(tab, &QPushButton::clicked, this,
                [this, i]() { selectMode(i == 0 ? BreakageMode::Bottle : BreakageMode::Can); });
    }
    tabRow->addStretch(1);
    layout->addLayout(tabRow);

    auto* cardRow = new QHBoxLayout;
    cardRow->setSpacing(metrics::kSpaceLg);
    // updateCards() fills the cards by position, so this order has to match it.
    const QList<std::tuple<QString, QString, QString>> cardLooks{
        {QStringLiteral("Total Trips"), QStringLiteral("truck"), QStringLiteral("blue")},
        {QStringLiteral("With Breakage Data"), QStringLiteral("clipboard-list"),
         QStringLiteral("orange")},
        {QStringLiteral("Total Breakage Value"), QStringLiteral("banknote"),
         QStringLiteral("red")}};
    for (const auto& [title, icon, tone] : cardLooks) {
        auto* card = new frame::SummaryCard(look, title, icon, tone, main);
        cardRow->addWidget(card, 1);
        cards_.append(card);
    }
    layout->addLayout(cardRow);

    auto* listCard = new QFrame(main);
    listCard->setProperty("role", QStringLiteral("card"));
    auto* cardLayout = new QVBoxLayout(listCard);
    cardLayout->setContentsMargins(1, metrics::kSpaceSm, 1, metrics::kSpaceSm);
    // The pages are chosen by index in showRows(): 0 the spinner, 1 the message, 2 the grid. They
    // must be added in that order.
    body_ = new QStackedWidget(listCard);
    auto* loading = new QWidget;
    auto* loadingLayout = new QVBoxLayout(loading);
    loadingLayout->addWidget(new frame::Spinner(look, 28, loading), 0, Qt::AlignCenter);
    loading->setMinimumHeight(160);
    body_->addWidget(loading);
    empty_ = new QLabel;
    empty_->setObjectName(QStringLiteral("breakageEmpty"));
    empty_->setProperty("role", QStringLiteral("muted"));
    empty_->setAlignment(Qt::AlignCenter);
    empty_->setMinimumHeight(160);
    body_->addWidget(empty_);
    table_ = new frame::DataTable(look, listCard);
    table_->setObjectName(QStringLiteral("breakageGrid"));
    model_ = new BreakageGridModel(grid_, this);
    table_->setModel(model_);
    // Date, truck and driver say whose debt a row is, so they stay while the figures scroll.
    table_->setLeadingColumns(3);
    // A week has many rows: the grid scrolls in its card, its head row and sideways scroll bar
    // in view.
    table_->setScrollsItself(true);
    body_->addWidget(table_);
    cardLayout->addWidget(body_);
    layout->addWidget(listCard);
    // This stretch has to stay the layout's last item: showRows() finds it at count() - 1 and
    // trades its share of the height with the card's.
    layout->addStretch(1);
    page_ = layout;
    listCard_ = listCard;

    // The entry cells: counts with up to three places, typed in place.
    entryCells_ = new frame::TextCellDelegate(
        table_, look,
        [](QWidget* parent) {
            // Lets through "12.375", ".5" and an empty cell, but not "-1" or "1.2345". Half-typed
            // text such as "12." must pass too, or the point could not be typed.
            static const QRegularExpression shape(QStringLiteral(R"(^\d*(\.\d{0,3})?$)"));
            auto* cell = new QLineEdit(parent);
            cell->setObjectName(QStringLiteral("breakageEntry"));
            cell->setValidator(new QRegularExpressionValidator(shape, cell));
            cell->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            return cell;
        },
        QStringLiteral("0"));
    // A column has a field only if it is an entry column of the current mode. The row is passed on
    // by its trip product id, since its position can change with the next fetch.
    connect(entryCells_, &frame::TextCellDelegate::typed, this,
            [this](const QModelIndex& cell, const QString& text) {
                const std::optional<EntryField> field =
                    BreakageGrid::columns(model_->mode()).at(cell.column()).entry;
                if (field)
                    edited(cell.data(frame::RowKeyRole).toLongLong(), *field, text);
            });
    connect(entryCells_, &frame::TextCellDelegate::committed, this,
            [this](const QModelIndex& cell, const QString&) {
                left(cell.data(frame::RowKeyRole).toLongLong());
            });

    // Either query may answer first, so both run the same method, which takes whatever is there.
    for (frame::Query* q : {weekly_, products_})
        connect(q, &frame::Query::changed, this, &BreakageEntryScreen::arrive);
    // The fetch captures a copy of the service instead of the screen, so it does not reach into
    // this object.
    BreakagesService service = breakages_;
    products_->setKey({QStringLiteral("products"), QStringLiteral("breakage-prices"), 100},
                      frame::serviceFetch([service]() mutable { return service.products(); }));
    // The mode comes first, so that the columns and their delegates are in place before rows
    // arrive. With no week on offer, arrive() still brings the page to a settled state.
    selectMode(BreakageMode::Bottle);
    if (!offered.isEmpty())
        selectWeek(offered.first().weekNumber, offered.first().year);
    else
        arrive();
}

// Qt deletes child widgets in the base class destructor, when grid_, timers_ and the other members
// are already destroyed; a signal from an open cell would then run a lambda on them.
BreakageEntryScreen::~BreakageEntryScreen() {
    // A cell open as the screen goes is left by its input's destruction: nothing is to be saved
    // into a screen half gone.
    disconnect(entryCells_, nullptr, this, nullptr);
}

// The model holds the mode; the screen keeps no copy that could drift from it.
BreakageMode BreakageEntryScreen::mode() const {
    return model_->mode();
}

void BreakageEntryScreen::selectWeek(int week, int year) {
    // Edits still waiting for their timer belong to the week being left: they go out first.
    savePending();
    week_ = TripWeek::of(week, year);
    weeks_->setSelected(week, year);
    // Must come after the pending saves, which take their trip ids and bodies from these rows. It
    // also drops the busy marks, while the product prices stay for the next week.
    grid_.clear();
    // The rows of the week being left go at once: a week without rows shows none of them.
    model_->show(model_->mode());
    // Kept in step with the model, which has just been emptied, so that arrive() sees the new
    // week's rows as a change and resets the model.
    shown_.clear();
    fetch();
}

void BreakageEntryScreen::selectMode(BreakageMode mode) {
    const int open = mode == BreakageMode::Bottle ? 0 : 1;
    for (int i = 0; i < tabs_.size(); ++i) {
        tabs_.at(i)->setProperty(
            "variant", i == open ? QStringLiteral("primary") : QStringLiteral("secondary"));
        // A style sheet rule on a dynamic property is not evaluated again when the property
        // changes; unpolish and polish force it.
        tabs_.at(i)->style()->unpolish(tabs_.at(i));
        tabs_.at(i)->style()->polish(tabs_.at(i));
    }
    model_->show(mode);
    const QList<GridColumn>& columns = BreakageGrid::columns(mode);
    // The same column number can be typed in one mode and computed in the other: column 7 is Qty
    // for bottles but Customer Reject for cans. Passing nullptr therefore takes away a delegate
    // left by the other mode.
    for (int c = 0; c < columns.size(); ++c)
        table_->setItemDelegateForColumn(c, columns.at(c).entry ? entryCells_ : nullptr);
    // Without this the next arrive() would compare against the other mode's rows and reset the
    // model for nothing, closing an open cell.
    shown_ = shownIds();
    showRows();
    // The other mode's columns start from the left.
    table_->horizontalScrollBar()->setValue(0);
}

void BreakageEntryScreen::fetch() {
    if (!week_.isValid())
        return;
    const int week = week_.week;
    const int year = week_.year;
    BreakagesService service = breakages_;
    // Week and year are part of the key, so each week's reply is told apart from the others.
    weekly_->setKey({QStringLiteral("breakage-weekly"), week, year},
                    frame::serviceFetch(
                        [service, week, year]() mutable { return service.weekly(week, year); }));
    // Called at once, without waiting for a change signal, to show the data the query already has
    // or the spinner.
    arrive();
}

// Runs on every change of either query. Prices go in before the rows because they decide whether a
// row belongs to bottles or cans; while there are none yet, the grid keeps those it had.
void BreakageEntryScreen::arrive() {
    if (products_->hasData())
        grid_.setProducts(productsOf(frame::jsonOf(products_->data())));
    grid_.setRows(
        weekly_->hasData()
            ? frame::jsonOf(weekly_->data()).toObject().value(QLatin1String("trips")).toArray()
            : QJsonArray());
    // The comparison includes order: ids 11, 12 turning into 12, 11 count as new rows and reset
    // the model. The refetch after a save normally brings the same list, so typing goes on
    // undisturbed.
    const QList<qint64> ids = shownIds();
    if (ids != shown_) {
        model_->show(model_->mode());
        shown_ = ids;
    } else {
        // The same rows: figures change in place, a cell being typed in stays open.
        model_->allChanged();
    }
    showRows();
}

// Positions in the grid are turned into ids, because a position may stand for another row after a
// refetch.
QList<qint64> BreakageEntryScreen::shownIds() const {
    QList<qint64> ids;
    for (int i : grid_.rowsOf(model_->mode()))
        ids.append(BreakageGrid::tripProductIdOf(grid_.row(i)));
    return ids;
}

void BreakageEntryScreen::showRows() {
    table_->refit();
    updateCards();
    // Waiting for either query hides the grid, as rows without their prices could appear under the
    // wrong mode. This test comes first, so no "no trips" message flashes up before the reply.
    const bool loading = weekly_->isLoading() || products_->isLoading();
    if (loading) {
        body_->setCurrentIndex(0);
    } else if (!week_.isValid()) {
        empty_->setText(QStringLiteral("Select a week to view breakages"));
        body_->setCurrentIndex(1);
    } else if (model_->rowCount() == 0) {
        empty_->setText(BreakageGrid::emptyText(model_->mode()));
        body_->setCurrentIndex(1);
    } else {
        body_->setCurrentIndex(2);
    }
    // The grid takes the height left on the page; a message keeps its own.
    const bool grid = body_->currentIndex() == 2;
    page_->setStretchFactor(listCard_, grid ? 1 : 0);
    page_->setStretch(page_->count() - 1, grid ? 0 : 1);
    export_->setEnabled(model_->rowCount() > 0);
}

QLineEdit* BreakageEntryScreen::entryCell(int row, EntryField field) {
    const QList<GridColumn>& columns = BreakageGrid::columns(model_->mode());
    // Computed columns have an empty field, which equals no EntryField. The result is null when
    // the mode has no such cell: EmptiesShortage cannot be typed for cans.
    for (int c = 0; c < columns.size(); ++c) {
        if (columns.at(c).entry == field)
            return entryCells_->open(model_->index(row, c));
    }
    return nullptr;
}

// Timers stay in the hash after firing, so its size says nothing; only running ones count. A save
// already in flight is not included.
int BreakageEntryScreen::pendingSaves() const {
    int pending = 0;
    for (QTimer* timer : timers_)
        pending += timer->isActive() ? 1 : 0;
    return pending;
}

void BreakageEntryScreen::updateCards() {
    const bool shown = week_.isValid();
    // The totals are taken from the working values, so the value card moves with each keystroke,
    // before anything is saved.
    const BreakageGrid::Totals totals = grid_.totals(model_->mode());
    for (frame::SummaryCard* card : std::as_const(cards_))
        card->setVisible(shown);
    cards_.at(0)->setValue(totals.trips);
    cards_.at(1)->setValue(totals.withData);
    cards_.at(2)->setValueText(
        frame::nairaTwoDecimals(QString::fromStdString(totals.value.to_string())));
}

void BreakageEntryScreen::edited(qint64 tripProductId, EntryField field, const QString& text) {
    // The row may have gone with a refetch or a change of week; its text is then dropped.
    const int at = grid_.indexOf(tripProductId);
    if (at < 0)
        return;
    grid_.setEntry(at, field, text);
    // From here until a save succeeds, a refetch leaves this row's typed values alone.
    grid_.setBusy(tripProductId, true);
    model_->rowChanged(at);
    // The reference points into the hash, so nothing may be inserted into timers_ while it is
    // used. A row's first edit creates an entry with a null timer, filled in below and reused
    // afterwards.
    QTimer*& timer = timers_[tripProductId];
    if (timer == nullptr) {
        timer = new QTimer(this);
        timer->setSingleShot(true);
        timer->setInterval(kSaveDelayMs);
        connect(timer, &QTimer::timeout, this, [this, tripProductId]() { save(tripProductId); });
    }
    // Starting a running timer begins its wait again: keystrokes at 0 and 1000 ms lead to one save
    // at 2500 ms. Other rows' timers are not touched.
    timer->start();
    updateCards();
}

// A cell opened and left without typing has no running timer, so nothing is sent.
void BreakageEntryScreen::left(qint64 tripProductId) {
    QTimer* timer = timers_.value(tripProductId);
    if (timer != nullptr && timer->isActive())
        save(tripProductId);
}

void BreakageEntryScreen::savePending() {
    // Works on a copy of the keys, so the loop does not depend on what save() does to the hash.
    // Each key was given its timer in edited(), hence no null check.
    const QList<qint64> ids = timers_.keys();
    for (qint64 id : ids) {
        if (timers_.value(id)->isActive())
            save(id);
    }
}

void BreakageEntryScreen::save(qint64 tripProductId) {
    // A save brought on by leaving the cell would otherwise be followed by a second one from the
    // timer.
    if (QTimer* timer = timers_.value(tripProductId))
        timer->stop();
    const int at = grid_.indexOf(tripProductId);
    const std::optional<QJsonObject> body = at >= 0 ? grid_.saveBody(at) : std::nullopt;
    // There is nothing to send when the row is gone or has no product; the busy mark is lifted so
    // that the row follows the stored data again.
    if (!body) {
        grid_.setBusy(tripProductId, false);
        return;
    }
    // One save of a row at a time: two in flight could reach the service in either order and
    // leave the older figures stored. A save asked for meanwhile goes out when this one ends,
    // with the row's values as they are then.
    if (saving_.contains(tripProductId)) {
        again_.insert(tripProductId);
        return;
    }
    // Only the key matters here; the 1 is never read.
    saving_.insert(tripProductId, 1);
    model_->setSaved(tripProductId, false);
    model_->setSaving(tripProductId, true);
    // The row must leave saving_ before save() is called again, or that call would take it for
    // still in flight and merely queue itself once more.
    const auto finished = [this, tripProductId]() {
        saving_.remove(tripProductId);
        model_->setSaving(tripProductId, false);
        if (again_.remove(tripProductId) && grid_.indexOf(tripProductId) >= 0)
            save(tripProductId);
    };
    breakages_.save(grid_.tripIdOf(at), *body)
        ->then(
            this,
            [this, tripProductId, finished](const QJsonValue&) {
                finished();
                QTimer* timer = timers_.value(tripProductId);
                // finished() may just have started the follow-up save. The row is then not settled
                // yet, and that save's own reply does the rest.
                if (saving_.contains(tripProductId))
                    return;
                // A running timer means something was typed after this save went out, for instance
                // 100 ms later; the row stays busy to protect it.
                if (timer == nullptr || !timer->isActive())
                    grid_.setBusy(tripProductId, false);
                model_->setSaved(tripProductId, true);
                QTimer::singleShot(kSavedMarkMs, this, [this, tripProductId]() {
                    model_->setSaved(tripProductId, false);
                });
                // Comes after the busy mark is lifted, so that the refetched row takes the stored
                // figures.
                context_.cache.invalidateResources(breakageResources());
            },
            [this, finished](const ServiceError& error) {
                // What was typed stays on screen; the row's next edit saves it again.
                finished();
                // The busy mark is left on here, so a refetch does not put the stored figures over
                // the typed ones.
                context_.app.notifier.error(
                    errorMessage(error, QStringLiteral("Failed to save breakage")));
            });
}

// The file is written from the grid as it stands, without waiting for pending saves, and only for
// the mode on screen.
QString BreakageEntryScreen::exportCsv() {
    const BreakageMode m = model_->mode();
    const std::optional<QString> path =
        frame::writeCsv(context_.downloads, BreakageGrid::fileName(m, week_.week, week_.year),
                        BreakageGridCsv::header(m), BreakageGridCsv::rows(grid_, m));
    return frame::DownloadNotice::announce(context_.app.notifier, path);
}

}  // namespace brenmoor::screens
