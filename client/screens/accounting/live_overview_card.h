#pragma once

#include "frame/screen_context.h"
#include "screens/accounting/accounting_service.h"

#include <QDate>
#include <QFrame>
#include <QJsonObject>
#include <QSet>

class QLabel;
class QVBoxLayout;

namespace brenmoor::frame {
class IconButton;
class Query;
}  // namespace brenmoor::frame

namespace brenmoor::screens {

// The month of the books at a glance: the balance brought forward at 1 January and each week
// of the month that has started, with its movements by nature and whether it balances.
class LiveOverviewCard : public QFrame {
    Q_OBJECT

public:
    LiveOverviewCard(const frame::ScreenContext& context, AccountingService service, QDate today,
                     QWidget* parent = nullptr);

    int month() const { return month_; }
    int year() const { return year_; }
    void previousMonth();
    void nextMonth();
    frame::Query* query() const { return query_; }
    frame::IconButton* nextButton() const { return next_; }
    QLabel* heading() const { return heading_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fetch();
    void show();
    QWidget* natureChips(const QJsonObject& byNature, const char* dr, const char* cr);

    frame::ScreenContext context_;
    AccountingService service_;
    QDate today_;
    int month_;
    int year_;
    frame::Query* query_;
    QLabel* heading_;
    frame::IconButton* previous_;
    frame::IconButton* next_;
    frame::IconButton* refresh_;
    QWidget* body_;
    QVBoxLayout* bodyLayout_;
    bool bbfOpen_ = false;
    QSet<int> openWeeks_;
    bool weeksSeen_ = false;
};

}  // namespace brenmoor::screens
