/*
 * Builds a list screen's widgets from a declaration and keeps them in step with a ListController.
 * Edits in the search box, the filters, the page size and the pager go to the controller's
 * setters; its changed signal leads to showAnswer, which refills the cards, the rows, the range
 * text and the pager. The controller has to exist before anything else is built, since the helpers
 * read the declaration back from it. The filter bar comes before the list's foot, because the foot
 * may take over a widget made there.
 */
#include "frame/list/list_screen.h"

#include "frame/cache/list_params.h"
#include "frame/cache/query_cache.h"
#include "frame/controls/data_table.h"
#include "frame/controls/date_field.h"
#include "frame/controls/empty_state.h"
#include "frame/controls/form_field.h"
#include "frame/controls/look.h"
#include "frame/controls/number_field.h"
#include "frame/controls/page_header.h"
#include "frame/controls/pagination_bar.h"
#include "frame/controls/query_view.h"
#include "frame/controls/record_table_model.h"
#include "frame/controls/refresh_button.h"
#include "frame/controls/screen_blocks.h"
#include "frame/controls/summary_card.h"
#include "frame/list/list_controller.h"
#include "shell/metrics.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace brenmoor::frame {

namespace {

constexpr int kDateFilterWidth = 136;

}  // namespace

ListScreen::ListScreen(const ScreenContext& context, ListDeclaration declaration, QWidget* parent)
    : QWidget(parent), context_(context) {
    const Look& look = context.look;
    // The declaration is moved into the controller, so the parameter is spent after this line;
    // everything below reads the controller's copy through d.
    controller_ = new ListController(context.cache, std::move(declaration), this);
    const ListDeclaration& d = controller_->declaration();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // A list inside a tab, without a page header, sits closer to its filters.
    layout->setSpacing(d.title.isEmpty() ? metrics::kSpaceLg : metrics::kSpaceXl);

    // Without a title, header_ and refresh_ stay null, and addHeaderAction tests for that.
    if (!d.title.isEmpty()) {
        header_ = new PageHeader(d.title, d.subtitle, this);
        refresh_ = new RefreshButton(look, header_);
        refresh_->addQuery(controller_->query());
        header_->addAction(refresh_);
        layout->addWidget(header_);
    }

    if (!d.figures.isEmpty()) {
        auto* cards = new QHBoxLayout;
        cards->setSpacing(metrics::kSpaceLg);
        // Cards are appended in the order of the figures, and showAnswer relies on it: card i
        // shows the controller's figureText(i).
        for (const FigureBinding& f : d.figures) {
            auto* card = new SummaryCard(look, f.title, f.icon, f.tone, this);
            card->setSubtitle(f.note);
            cards->addWidget(card, 1);
            cards_.append(card);
        }
        layout->addLayout(cards);
    }

    layout_ = layout;
    // Has to run before the foot is built: it creates pageSize_, which the foot takes in below
    // when pageSizeInFoot is set. layout_ is stored first, for addWidget to find the filter card's
    // place later.
    buildFilters(layout);

    // The list.
    auto* listCard = new QFrame(this);
    listCard->setProperty("role", QStringLiteral("card"));
    auto* body = new QVBoxLayout(listCard);
    // The card leaves only one pixel at its sides, so the table spans nearly its full width; the
    // heading and the foot bring their own kSpaceLg inset instead.
    body->setContentsMargins(1, metrics::kSpaceLg, 1, metrics::kSpaceMd);
    body->setSpacing(metrics::kSpaceMd);
    if (!d.listTitle.isEmpty()) {
        auto* heading = new QLabel(d.listTitle, listCard);
        heading->setProperty("role", QStringLiteral("card-title"));
        heading->setContentsMargins(metrics::kSpaceLg, 0, metrics::kSpaceLg, 0);
        body->addWidget(heading);
    }
    // The table and its foot share one widget, so the query view gets them as a single face beside
    // the empty state.
    auto* content = new QWidget(listCard);
    auto* contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->setSpacing(metrics::kSpaceMd);
    model_ = new RecordTableModel(d.columns, this);
    table_ = new DataTable(look, content);
    table_->setModel(model_);
    table_->setLeadingColumns(d.leadingColumns);
    contentLayout->addWidget(table_);
    foot_ = new QWidget(content);
    footRow_ = new QHBoxLayout(foot_);
    footRow_->setContentsMargins(metrics::kSpaceLg, 0, metrics::kSpaceLg, 0);
    if (!d.rangeText.isEmpty()) {
        range_ = new QLabel(foot_);
        range_->setObjectName(QStringLiteral("listRange"));
        range_->setProperty("role", QStringLiteral("muted"));
        footRow_->addWidget(range_);
    }
    // The select was created as a child of the filter card; adding it to this row makes it a child
    // of foot_.
    if (pageSize_ && d.pageSizeInFoot)
        footRow_->addWidget(pageSize_);
    // The stretch holds the range text and the page size at the left and pushes the pager to the
    // right end.
    footRow_->addStretch(1);
    pages_ = new PaginationBar(look, foot_);
    // With any other pager value the bar keeps the style it was constructed with.
    if (d.pager == ListDeclaration::Pager::Counter)
        pages_->setStyle(PaginationBar::Style::Counter);
    else if (d.pager == ListDeclaration::Pager::Words)
        pages_->setStyle(PaginationBar::Style::Words);
    footRow_->addWidget(pages_);
    contentLayout->addWidget(foot_);
    empty_ = new EmptyState(look, d.emptyTitle, d.emptyHint, d.emptyIcon);
    queryView_ = new QueryView(look, controller_->query(), content, empty_, listCard);
    body->addWidget(queryView_);
    layout->addWidget(listCard);
    // Takes up the spare height, so a short list keeps its blocks at the top instead of spreading
    // them out.
    layout->addStretch(1);

    // A requested page goes to the controller first; the page the bar then displays is set by
    // showAnswer from the controller's page info.
    connect(pages_, &PaginationBar::pageRequested, controller_, &ListController::setPage);
    // The delegate's row number is dropped here, so listeners identify a row by its action id and
    // record and not by a position that may change.
    connect(table_->rowDelegate(), &RowDelegate::actionTriggered, this,
            [this](int, const QString& id, const QJsonObject& record) {
                emit actionTriggered(id, record);
            });
    connect(controller_, &ListController::changed, this, &ListScreen::showAnswer);
    // Run once by hand, so that the pager, the range and the conditional visibility are right
    // before the first changed signal arrives.
    showAnswer();
}

