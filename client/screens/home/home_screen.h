#pragma once

#include "frame/screen_context.h"
#include "screens/fleet/fleet_service.h"
#include "screens/home/home_figures.h"
#include "screens/personnel/staff_service.h"
#include "screens/trips/trips_service.h"

#include <QDate>
#include <QTimer>
#include <QWidget>

class QHBoxLayout;
class QLabel;
class QVBoxLayout;

namespace brenmoor::frame {
class Query;
class SummaryCard;
}  // namespace brenmoor::frame

namespace brenmoor::screens {

class WeeklyChart;

// The dashboard home: the greeting, this week's figures, the fleet strip and the weekly chart,
// the latest trips (fetched again every minute while shown) and the quick actions of the
// user's role. It only reads.
class HomeScreen : public QWidget {
    Q_OBJECT

public:
    static constexpr int kRecentRefreshMs = 60'000;

    HomeScreen(const frame::ScreenContext& context, StaffService staff, FleetService fleet,
               TripsService trips, QWidget* parent = nullptr);

    const QList<frame::SummaryCard*>& cards() const { return cards_; }
    WeeklyChart* chart() const { return chart_; }
    QStringList stripTexts() const;
    QStringList recentTexts() const;
    QStringList quickActionTitles() const;
    QString roleLine() const;
    QTimer* recentTimer() { return &recentTimer_; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showFigures();
    void showRecent();

    frame::ScreenContext context_;
    QDate monday_;
    frame::Query* drivers_;
    frame::Query* trucks_;
    frame::Query* weekTrips_;
    frame::Query* recent_;
    QTimer recentTimer_;
    QLabel* role_;
    QList<frame::SummaryCard*> cards_;
    QList<QString> cardRoutes_;
    QWidget* strip_;
    QHBoxLayout* stripRow_;
    WeeklyChart* chart_;
    QVBoxLayout* recentList_;
    QVBoxLayout* quickList_;
};

}  // namespace brenmoor::screens
