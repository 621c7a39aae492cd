/*
 * Turns the figures, lines and repair lines of statement_ into a three-column grid of name, amount
 * and remove button, and writes typed amounts back into statement_. Typing a line's amount only
 * refreshes the total labels through showTotals(), while adding or removing a line goes through
 * rebuildStatement(), which makes the rows afresh. showTotals() writes to labels that
 * rebuildStatement() creates, so a first rebuild has to come before it. The repair entry widgets
 * outlive each rebuild, and the suggestions offered for them are cached by the typed text.
 */
#include "screens/reports/pnl_screen.h"

#include "frame/weekly/suggestion_list.h"

// The P&L statement's rows, laid out again whenever the figures, the lines or the lock change,
// the totals under them, and the repair line being added with its suggestions.

#include "common/iso_week.h"
#include "frame/cache/query_cache.h"
#include "frame/cache/service_fetch.h"
#include "frame/controls/icon_button.h"
#include "frame/controls/look.h"
#include "frame/controls/page_header.h"
#include "frame/controls/screen_blocks.h"
#include "frame/controls/week_picker.h"
#include "frame/format/draft_store.h"
#include "frame/format/formatters.h"
#include "frame/format/json_fields.h"
#include "frame/output/export_button.h"
#include "frame/weekly/inline_confirm.h"
#include "frame/weekly/keyed_debounce.h"
#include "frame/weekly/week_entries.h"
#include "frame/weekly/weekly_screen.h"
#include "screens/reports/pnl_monthly_view.h"
#include "screens/reports/pnl_print.h"
#include "service/app_context.h"
#include "service/error_message.h"
#include "service/service_reply.h"
#include "shell/metrics.h"
#include "shell/notifier.h"
#include "shell/theme.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringListModel>
#include <QStyle>
#include <QVBoxLayout>

#include <memory>

