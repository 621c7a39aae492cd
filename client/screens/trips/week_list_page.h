#pragma once

#include "frame/list/list_declaration.h"
#include "frame/screen_context.h"
#include "screens/trips/trip_figures.h"
#include "screens/trips/trip_week.h"

#include <QJsonArray>
#include <QWidget>

class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;

namespace brenmoor::frame {
class DataTable;
class FlowLayout;
class ListController;
class PageHeader;
class PaginationBar;
class Query;
class RecordTableModel;
class RefreshButton;
class WeekPicker;
}  // namespace brenmoor::frame

namespace brenmoor::screens {

// The page the trip list and the tracking list share: the week column on the left, and on the
// right the header with the week and its trip count, the chips row, the filter row, and the
// list card with its "Showing" line and page control. The list is the declaration's; the week
// chosen is sent as `start_date` and `end_date`, and choosing a week clears search and filters.
class WeekListPage : public QWidget {
    Q_OBJECT

public:
    WeekListPage(const frame::ScreenContext& context, frame::ListDeclaration declaration,
                 const QDate& today, QWidget* parent = nullptr);

    frame::ListController* controller() const { return controller_; }
    frame::RecordTableModel* model() const { return model_; }
    frame::DataTable* table() const { return table_; }
    frame::PageHeader* header() const { return header_; }
    frame::RefreshButton* refreshButton() const { return refresh_; }
    frame::WeekPicker* weekPicker() const { return weeks_; }
    QLineEdit* searchBox() const { return search_; }
    QHBoxLayout* filterRow() const { return filterRow_; }
    QComboBox* pageSizeSelect() const { return pageSize_; }
    const TripWeek& week() const { return week_; }
    QString showingText() const;

    // A select of the filter row bound to a filter of the declaration; a change returns to page 1.
    QComboBox* addFilterSelect(const QString& filter,
                               const QList<QPair<QString, QVariant>>& choices);
    void addHeaderAction(QWidget* action);
    void setChips(const QList<TripChip>& chips);
    // The rows of the list as shown (a screen may reorder the page).
    void setRowOrder(std::function<QJsonArray(QJsonArray)> order);
    void showRows();

    void selectWeek(int week, int year);

signals:
    // The week changed (after the list's filters were reset).
    void weekChanged();
    // The rows shown are about to change.
    void rowsChanging();
    // The rows shown changed.
    void rowsShown();

private:
    void showAnswer();

    frame::ScreenContext context_;
    frame::ListController* controller_;
    frame::RecordTableModel* model_;
    frame::DataTable* table_;
    frame::PageHeader* header_;
    frame::RefreshButton* refresh_;
    frame::WeekPicker* weeks_;
    frame::PaginationBar* pages_;
    QLineEdit* search_;
    QHBoxLayout* filterRow_;
    frame::FlowLayout* chipRow_;
    QWidget* chipBox_;
    QComboBox* pageSize_;
    QLabel* showing_;
    QList<QComboBox*> selects_;
    std::function<QJsonArray(QJsonArray)> order_;
    TripWeek week_;
};

// Filters that the list page sets: the week's first and last day.
QList<QPair<QString, QVariant>> weekFilters(const TripWeek& week);

}  // namespace brenmoor::screens