// Creates the input for one filter and connects it to the controller, but leaves placing it to
// buildFilters. The handlers capture the name by value, since they run long after the reference f
// has gone.
QWidget* ListScreen::makeFilterInput(const ListFilter& f, QWidget* parent) {
    const Look& look = context_.look;
    const QString name = f.name;
    switch (f.kind) {
        case ListFilter::Kind::Date: {
            auto* date = new DateField(look, f.placeholder, parent);
            // Unnamed, the field shows the format to type.
            if (!f.placeholder.isEmpty())
                date->setPlaceholderText(f.placeholder);
            // Today comes from the context's clock, not from the system directly, so the field
            // agrees with the rest of the screen.
            date->setToday(context_.clock.today());
            // Zero filter columns means the one-row bar. In the grid the column stretch decides
            // the width, so no fixed width is set there.
            if (controller_->declaration().filterColumns == 0) {
                // The whole date reads without the field growing with the bar.
                date->setFixedWidth(kDateFilterWidth);
            }
            connect(date, &DateField::changed, this,
                    [this, date, name]() { controller_->setFilter(name, date->text().trimmed()); });
            return date;
        }
        case ListFilter::Kind::Text:
        // Both kinds are handled as a QLineEdit and share the wiring: each keystroke goes through
        // setTypedFilter, while Return calls sendSearch, the same slot the search box uses.
        case ListFilter::Kind::Number: {
            QLineEdit* edit = f.kind == ListFilter::Kind::Number ? new NumberField(0, parent)
                                                                 : new QLineEdit(parent);
            edit->setPlaceholderText(f.placeholder);
            connect(edit, &QLineEdit::textChanged, this,
                    [this, name](const QString& text) { controller_->setTypedFilter(name, text); });
            connect(edit, &QLineEdit::returnPressed, controller_, &ListController::sendSearch);
            return edit;
        }
        // A select leaves the switch and is built below it.
        case ListFilter::Kind::Select:
            break;
    }
    auto* select = new QComboBox(parent);
    for (const auto& [label, value] : f.choices)
        select->addItem(label, value);
    // Connected after the choices are added. The first addItem moves the index from -1 to 0 and
    // emits currentIndexChanged, which would otherwise reach the controller as a filter change
    // while the screen is still being built.
    connect(select, &QComboBox::currentIndexChanged, this,
            [this, select, name]() { controller_->setFilter(name, select->currentData()); });
    return select;
}

