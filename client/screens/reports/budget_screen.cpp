/*
 * Shows one week's operational budget as a sheet of expected and actual amounts, and saves or
 * finalizes it. Typing goes straight into `sheet_`, from which the totals are recalculated, and a
 * delayed local draft is kept while the week has no saved report. Choosing a week empties the
 * sheet; when its document arrives, the sheet is filled from it and from any draft. `loadedKey_`
 * names the week the sheet belongs to, so that drafts never land under another one. After a save
 * or finalize, weeks and document are fetched again, and the screen takes its new state from that
 * answer.
 */
#include "screens/reports/budget_screen.h"

#include "common/iso_week.h"
#include "frame/cache/query_cache.h"
#include "frame/cache/service_fetch.h"
#include "frame/controls/icon_button.h"
#include "frame/controls/look.h"
#include "frame/controls/page_header.h"
#include "frame/controls/screen_blocks.h"
#include "frame/format/draft_store.h"
#include "frame/format/formatters.h"
#include "frame/format/json_fields.h"
#include "frame/output/export_button.h"
#include "frame/output/report_html.h"
#include "frame/weekly/inline_confirm.h"
#include "frame/weekly/keyed_debounce.h"
#include "frame/weekly/suggestion_list.h"
#include "frame/weekly/week_entries.h"
#include "frame/weekly/weekly_screen.h"
#include "screens/reports/pnl_statement.h"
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
#include <QVBoxLayout>

