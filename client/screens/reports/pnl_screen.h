/*
 * Declares the widget that shows and edits one section's profit and loss, by week or by month. It
 * keeps the service's data as two JSON objects, a saved report and a preview, next to the
 * PnlStatement that holds the editable amounts. PnlStatement::load takes both objects and prefers
 * the report whenever it isn't empty, so that emptiness is what tells a saved week from a proposed
 * one. Section, week and view are separate pieces of state, and a local draft is tied to the
 * section and week through its key.
 */
#pragma once

#include "frame/screen_context.h"
#include "screens/reports/pnl_statement.h"
#include "screens/reports/reports_service.h"

#include <QHash>
#include <QVariant>
#include <QWidget>

#include <functional>

class QAbstractButton;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace brenmoor::frame {
class InlineConfirm;
class SuggestionList;
class KeyedDebounce;
class WeeklyScreen;
}  // namespace brenmoor::frame

namespace brenmoor::screens {

// Profit & Loss: one fleet section's weekly statement. The service proposes the week's figures;
// everyone corrects them, adds repair lines and saves drafts, and a superadmin finalizes the
// saved report. The two charges the service cannot propose are kept locally until a draft is
// saved.
class PnlMonthlyView;

class PnlScreen : public QWidget {
    Q_OBJECT

public:
    static constexpr int kDraftDelayMs = 500;

    PnlScreen(const frame::ScreenContext& context, ReportsService reports,
              QWidget* parent = nullptr);

    // The accessors hand out pointers and references to the screen's own members, so none of them
    // should be kept beyond the screen's life.
    frame::WeeklyScreen* weekly() const { return weekly_; }
    const PnlStatement& statement() const { return statement_; }
    const QString& section() const { return section_; }
    // An empty object stands for "nothing saved", the same test PnlStatement::load uses to fall
    // back to the preview.
    bool hasSavedReport() const { return !report_.isEmpty(); }
    bool isFinalized() const;
    // Gives null for a section that has no button, since QHash::value returns a default pointer
    // for a missing key.
    QPushButton* sectionButton(const QString& section) const { return sections_.value(section); }
    QPushButton* saveButton() const { return save_; }
    QPushButton* finalizeButton() const { return finalize_; }
    frame::InlineConfirm* confirmation() const { return confirm_; }
    QLineEdit* repairName() const { return repairName_; }
    QLineEdit* repairAmount() const { return repairAmount_; }
    QPushButton* addRepairButton() const { return addRepair_; }
    // The number field of a figure (nothing once finalized).
    QLineEdit* figureField(PnlStatement::Figure figure) const { return fields_.value(figure); }
    QList<QAbstractButton*> removeButtons() const;
    QLabel* netLabel() const { return net_; }

    bool isMonthly() const { return monthlyShown_; }
    PnlMonthlyView* monthlyView() const { return monthly_; }
    QPushButton* viewButton(bool monthly) const { return monthly ? monthlyButton_ : weeklyButton_; }

    void selectSection(const QString& section);
    // The monthly view of a month (1 to 12), or back to the week.
    void showMonthly(int month, int year);
    void showWeekly();
    void addRepairLine();
    QString printHtml() const;

private:
    QWidget* buildContent();
    QWidget* buildSummary();
    void weekChosen();
    void documentArrived();
    void rebuildStatement();
    void showTotals();
    void figureTyped(PnlStatement::Figure figure, const QString& text);
    // The key is passed in, so the caller decides which week's and section's draft is written.
    void writeDraft(const QString& key);
    void fetchSuggestions(const QString& typed);
    void save(bool finalize);
    QString draftKey() const;

    frame::ScreenContext context_;
    ReportsService reports_;
    // These two flags and the weekly_ and drafts_ pointers have no default value, so the
    // constructor must set them before anything reads them.
    bool mayRemove_;
    bool mayFinalize_;
    // The section shown until another is selected; it is also part of the draft key and of the
    // save body.
    QString section_ = QStringLiteral("fnv");
    frame::WeeklyScreen* weekly_;
    PnlStatement statement_;
    QJsonObject report_;
    QJsonObject preview_;
    bool loading_ = false;
    frame::KeyedDebounce* drafts_;
    QHash<QString, QPushButton*> sections_;
    QGridLayout* grid_ = nullptr;
    // Keyed by the PnlStatement::Figure value; a figure without an editable field has no entry and
    // looks up as null.
    QHash<int, QLineEdit*> fields_;
    QList<QAbstractButton*> removes_;
    QLabel* totalDiesel_ = nullptr;
    QLabel* totalRepairs_ = nullptr;
    QLabel* repairsHeadTotal_ = nullptr;
    QLabel* totalExpenses_ = nullptr;
    QLabel* net_ = nullptr;
    QLineEdit* repairName_ = nullptr;
    QLineEdit* repairAmount_ = nullptr;
    QPushButton* addRepair_ = nullptr;
    // Has the same type as RepairLine::categoryId, where an empty value is sent as a JSON null.
    std::optional<qint64> repairId_;
    frame::SuggestionList* completer_ = nullptr;
    QHash<QString, QList<QPair<qint64, QString>>> suggestions_;
    QHash<QString, qint64> suggestionIds_;
    QLabel* finalizedLine_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* finalize_ = nullptr;
    frame::InlineConfirm* confirm_ = nullptr;
    QWidget* summary_ = nullptr;
    QWidget* statementPart_ = nullptr;
    PnlMonthlyView* monthly_ = nullptr;
    bool monthlyShown_ = false;
    std::function<QString(const QVariant&)> subtitle_;
    QPushButton* weeklyButton_ = nullptr;
    QPushButton* monthlyButton_ = nullptr;
    void showView();
    QLabel* summaryIncome_ = nullptr;
    QLabel* summaryExpenses_ = nullptr;
    QLabel* summaryNet_ = nullptr;
};

}  // namespace brenmoor::screens
