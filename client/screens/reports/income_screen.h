#pragma once

#include "frame/controls/week_entry.h"
#include "frame/screen_context.h"
#ifndef Q_MOC_RUN
#include "screens/reports/income_report.h"
#endif
#include "screens/fleet/fleet_service.h"
#include "screens/reports/reports_service.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <QWidget>

class QFrame;
class QHBoxLayout;
class QLabel;
class QAbstractButton;
class QPushButton;
class QVBoxLayout;

namespace brenmoor::frame {
class DataTable;
class ExportButton;
class InlineConfirm;
class KeyedDebounce;
class PageHeader;
class WeeklyScreen;
}  // namespace brenmoor::frame

namespace brenmoor::screens {

class IncomeLinesModel;
class IncomeSettingsBox;
class IncomeSummaryCard;

// Income Report: one week's trips priced into sections. Freight and T-Mate are typed per line
// and sent as drafts shortly after the typing stops; the figures follow the typing at once.
// A superadmin adjusts a section's income, finalizes it into the books and edits the pricing
// settings of the week column.
class IncomeScreen : public QWidget {
    Q_OBJECT

public:
    static constexpr int kSendDelayMs = 500;
    static constexpr int kDraftSavedMs = 3000;
    static constexpr int kScrollStep = 200;

    IncomeScreen(const frame::ScreenContext& context, ReportsService reports, FleetService settings,
                 QWidget* parent = nullptr);

    frame::WeeklyScreen* weekly() const { return weekly_; }
    const IncomeReport& report() const { return report_; }
    const QString& activeKey() const { return active_; }
    const QHash<QString, SectionEdits>& edits() const { return edits_; }
    IncomeLinesModel* model() const { return model_; }
    frame::DataTable* table() const { return table_; }
    IncomeSummaryCard* summaryCard() const { return summary_; }
    IncomeSettingsBox* settingsBox() const { return settingsBox_; }
    QPushButton* finalizeButton() const { return finalize_; }
    frame::InlineConfirm* confirmation() const { return confirm_; }
    QList<QPushButton*> tabs() const { return tabs_; }
    QLabel* draftSavedBadge() const { return draftSaved_; }
    QLabel* manualFreightBadge() const { return manual_; }
    QAbstractButton* scrollLeftButton() const { return scrollLeft_; }
    QAbstractButton* scrollRightButton() const { return scrollRight_; }
    bool isDraftSaved(const QString& section) const { return saved_.contains(section); }
    int pendingSends() const;

    void selectSection(const QString& key);
    // What a keystroke in a line's Freight or T-Mate field does.
    void editLine(qint64 tripId, bool freight, const QString& text);
    // The print document's body.
    QString printHtml() const;

private:
    QWidget* buildContent();
    void weekChosen(int week, int year);
    void documentArrived();
    void rebuildTop();
    void showSection();
    void updateFigures();
    void updateScrollControls();
    QList<frame::WeekTag> weekTags(const frame::WeekEntry& week, const QJsonValue& weeks) const;
    void send(qint64 tripId);
    void flushSends();
    void clearEdits();
    void markDraftSaved(const QString& section);
    void finalize();
    void adjustIncome(const QString& text);

    frame::ScreenContext context_;
    ReportsService reports_;
    FleetService settings_;
    bool mayFinalize_;
    frame::WeeklyScreen* weekly_;
    IncomeReport report_;
    QString active_;
    QHash<QString, SectionEdits> edits_;
    // The field and section a trip's pending send is for.
    QHash<qint64, QPair<QString, bool>> pending_;
    frame::KeyedDebounce* sends_;
    QHash<QString, QTimer*> savedTimers_;
    QSet<QString> saved_;
    // Weeks whose drafts went out since their preview was fetched.
    QSet<QPair<int, int>> sentWeeks_;

    QHBoxLayout* chips_ = nullptr;
    QVBoxLayout* variables_ = nullptr;
    QHBoxLayout* tabRow_ = nullptr;
    QList<QPushButton*> tabs_;
    QLabel* fuel_ = nullptr;
    QLabel* finalizedBadge_ = nullptr;
    QLabel* manual_ = nullptr;
    QLabel* draftSaved_ = nullptr;
    QAbstractButton* scrollLeft_ = nullptr;
    QAbstractButton* scrollRight_ = nullptr;
    frame::DataTable* table_ = nullptr;
    QLabel* noTrips_ = nullptr;
    IncomeLinesModel* model_ = nullptr;
    IncomeSummaryCard* summary_ = nullptr;
    QLabel* finalizedLine_ = nullptr;
    QPushButton* finalize_ = nullptr;
    frame::InlineConfirm* confirm_ = nullptr;
    QVBoxLayout* accumulationSlot_ = nullptr;
    QFrame* accumulation_ = nullptr;
    IncomeSettingsBox* settingsBox_ = nullptr;
};

}  // namespace brenmoor::screens