namespace brenmoor::screens {

namespace {

using common::Money;
using B = BudgetSheet;

// Resource names for the cache. The weekly screen fetches under them and save() marks them stale,
// so both places must use the same text.
const QString kBudgetWeeks = QStringLiteral("budget-weeks");
const QString kBudgetPreview = QStringLiteral("budget-preview");

// Wider than an amount field and than any total written under it.
constexpr int kAmountColumn = 190;

// The field has no parent yet; the layout it is added to gives it one. The truck counts use the
// same helper with "0" and a narrower width.
QLineEdit* budgetField(const QString& placeholder = QStringLiteral("0.00"), int width = 170) {
    auto* field = new QLineEdit;
    field->setPlaceholderText(placeholder);
    field->setAlignment(Qt::AlignRight);
    // One width for every amount, so the extra items' and the add row's line up with the rows.
    field->setFixedWidth(width);
    return field;
}

// The variance is actual minus expected, so a positive one means overspending: 1,000 expected and
// 1,200 actual give 200 "(Over Budget)", while 900 actual gives -100 "(Under Budget)". Exactly
// zero gets no suffix.
QString varianceText(Money variance) {
    QString text = PnlStatement::signedMoneyText(variance);
    if (variance.kobo() > 0)
        text += QStringLiteral(" (Over Budget)");
    else if (variance.kobo() < 0)
        text += QStringLiteral(" (Under Budget)");
    return text;
}

// Follows the same signs as varianceText(), so colour and wording agree; an exact match is grey.
QString varianceTone(Money variance) {
    if (variance.kobo() > 0)
        return QStringLiteral("red");
    return variance.kobo() < 0 ? QStringLiteral("green") : QStringLiteral("gray");
}

}  // namespace

// The two access rights are read once here and then decide whether the remove and finalize
// controls appear.
BudgetScreen::BudgetScreen(const frame::ScreenContext& context, ReportsService reports,
                           QWidget* parent)
    : QWidget(parent),
      context_(context),
      reports_(reports),
      mayRemove_(context.access.allows(frame::GuardedAction::RemoveBudgetLine)),
      mayFinalize_(context.access.allows(frame::GuardedAction::FinalizeBudget)) {
    setObjectName(QStringLiteral("budgetScreen"));
    // The key is the draft key of the week being edited. It comes back with the delayed call, so
    // writeDraft() can tell whether that week is still the one on screen.
    drafts_ = new frame::KeyedDebounce(
        kDraftDelayMs, [this](const QVariant& key) { writeDraft(key.toString()); }, this);

    frame::WeeklyDocument declaration;
    declaration.weeksResource = kBudgetWeeks;
    declaration.fetchWeeks =
        frame::serviceFetch([reports]() mutable { return reports.budgetWeeks(); });
    // The entries follow from the day alone and not from the fetched answer, so a week without a
    // report can be chosen and started.
    declaration.weekEntries = [](const QJsonValue&, const QDate& day) {
        return frame::weeksToDate(day);
    };
    declaration.weekTags = [](const frame::WeekEntry& week, const QJsonValue& weeks,
                              const QVariant&) {
        return frame::documentStatusTags(week, weeks, QStringLiteral("week"),
                                         QStringLiteral("Final"));
    };
    declaration.documentResource = kBudgetPreview;
    // The outer lambda fixes the week and year; the inner one makes the call when the document is
    // actually fetched.
    declaration.fetchDocument = [reports](int week, int year) {
        return frame::serviceFetch(
            [reports, week, year]() mutable { return reports.budgetPreview(week, year); });
    };
    declaration.emptyText = QStringLiteral("Select a week to view or create a budget report");
    declaration.title = QStringLiteral("Operational Budget");
    declaration.subtitle = [](const QVariant& document) {
        const QJsonObject p = frame::answerJson(document).toObject();
        const QJsonObject period = p.value(QLatin1String("period")).toObject();
        const QJsonObject saved = p.value(QLatin1String("existing_report")).toObject();
        QString start = period.value(QLatin1String("start")).toString();
        QString end = period.value(QLatin1String("end")).toString();
        // Both dates are replaced together, so the range never mixes the preview's start with the
        // saved report's end. With no start in either place the subtitle stays empty.
        if (start.isEmpty()) {
            start = saved.value(QLatin1String("period_start")).toString();
            end = saved.value(QLatin1String("period_end")).toString();
        }
        if (start.isEmpty())
            return QString();
        return frame::formatDate(start) + QStringLiteral(" \u2013 ") + frame::formatDate(end);
    };
    declaration.exportCall = [reports](int week, int year) mutable {
        return reports.budgetExport(week, year);
    };
    declaration.exportFileName = [](int week, int year) {
        return QStringLiteral("budget_report_week_%1_%2.csv").arg(week).arg(year);
    };
    declaration.printHtml = [this]() { return printHtml(); };

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Created before the builders run, because buildContent() puts its buttons into this screen's
    // header.
    weekly_ = new frame::WeeklyScreen(context, declaration, this);
    connect(weekly_, &frame::WeeklyScreen::weekChosen, this, &BudgetScreen::weekChosen);
    connect(weekly_, &frame::WeeklyScreen::documentChanged, this, &BudgetScreen::documentArrived);
    weekly_->setColumnFooter(buildSummary());
    weekly_->setContent(buildContent());
    layout->addWidget(weekly_);
    // Run once by hand so the screen starts from a defined state even before a week is chosen. It
    // writes to widgets made by both builders and therefore comes last.
    documentArrived();
}

// The labels are later reached by position: 0 expected, 1 actual, 2 variance. The card stays
// hidden until showTotals() finds a preview.
QWidget* BudgetScreen::buildSummary() {
    QVBoxLayout* body = nullptr;
    auto* card = frame::makeCard(QString(), &body);
    auto* grid = new QGridLayout;
    grid->setContentsMargins(metrics::kSpaceLg, 0, metrics::kSpaceLg, metrics::kSpaceSm);
    const QStringList names{QStringLiteral("Expected Total"), QStringLiteral("Actual Total"),
                            QStringLiteral("Variance")};
    for (int i = 0; i < names.size(); ++i) {
        grid->addWidget(frame::roleLabel(names.at(i), QStringLiteral("muted")), i, 0);
        // Only the variance is a badge, as it is the one value here whose tone changes with its
        // sign.
        summaryValues_.append(
            frame::roleLabel(QString(), i == 2 ? QStringLiteral("badge") : QString()));
        grid->addWidget(summaryValues_.last(), i, 1, Qt::AlignRight);
    }
    body->addLayout(grid);
    summary_ = card;
    summary_->hide();
    return card;
}

// Builds the widgets once; another week changes only their texts, visibility and enabled state,
// apart from the extra items, which are made anew. The order of the row calls below is part of the
// logic, because amounts and totals are later found by their position in `fields_` and
// `computed_`.
QWidget* BudgetScreen::buildContent() {
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(metrics::kSpaceLg);

    finalizedBadge_ = frame::roleLabel(QStringLiteral("Finalized"), QStringLiteral("badge"));
    finalizedBadge_->setProperty("tone", QStringLiteral("green"));
    save_ = new QPushButton(QStringLiteral("Save Draft"));
    save_->setObjectName(QStringLiteral("budgetSave"));
    save_->setProperty("variant", QStringLiteral("secondary"));
    finalize_ = new QPushButton(QStringLiteral("Finalize"));
    finalize_->setObjectName(QStringLiteral("budgetFinalize"));
    for (QWidget* w : {static_cast<QWidget*>(finalizedBadge_), static_cast<QWidget*>(save_),
                       static_cast<QWidget*>(finalize_)})
        weekly_->header()->addAction(w);
    connect(save_, &QPushButton::clicked, this, [this]() { save(false); });

    confirm_ = new frame::InlineConfirm(
        context_.look,
        QStringLiteral("Once finalized, this budget report cannot be edited. Are you sure?"),
        content);
    confirm_->confirmButton()->setText(QStringLiteral("Confirm Finalize"));
    confirm_->hide();
    layout->addWidget(confirm_);
    // The Finalize button only opens the question. The request is sent from the confirm button
    // inside it.
    connect(finalize_, &QPushButton::clicked, confirm_, &QWidget::show);
    connect(confirm_, &frame::InlineConfirm::cancelled, confirm_, &QWidget::hide);
    connect(confirm_, &frame::InlineConfirm::confirmed, this, [this]() { save(true); });

    QVBoxLayout* body = nullptr;
    QFrame* card = frame::makeCard(QString(), &body, content);
    auto* grid = new QGridLayout;
    grid->setContentsMargins(metrics::kSpaceXl, 0, metrics::kSpaceXl, 0);
    grid->setColumnStretch(0, 1);
    grid->setVerticalSpacing(metrics::kSpaceSm);
    int row = 0;
    grid->addWidget(frame::roleLabel(QStringLiteral("Category"), QStringLiteral("muted")), row, 0);
    grid->addWidget(frame::roleLabel(QStringLiteral("Expected Budget"), QStringLiteral("muted")),
                    row, 1, Qt::AlignRight);
    grid->addWidget(frame::roleLabel(QStringLiteral("Actual Budget"), QStringLiteral("muted")),
                    row++, 2, Qt::AlignRight);
    const auto heading = [&](const QString& text, const QString& role) {
        grid->addWidget(frame::roleLabel(text, role), row++, 0, 1, 3);
    };
    // Appends the expected label and then the actual one, so the totals take positions 0 and 1, 2
    // and 3, and so on. The calls must keep the order operations, budget, extras, grand, which
    // showTotals() relies on.
    const auto computedRow = [&](const QString& text) {
        grid->addWidget(frame::roleLabel(text, QStringLiteral("subheading")), row, 0);
        for (int side = 0; side < 2; ++side) {
            computed_.append(frame::roleLabel(QString(), QStringLiteral("subheading")));
            grid->addWidget(computed_.last(), row, 1 + side, Qt::AlignRight);
        }
        ++row;
    };
    // Appends two fields per call, while field() and showSheet() find them by the row's value. The
    // calls must therefore follow the order of the enum and leave out no row: a row with value 2
    // has its expected field at 4 and its actual field at 5.
    const auto figureRow = [&](B::Row r, QWidget* labelWidget) {
        grid->addWidget(labelWidget, row, 0);
        for (int side = 0; side < 2; ++side) {
            QLineEdit* field = budgetField();
            field->setObjectName(
                QStringLiteral("budget_%1_%2")
                    .arg(QLatin1String(B::rowName(r)),
                         side == 0 ? QStringLiteral("expected") : QStringLiteral("actual")));
            // textEdited fires for typing but not for setText(), so filling the fields in
            // showSheet() does not count as an edit.
            connect(field, &QLineEdit::textEdited, this, [this, r, side](const QString& t) {
                (side == 0 ? sheet_.rows[r].expected : sheet_.rows[r].actual) =
                    PnlStatement::typedAmount(t);
                edited();
            });
            fields_.append(field);
            grid->addWidget(field, row, 1 + side, Qt::AlignRight);
        }
        ++row;
    };
    // Builds a label with a truck count inside it, to serve as the first cell of a figure row. The
    // field is handed back through `trucks`, which points at the member that the handler reads
    // later.
    const auto truckRow = [&](const QString& text, QLineEdit** trucks) {
        auto* w = new QWidget;
        auto* h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(frame::roleLabel(text + QStringLiteral(" (")));
        *trucks = budgetField(QStringLiteral("0"), 60);
        h->addWidget(*trucks);
        h->addWidget(
            frame::roleLabel(QStringLiteral("trucks in a week)"), QStringLiteral("muted")));
        h->addStretch(1);
        // Either field updates both counts. Text that is not a whole number, including an empty
        // field, counts as 0.
        connect(*trucks, &QLineEdit::textEdited, this, [this](const QString&) {
            sheet_.repairFnvTrucks = fnvTrucks_->text().trimmed().toInt();
            sheet_.repairKtTrucks = ktTrucks_->text().trimmed().toInt();
            edited();
        });
        return w;
    };
    heading(QStringLiteral("Operations and Workshop"), QStringLiteral("card-title"));
    heading(QStringLiteral("Fund for Operation"), QStringLiteral("subheading"));
    figureRow(B::RepairFnv, truckRow(QStringLiteral("Repair: F&V"), &fnvTrucks_));
    figureRow(B::RepairKt, truckRow(QStringLiteral("KT"), &ktTrucks_));
    figureRow(B::Tyres, frame::roleLabel(QStringLiteral("Provisions for Tyres")));
    figureRow(B::ServicingOil, frame::roleLabel(QStringLiteral("Servicing [Oil]")));
    figureRow(B::ServicingParts, frame::roleLabel(QStringLiteral("Servicing Parts")));
    computedRow(QStringLiteral("Operations Subtotal"));
    figureRow(B::Miscellaneous, frame::roleLabel(QStringLiteral("Miscellaneous")));
    // Left empty here, since the number of trips is part of the label and is known only once a
    // sheet is loaded.
    tripageFnv_ = frame::roleLabel(QString());
    figureRow(B::TripageFnv, tripageFnv_);
    tripageKt_ = frame::roleLabel(QString());
    figureRow(B::TripageKt, tripageKt_);
    figureRow(B::Ticket, frame::roleLabel(QStringLiteral("Ticket")));
    computedRow(QStringLiteral("Total Budget Amount"));
    heading(QStringLiteral("Extra Budget"), QStringLiteral("card-title"));
    // The extra items have a grid of their own, so rebuildExtras() can empty and refill it without
    // moving the fixed rows.
    extrasGrid_ = new QGridLayout;
    extrasGrid_->setColumnStretch(0, 1);
    extrasGrid_->setVerticalSpacing(metrics::kSpaceSm);
    grid->addLayout(extrasGrid_, row++, 0, 1, 4);

    newRow_ = new QWidget;
    auto* newLayout = new QGridLayout(newRow_);
    newLayout->setContentsMargins(0, 0, 0, 0);
    newName_ = new QLineEdit;
    newName_->setPlaceholderText(QStringLiteral("Add new item..."));
    completer_ = new frame::SuggestionList(newName_, this);
    connect(newName_, &QLineEdit::textEdited, this, &BudgetScreen::suggestNames);
    newExpected_ = budgetField();
    newActual_ = budgetField();
    addItem_ = new QPushButton(QStringLiteral("Add"));
    addItem_->setProperty("variant", QStringLiteral("secondary"));
    addItem_->setEnabled(false);
    newLayout->addWidget(newName_, 0, 0);
    newLayout->addWidget(newExpected_, 0, 1, Qt::AlignRight);
    newLayout->addWidget(newActual_, 0, 2, Qt::AlignRight);
    newLayout->addWidget(addItem_, 0, 3);
    // Uses textChanged because it also fires when documentArrived() clears the name, which
    // switches the button off again. A name of spaces alone does not enable it.
    connect(newName_, &QLineEdit::textChanged, this,
            [this](const QString& t) { addItem_->setEnabled(!t.trimmed().isEmpty()); });
    connect(addItem_, &QPushButton::clicked, this, &BudgetScreen::addItem);
    grid->addWidget(newRow_, row++, 0, 1, 4);
    // The rows, the extra items and the add row share their columns: the amounts one width,
    // the remove controls and the add button the last column, at one spacing.
    const int trailing = addItem_->sizeHint().width();
    for (QGridLayout* g : {grid, extrasGrid_, newLayout}) {
        g->setColumnStretch(0, 1);
        g->setColumnMinimumWidth(1, kAmountColumn);
        g->setColumnMinimumWidth(2, kAmountColumn);
        // Reserves the last column in each grid, so the amounts stay aligned even where no button
        // or remove control stands beside them.
        g->setColumnMinimumWidth(3, trailing);
        g->setHorizontalSpacing(metrics::kSpaceMd);
    }
    computedRow(QStringLiteral("Extra Budget Total"));
    computedRow(QStringLiteral("Grand Total"));
    grid->addWidget(frame::roleLabel(QStringLiteral("Variance (Actual - Expected)"),
                                     QStringLiteral("card-title")),
                    row, 0);
    variance_ = frame::roleLabel(QString(), QStringLiteral("badge"));
    variance_->setObjectName(QStringLiteral("budgetVariance"));
    grid->addWidget(variance_, row++, 2, Qt::AlignRight);
    body->addLayout(grid);
    layout->addWidget(card);
    layout->addStretch(1);
    return content;
}

// Without a saved report the status reads as empty text, so such a week is editable.
bool BudgetScreen::isFinalized() const {
    return saved_.value(QLatin1String("status")).toString() == QLatin1String("finalized");
}

// Each row takes two places, expected before actual: the actual field of row 3 is at 7. A position
// outside the list gives null.
QLineEdit* BudgetScreen::field(BudgetSheet::Row row, bool actual) const {
    return fields_.value(int(row) * 2 + (actual ? 1 : 0));
}

// Names the week now selected in the weekly screen. During weekChosen() this is already the new
// week, while `loadedKey_` still names the one being left.
QString BudgetScreen::draftKey() const {
    return B::draftKey(weekly_->week(), weekly_->year());
}

void BudgetScreen::weekChosen() {
    // What was typed a moment ago belongs to the week being left.
    if (drafts_->pendingCount() > 0 && !loadedKey_.isEmpty() && !hasSavedReport())
        context_.drafts.save(loadedKey_, sheet_.draft());
    // Cancelled after the save above, so that no delayed write remains for the old week.
    drafts_->cancelAll();
    // Until the new document arrives the sheet belongs to no week, and with an empty key edited()
    // starts no draft.
    loadedKey_.clear();
    preview_ = {};
    saved_ = {};
    sheet_ = BudgetSheet();
    confirm_->hide();
    showSheet();
}

// Takes the sheet afresh from the weekly screen's current document, both for a newly chosen week
// and when the document is fetched again after a save.
void BudgetScreen::documentArrived() {
    preview_ = frame::answerJson(weekly_->document()).toObject();
    saved_ = preview_.value(QLatin1String("existing_report")).toObject();
    // While this is set, edited() starts no draft, so a change made by loading is not taken for
    // the user's typing.
    loading_ = true;
    drafts_->cancelAll();
    loadedKey_ = weekly_->hasWeek() ? draftKey() : QString();
    // A report saved on the service takes precedence, so the local draft of that week is dropped.
    if (weekly_->hasWeek() && !saved_.isEmpty())
        context_.drafts.clear(draftKey());
    // A draft is read only for a chosen week that has no saved report; otherwise the sheet is
    // loaded from the preview alone.
    sheet_.load(preview_, weekly_->hasWeek() && saved_.isEmpty() ? context_.drafts.load(draftKey())
                                                                 : std::nullopt);
    confirm_->hide();
    newName_->clear();
    newExpected_->clear();
    newActual_->clear();
    showSheet();
    loading_ = false;
}

// Writes `sheet_` and the report's state into the widgets. A finalized report keeps its amounts
// visible but disabled, loses the add row and the save and finalize buttons, and shows the badge
// instead.
void BudgetScreen::showSheet() {
    const bool editable = !isFinalized();
    if (weekly_->hasWeek())
        weekly_->header()->setTitle(QStringLiteral("Operational Budget \u2014 Week %1, %2")
                                        .arg(weekly_->week())
                                        .arg(weekly_->year()));
    for (int r = 0; r < B::RowCount; ++r) {
        fields_.at(qsizetype(r) * 2)->setText(PnlStatement::fieldText(sheet_.rows[r].expected));
        fields_.at(r * 2 + 1)->setText(PnlStatement::fieldText(sheet_.rows[r].actual));
    }
    // A count of 0 is shown as an empty field, which lets the "0" placeholder appear.
    fnvTrucks_->setText(sheet_.repairFnvTrucks == 0 ? QString()
                                                    : QString::number(sheet_.repairFnvTrucks));
    ktTrucks_->setText(sheet_.repairKtTrucks == 0 ? QString()
                                                  : QString::number(sheet_.repairKtTrucks));
    for (QLineEdit* f : std::as_const(fields_))
        f->setEnabled(editable);
    fnvTrucks_->setEnabled(editable);
    ktTrucks_->setEnabled(editable);
    tripageFnv_->setText(QStringLiteral("Tripage [F&V - %1 trips]").arg(sheet_.fnvTrips));
    tripageKt_->setText(QStringLiteral("Tripage [KT - %1 trips]").arg(sheet_.ktTrips));
    newRow_->setVisible(editable);
    save_->setVisible(editable);
    // Offered only once a report is saved, because the finalize request carries just the week and
    // year and none of the amounts on screen.
    finalize_->setVisible(editable && mayFinalize_ && hasSavedReport());
    finalizedBadge_->setVisible(!editable);
    if (frame::ExportButton* exporter = weekly_->exportButton())
        exporter->setVisible(hasSavedReport());
    // This also brings the totals up to date, as rebuildExtras() ends with showTotals().
    rebuildExtras();
}

// Each row's handlers hold its index in `sheet_.extras`. After an item is removed the later
// indexes shift, so all rows are made again instead of taking out a single one.
void BudgetScreen::rebuildExtras() {
    while (QLayoutItem* item = extrasGrid_->takeAt(0)) {
        // This can run inside the click of a remove button that sits in this very grid.
        // deleteLater() keeps the button alive until its signal has been handled; the layout item
        // sends no signals and is deleted at once.
        if (QWidget* w = item->widget())
            w->deleteLater();
        delete item;
    }
    removes_.clear();
    const bool editable = !isFinalized();
    for (qsizetype i = 0; i < sheet_.extras.size(); ++i) {
        auto* name = new QLineEdit(sheet_.extras.at(i).name);
        name->setPlaceholderText(QStringLiteral("Item name..."));
        name->setEnabled(editable);
        connect(name, &QLineEdit::textEdited, this, [this, i](const QString& t) {
            sheet_.extras[i].name = t;
            edited();
        });
        extrasGrid_->addWidget(name, int(i), 0);
        for (int side = 0; side < 2; ++side) {
            const B::Pair& pair = sheet_.extras.at(i).amounts;
            QLineEdit* f = budgetField();
            f->setText(PnlStatement::fieldText(side == 0 ? pair.expected : pair.actual));
            f->setEnabled(editable);
            connect(f, &QLineEdit::textEdited, this, [this, i, side](const QString& t) {
                // Looked up on each edit, not captured, because a reference into the list may no
                // longer hold after items are added or removed.
                B::Pair& p = sheet_.extras[i].amounts;
                (side == 0 ? p.expected : p.actual) = PnlStatement::typedAmount(t);
                edited();
            });
            extrasGrid_->addWidget(f, int(i), 1 + side, Qt::AlignRight);
        }
        if (editable && mayRemove_) {
            auto* remove = new frame::IconButton(context_.look, QStringLiteral("x"),
                                                 QStringLiteral("Remove item"));
            connect(remove, &QToolButton::clicked, this, [this, i]() {
                // With three items, removing index 1 moves the last one from 2 to 1; the rebuild
                // gives its handlers the new index before edited() schedules the draft.
                sheet_.extras.removeAt(i);
                rebuildExtras();
                edited();
            });
            removes_.append(remove);
            extrasGrid_->addWidget(remove, int(i), 3);
        }
    }
    showTotals();
}

// Recalculates everything from `sheet_`, so it must be called after the sheet has changed. Each
// pair fills two neighbouring labels: the grand total, at index 3, goes to positions 6 and 7.
void BudgetScreen::showTotals() {
    const B::Totals t = sheet_.totals();
    const B::Pair pairs[] = {t.operations, t.budget, t.extras, t.grand};
    for (int i = 0; i < 4; ++i) {
        computed_.at(qsizetype(i) * 2)->setText(PnlStatement::moneyText(pairs[i].expected));
        computed_.at(i * 2 + 1)->setText(PnlStatement::moneyText(pairs[i].actual));
    }
    variance_->setText(varianceText(t.variance));
    setStyleProperty(variance_, "tone", varianceTone(t.variance));
    summaryValues_.at(0)->setText(PnlStatement::moneyText(t.grand.expected));
    summaryValues_.at(1)->setText(PnlStatement::moneyText(t.grand.actual));
    summaryValues_.at(2)->setText(PnlStatement::signedMoneyText(t.variance));
    setStyleProperty(summaryValues_.at(2), "tone", varianceTone(t.variance));
    // Without a preview there is no budget to sum up, and the card would show nothing but zeros.
    summary_->setVisible(!preview_.isEmpty());
}

// Called by the input handlers once they have changed the sheet. Drafts exist only for weeks
// without a saved report; after that, edits stay in the sheet until the user saves them.
void BudgetScreen::edited() {
    showTotals();
    if (!loading_ && !hasSavedReport() && !loadedKey_.isEmpty())
        drafts_->touch(loadedKey_);
}

// The week may have changed, or a report may have been saved, since the delay began. Comparing the
// key keeps one week's amounts from being stored as the draft of another.
void BudgetScreen::writeDraft(const QString& key) {
    if (key == loadedKey_ && !hasSavedReport())
        context_.drafts.save(key, sheet_.draft());
}

void BudgetScreen::save(bool finalize) {
    // The finalize right is checked again here, so the rule does not rest on the button being
    // hidden.
    if (!weekly_->hasWeek() || (finalize && !mayFinalize_))
        return;
    const int week = weekly_->week();
    const int year = weekly_->year();
    // Finalizing sends no amounts, so edits not yet saved are not part of that request; only a
    // draft save sends the sheet.
    const QJsonObject body =
        finalize ? QJsonObject{{QStringLiteral("week"), week}, {QStringLiteral("year"), year}}
                 : sheet_.body(week, year);
    // Kept from before the request, since another week may be selected when the answer comes and
    // the draft to clear is that of the saved week.
    const QString key = draftKey();
    // The control used is blocked until the answer, so a second click cannot send the same request
    // again.
    if (finalize)
        confirm_->setBusy(true);
    else
        save_->setEnabled(false);
    ServiceReply* reply = finalize ? reports_.budgetFinalize(body) : reports_.budgetSave(body);
    reply->then(
        this,
        [this, finalize, key](const QJsonValue&) {
            confirm_->setBusy(false);
            save_->setEnabled(true);
            if (finalize) {
                context_.app.notifier.success(
                    QStringLiteral("Budget report finalized successfully"));
                confirm_->hide();
            } else {
                context_.app.notifier.success(QStringLiteral("Budget report saved successfully"));
                // The pending write is cancelled first; otherwise it could bring back the draft
                // that the next line clears.
                drafts_->cancelAll();
                context_.drafts.clear(key);
            }
            // Marked stale before the refreshes, so they do not settle for the cached answers from
            // before the save.
            context_.cache.invalidateResources({kBudgetWeeks, kBudgetPreview});
            weekly_->refreshWeeks();
            weekly_->refreshDocument();
        },
        [this, finalize](const ServiceError& error) {
            // The sheet is left untouched and an open confirmation stays open, so the user can try
            // again without retyping.
            confirm_->setBusy(false);
            save_->setEnabled(true);
            context_.app.notifier.error(
                errorMessage(error, finalize ? QStringLiteral("Failed to finalize report")
                                             : QStringLiteral("Failed to save report")));
        });
}

}  // namespace brenmoor::screens