// Lays the filters out in one of two ways: as a titled card with a grid when filterColumns is
// above zero, otherwise as a single row. Both ways set filterRow_, so the search box, the page
// size and widgets from addWidget have a row to go into.
void ListScreen::buildFilters(QVBoxLayout* layout) {
    const ListDeclaration& d = controller_->declaration();
    const Look& look = context_.look;
    const bool grid = d.filterColumns > 0;
    QFrame* filterCard = nullptr;
    QGridLayout* cells = nullptr;
    if (grid) {
        QVBoxLayout* body = nullptr;
        filterCard = makeCard(QString(), &body, this);
        // The title keeps its inset in a layout of its own, as the fields under it do.
        auto* head = new QHBoxLayout;
        head->setContentsMargins(metrics::kSpaceXl - 1, 0, metrics::kSpaceXl, 0);
        auto* title = new QLabel(d.filterTitle, filterCard);
        title->setProperty("role", QStringLiteral("card-title"));
        head->addWidget(title);
        body->addLayout(head);
        cells = new QGridLayout;
        cells->setContentsMargins(metrics::kSpaceXl - 1, 0, metrics::kSpaceXl, metrics::kSpaceSm);
        cells->setHorizontalSpacing(metrics::kSpaceLg);
        cells->setVerticalSpacing(metrics::kSpaceMd);
        // Equal stretch shares the spare width evenly among the columns, including those a short
        // last row leaves empty.
        for (int c = 0; c < d.filterColumns; ++c)
            cells->setColumnStretch(c, 1);
        body->addLayout(cells);
        // In the grid form this row stands under the cells and starts out empty.
        filterRow_ = new QHBoxLayout;
        body->addLayout(filterRow_);
    } else {
        filterCard = new QFrame(this);
        filterCard->setProperty("role", QStringLiteral("card"));
        filterRow_ = new QHBoxLayout(filterCard);
        filterRow_->setContentsMargins(metrics::kSpaceLg, metrics::kSpaceLg, metrics::kSpaceLg,
                                       metrics::kSpaceLg);
        filterRow_->setSpacing(metrics::kSpaceMd);
    }
    filterCard_ = filterCard;
    if (!d.searchName.isEmpty()) {
        search_ = new QLineEdit(filterCard);
        search_->setObjectName(QStringLiteral("listSearch"));
        search_->setPlaceholderText(d.searchPlaceholder);
        search_->addAction(look.icon(QStringLiteral("search")), QLineEdit::LeadingPosition);
        // The search box is given the stretch, so it takes the width the other widgets leave.
        filterRow_->addWidget(search_, 1);
        connect(search_, &QLineEdit::textChanged, controller_, &ListController::setSearchText);
        connect(search_, &QLineEdit::returnPressed, controller_, &ListController::sendSearch);
    } else if (!grid) {
        // With no search box to fill the row, a stretch takes its place and the filters stay at
        // the right.
        filterRow_->addStretch(1);
    }
    // The index i ties three things together: the declared filter, its entry in inputs_ and its
    // grid cell. With 3 columns, filter 4 goes to row 4 / 3 = 1, column 4 % 3 = 1. Skipping an
    // entry here would make filterInput return the wrong widget.
    for (int i = 0; i < d.filters.size(); ++i) {
        const ListFilter& f = d.filters.at(i);
        QWidget* input = makeFilterInput(f, filterCard);
        input->setObjectName(f.name + QStringLiteral("Filter"));
        inputs_.append(input);
        if (grid)
            cells->addWidget(new FormField(f.label, input), i / d.filterColumns,
                             i % d.filterColumns);
        else
            filterRow_->addWidget(input);
    }
    if (!d.pageSizes.isEmpty()) {
        pageSize_ = new QComboBox(filterCard);
        pageSize_->setObjectName(QStringLiteral("pageSizeSelect"));
        for (int size : d.pageSizes)
            pageSize_->addItem(d.pageSizeText.arg(size), size);
        // indexOf gives -1 for a size that is not in the list, and max turns that into the first
        // entry. With sizes 10, 25 and 50, a pageSize of 25 selects index 1 and one of 30 selects
        // index 0. The signal is connected afterwards, so this choice does not call setPageSize.
        pageSize_->setCurrentIndex(std::max(0, int(d.pageSizes.indexOf(d.pageSize))));
        if (!d.pageSizeInFoot)
            filterRow_->addWidget(pageSize_);
        connect(pageSize_, &QComboBox::currentIndexChanged, this,
                [this]() { controller_->setPageSize(pageSize_->currentData().toInt()); });
    }
    if (d.clearButton) {
        clear_ = d.clearIcon.isEmpty() ? new QPushButton(d.clearText, filterCard)
                                       : makeButton(look, d.clearText, d.clearIcon,
                                                    QStringLiteral("secondary"), filterCard);
        clear_->setObjectName(QStringLiteral("clearFilters"));
        clear_->setProperty("variant", QStringLiteral("secondary"));
        clear_->setCursor(Qt::PointingHandCursor);
        // The button takes the cell after the last filter. With 3 columns, 5 filters put it in row
        // 1, column 2, and 6 filters start a new row 2 at column 0.
        if (grid)
            cells->addWidget(clear_, int(d.filters.size()) / d.filterColumns,
                             int(d.filters.size()) % d.filterColumns,
                             Qt::AlignLeft | Qt::AlignBottom);
        else
            filterRow_->addWidget(clear_);
        connect(clear_, &QPushButton::clicked, this, &ListScreen::clearFilters);
    }
    layout->addWidget(filterCard);
    // A list without search, filters or page sizes has no filter bar until a widget is added.
    filterCard->setVisible(search_ || !d.filters.isEmpty() || (pageSize_ && !d.pageSizeInFoot) ||
                           clear_);
}

