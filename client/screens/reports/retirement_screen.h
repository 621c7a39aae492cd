#pragma once

#include "frame/screen_context.h"
#include "screens/reports/reports_service.h"
#ifndef Q_MOC_RUN
#include "screens/reports/retirement_sheet.h"
#endif

#include <QJsonObject>
#include <QWidget>

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace brenmoor::frame {
class InlineConfirm;
class Query;
class KeyedDebounce;
class SummaryCard;
class WeeklyScreen;
}  // namespace brenmoor::frame

namespace brenmoor::screens {

class RetirementCostCard;

// Retirement Report: what was spent out of one week's fund, split between the KT and F&V
// fleets, and the closing balance. Everyone fills it in and saves drafts; what is typed before
// the first save is kept locally; a superadmin finalizes the saved report into the books.
class RetirementScreen : public QWidget {
    Q_OBJECT

public:
    static constexpr int kDraftDelayMs = 500;

    RetirementScreen(const frame::ScreenContext& context, ReportsService reports,
                     QWidget* parent = nullptr);

    frame::WeeklyScreen* weekly() const { return weekly_; }
    const RetirementSheet& sheet() const { return sheet_; }
    bool hasSavedReport() const { return !saved_.isEmpty(); }
    bool isFinalized() const;
    RetirementCostCard* majorCard() const { return major_; }
    RetirementCostCard* minorCard() const { return minor_; }
    QLineEdit* fundField() const { return fund_; }
    QLineEdit* balanceField() const { return balance_; }
    QLineEdit* standardField(int category, bool fnv) const;
    QLabel* closingLabel() const { return closing_; }
    const QList<frame::SummaryCard*>& tripCards() const { return trips_; }
    QPushButton* saveButton() const { return save_; }
    QPushButton* finalizeButton() const { return finalize_; }
    frame::InlineConfirm* confirmation() const { return confirm_; }
    QString printHtml() const;

private:
    QWidget* buildContent();
    QWidget* buildSummary();
    void weekChosen();
    void documentArrived();
    void showSheet();
    void showTotals();
    void showTripCounts();
    void askTripCounts();
    void edited();
    void writeDraft(const QString& key);
    void save(bool finalize);
    QString draftKey() const;

    frame::ScreenContext context_;
    ReportsService reports_;
    bool mayFinalize_;
    frame::WeeklyScreen* weekly_;
    RetirementSheet sheet_;
    QJsonObject preview_;
    QJsonObject saved_;
    bool loading_ = false;
    // The draft key of the week on show; typing still waiting to be kept is kept under it.
    QString loadedKey_;
    frame::KeyedDebounce* drafts_;
    // The week's trips counted live from the trip report; the preview's counts stand in.
    frame::Query* tripCounts_;
    QList<frame::SummaryCard*> trips_;
    QLineEdit* fund_ = nullptr;
    QLineEdit* balance_ = nullptr;
    RetirementCostCard* major_ = nullptr;
    RetirementCostCard* minor_ = nullptr;
    QList<QLineEdit*> standardFields_;
    QLabel* standardKt_ = nullptr;
    QLabel* standardFnv_ = nullptr;
    QList<QLabel*> totals_;
    QLabel* closing_ = nullptr;
    QLabel* finalizedLine_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* finalize_ = nullptr;
    frame::InlineConfirm* confirm_ = nullptr;
    QWidget* summary_ = nullptr;
    QList<QLabel*> summaryValues_;
};

}  // namespace brenmoor::screens
