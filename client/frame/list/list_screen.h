#pragma once

#include "frame/list/list_declaration.h"
#include "frame/list/row_delegate.h"
#include "frame/screen_context.h"

#include <QJsonObject>
#include <QList>
#include <QWidget>

class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace brenmoor::frame {

class DataTable;
class DateField;
class EmptyState;
class ListController;
class PageHeader;
class PaginationBar;
class QueryView;
class RecordTableModel;
class RefreshButton;
class SummaryCard;

// A list screen drawn from its declaration: the page header with "Refresh", the figure cards,
// the filter bar (search, selects and dates, page size, "Clear Filters"), and the list card with
// the table, its empty state and the page control. Row actions are drawn by the table's
// delegate; the screen gets actionTriggered(id, record) and adds its own header buttons, forms
// and dialogs, and widgets of its own in the slots below.
class ListScreen : public QWidget {
    Q_OBJECT

public:
    ListScreen(const ScreenContext& context, ListDeclaration declaration,
               QWidget* parent = nullptr);

    ListController* controller() const { return controller_; }
    RecordTableModel* model() const { return model_; }
    DataTable* table() const { return table_; }
    // Null without a title in the declaration.
    PageHeader* header() const { return header_; }
    RefreshButton* refreshButton() const { return refresh_; }
    const QList<SummaryCard*>& cards() const { return cards_; }
    QLineEdit* searchBox() const { return search_; }
    QComboBox* filterSelect(const QString& name) const;
    DateField* dateFilter(const QString& name) const;
    // A date, text or number filter's field.
    QLineEdit* typedFilter(const QString& name) const;
    QPushButton* clearButton() const { return clear_; }
    QComboBox* pageSizeSelect() const { return pageSize_; }
    // Null without a range text in the declaration.
    QLabel* rangeLabel() const { return range_; }
    // The filter bar's and the foot's layouts, for a label set beside a filter.
    QHBoxLayout* filterRow() const { return filterRow_; }
    QHBoxLayout* footRow() const { return footRow_; }
    QWidget* foot() const { return foot_; }
    // The list card's faces, for a screen whose rows and empty text depend on its own state
    // (the archive's open tab): a new empty test is judged at once.
    QueryView* queryView() const { return queryView_; }
    EmptyState* emptyState() const { return empty_; }

    // Where a screen's own widget stands.
    enum class Slot {
        AboveFilters,    // between the figures and the filter bar
        FilterBarStart,  // first in the filter bar
        FilterBarEnd,    // last before "Clear Filters"
        FootStart,       // first in the foot, left of the page control
    };
    void addWidget(Slot slot, QWidget* widget);
    // Adds a button to the header, at the right end.
    void addHeaderAction(QWidget* action);
    // The actions offered on a row; called for every row shown.
    void setRowActions(RowDelegate::ActionSource source);
    // Draws the rows again (a row's change started or ended).
    void redrawRows();
    // Shows the answer again (rows read from it differently now).
    void showAnswer();
    // As "Clear Filters" does: the search and every filter emptied, one request.
    void clearFilters();

signals:
    void actionTriggered(const QString& id, const QJsonObject& record);
    // "Clear Filters" was pressed: the declared filters are empty; a screen's own empties too.
    void filtersCleared();

private:
    ScreenContext context_;
    ListController* controller_;
    RecordTableModel* model_;
    DataTable* table_;
    PageHeader* header_ = nullptr;
    RefreshButton* refresh_ = nullptr;
    QList<SummaryCard*> cards_;
    QLineEdit* search_ = nullptr;
    QWidget* filterInput(const QString& name) const;
    QWidget* makeFilterInput(const ListFilter& filter, QWidget* parent);
    void buildFilters(QVBoxLayout* layout);

    QVBoxLayout* layout_ = nullptr;
    QList<QWidget*> inputs_;  // by the declaration's filters
    QComboBox* pageSize_ = nullptr;
    QPushButton* clear_ = nullptr;
    QLabel* range_ = nullptr;
    QWidget* filterCard_ = nullptr;
    QHBoxLayout* filterRow_ = nullptr;
    QWidget* foot_ = nullptr;
    QHBoxLayout* footRow_ = nullptr;
    PaginationBar* pages_ = nullptr;
    QueryView* queryView_ = nullptr;
    EmptyState* empty_ = nullptr;
};

}  // namespace brenmoor::frame
