/*
 * Declares the payroll overview page, a widget that shows one year at a time and reloads when
 * setYear is called, by its arrow buttons or from outside. The accessors hand out the page's own
 * widgets, which stay owned by it.
 */
#pragma once

#include "frame/screen_context.h"
#include "screens/payroll/payroll_service.h"

#include <QDate>
#include <QList>
#include <QWidget>

class QGridLayout;
class QLabel;
class QTableWidget;
class QToolButton;

namespace brenmoor::frame {
class Query;
class SummaryCard;
}  // namespace brenmoor::frame

namespace brenmoor::screens {

class PayrollChart;
class PayrollLinkCard;

// The payroll year at a glance: links to the five payroll screens with their counts, the
// year's totals, the monthly chart and the monthly breakdown. It only reads.
class PayrollOverviewScreen : public QWidget {
    Q_OBJECT

public:
    PayrollOverviewScreen(const frame::ScreenContext& context, PayrollService service,
                          QWidget* parent = nullptr);

    int year() const { return year_; }
    // Years after the current one are cut to it; the summary is then fetched and the page redrawn.
    void setYear(int year);
    QToolButton* backButton() const { return back_; }
    QToolButton* forwardButton() const { return forward_; }
    const QList<PayrollLinkCard*>& linkCards() const { return links_; }
    const QList<frame::SummaryCard*>& totalCards() const { return totals_; }
    QTableWidget* table() const { return table_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrangeCards(bool wide);
    void fetch();
    void showSummary();

    frame::ScreenContext context_;
    PayrollService service_;
    // Taken from the clock at construction; the latest year that can be shown.
    int currentYear_;
    int year_;
    frame::Query* query_;
    QToolButton* back_;
    QLabel* yearLabel_;
    QToolButton* forward_;
    QList<PayrollLinkCard*> links_;
    QGridLayout* linkGrid_;
    QGridLayout* totalsGrid_;
    // The arrangement now in the grids; resizeEvent compares against it to move the cards only on
    // a change.
    bool wide_ = true;
    QWidget* totalsRow_;
    QList<frame::SummaryCard*> totals_;
    QLabel* chartTitle_;
    QWidget* chartCard_;
    PayrollChart* chart_;
    QLabel* tableTitle_;
    QWidget* loading_;
    QTableWidget* table_;
};

}  // namespace brenmoor::screens