// Finds a filter's input by its position in the declaration, which inputs_ mirrors. The first
// filter of that name wins; an unknown name gives null.
QWidget* ListScreen::filterInput(const QString& name) const {
    const QList<ListFilter>& filters = controller_->declaration().filters;
    for (int i = 0; i < filters.size(); ++i) {
        if (filters.at(i).name == name)
            return inputs_.value(i);
    }
    return nullptr;
}

// Null both for an unknown name and for a filter that is not a select, so callers must check the
// result. dateFilter and typedFilter follow the same rule for their own types.
QComboBox* ListScreen::filterSelect(const QString& name) const {
    return qobject_cast<QComboBox*>(filterInput(name));
}

DateField* ListScreen::dateFilter(const QString& name) const {
    return qobject_cast<DateField*>(filterInput(name));
}

QLineEdit* ListScreen::typedFilter(const QString& name) const {
    return qobject_cast<QLineEdit*>(filterInput(name));
}

void ListScreen::addWidget(Slot slot, QWidget* widget) {
    // buildFilters hides the card when the declaration puts nothing in it, and a widget added to a
    // hidden card would not be seen.
    if (slot == Slot::FilterBarStart || slot == Slot::FilterBarEnd)
        filterCard_->show();
    switch (slot) {
        case Slot::AboveFilters:
            // Inserting at the card's own index pushes the card down, so several widgets added
            // here stand in the order they were added.
            layout_->insertWidget(layout_->indexOf(filterCard_), widget);
            break;
        case Slot::FilterBarStart:
            // Index 0 puts the newest widget first: adding A and then B shows B before A.
            // FootStart behaves the same way.
            filterRow_->insertWidget(0, widget);
            break;
        // In the grid form the button sits among the cells and not in this row, so indexOf gives
        // -1 as well; insertWidget appends for a negative index.
        case Slot::FilterBarEnd:
            // Without "Clear Filters", at the very end.
            filterRow_->insertWidget(clear_ ? filterRow_->indexOf(clear_) : -1, widget);
            break;
        case Slot::FootStart:
            footRow_->insertWidget(0, widget);
            break;
    }
}

