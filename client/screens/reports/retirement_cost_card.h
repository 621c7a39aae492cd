#pragma once

#include "frame/weekly/suggestion_list.h"

#ifndef Q_MOC_RUN
#include "screens/reports/retirement_sheet.h"
#endif

#include <QFrame>
#include <QHash>
#include <QStringList>

#include <functional>

class QAbstractButton;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace brenmoor {
class Notifier;
class ServiceReply;
}  // namespace brenmoor

namespace brenmoor::frame {
class Look;
}

namespace brenmoor::screens {

// A card of the retirement's major or minor costs: the add row (name, amount, fleet), one line
// per cost with its amount in its fleet's column, and the subtotals. It edits the list it is
// given and says when it changed.
class RetirementCostCard : public QFrame {
    Q_OBJECT

public:
    // Asks the service for cost names that match the typed text.
    using SuggestFn = std::function<ServiceReply*(const QString& typed)>;

    RetirementCostCard(const frame::Look& look, Notifier& notifier, SuggestFn suggest,
                       const QString& title, const QString& emptyText, QWidget* parent = nullptr);

    // Shows `costs` (kept by the screen); editable or not, removable or not.
    void show(QList<RetirementSheet::Cost>* costs, bool editable);
    QLineEdit* nameField() const { return name_; }
    QLineEdit* amountField() const { return amount_; }
    QPushButton* fleetButton(const QString& fleet) const;
    QPushButton* addButton() const { return add_; }
    QList<QAbstractButton*> removeButtons() const { return removes_; }
    frame::SuggestionList* suggestions() const { return suggestions_; }
    void addCost();

signals:
    void changed();

private:
    void rebuild();
    void chooseFleet(const QString& fleet);
    void suggestNames(const QString& typed);

    const frame::Look& look_;
    Notifier& notifier_;
    SuggestFn suggest_;
    frame::SuggestionList* suggestions_ = nullptr;
    QHash<QString, QList<frame::SuggestionList::Suggestion>> asked_;
    QString emptyText_;
    QList<RetirementSheet::Cost>* costs_ = nullptr;
    bool editable_ = true;
    QString fleet_ = QStringLiteral("kt");
    QWidget* addRow_;
    QLineEdit* name_;
    QLineEdit* amount_;
    QPushButton* kt_;
    QPushButton* fnv_;
    QPushButton* add_;
    QGridLayout* grid_;
    QList<QAbstractButton*> removes_;
};

}  // namespace brenmoor::screens
