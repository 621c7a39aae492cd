/*
 * Runs the weekly retirement report: it loads the chosen week, lets the costs be edited and sends
 * them to be saved or finalized. The weekly screen picks the week and fetches the document, which
 * documentArrived unpacks into preview_, saved_ and sheet_ before showSheet redraws everything.
 * Typing goes the other way, into sheet_ first and then through edited, which refreshes the totals
 * and schedules a local draft. loadedKey_ names the week that sheet_ belongs to and is empty
 * between weeks, which keeps a draft from being stored under the wrong one. A successful save or
 * finalize drops the cached answers and reloads, so the new state comes back through
 * documentArrived.
 */
#include "screens/reports/retirement_screen.h"

#include "common/iso_week.h"
#include "frame/cache/query_cache.h"
#include "frame/cache/service_fetch.h"
#include "frame/controls/look.h"
#include "frame/controls/page_header.h"
#include "frame/controls/screen_blocks.h"
#include "frame/controls/summary_card.h"
#include "frame/format/draft_store.h"
#include "frame/format/formatters.h"
#include "frame/format/json_fields.h"
#include "frame/output/export_button.h"
#include "frame/output/report_html.h"
#include "frame/weekly/inline_confirm.h"
#include "frame/weekly/keyed_debounce.h"
#include "frame/weekly/week_entries.h"
#include "frame/weekly/weekly_screen.h"
#include "screens/reports/pnl_statement.h"
#include "screens/reports/retirement_cost_card.h"
#include "screens/trips/trips_service.h"
#include "service/app_context.h"
#include "service/error_message.h"
#include "service/service_reply.h"
#include "shell/metrics.h"
#include "shell/notifier.h"
#include "shell/theme.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace brenmoor::screens {

namespace {

using common::Money;
using S = RetirementSheet;

// The same names declare the resources to the weekly screen and invalidate them after a save. If
// the two uses differed, the reload could be served the old answer.
const QString kRetirementWeeks = QStringLiteral("retirement-weeks");
const QString kRetirementPreview = QStringLiteral("retirement-preview");

// The field is made without a parent, so the caller must put it into a layout, which gives it its
// owner.
QLineEdit* amountField(const QString& placeholder) {
    auto* field = new QLineEdit;
    field->setPlaceholderText(placeholder);
    field->setAlignment(Qt::AlignRight);
    field->setMaximumWidth(180);
    return field;
}

// setText does not emit textEdited, the signal the amount fields are connected to, so filling a
// field from the sheet is not taken for typing.
void showAmount(QLineEdit* field, Money amount) {
    field->setText(PnlStatement::fieldText(amount));
}

}  // namespace