// On a screen without a title this does nothing, and the action keeps whatever parent the caller
// gave it.
void ListScreen::addHeaderAction(QWidget* action) {
    if (header_)
        header_->addAction(action);
}

// A new source can change how many icons a row has, and with it the width the delegate's sizeHint
// asks for, so the table is refitted as well as repainted.
void ListScreen::setRowActions(RowDelegate::ActionSource source) {
    table_->rowDelegate()->setActionSource(std::move(source));
    redrawRows();
}

void ListScreen::redrawRows() {
    table_->refit();
    table_->viewport()->update();
}

// Puts the controller's current state into the widgets without changing that state, so it may be
// called at any time after construction.
void ListScreen::showAnswer() {
    for (int i = 0; i < cards_.size(); ++i)
        cards_.at(i)->setValueText(controller_->figureText(i));
    const ListDeclaration& d = controller_->declaration();
    const QJsonArray records = d.rowsOf ? d.rowsOf(controller_->answer()) : controller_->records();
    // Equal records leave the model alone, so a change that does not touch the rows does not
    // refill the table.
    if (model_->records() != records)
        model_->setRecords(records);
    const PageInfo page = controller_->pageInfo();
    pages_->setPages(page.currentPage, page.lastPage);
    // The three values fill the text's markers in the order from, to, total: "%1 to %2 of %3" with
    // 26, 50 and 120 reads "26 to 50 of 120". With no rows the label is emptied.
    if (range_) {
        range_->setText(
            page.total > 0
                ? controller_->declaration().rangeText.arg(page.from).arg(page.to).arg(page.total)
                : QString());
    }
    // The counter pager stands under every list that has rows, even a single page of them.
    if (controller_->declaration().pager == ListDeclaration::Pager::Counter)
        pages_->setVisible(page.total > 0);
    if (clear_ && controller_->declaration().clearOnlyWhenFiltered)
        clear_->setVisible(controller_->isFiltered());
    // Hides the whole foot and not just the pager, so a range text or page size placed there goes
    // with it when there is a single page.
    if (controller_->declaration().footOnlyWhenPaged)
        foot_->setVisible(page.lastPage > 1);
}

// Empties the inputs with their signals blocked; otherwise each one would report its own change to
// the controller. The page size is not in inputs_ and keeps its value.
void ListScreen::clearFilters() {
    // The controller makes the one request for the whole change.
    if (search_) {
        const QSignalBlocker quiet(search_);
        search_->clear();
    }
    for (QWidget* input : std::as_const(inputs_)) {
        const QSignalBlocker quiet(input);
        // Index 0 counts as the empty choice, so a declaration has to list its unfiltered entry
        // first.
        if (auto* select = qobject_cast<QComboBox*>(input))
            select->setCurrentIndex(0);
        else if (auto* edit = qobject_cast<QLineEdit*>(input))
            edit->clear();
    }
    controller_->clearFilters();
    // Emitted last, so a listener that empties its own inputs finds the declared ones and the
    // controller already cleared.
    emit filtersCleared();
}

}  // namespace brenmoor::frame
