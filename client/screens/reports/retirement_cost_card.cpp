/*
 * Edits a list of named costs, each booked to one of two fleets, and shows them in a table with a
 * column and a subtotal per fleet. The card does not own the list: show() hands it a pointer, and
 * adding or removing a cost changes the caller's list in place. Each such edit redraws the table
 * and then emits changed(), so a listener finds both list and table up to date. Name suggestions
 * come from a callback given at construction and are cached by the typed text.
 */
#include "screens/reports/retirement_cost_card.h"

#include "frame/controls/icon_button.h"
#include "frame/controls/look.h"
#include "service/service_reply.h"
#include "shell/metrics.h"
#include "shell/notifier.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace brenmoor::screens {

namespace {

using common::Money;

// Created without a parent; the layout it is added to gives it one. The role is left unset when
// empty.
QLabel* costCell(const QString& text, const QString& role = {}) {
    auto* l = new QLabel(text);
    if (!role.isEmpty())
        l->setProperty("role", role);
    return l;
}

// Qt does not apply style sheet rules again when a dynamic property changes, so the button is
// unpolished and polished to take on its new variant.
void markChosen(QPushButton* button, bool chosen) {
    button->setProperty("variant",
                        chosen ? QStringLiteral("primary") : QStringLiteral("secondary"));
    button->style()->unpolish(button);
    button->style()->polish(button);
}

}  // namespace