// The order matters: the trip query and the draft timer must exist before the weekly screen's
// signals can reach weekChosen or documentArrived, and the content must be built before
// documentArrived runs, because showSheet writes to its widgets.
RetirementScreen::RetirementScreen(const frame::ScreenContext& context, ReportsService reports,
                                   QWidget* parent)
    : QWidget(parent),
      context_(context),
      reports_(reports),
      mayFinalize_(context.access.allows(frame::GuardedAction::FinalizeRetirement)) {
    setObjectName(QStringLiteral("retirementScreen"));
    tripCounts_ = new frame::Query(&context.cache, this);
    connect(tripCounts_, &frame::Query::changed, this, &RetirementScreen::showTripCounts);
    // Trips are recorded elsewhere while this report is open: the counts are asked again
    // whenever the window comes back to the front.
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) {
                // Without a key no week has been asked for yet, so there is nothing to refetch.
                if (state == Qt::ApplicationActive && tripCounts_->hasKey())
                    tripCounts_->refetch();
            });
    // The timer hands back the key that was touched, and writeDraft compares it with the loaded
    // week before it stores anything.
    drafts_ = new frame::KeyedDebounce(
        kDraftDelayMs, [this](const QVariant& key) { writeDraft(key.toString()); }, this);

    frame::WeeklyDocument declaration;
    declaration.weeksResource = kRetirementWeeks;
    // The fetch functions hold their own copy of the service, and mutable lets them call its
    // non-const methods on that copy.
    declaration.fetchWeeks =
        frame::serviceFetch([reports]() mutable { return reports.retirementWeeks(); });
    // The list of weeks depends on the day alone. The service's answer is used only for the tags
    // below, so a week without a report is still listed.
    declaration.weekEntries = [](const QJsonValue&, const QDate& day) {
        return frame::weeksToDate(day);
    };
    declaration.weekTags = [](const frame::WeekEntry& week, const QJsonValue& weeks,
                              const QVariant&) {
        return frame::documentStatusTags(week, weeks, QStringLiteral("week_number"),
                                         QStringLiteral("Finalized"));
    };
    declaration.documentResource = kRetirementPreview;
    declaration.fetchDocument = [reports](int week, int year) {
        return frame::serviceFetch(
            [reports, week, year]() mutable { return reports.retirementPreview(week, year); });
    };
    declaration.emptyText = QStringLiteral("Select a week to view the retirement report.");
    declaration.title = QStringLiteral("Retirement Report");
    // The week and year are read from the document itself, not from the current choice, so the
    // subtitle describes the figures it stands above.
    declaration.subtitle = [](const QVariant& document) {
        const QJsonObject p = frame::answerJson(document).toObject();
        const QJsonObject period = p.value(QLatin1String("period")).toObject();
        return QStringLiteral("Week %1, %2 \u2014 %3 to %4")
            .arg(p.value(QLatin1String("week_number")).toInt())
            .arg(p.value(QLatin1String("year")).toInt())
            .arg(frame::formatDate(period.value(QLatin1String("start")).toString()),
                 frame::formatDate(period.value(QLatin1String("end")).toString()));
    };
    declaration.exportCall = [reports](int week, int year) mutable {
        return reports.retirementExport(week, year);
    };
    // Week 7 of 2025 gives retirement-week-7-2025.csv.
    declaration.exportFileName = [](int week, int year) {
        return QStringLiteral("retirement-week-%1-%2.csv").arg(week).arg(year);
    };
    declaration.printHtml = [this]() { return printHtml(); };

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    weekly_ = new frame::WeeklyScreen(context, declaration, this);
    connect(weekly_, &frame::WeeklyScreen::weekChosen, this, &RetirementScreen::weekChosen);
    connect(weekly_, &frame::WeeklyScreen::documentChanged, this,
            &RetirementScreen::documentArrived);
    // Both builders fill the label and field lists that showTotals and showSheet read by index, so
    // they must run before the first documentArrived.
    weekly_->setColumnFooter(buildSummary());
    weekly_->setContent(buildContent());
    layout->addWidget(weekly_);
    if (weekly_->hasWeek())
        askTripCounts();
    // The signals were connected only after the weekly screen was constructed, so a week or
    // document it already holds is picked up by these direct calls.
    documentArrived();
}

// Builds the card under the week column. It starts hidden, and showTotals reveals it once there is
// a preview.
QWidget* RetirementScreen::buildSummary() {
    QVBoxLayout* body = nullptr;
    auto* card = frame::makeCard(QStringLiteral("Summary"), &body);
    auto* grid = new QGridLayout;
    grid->setContentsMargins(metrics::kSpaceLg, 0, metrics::kSpaceLg, metrics::kSpaceSm);
    const QStringList names{QStringLiteral("Total KT"), QStringLiteral("Total F&V"),
                            QStringLiteral("Grand Total")};
    // The order of the names is the order in which showTotals fills summaryValues_: KT, F&V, grand
    // total.
    for (int i = 0; i < names.size(); ++i) {
        grid->addWidget(frame::roleLabel(names.at(i), QStringLiteral("muted")), i, 0);
        summaryValues_.append(frame::roleLabel(QString()));
        grid->addWidget(summaryValues_.last(), i, 1, Qt::AlignRight);
    }
    body->addLayout(grid);
    summary_ = card;
    summary_->hide();
    return card;
}

