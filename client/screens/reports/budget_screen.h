#pragma once

#include "frame/screen_context.h"
#include "screens/reports/reports_service.h"
#ifndef Q_MOC_RUN
#include "screens/reports/budget_sheet.h"
#endif

#include <QHash>
#include <QJsonObject>
#include <QStringList>
#include <QWidget>

class QAbstractButton;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace brenmoor::frame {
class InlineConfirm;
class KeyedDebounce;
class WeeklyScreen;
class SuggestionList;
}  // namespace brenmoor::frame

namespace brenmoor::screens {

// Operational Budget: one week's expected against actual operating costs, with extra items and
// the variance. Everyone fills it in and saves drafts; what is typed before the first save is
// kept locally; a superadmin removes extra items and finalizes the saved report.
class BudgetScreen : public QWidget {
    Q_OBJECT

public:
    static constexpr int kDraftDelayMs = 500;

    BudgetScreen(const frame::ScreenContext& context, ReportsService reports,
                 QWidget* parent = nullptr);

    frame::WeeklyScreen* weekly() const { return weekly_; }
    const BudgetSheet& sheet() const { return sheet_; }
    bool hasSavedReport() const { return !saved_.isEmpty(); }
    bool isFinalized() const;
    QLineEdit* field(BudgetSheet::Row row, bool actual) const;
    QLineEdit* newItemName() const { return newName_; }
    QLineEdit* newItemExpected() const { return newExpected_; }
    QLineEdit* newItemActual() const { return newActual_; }
    QPushButton* addItemButton() const { return addItem_; }
    QList<QAbstractButton*> removeButtons() const { return removes_; }
    QLabel* varianceLabel() const { return variance_; }
    QLabel* tripageLabel(bool kt) const { return kt ? tripageKt_ : tripageFnv_; }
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
    void rebuildExtras();
    void showTotals();
    void edited();
    void addItem();
    void suggestNames(const QString& typed);
    void writeDraft(const QString& key);
    void save(bool finalize);
    QString draftKey() const;

    frame::ScreenContext context_;
    ReportsService reports_;
    bool mayRemove_;
    bool mayFinalize_;
    frame::WeeklyScreen* weekly_;
    BudgetSheet sheet_;
    QJsonObject preview_;
    QJsonObject saved_;
    bool loading_ = false;
    // The draft key of the week on show; typing still waiting to be kept is kept under it.
    QString loadedKey_;
    frame::KeyedDebounce* drafts_;
    QList<QLineEdit*> fields_;
    QLineEdit* fnvTrucks_ = nullptr;
    QLineEdit* ktTrucks_ = nullptr;
    QLabel* tripageFnv_ = nullptr;
    QLabel* tripageKt_ = nullptr;
    QList<QLabel*> computed_;
    QGridLayout* extrasGrid_ = nullptr;
    QList<QAbstractButton*> removes_;
    QWidget* newRow_ = nullptr;
    QLineEdit* newName_ = nullptr;
    QLineEdit* newExpected_ = nullptr;
    QLineEdit* newActual_ = nullptr;
    QPushButton* addItem_ = nullptr;
    frame::SuggestionList* completer_ = nullptr;
    QHash<QString, QStringList> asked_;
    QLabel* variance_ = nullptr;
    QLabel* finalizedBadge_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* finalize_ = nullptr;
    frame::InlineConfirm* confirm_ = nullptr;
    QWidget* summary_ = nullptr;
    QList<QLabel*> summaryValues_;
};

}  // namespace brenmoor::screens