RetirementCostCard::RetirementCostCard(const frame::Look& look, Notifier& notifier,
                                       SuggestFn suggest, const QString& title,
                                       const QString& emptyText, QWidget* parent)
    : QFrame(parent),
      look_(look),
      notifier_(notifier),
      suggest_(std::move(suggest)),
      emptyText_(emptyText) {
    setProperty("role", QStringLiteral("card"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(metrics::kSpaceXl, metrics::kSpaceLg, metrics::kSpaceXl,
                               metrics::kSpaceLg);
    layout->setSpacing(metrics::kSpaceMd);
    layout->addWidget(costCell(title, QStringLiteral("card-title")));
    addRow_ = new QWidget(this);
    auto* row = new QHBoxLayout(addRow_);
    row->setContentsMargins(0, 0, 0, 0);
    name_ = new QLineEdit(addRow_);
    name_->setPlaceholderText(QStringLiteral("Cost name..."));
    suggestions_ = new frame::SuggestionList(name_, this);
    // textEdited leaves out changes made by code, so the clear() calls in show() and addCost() ask
    // for no suggestions.
    connect(name_, &QLineEdit::textEdited, this, &RetirementCostCard::suggestNames);
    row->addWidget(name_, 1);
    amount_ = new QLineEdit(addRow_);
    amount_->setPlaceholderText(QStringLiteral("Amount"));
    amount_->setMaximumWidth(160);
    row->addWidget(amount_);
    kt_ = new QPushButton(QStringLiteral("KT"), addRow_);
    // A single "&" would turn the V into a keyboard shortcut; the doubled one shows as "F&V".
    fnv_ = new QPushButton(QStringLiteral("F&&V"), addRow_);
    for (QPushButton* b : {kt_, fnv_}) {
        b->setCursor(Qt::PointingHandCursor);
        row->addWidget(b);
    }
    connect(kt_, &QPushButton::clicked, this, [this]() { chooseFleet(QStringLiteral("kt")); });
    connect(fnv_, &QPushButton::clicked, this, [this]() { chooseFleet(QStringLiteral("fnv")); });
    add_ = new QPushButton(QStringLiteral("Add"), addRow_);
    add_->setProperty("variant", QStringLiteral("secondary"));
    connect(add_, &QPushButton::clicked, this, &RetirementCostCard::addCost);
    // Enter in the amount field does the same as the Add button, so costs can be entered from the
    // keyboard.
    connect(amount_, &QLineEdit::returnPressed, this, &RetirementCostCard::addCost);
    row->addWidget(add_);
    layout->addWidget(addRow_);
    // Stays empty until show() is called, as the constructor does not run rebuild().
    grid_ = new QGridLayout;
    grid_->setColumnStretch(0, 1);
    grid_->setHorizontalSpacing(metrics::kSpaceLg);
    layout->addLayout(grid_);
    // Brings the two buttons in line with the value fleet_ starts out with.
    chooseFleet(fleet_);
}

// Anything other than "kt" gives the F&V button, so there is no null result to handle.
QPushButton* RetirementCostCard::fleetButton(const QString& fleet) const {
    return fleet == QLatin1String("kt") ? kt_ : fnv_;
}

// Sets the fleet the next cost is booked to; costs already in the list keep theirs. Both buttons
// are marked each time so that the earlier choice loses its highlight.
void RetirementCostCard::chooseFleet(const QString& fleet) {
    fleet_ = fleet;
    markChosen(kt_, fleet_ == QLatin1String("kt"));
    markChosen(fnv_, fleet_ == QLatin1String("fnv"));
}

// Does nothing when the card was built without a suggestion callback, when the text is blank or
// when the field has lost focus.
void RetirementCostCard::suggestNames(const QString& typed) {
    const QString text = typed.trimmed();
    if (text.isEmpty() || !name_->hasFocus() || !suggest_)
        return;
    if (asked_.contains(text)) {
        suggestions_->offer(asked_.value(text));
        return;
    }
    // Recorded as empty before the request goes out, so the same text is not asked for twice while
    // waiting. A failure takes the entry out again.
    asked_.insert(text, {});
    suggest_(text)->then(
        this,
        [this, text](const QJsonValue& data) {
            // Each name with how often it was used, "3x".
            QList<frame::SuggestionList::Suggestion> found;
            for (const auto& v : data.toArray()) {
                const QJsonObject o = v.toObject();
                // Only a numeric count is shown, so 3 becomes "3x" and a missing count leaves the
                // second text empty.
                const QJsonValue used = o.value(QLatin1String("usage_count"));
                found.append({o.value(QLatin1String("name")).toString(),
                              used.isDouble() ? QString::number(used.toInteger()) + QLatin1Char('x')
                                              : QString()});
            }
            asked_.insert(text, found);
            // The field may have changed since the request, so the names are offered only if its
            // trimmed text is still the one asked about.
            if (name_->text().trimmed() == text)
                suggestions_->offer(found);
        },
        [this, text](const ServiceError&) { asked_.remove(text); });
}

// Keeps the pointer, so the list must outlive the card's use of it; null is allowed and shows the
// empty text. Entries not yet added are discarded, and changed() is not emitted because no cost
// has changed.
void RetirementCostCard::show(QList<RetirementSheet::Cost>* costs, bool editable) {
    costs_ = costs;
    editable_ = editable;
    name_->clear();
    amount_->clear();
    chooseFleet(QStringLiteral("kt"));
    rebuild();
}

// Refuses an entry before touching the list, and leaves the fields filled so that the user can
// correct them.
void RetirementCostCard::addCost() {
    if (costs_ == nullptr)
        return;
    const QString name = name_->text().trimmed();
    if (name.isEmpty()) {
        notifier_.error(QStringLiteral("Enter a cost name"));
        return;
    }
    // An amount that does not parse gives no value, and zero or a negative one is refused with the
    // same message.
    const std::optional<Money> amount = Money::parse(amount_->text().trimmed().toStdString());
    if (!amount || amount->kobo() <= 0) {
        notifier_.error(QStringLiteral("Enter a valid amount"));
        return;
    }
    costs_->append({name, *amount, fleet_});
    name_->clear();
    amount_->clear();
    // Each new entry starts on KT again, even after a cost for F&V.
    chooseFleet(QStringLiteral("kt"));
    rebuild();
    emit changed();
}

// Redraws the whole table from the list, which also gives each remove button a fresh index.
void RetirementCostCard::rebuild() {
    while (QLayoutItem* item = grid_->takeAt(0)) {
        // The click of a remove button in this grid can be what led here, so the widgets are
        // deleted only once control is back in the event loop.
        if (QWidget* w = item->widget())
            w->deleteLater();
        delete item;
    }
    removes_.clear();
    addRow_->setVisible(editable_);
    // Works on a copy, which QList shares until one side is changed, so a null list and an empty
    // one take the same path below.
    const QList<RetirementSheet::Cost> costs =
        costs_ != nullptr ? *costs_ : QList<RetirementSheet::Cost>();
    if (costs.isEmpty()) {
        grid_->addWidget(costCell(emptyText_, QStringLiteral("muted")), 0, 0, 1, 4);
        return;
    }
    int row = 0;
    grid_->addWidget(costCell(QStringLiteral("Cost Name"), QStringLiteral("muted")), row, 0);
    grid_->addWidget(costCell(QStringLiteral("KT Amount"), QStringLiteral("muted")), row, 1,
                     Qt::AlignRight);
    grid_->addWidget(costCell(QStringLiteral("F&V Amount"), QStringLiteral("muted")), row++, 2,
                     Qt::AlignRight);
    Money kt;
    Money fnv;
    for (qsizetype i = 0; i < costs.size(); ++i) {
        const RetirementSheet::Cost& c = costs.at(i);
        // A fleet other than "kt" counts as F&V, in the column as well as in the sum. Costs of 500
        // KT, 200 F&V and 300 KT end in subtotals of 800 and 200, with a dash in the column that
        // does not apply.
        const bool onKt = c.fleet == QLatin1String("kt");
        (onKt ? kt : fnv) += c.amount;
        const QString amount = RetirementSheet::amountText(c.amount);
        grid_->addWidget(costCell(c.name), row, 0);
        grid_->addWidget(costCell(onKt ? amount : QStringLiteral("\u2014")), row, 1,
                         Qt::AlignRight);
        grid_->addWidget(costCell(onKt ? QStringLiteral("\u2014") : amount), row, 2,
                         Qt::AlignRight);
        if (editable_) {
            auto* remove =
                new frame::IconButton(look_, QStringLiteral("x"), QStringLiteral("Remove cost"));
            // The index is right only for the table as drawn now; the rebuild() after the removal
            // replaces every button, so none keeps an outdated one.
            connect(remove, &QToolButton::clicked, this, [this, i]() {
                costs_->removeAt(i);
                rebuild();
                emit changed();
            });
            removes_.append(remove);
            grid_->addWidget(remove, row, 3);
        }
        ++row;
    }
    // `row` has moved past the last cost here, so the subtotals land directly below it.
    grid_->addWidget(costCell(QStringLiteral("Subtotal"), QStringLiteral("subheading")), row, 0);
    grid_->addWidget(costCell(RetirementSheet::amountText(kt), QStringLiteral("subheading")), row,
                     1, Qt::AlignRight);
    grid_->addWidget(costCell(RetirementSheet::amountText(fnv), QStringLiteral("subheading")), row,
                     2, Qt::AlignRight);
}

}  // namespace brenmoor::screens