// Builds the widgets once and leaves them empty; showSheet fills them for each week. Several are
// kept in lists and found later by position, so adding or moving one means changing the methods
// that read those lists.
QWidget* RetirementScreen::buildContent() {
    const frame::Look& look = context_.look;
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(metrics::kSpaceLg);

    auto* cards = new QHBoxLayout;
    cards->setSpacing(metrics::kSpaceLg);
    // showTripCounts and printHtml read these cards by position, KT at 0 and F&V at 1.
    for (const QString& title : {QStringLiteral("KT Trips"), QStringLiteral("F&V Trips")}) {
        trips_.append(new frame::SummaryCard(look, title, QStringLiteral("truck"),
                                             QStringLiteral("blue"), content));
        cards->addWidget(trips_.last(), 1);
    }
    layout->addLayout(cards);

    QVBoxLayout* fundBody = nullptr;
    QFrame* fundCard = frame::makeCard(QString(), &fundBody, content);
    auto* fundRow = new QHBoxLayout;
    fundRow->setContentsMargins(metrics::kSpaceXl, 0, metrics::kSpaceXl, 0);
    fund_ = amountField(QStringLiteral("0.00"));
    fund_->setObjectName(QStringLiteral("retirementFund"));
    balance_ = amountField(QStringLiteral("0.00"));
    balance_->setObjectName(QStringLiteral("retirementBalance"));
    fundRow->addWidget(
        frame::roleLabel(QStringLiteral("Fund Release:"), QStringLiteral("field-label")));
    fundRow->addWidget(fund_);
    fundRow->addSpacing(metrics::kSpaceXl);
    fundRow->addWidget(frame::roleLabel(QStringLiteral("Bal B/F:"), QStringLiteral("field-label")));
    fundRow->addWidget(balance_);
    fundRow->addStretch(1);
    fundBody->addLayout(fundRow);
    layout->addWidget(fundCard);
    // The sheet is updated before edited() is called, because the totals are computed from the
    // sheet and not from the fields.
    connect(fund_, &QLineEdit::textEdited, this, [this](const QString& t) {
        sheet_.fundRelease = PnlStatement::typedAmount(t);
        edited();
    });
    connect(balance_, &QLineEdit::textEdited, this, [this](const QString& t) {
        sheet_.balanceBf = PnlStatement::typedAmount(t);
        edited();
    });

    const RetirementCostCard::SuggestFn costNames = [reports =
                                                         reports_](const QString& typed) mutable {
        return reports.retirementCostNames(typed);
    };
    major_ = new RetirementCostCard(look, context_.app.notifier, costNames,
                                    QStringLiteral("Major Costs"),
                                    QStringLiteral("No major costs added."), content);
    minor_ = new RetirementCostCard(look, context_.app.notifier, costNames,
                                    QStringLiteral("Minor Costs"),
                                    QStringLiteral("No minor costs added."), content);
    // The cards change the sheet's lists directly through the pointers that show() gives them, so
    // changed() needs no data and leads to the same path as a typed amount.
    for (RetirementCostCard* card : {major_, minor_}) {
        connect(card, &RetirementCostCard::changed, this, &RetirementScreen::edited);
        layout->addWidget(card);
    }

    QVBoxLayout* standardBody = nullptr;
    QFrame* standardCard =
        frame::makeCard(QStringLiteral("Standard Expenses"), &standardBody, content);
    auto* grid = new QGridLayout;
    grid->setContentsMargins(metrics::kSpaceXl, 0, metrics::kSpaceXl, 0);
    grid->setColumnStretch(0, 1);
    grid->setVerticalSpacing(metrics::kSpaceSm);
    grid->addWidget(frame::roleLabel(QStringLiteral("Category"), QStringLiteral("muted")), 0, 0);
    grid->addWidget(frame::roleLabel(QStringLiteral("KT Amount"), QStringLiteral("muted")), 0, 1,
                    Qt::AlignRight);
    grid->addWidget(frame::roleLabel(QStringLiteral("F&V Amount"), QStringLiteral("muted")), 0, 2,
                    Qt::AlignRight);
    // Row 0 holds the headings, so category i sits in row i + 1. Side 0 is KT in column 1 and side
    // 1 is F&V in column 2.
    for (int i = 0; i < S::kStandardCount; ++i) {
        grid->addWidget(frame::roleLabel(S::categoryLabels().at(i)), i + 1, 0);
        for (int side = 0; side < 2; ++side) {
            QLineEdit* field = amountField(QStringLiteral("0.00"));
            field->setObjectName(QStringLiteral("retirementStandard_%1_%2")
                                     .arg(S::categories().at(i), side == 0 ? "kt" : "fnv"));
            // The index and side are captured by value because the loop variables are gone by the
            // time someone types.
            connect(field, &QLineEdit::textEdited, this, [this, i, side](const QString& t) {
                (side == 0 ? sheet_.standard[i].kt : sheet_.standard[i].fnv) =
                    PnlStatement::typedAmount(t);
                edited();
            });
            // Fields are appended KT first, then F&V, for each category. The F&V field of category
            // 3 is therefore at 3 * 2 + 1 = 7, the position standardField computes.
            standardFields_.append(field);
            grid->addWidget(field, i + 1, 1 + side, Qt::AlignRight);
        }
    }
    standardKt_ = frame::roleLabel(QString(), QStringLiteral("subheading"));
    standardFnv_ = frame::roleLabel(QString(), QStringLiteral("subheading"));
    grid->addWidget(frame::roleLabel(QStringLiteral("Subtotal"), QStringLiteral("subheading")),
                    S::kStandardCount + 1, 0);
    grid->addWidget(standardKt_, S::kStandardCount + 1, 1, Qt::AlignRight);
    grid->addWidget(standardFnv_, S::kStandardCount + 1, 2, Qt::AlignRight);
    standardBody->addLayout(grid);
    layout->addWidget(standardCard);

    QVBoxLayout* totalsBody = nullptr;
    QFrame* totalsCard = frame::makeCard(QString(), &totalsBody, content);
    auto* totals = new QGridLayout;
    totals->setContentsMargins(metrics::kSpaceXl, 0, metrics::kSpaceXl, 0);
    totals->setColumnStretch(0, 1);
    const QStringList names{QStringLiteral("Total KT (Major + Minor + Standard)"),
                            QStringLiteral("Total F&V (Major + Minor + Standard)"),
                            QStringLiteral("Grand Total (KT + F&V)"),
                            QStringLiteral("Fund Release"),
                            QStringLiteral("Balance B/F"),
                            QStringLiteral("Closing Balance")};
    // The six names must stay in the order of the values array in showTotals. The closing balance
    // has to be last, since the last label gets the badge look and becomes closing_.
    for (int i = 0; i < names.size(); ++i) {
        const bool last = i == names.size() - 1;
        totals->addWidget(
            frame::roleLabel(names.at(i), last ? QStringLiteral("card-title") : QString()), i, 0);
        totals_.append(frame::roleLabel(QString(), last ? QStringLiteral("badge") : QString()));
        totals->addWidget(totals_.last(), i, 1, Qt::AlignRight);
    }
    closing_ = totals_.last();
    closing_->setObjectName(QStringLiteral("retirementClosing"));
    totalsBody->addLayout(totals);
    layout->addWidget(totalsCard);

    auto* closing = new QHBoxLayout;
    finalizedLine_ = frame::roleLabel(QString(), QStringLiteral("muted"));
    closing->addWidget(finalizedLine_);
    closing->addStretch(1);
    save_ = new QPushButton(QStringLiteral("Save Draft"), content);
    save_->setObjectName(QStringLiteral("retirementSave"));
    save_->setProperty("variant", QStringLiteral("secondary"));
    connect(save_, &QPushButton::clicked, this, [this]() { save(false); });
    closing->addWidget(save_);
    finalize_ = new QPushButton(QStringLiteral("Finalize"), content);
    finalize_->setObjectName(QStringLiteral("retirementFinalize"));
    closing->addWidget(finalize_);
    layout->addLayout(closing);
    confirm_ = new frame::InlineConfirm(
        look, QStringLiteral("Are you sure? This action cannot be undone."), content);
    confirm_->hide();
    layout->addWidget(confirm_);
    // Finalize only opens the question. The request goes out from the confirmed signal, and
    // cancelling just hides the question again.
    connect(finalize_, &QPushButton::clicked, confirm_, &QWidget::show);
    connect(confirm_, &frame::InlineConfirm::cancelled, confirm_, &QWidget::hide);
    connect(confirm_, &frame::InlineConfirm::confirmed, this, [this]() { save(true); });
    layout->addStretch(1);
    return content;
}