namespace brenmoor::screens {

namespace {

using common::Money;
using F = PnlStatement;

// Empties the grid; the widgets in `kept` live on to be placed again.
void clearGrid(QGridLayout* grid, const QList<QWidget*>& kept) {
    // takeAt() hands the item over to the caller, so it is deleted here. It returns null once
    // nothing is left, which also covers an empty grid.
    while (QLayoutItem* item = grid->takeAt(0)) {
        // deleteLater() rather than delete, because a remove button's own click leads here and the
        // button must outlive its signal. Kept widgets only leave the layout and stay children of
        // their parent.
        if (QWidget* w = item->widget(); w != nullptr && !kept.contains(w))
            w->deleteLater();
        delete item;
    }
}

}  // namespace

// Builds the rows from top to bottom with small helpers that share `row`, the next free grid row.
// heading, figureRow and computedRow move it on, while amountCell and removeButton leave that to
// the caller, so the order of the calls is the order on the screen.
void PnlScreen::rebuildStatement() {
    clearGrid(grid_, {repairName_, repairAmount_, addRepair_});
    // Both containers point at widgets that clearGrid() has just scheduled for deletion, so they
    // are emptied before the new rows fill them.
    fields_.clear();
    removes_.clear();
    const bool editable = !isFinalized();
    // Removing needs an unlocked report as well as mayRemove_, so a finalized report has no remove
    // buttons whatever that flag says.
    const bool removable = editable && mayRemove_;
    int row = 0;
    const auto heading = [&](const QString& text, const QString& role) {
        grid_->addWidget(frame::roleLabel(text, role, nullptr), row++, 0, 1, 3);
    };
    // Gives a plain label when the report is finalized and an input field otherwise, so callers
    // must not assume a QLineEdit. For a label the `typed` handler goes unused.
    const auto amountCell = [&](Money amount,
                                const std::function<void(const QString&)>& typed) -> QWidget* {
        if (!editable)
            return frame::roleLabel(PnlStatement::moneyText(amount), QString(), nullptr);
        auto* field = new QLineEdit(F::fieldText(amount));
        field->setPlaceholderText(QStringLiteral("0.00"));
        field->setMaximumWidth(180);
        field->setAlignment(Qt::AlignRight);
        // textEdited fires for the user's typing but not for setText(), so filling a field from
        // code does not write back into the statement.
        connect(field, &QLineEdit::textEdited, this, typed);
        return field;
    };
    const auto figureRow = [&](const QString& text, F::Figure figure) {
        grid_->addWidget(frame::roleLabel(text, QString(), nullptr), row, 0);
        QWidget* cell = amountCell(statement_.figure(figure),
                                   [this, figure](const QString& t) { figureTyped(figure, t); });
        // The cast gives null for a finalized report's label, so fields_ stays empty then and
        // holds only figures that can be edited.
        if (auto* field = qobject_cast<QLineEdit*>(cell)) {
            field->setObjectName(QStringLiteral("pnlFigure_") +
                                 QLatin1String(F::figureName(figure)));
            fields_.insert(figure, field);
        }
        grid_->addWidget(cell, row++, 1, Qt::AlignRight);
    };
    // Hands the new label back through `value`, replacing the pointer to the one clearGrid()
    // dropped, so that showTotals() writes to the label now in the grid.
    const auto computedRow = [&](const QString& text, QLabel** value) {
        grid_->addWidget(frame::roleLabel(text, QStringLiteral("subheading"), nullptr), row, 0);
        *value = frame::roleLabel(QString(), QStringLiteral("subheading"), nullptr);
        grid_->addWidget(*value, row++, 1, Qt::AlignRight);
    };
    // Places the button in column 2 of the current row, so it has to be called before the caller
    // moves `row` on.
    const auto removeButton = [&](const std::function<void()>& remove) {
        if (!removable)
            return;
        auto* button = new frame::IconButton(context_.look, QStringLiteral("x"),
                                             QStringLiteral("Remove line"));
        button->setObjectName(QStringLiteral("pnlRemoveLine"));
        connect(button, &QToolButton::clicked, this, remove);
        removes_.append(button);
        grid_->addWidget(button, row, 2);
    };

    heading(QStringLiteral("Income"), QStringLiteral("card-title"));
    figureRow(QStringLiteral("Loading Income"), F::LoadingIncome);
    heading(QStringLiteral("Less: Expenses"), QStringLiteral("card-title"));
    heading(QStringLiteral("Diesel"), QStringLiteral("subheading"));
    figureRow(QStringLiteral("Brewery Fuel"), F::BreweryFuel);
    figureRow(QStringLiteral("Yard Diesel"), F::YardDiesel);
    figureRow(QStringLiteral("New Sino Truck"), F::NewSinoFuel);
    computedRow(QStringLiteral("Total Diesel"), &totalDiesel_);
    figureRow(QStringLiteral("Tripage"), F::Tripage);
    for (qsizetype i = 0; i < statement_.lines().size(); ++i) {
        grid_->addWidget(frame::roleLabel(statement_.lines().at(i).label, QString(), nullptr), row,
                         0);
        // The handlers find their line by index, which holds because adding or removing a line
        // here rebuilds the rows. With three lines, removing index 1 moves the last one from 2 to
        // 1, and its new handlers capture 1.
        grid_->addWidget(amountCell(statement_.lines().at(i).amount,
                                    [this, i](const QString& t) {
                                        statement_.lines()[i].amount = F::typedAmount(t);
                                        // A rebuild at this point would replace the field under
                                        // the cursor, so only the totals are refreshed.
                                        showTotals();
                                    }),
                         row, 1, Qt::AlignRight);
        removeButton([this, i]() {
            statement_.lines().removeAt(i);
            rebuildStatement();
        });
        ++row;
    }
    // heading() would span all three columns, but this row needs column 1 for the repair total.
    grid_->addWidget(
        frame::roleLabel(QStringLiteral("Repairs"), QStringLiteral("subheading"), nullptr), row, 0);
    // Created for a finalized report too, though hidden there, because showTotals() writes to it
    // in either case. The Total Repairs row further down shows the same sum.
    repairsHeadTotal_ = frame::roleLabel(QString(), QStringLiteral("muted"), nullptr);
    repairsHeadTotal_->setVisible(editable);
    grid_->addWidget(repairsHeadTotal_, row++, 1, Qt::AlignRight);
    for (qsizetype i = 0; i < statement_.repairLines().size(); ++i) {
        grid_->addWidget(frame::roleLabel(statement_.repairLines().at(i).label, QString(), nullptr),
                         row, 0);
        grid_->addWidget(amountCell(statement_.repairLines().at(i).amount,
                                    [this, i](const QString& t) {
                                        statement_.repairLines()[i].amount = F::typedAmount(t);
                                        showTotals();
                                    }),
                         row, 1, Qt::AlignRight);
        removeButton([this, i]() {
            statement_.repairLines().removeAt(i);
            rebuildStatement();
        });
        ++row;
    }
    // clearGrid() took these three out of the grid without deleting them. For a finalized report
    // they must be hidden, or they would stay drawn where they last stood.
    repairName_->setVisible(editable);
    repairAmount_->setVisible(editable);
    addRepair_->setVisible(editable);
    if (editable) {
        grid_->addWidget(repairName_, row, 0);
        grid_->addWidget(repairAmount_, row, 1, Qt::AlignRight);
        grid_->addWidget(addRepair_, row++, 2);
    }
    computedRow(QStringLiteral("Total Repairs"), &totalRepairs_);
    figureRow(QStringLiteral("Breakages"), F::Breakages);
    computedRow(QStringLiteral("Total Expenses"), &totalExpenses_);
    figureRow(QStringLiteral("MD/ED Salary"), F::MdEdSalary);
    figureRow(QStringLiteral("LEASE RENTAL"), F::LeaseRental);
    grid_->addWidget(frame::roleLabel(QStringLiteral("Net Profit / (Loss)"),
                                      QStringLiteral("card-title"), nullptr),
                     row, 0);
    net_ = frame::roleLabel(QString(), QStringLiteral("badge"), nullptr);
    net_->setObjectName(QStringLiteral("pnlNet"));
    grid_->addWidget(net_, row++, 1, Qt::AlignRight);

    save_->setVisible(editable);
    // Finalizing is offered only once a report has been saved; a preview alone is not enough.
    finalize_->setVisible(editable && mayFinalize_ && hasSavedReport());
    finalizedLine_->setVisible(!editable);
    if (!editable) {
        QString text = QStringLiteral("This report has been finalized");
        // JSON fields that are absent or not text read as an empty string, so the sentence
        // shortens by itself: with a name but no time it ends after the name.
        const QString by = report_.value(QLatin1String("finalizer"))
                               .toObject()
                               .value(QLatin1String("name"))
                               .toString();
        if (!by.isEmpty())
            text += QStringLiteral(" by ") + by;
        const QString at = report_.value(QLatin1String("finalized_at")).toString();
        if (!at.isEmpty())
            text += QStringLiteral(" on ") + frame::formatDateTime(at);
        finalizedLine_->setText(text + QLatin1Char('.'));
    }
    // Either button may be null, hence the checks. Export needs a saved report and is hidden in
    // the monthly view, while printing is also enabled for a preview.
    if (frame::ExportButton* exporter = weekly_->exportButton())
        exporter->setVisible(!monthlyShown_ && hasSavedReport());
    if (QPushButton* print = weekly_->printButton())
        print->setEnabled(hasSavedReport() || !preview_.isEmpty());
    // Comes last because it writes to the total labels, and they must all have been created by
    // now.
    showTotals();
}

// Takes the totals once, so the grid and the summary above it show the same sums. No row is
// created or removed, which makes it fit to run on each keystroke.
void PnlScreen::showTotals() {
    const F::Totals t = statement_.totals();
    totalDiesel_->setText(PnlStatement::moneyText(t.totalDiesel));
    totalRepairs_->setText(PnlStatement::moneyText(t.totalRepairs));
    repairsHeadTotal_->setText(QStringLiteral("Total: ") + PnlStatement::moneyText(t.totalRepairs));
    totalExpenses_->setText(PnlStatement::moneyText(t.totalExpenses));
    // Only a result below zero is a loss: -1 kobo gives red, exactly 0 gives green.
    const QString tone =
        t.netProfitLoss.kobo() < 0 ? QStringLiteral("red") : QStringLiteral("green");
    for (QLabel* net : {net_, summaryNet_}) {
        net->setText(PnlStatement::signedMoneyText(t.netProfitLoss));
        setStyleProperty(net, "tone", tone);
    }
    summaryIncome_->setText(PnlStatement::moneyText(statement_.figure(F::LoadingIncome)));
    summaryExpenses_->setText(PnlStatement::moneyText(t.totalExpenses));
    // The summary shows only in the weekly view, with a week chosen and either a saved report or a
    // preview to take figures from.
    summary_->setVisible(!monthlyShown_ && weekly_->hasWeek() &&
                         (hasSavedReport() || !preview_.isEmpty()));
}

// Runs on the text of the repair name field and answers from the cache where it can; otherwise one
// request is sent per distinct trimmed text.
void PnlScreen::fetchSuggestions(const QString& typed) {
    // An id picked earlier belongs to the earlier text, so any further typing drops it.
    repairId_.reset();
    const QString text = typed.trimmed();
    if (text.isEmpty() || !repairName_->hasFocus())
        return;
    const auto show = [this](const QList<QPair<qint64, QString>>& found) {
        QList<frame::SuggestionList::Suggestion> names;
        for (const auto& [id, name] : found) {
            names.append({name, QString()});
            // Remembers the id by name, so that addRepairLine() can still find it when the name
            // was typed out in full and not picked from the list.
            suggestionIds_.insert(name, id);
        }
        completer_->offer(names);
    };
    if (suggestions_.contains(text)) {
        show(suggestions_.value(text));
        return;
    }
    // The empty entry marks the text as asked for, so typing it again while the reply is on its
    // way sends no second request.
    suggestions_.insert(text, {});
    reports_.pnlRepairCategories(text)->then(
        this,
        [this, text, show](const QJsonValue& data) {
            QList<QPair<qint64, QString>> found;
            for (const auto& v : data.toArray()) {
                const QJsonObject o = v.toObject();
                found.append({qint64(o.value(QLatin1String("id")).toDouble()),
                              o.value(QLatin1String("name")).toString()});
            }
            suggestions_.insert(text, found);
            // A late reply is cached but not offered: when "br" is answered after the field has
            // moved on to "bra", its names would not fit.
            if (repairName_->text().trimmed() == text)
                show(found);
        },
        [this, text](const ServiceError&) { suggestions_.remove(text); });
}

// Appends the entered line to statement_ in memory only; nothing is sent to the service here. An
// empty name is refused with a message and leaves the fields as they are.
void PnlScreen::addRepairLine() {
    const QString name = repairName_->text().trimmed();
    if (name.isEmpty()) {
        context_.app.notifier.error(QStringLiteral("Enter a repair category name"));
        return;
    }
    std::optional<qint64> id = repairId_;
    // A picked id wins, then an exact match with a suggested name. Otherwise the line goes in with
    // no id and is known by its name alone.
    if (!id && suggestionIds_.contains(name))
        id = suggestionIds_.value(name);
    statement_.repairLines().append({id, name, F::typedAmount(repairAmount_->text())});
    // The entry widgets survive the rebuild, so they are cleared by hand. clear() does not emit
    // textEdited, which is why repairId_ needs its own reset.
    repairName_->clear();
    repairAmount_->clear();
    repairId_.reset();
    rebuildStatement();
}

}  // namespace brenmoor::screens
