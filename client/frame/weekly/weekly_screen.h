#pragma once

#include "frame/screen_context.h"
#include "frame/weekly/weekly_document.h"

#include <QDate>
#include <QWidget>

class QLabel;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace brenmoor::frame {

class ExportButton;
class PageHeader;
class Query;
class WeekPicker;

// The frame of every weekly report screen: the week column on the left (month groups, marks
// per week) and the main pane that shows a spinner while the chosen week's document loads,
// the declared empty text when there is none, and the report's own content once it is there.
// The week list and the document go through the query cache, so coming back within the
// freshness time shows them at once.
class WeeklyScreen : public QWidget {
    Q_OBJECT

public:
    WeeklyScreen(const ScreenContext& context, WeeklyDocument declaration,
                 QWidget* parent = nullptr);

    // The pane shown under the heading while a document is loaded (owned from here on).
    void setContent(QWidget* content);
    // Shows the content whatever the week's document (a view of its own, such as a month's).
    void holdContent(bool hold);
    PageHeader* header() const { return header_; }
    ExportButton* exportButton() const { return export_; }
    QPushButton* printButton() const { return print_; }
    // Content under the week list (a settings box and the like).
    void setColumnFooter(QWidget* footer);

    WeekPicker* weekPicker() const { return weeks_; }
    int week() const { return week_; }
    int year() const { return year_; }
    bool hasWeek() const { return week_ > 0; }
    // The loaded document of the chosen week (an invalid QVariant when none).
    QVariant document() const;
    bool hasDocument() const;
    QJsonValue weeksAnswer() const;
    const QDate& today() const { return today_; }

    void selectWeek(int week, int year);
    // Fetches again now (after a change that the service answered).
    void refreshWeeks();
    void refreshDocument();
    // Re-runs the declared marks (after the screen's own state changed).
    void refreshTags();

signals:
    // A week was chosen; its document may still be on its way.
    void weekChosen(int week, int year);
    // The chosen week's document arrived, was fetched again or went away.
    void documentChanged();
    void weeksChanged();

private:
    void weeksArrived();
    void handDocument();
    void showState();

    ScreenContext context_;
    WeeklyDocument declaration_;
    QDate today_;
    int week_ = 0;
    int year_ = 0;
    WeekPicker* weeks_;
    Query* weekList_;
    Query* document_;
    // The key of the document last handed on to the screen.
    QVariantList deliveredKey_;
    bool holdContent_ = false;
    QStackedWidget* pane_;
    QLabel* empty_;
    QWidget* content_ = nullptr;
    QVBoxLayout* contentLayout_ = nullptr;
    PageHeader* header_ = nullptr;
    ExportButton* export_ = nullptr;
    QPushButton* print_ = nullptr;
};

}  // namespace brenmoor::frame