// Without a saved report the status reads as empty text, so a new week counts as not finalized and
// stays editable.
bool RetirementScreen::isFinalized() const {
    return saved_.value(QLatin1String("status")).toString() == QLatin1String("finalized");
}

// Category 2 gives position 4 for KT and 5 for F&V. A position outside the list gives a null
// pointer, so callers with an unchecked category must test the result.
QLineEdit* RetirementScreen::standardField(int category, bool fnv) const {
    return standardFields_.value(category * 2 + (fnv ? 1 : 0));
}

// Names the week chosen now, which can differ from loadedKey_ while a new document is on its way.
// Callers check hasWeek() first.
QString RetirementScreen::draftKey() const {
    return S::draftKey(weekly_->week(), weekly_->year());
}

void RetirementScreen::weekChosen() {
    // What was typed a moment ago belongs to the week being left.
    if (drafts_->pendingCount() > 0 && !loadedKey_.isEmpty() && !hasSavedReport())
        context_.drafts.save(loadedKey_, sheet_.draft());
    // This comes after the save above, which relies on the pending count, and before the sheet is
    // emptied, so that no late write can store the blank sheet.
    drafts_->cancelAll();
    // With no loaded key, edited() schedules no draft until the new week's document has arrived.
    loadedKey_.clear();
    askTripCounts();
    // Emptying all three removes the old week's figures, status and costs from view while the new
    // document is being fetched.
    preview_ = {};
    saved_ = {};
    sheet_ = RetirementSheet();
    confirm_->hide();
    showSheet();
}

// Takes over the weekly screen's current document, at start, on each change and after a save.
// saved_ must be set before the sheet is loaded, because it decides whether a local draft may be
// used.
void RetirementScreen::documentArrived() {
    preview_ = frame::answerJson(weekly_->document()).toObject();
    saved_ = preview_.value(QLatin1String("existing_report")).toObject();
    // While this is set, a change signal raised by filling the widgets refreshes the totals but
    // schedules no draft.
    loading_ = true;
    // writeDraft stores the sheet as it is when the timer fires, so a write left pending here
    // would store the newly loaded figures as if they had been typed.
    drafts_->cancelAll();
    loadedKey_ = weekly_->hasWeek() ? draftKey() : QString();
    // A report held by the service takes precedence over the local draft, which is deleted so that
    // it cannot come back later.
    if (weekly_->hasWeek() && !saved_.isEmpty())
        context_.drafts.clear(draftKey());
    // The draft is offered only for a chosen week with no saved report. In the other cases load()
    // gets no draft and has just the preview to go by.
    sheet_.load(preview_, weekly_->hasWeek() && saved_.isEmpty() ? context_.drafts.load(draftKey())
                                                                 : std::nullopt);
    confirm_->hide();
    showSheet();
    loading_ = false;
}

// Redraws every widget from sheet_, preview_ and saved_ without changing them, so it can be called
// again whenever one of the three has been replaced.
void RetirementScreen::showSheet() {
    const bool editable = !isFinalized();
    showAmount(fund_, sheet_.fundRelease);
    showAmount(balance_, sheet_.balanceBf);
    for (int i = 0; i < S::kStandardCount; ++i) {
        showAmount(standardFields_.at(qsizetype(i) * 2), sheet_.standard[i].kt);
        showAmount(standardFields_.at(i * 2 + 1), sheet_.standard[i].fnv);
    }
    for (QLineEdit* field : standardFields_)
        field->setEnabled(editable);
    fund_->setEnabled(editable);
    balance_->setEnabled(editable);
    // The cards keep pointers into sheet_. It is a member that is assigned to but never moved, so
    // the addresses hold, yet show() is needed again because the lists' contents have changed.
    major_->show(&sheet_.majorCosts, editable);
    minor_->show(&sheet_.minorCosts, editable);
    showTripCounts();
    save_->setVisible(editable);
    // Finalizing sends only the week and year, so it is offered only when the service already has
    // a saved report, and only to those allowed to do it.
    finalize_->setVisible(editable && mayFinalize_ && hasSavedReport());
    finalizedLine_->setVisible(!editable);
    // The name and the time are each added only when present, so the line runs from "This report
    // has been finalized." to the full form with "by" and "on".
    if (!editable) {
        QString text = QStringLiteral("This report has been finalized");
        const QString by = saved_.value(QLatin1String("finalizedByUser"))
                               .toObject()
                               .value(QLatin1String("name"))
                               .toString();
        if (!by.isEmpty())
            text += QStringLiteral(" by ") + by;
        const QString at = saved_.value(QLatin1String("finalized_at")).toString();
        if (!at.isEmpty())
            text += QStringLiteral(" on ") + frame::formatDateTime(at);
        finalizedLine_->setText(text + QLatin1Char('.'));
    }
    // The weekly screen may have no export button, hence the check. The export is requested by
    // week and year alone, so it is shown only for a saved report.
    if (frame::ExportButton* exporter = weekly_->exportButton())
        exporter->setVisible(hasSavedReport());
    showTotals();
}

// The range runs from Monday to Sunday, six days later. ISO week 1 can begin in the last days of
// December, so the Monday is worked out from year and week together. The year comes first in that
// call, unlike in the key below.
void RetirementScreen::askTripCounts() {
    const QDate monday = frame::qtDate(common::iso_week_monday({weekly_->year(), weekly_->week()}));
    // Week and year are part of the key, so each week has its own counts. The Monday is captured
    // by value, which keeps a later refetch on the week the key names.
    tripCounts_->setKey(
        {QStringLiteral("retirement-trip-counts"), weekly_->week(), weekly_->year()},
        frame::serviceFetch([client = &context_.app.client, monday]() {
            return TripsService(*client).report(monday, monday.addDays(6));
        }));
}

// Starts from the counts in the preview, or 0 where they are missing, and replaces them with the
// live answer if it can be read. With 12 and 8 in the preview and 13 and 8 live, the cards show 13
// and 8.
void RetirementScreen::showTripCounts() {
    const QJsonObject counts = preview_.value(QLatin1String("trip_counts")).toObject();
    std::pair<int, int> shown{counts.value(QLatin1String("kt")).toInt(),
                              counts.value(QLatin1String("fnv")).toInt()};
    if (tripCounts_->hasData()) {
        if (const auto live = S::tripCounts(frame::answerJson(tripCounts_->data()).toObject()))
            shown = *live;
    }
    // During a fetch the known number stays visible with dots after it, such as "12...", instead
    // of going blank.
    const QString waiting = tripCounts_->isFetching() ? QStringLiteral("...") : QString();
    trips_.at(0)->setValueText(QString::number(shown.first) + waiting);
    trips_.at(1)->setValueText(QString::number(shown.second) + waiting);
}

void RetirementScreen::showTotals() {
    const S::Totals t = sheet_.totals();
    standardKt_->setText(S::amountText(t.standardKt));
    standardFnv_->setText(S::amountText(t.standardFnv));
    // Same order as the names in buildContent; the loop below counts on exactly six in both
    // places.
    const Money values[] = {t.totalKt,          t.totalFnv,       t.grandTotal,
                            sheet_.fundRelease, sheet_.balanceBf, t.closingBalance};
    for (int i = 0; i < 6; ++i)
        totals_.at(i)->setText(S::amountText(values[i]));
    // Only a balance below zero is red: -1 kobo is red, while 0 is green.
    setStyleProperty(closing_, "tone",
                     t.closingBalance.kobo() < 0 ? QStringLiteral("red") : QStringLiteral("green"));
    summaryValues_.at(0)->setText(S::amountText(t.totalKt));
    summaryValues_.at(1)->setText(S::amountText(t.totalFnv));
    summaryValues_.at(2)->setText(S::amountText(t.grandTotal));
    summary_->setVisible(!preview_.isEmpty());
}

// The totals are refreshed every time, but a draft is scheduled only for a loaded week without a
// saved report. Changes to a saved report stay in sheet_ until Save Draft is pressed.
void RetirementScreen::edited() {
    showTotals();
    if (!loading_ && !hasSavedReport() && !loadedKey_.isEmpty())
        drafts_->touch(loadedKey_);
}

// Runs after a delay, so the conditions are checked again: by then another week may be loaded or a
// report may have been saved. It stores the latest sheet, so a burst of typing ends in one
// up-to-date draft.
void RetirementScreen::writeDraft(const QString& key) {
    if (key == loadedKey_ && !hasSavedReport())
        context_.drafts.save(key, sheet_.draft());
}

// Serves both buttons. It returns without a message when no week is chosen or when finalizing is
// not allowed.
void RetirementScreen::save(bool finalize) {
    if (!weekly_->hasWeek() || (finalize && !mayFinalize_))
        return;
    const int week = weekly_->week();
    const int year = weekly_->year();
    const QJsonObject body =
        finalize ? QJsonObject{{QStringLiteral("week"), week}, {QStringLiteral("year"), year}}
                 : sheet_.body(week, year);
    // Taken before the request, because another week may be chosen by the time the reply comes and
    // the draft to clear is the one that was sent.
    const QString key = draftKey();
    if (finalize)
        confirm_->setBusy(true);
    else
        save_->setEnabled(false);
    ServiceReply* reply =
        finalize ? reports_.retirementFinalize(body) : reports_.retirementSave(body);
    reply->then(
        this,
        [this, finalize, key](const QJsonValue&) {
            confirm_->setBusy(false);
            save_->setEnabled(true);
            if (finalize) {
                context_.app.notifier.success(QStringLiteral("Report finalized successfully"));
                confirm_->hide();
            } else {
                context_.app.notifier.success(QStringLiteral("Draft saved successfully"));
                // The pending write is cancelled before the draft is cleared. Until the reloaded
                // document arrives the report may not yet count as saved, and a late write would
                // put the draft back.
                drafts_->cancelAll();
                context_.drafts.clear(key);
            }
            // The cached answers must be dropped before the two refreshes, which then bring the
            // week tags and the saved report up to date.
            context_.cache.invalidateResources({kRetirementWeeks, kRetirementPreview});
            weekly_->refreshWeeks();
            weekly_->refreshDocument();
        },
        [this, finalize](const ServiceError& error) {
            // On failure only the controls are released. The sheet and the local draft stay as
            // they were, and an open question stays open, so the same action can be tried again.
            confirm_->setBusy(false);
            save_->setEnabled(true);
            context_.app.notifier.error(
                errorMessage(error, finalize ? QStringLiteral("Failed to finalize report")
                                             : QStringLiteral("Failed to save draft")));
        });
}

}  // namespace brenmoor::screens
