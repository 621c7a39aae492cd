/*
 * Runs the weekly profit and loss page for two sections and switches it to a monthly view and
 * back. A WeeklyScreen handles choosing weeks, fetching, export and print through callbacks
 * declared here; a fetched document comes back to documentArrived, which loads report, preview and
 * local draft into one PnlStatement. Typing changes that statement and, while no report is saved,
 * schedules a delayed draft. Saving sends the statement and then fetches weeks and document again.
 * The screen therefore depends on order: pending draft writes are dropped before the statement
 * behind them is replaced.
 */
#include "screens/reports/pnl_screen.h"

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
#include "frame/weekly/suggestion_list.h"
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

#include <QCompleter>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <memory>

namespace brenmoor::screens {

namespace {

using F = PnlStatement;

// The cache resources of the week list and of a single week. save() invalidates both by these
// names, so they must be the ones the declaration uses.
const QString kWeeks = QStringLiteral("pnl-weeks");
const QString kWeek = QStringLiteral("pnl-week");

QString sectionLabel(const QString& section) {
    return section == QLatin1String("kt") ? QStringLiteral("KT") : QStringLiteral("F&V");
}

// The preview and the saved report of a week and section, fetched together. Either may fail
// or be missing; the statement is built from what arrives.
frame::FetchFn weekFetch(ReportsService reports, int week, int year, const QString& section) {
    // Only the success callback is used. A failed request counts as an answer without content, so
    // the fetch completes even when both requests fail.
    return [reports, week, year, section](const std::function<void(QVariant)>& done,
                                          const std::function<void()>&) mutable {
        // Both replies come later than this call returns, so the counter and the partial result
        // live in shared memory held by the handlers.
        struct Pending {
            int left = 2;
            QJsonObject both;
        };
        auto pending = std::make_shared<Pending>();
        // Week and year are put in before any answer, so the subtitle can name the week even when
        // the preview fails.
        pending->both = {{QStringLiteral("week"), week}, {QStringLiteral("year"), year}};
        // Counts every answer but keeps only objects. If the preview fails and the report arrives,
        // the counter goes from 2 to 1 to 0 and done receives week, year and report. The order of
        // the two answers does not matter.
        const auto arrived = [pending, done](const QString& name, const QJsonValue& value) {
            if (value.isObject())
                pending->both.insert(name, value);
            if (--pending->left == 0)
                done(QVariant::fromValue(QJsonValue(pending->both)));
        };
        // Each reply serves as its own receiver, as there is no other object here to tie the
        // handlers to.
        ServiceReply* preview = reports.pnlPreview(week, year, section);
        preview->then(
            preview,
            [arrived](const QJsonValue& data) { arrived(QStringLiteral("preview"), data); },
            [arrived](const ServiceError&) { arrived(QStringLiteral("preview"), {}); });
        ServiceReply* report = reports.pnlReport(week, year, section);
        report->then(
            report,
            [arrived](const QJsonValue& data) {
                // A week without saved report answers without one, or with only a message.
                const bool saved =
                    data.isObject() && !data.toObject().contains(QLatin1String("message"));
                // A null value is not inserted but still counted; leaving the call out would keep
                // the fetch waiting for ever.
                arrived(QStringLiteral("report"), saved ? data : QJsonValue());
            },
            [arrived](const ServiceError&) { arrived(QStringLiteral("report"), {}); });
    };
}

// Gives a week one tag for each section that has a status, F&V before KT. A week with F&V
// finalized and KT as a draft gets a green and a yellow tag; a week absent from the list gets
// none.
QList<frame::WeekTag> weekTags(const frame::WeekEntry& week, const QJsonValue& weeks) {
    QList<frame::WeekTag> tags;
    for (const auto& v : weeks.toArray()) {
        const QJsonObject o = v.toObject();
        if (!week.is(o.value(QLatin1String("week_number")).toInt(),
                     o.value(QLatin1String("year")).toInt()))
            continue;
        for (const auto& [member, text] :
             {std::pair{QLatin1String("fnv_status"), QStringLiteral("F&V")},
              std::pair{QLatin1String("kt_status"), QStringLiteral("KT")}}) {
            const QJsonValue status = o.value(member);
            // A null status and a missing one both mean that the section has no report for the
            // week.
            if (status.isNull() || status.isUndefined())
                continue;
            frame::WeekTag tag;
            tag.text = text;
            tag.tone = status.toString() == QLatin1String("finalized") ? QStringLiteral("green")
                                                                       : QStringLiteral("yellow");
            tags.append(tag);
        }
    }
    return tags;
}

// Qt does not apply style sheet rules again when a dynamic property changes, so the button has to
// be unpolished and polished to take on its new look.
void markVariant(QPushButton* button, const QString& variant) {
    button->setProperty("variant", variant);
    button->style()->unpolish(button);
    button->style()->polish(button);
}

}  // namespace

// Declares the weekly document, builds the header and the contents, and then brings everything to
// a first consistent state. The two rights are read once and hold for the life of the screen.
PnlScreen::PnlScreen(const frame::ScreenContext& context, ReportsService reports, QWidget* parent)
    : QWidget(parent),
      context_(context),
      reports_(reports),
      mayRemove_(context.access.allows(frame::GuardedAction::RemoveProfitLossLine)),
      mayFinalize_(context.access.allows(frame::GuardedAction::FinalizeProfitLoss)) {
    setObjectName(QStringLiteral("pnlScreen"));
    // The key handed back is the one that was touched, not the one current when the delay ends.
    // writeDraft compares the two.
    drafts_ = new frame::KeyedDebounce(
        kDraftDelayMs, [this](const QVariant& key) { writeDraft(key.toString()); }, this);

    // Must be filled in completely before the WeeklyScreen is created from it below.
    frame::WeeklyDocument declaration;
    declaration.weeksResource = kWeeks;
    declaration.fetchWeeks =
        frame::serviceFetch([reports]() mutable { return reports.pnlWeeks(); });
    // The selectable weeks depend on the day alone, so weeks without any saved report can be
    // chosen too. The fetched list serves for the tags.
    declaration.weekEntries = [](const QJsonValue&, const QDate& day) {
        return frame::weeksToDate(day);
    };
    declaration.weekTags = [](const frame::WeekEntry& week, const QJsonValue& weeks,
                              const QVariant&) { return weekTags(week, weeks); };
    declaration.documentResource = kWeek;
    // The section is part of the cache key, or F&V and KT would share one document. It is read
    // when the key is asked for, so it follows the section switch.
    declaration.documentKeyExtra = [this]() { return QVariantList{section_}; };
    declaration.fetchDocument = [this, reports](int week, int year) {
        return weekFetch(reports, week, year, section_);
    };
    declaration.emptyText = QStringLiteral("Select a week to view the P&L report.");
    declaration.title = QStringLiteral("Profit & Loss");
    // Kept as a member besides being handed to the declaration, because showView has to restore
    // the subtitle after a month was shown.
    subtitle_ = [](const QVariant& document) {
        const QJsonObject both = frame::answerJson(document).toObject();
        const QJsonObject period = both.value(QLatin1String("preview"))
                                       .toObject()
                                       .value(QLatin1String("period"))
                                       .toObject();
        QString text = QStringLiteral("Week %1, %2")
                           .arg(both.value(QLatin1String("week")).toInt())
                           .arg(both.value(QLatin1String("year")).toInt());
        // The period comes from the preview. Without one the line ends after week and year.
        if (!period.isEmpty())
            text += QStringLiteral(" \u2014 %1 to %2")
                        .arg(frame::formatDate(period.value(QLatin1String("start")).toString()),
                             frame::formatDate(period.value(QLatin1String("end")).toString()));
        return text;
    };
    declaration.subtitle = subtitle_;
    declaration.exportCall = [this, reports](int week, int year) mutable {
        return reports.pnlExport(week, year, section_);
    };
    declaration.exportFileName = [this](int week, int year) {
        return QStringLiteral("pnl-%1-week-%2-%3.csv").arg(section_).arg(week).arg(year);
    };
    declaration.printHtml = [this]() { return printHtml(); };

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    weekly_ = new frame::WeeklyScreen(context, declaration, this);
    connect(weekly_, &frame::WeeklyScreen::weekChosen, this, &PnlScreen::weekChosen);
    connect(weekly_, &frame::WeeklyScreen::documentChanged, this, &PnlScreen::documentArrived);
    // A single ampersand in a button text marks a shortcut letter and would vanish from "F&V", so
    // it is doubled. Only the button text is changed; the section key stays as it is.
    for (const QString& key : {QStringLiteral("fnv"), QStringLiteral("kt")}) {
        QString text = sectionLabel(key);
        auto* button = new QPushButton(text.replace(QLatin1Char('&'), QStringLiteral("&&")),
                                       weekly_->header());
        button->setObjectName(QStringLiteral("pnlSection_") + key);
        button->setCursor(Qt::PointingHandCursor);
        connect(button, &QPushButton::clicked, this, [this, key]() { selectSection(key); });
        sections_.insert(key, button);
    }
    // The section switch goes before the export and print actions.
    weekly_->header()->addLeadingAction(sections_.value(QStringLiteral("fnv")));
    weekly_->header()->addLeadingAction(sections_.value(QStringLiteral("kt")));
    weeklyButton_ = new QPushButton(QStringLiteral("Weekly"), weekly_->header());
    weeklyButton_->setObjectName(QStringLiteral("pnlWeeklyView"));
    monthlyButton_ = new QPushButton(QStringLiteral("Monthly"), weekly_->header());
    monthlyButton_->setObjectName(QStringLiteral("pnlMonthlyView"));
    for (QPushButton* b : {weeklyButton_, monthlyButton_}) {
        b->setCursor(Qt::PointingHandCursor);
        weekly_->header()->addLeadingAction(b);
    }
    connect(weeklyButton_, &QPushButton::clicked, this, &PnlScreen::showWeekly);
    // The button opens the current month by the screen's clock, while the week picker below opens
    // the month that was picked.
    connect(monthlyButton_, &QPushButton::clicked, this, [this]() {
        const QDate today = context_.clock.today();
        showMonthly(today.month(), today.year());
    });
    frame::WeekPicker* picker = weekly_->weekPicker();
    picker->setMonthAction(QStringLiteral("chart-column"), QStringLiteral("View monthly report"));
    connect(picker, &frame::WeekPicker::monthActionTriggered, this, [this](const QString& key) {
        // Month keys are "yyyy-mm" with the month counted from 0.
        const QStringList parts = key.split(QLatin1Char('-'));
        // A key ending in "-11" becomes month 12, December. A key that does not split into two
        // parts is ignored.
        if (parts.size() == 2)
            showMonthly(parts.at(1).toInt() + 1, parts.at(0).toInt());
    });
    // Both builders must have run before the calls below, which use the summary, the monthly view
    // and the statement part without checking for null.
    weekly_->setColumnFooter(buildSummary());
    weekly_->setContent(buildContent());
    layout->addWidget(weekly_);
    // The section is unchanged here, so this only marks the buttons. The next two calls then load
    // whatever document is already there and settle which view is visible.
    selectSection(section_);
    documentArrived();
    showView();
}

// The month is handed over before showView, which reads it back to highlight it in the picker.
void PnlScreen::showMonthly(int month, int year) {
    monthlyShown_ = true;
    monthly_->show(month, year, section_);
    showView();
}

void PnlScreen::showWeekly() {
    monthlyShown_ = false;
    showView();
}

// Derives the visibility of all parts from monthlyShown_, so callers set that flag first and then
// come here. It may be called repeatedly.
void PnlScreen::showView() {
    // A month is shown whether or not the chosen week has anything yet.
    weekly_->holdContent(monthlyShown_);
    statementPart_->setVisible(!monthlyShown_);
    // The week's line under the heading would mislead over a month; the month has its own.
    weekly_->header()->setSubtitle(monthlyShown_ ? QString() : subtitle_(weekly_->document()));
    monthly_->setVisible(monthlyShown_);
    markVariant(weeklyButton_,
                monthlyShown_ ? QStringLiteral("secondary") : QStringLiteral("primary"));
    markVariant(monthlyButton_,
                monthlyShown_ ? QStringLiteral("primary") : QStringLiteral("secondary"));
    // The button may not exist. Export is offered only for a saved report, whereas print is
    // offered for every week in the weekly view.
    if (frame::ExportButton* exporter = weekly_->exportButton())
        exporter->setVisible(!monthlyShown_ && hasSavedReport());
    if (QPushButton* print = weekly_->printButton())
        print->setVisible(!monthlyShown_);
    // Turns the month back into the picker's key, counted from 0 and padded to two digits: month 1
    // ends in "-00" and month 12 in "-11". This is the reverse of the handler in the constructor,
    // and an empty key clears the highlight.
    weekly_->weekPicker()->setHighlightedMonth(
        monthlyShown_ ? QStringLiteral("%1-%2")
                            .arg(monthly_->year())
                            .arg(monthly_->month() - 1, 2, 10, QLatin1Char('0'))
                      : QString());
    showTotals();
}

// The value labels start out blank and are kept as members, so later updates only write texts.
QWidget* PnlScreen::buildSummary() {
    QVBoxLayout* body = nullptr;
    auto* card = frame::makeCard(QStringLiteral("Summary"), &body);
    auto* grid = new QGridLayout;
    grid->setContentsMargins(metrics::kSpaceLg, 0, metrics::kSpaceLg, metrics::kSpaceSm);
    summaryIncome_ = frame::roleLabel(QString(), QString(), card);
    summaryExpenses_ = frame::roleLabel(QString(), QString(), card);
    summaryNet_ = frame::roleLabel(QString(), QStringLiteral("badge"), card);
    summaryNet_->setObjectName(QStringLiteral("pnlSummaryNet"));
    const QList<std::pair<QString, QLabel*>> rows{{QStringLiteral("Income"), summaryIncome_},
                                                  {QStringLiteral("Expenses"), summaryExpenses_},
                                                  {QStringLiteral("Net P/L"), summaryNet_}};
    for (int i = 0; i < rows.size(); ++i) {
        grid->addWidget(frame::roleLabel(rows.at(i).first, QStringLiteral("muted"), card), i, 0);
        grid->addWidget(rows.at(i).second, i, 1, Qt::AlignRight);
    }
    body->addLayout(grid);
    summary_ = card;
    // Hidden until there are figures to sum up.
    summary_->hide();
    return card;
}

// Puts the monthly view and the statement into one parent, since the weekly screen takes a single
// content widget. showView makes one of the two visible at a time.
QWidget* PnlScreen::buildContent() {
    auto* outer = new QWidget;
    auto* outerLayout = new QVBoxLayout(outer);
    outerLayout->setContentsMargins(0, 0, 0, 0);
    monthly_ = new PnlMonthlyView(context_, reports_, outer);
    outerLayout->addWidget(monthly_);
    auto* content = new QWidget(outer);
    statementPart_ = content;
    outerLayout->addWidget(content, 1);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(metrics::kSpaceLg);
    QVBoxLayout* body = nullptr;
    auto* card = frame::makeCard(QString(), &body, content);
    grid_ = new QGridLayout;
    grid_->setContentsMargins(metrics::kSpaceXl, 0, metrics::kSpaceXl, 0);
    grid_->setHorizontalSpacing(metrics::kSpaceLg);
    grid_->setColumnStretch(0, 1);
    body->addLayout(grid_);

    // The add-repair row lives across rebuilds; the grid only places it.
    repairName_ = new QLineEdit(card);
    repairName_->setObjectName(QStringLiteral("pnlRepairName"));
    repairName_->setPlaceholderText(QStringLiteral("Repair category..."));
    completer_ = new frame::SuggestionList(repairName_, this);
    // textEdited reports typing only, so clearing the field from code in documentArrived does not
    // ask for suggestions.
    connect(repairName_, &QLineEdit::textEdited, this, &PnlScreen::fetchSuggestions);
    connect(completer_, qOverload<const QString&>(&QCompleter::activated), this,
            [this](const QString& name) {
                // Remembers the id behind a chosen suggestion. A name without a known id leaves
                // repairId_ untouched.
                if (suggestionIds_.contains(name))
                    repairId_ = suggestionIds_.value(name);
            });
    repairAmount_ = new QLineEdit(card);
    repairAmount_->setObjectName(QStringLiteral("pnlRepairAmount"));
    repairAmount_->setPlaceholderText(QStringLiteral("0.00"));
    repairAmount_->setMaximumWidth(160);
    addRepair_ = new QPushButton(QStringLiteral("Add"), card);
    addRepair_->setObjectName(QStringLiteral("pnlAddRepair"));
    addRepair_->setProperty("variant", QStringLiteral("secondary"));
    connect(addRepair_, &QPushButton::clicked, this, &PnlScreen::addRepairLine);
    // Enter in the amount field does the same as the Add button, so lines can be entered from the
    // keyboard.
    connect(repairAmount_, &QLineEdit::returnPressed, this, &PnlScreen::addRepairLine);
    layout->addWidget(card);

    auto* closing = new QHBoxLayout;
    finalizedLine_ = frame::roleLabel(QString(), QStringLiteral("muted"), content);
    finalizedLine_->setObjectName(QStringLiteral("pnlFinalizedLine"));
    closing->addWidget(finalizedLine_);
    closing->addStretch(1);
    save_ = new QPushButton(QStringLiteral("Save Draft"), content);
    save_->setObjectName(QStringLiteral("pnlSave"));
    save_->setProperty("variant", QStringLiteral("secondary"));
    connect(save_, &QPushButton::clicked, this, [this]() { save(false); });
    closing->addWidget(save_);
    finalize_ = new QPushButton(QStringLiteral("Finalize"), content);
    finalize_->setObjectName(QStringLiteral("pnlFinalize"));
    closing->addWidget(finalize_);
    layout->addLayout(closing);
    confirm_ = new frame::InlineConfirm(
        context_.look, QStringLiteral("Are you sure? This cannot be undone."), content);
    confirm_->hide();
    layout->addWidget(confirm_);
    // Finalize only opens the question. The request itself is sent from the confirmation, which is
    // the one place that calls save(true).
    connect(finalize_, &QPushButton::clicked, confirm_, &QWidget::show);
    connect(confirm_, &frame::InlineConfirm::cancelled, confirm_, &QWidget::hide);
    connect(confirm_, &frame::InlineConfirm::confirmed, this, [this]() { save(true); });
    layout->addStretch(1);
    return outer;
}

// Without a saved report the status reads as an empty text, so the answer is false.
bool PnlScreen::isFinalized() const {
    return report_.value(QLatin1String("status")).toString() == QLatin1String("finalized");
}

QList<QAbstractButton*> PnlScreen::removeButtons() const {
    return removes_;
}

// Names the draft by week, year and section as they are at the moment of the call. Code that
// finishes later must take the key beforehand.
QString PnlScreen::draftKey() const {
    return PnlStatement::draftKey(weekly_->week(), weekly_->year(), section_);
}

// The buttons are marked on every call, but fetching depends on a real change, so the constructor
// can use it to set the first state.
void PnlScreen::selectSection(const QString& section) {
    const bool changed = section != section_;
    section_ = section;
    for (auto it = sections_.cbegin(); it != sections_.cend(); ++it) {
        markVariant(it.value(),
                    it.key() == section_ ? QStringLiteral("primary") : QStringLiteral("secondary"));
    }
    if (changed && monthlyShown_) {
        monthly_->show(monthly_->month(), monthly_->year(), section_);
        return;
    }
    if (changed && weekly_->hasWeek())
        weekly_->selectWeek(weekly_->week(), weekly_->year());
}

void PnlScreen::weekChosen() {
    // A charge typed a moment ago belongs to the week being left; it is kept before the reset.
    if (drafts_->pendingCount() > 0 && !loading_ && report_.isEmpty() && !preview_.isEmpty()) {
        // The key is built from the preview because draftKey() reads the current week and section,
        // which may already be the new ones. Its form must match PnlStatement::draftKey, or the
        // draft will not be found when the week is opened again.
        const QString key = QStringLiteral("pnl_draft_%1_%2_%3")
                                .arg(preview_.value(QLatin1String("year")).toInt())
                                .arg(preview_.value(QLatin1String("week")).toInt())
                                .arg(preview_.value(QLatin1String("section")).toString());
        context_.drafts.save(key, statement_.draft());
    }
    // What was pending has just been kept, and the statement it would be written from is about to
    // be emptied.
    drafts_->cancelAll();
    // Choosing a week leaves the monthly view, otherwise the choice would have no visible effect.
    if (monthlyShown_)
        showWeekly();
    // Emptied at once, so the old week's figures do not stand under the new week while its
    // document is on the way.
    report_ = {};
    preview_ = {};
    statement_.reset();
    confirm_->hide();
    rebuildStatement();
}

// Runs for every document change and once from the constructor, so it has to cope with no week and
// no document; both objects are then simply empty.
void PnlScreen::documentArrived() {
    const QJsonObject both = frame::answerJson(weekly_->document()).toObject();
    report_ = both.value(QLatin1String("report")).toObject();
    preview_ = both.value(QLatin1String("preview")).toObject();
    // Held while fields are filled from code, so that figureTyped does not take this for typing
    // and schedule a draft.
    loading_ = true;
    drafts_->cancelAll();
    // A saved report takes precedence, so a local draft for the same week and section is dropped
    // before the draft is looked up.
    if (!report_.isEmpty() && weekly_->hasWeek())
        context_.drafts.clear(draftKey());
    const std::optional<QJsonValue> draft =
        weekly_->hasWeek() ? context_.drafts.load(draftKey()) : std::nullopt;
    // The statement gets all three sources at once; the draft is empty when no week is chosen or
    // none was kept.
    statement_.load(report_, preview_, draft);
    repairName_->clear();
    repairAmount_->clear();
    // The id belongs to the name just cleared. Left standing, it could be attached to the next
    // repair typed.
    repairId_.reset();
    confirm_->hide();
    rebuildStatement();
    loading_ = false;
}

// The statement is updated before the totals are shown, since they are worked out from it. The
// figure takes effect with each change of the text, without waiting for a save.
void PnlScreen::figureTyped(PnlStatement::Figure figure, const QString& text) {
    statement_.setFigure(figure, F::typedAmount(text));
    showTotals();
    // Only the MD/ED salary and the lease rental start a draft, and only while no report is saved.
    // The key is fixed now, so the delayed write knows which week was meant.
    if (!loading_ && !hasSavedReport() && (figure == F::MdEdSalary || figure == F::LeaseRental))
        drafts_->touch(draftKey());
}

// Week, section or report may have changed during the delay. The statement would then belong to
// something else, so a key that no longer fits is ignored.
void PnlScreen::writeDraft(const QString& key) {
    if (key == draftKey() && !hasSavedReport())
        context_.drafts.save(key, statement_.draft());
}

// Sends the whole statement, either as a draft or for good. Without a chosen week, or without the
// right to finalize, nothing happens.
void PnlScreen::save(bool finalize) {
    if (!weekly_->hasWeek() || (finalize && !mayFinalize_))
        return;
    const QJsonObject body = statement_.body(weekly_->week(), weekly_->year(), section_);
    // Taken before sending, because another week may be open when the reply comes and its draft
    // must not be the one cleared.
    const QString key = draftKey();
    // Saving disables its own button, whereas finalizing shows its progress in the confirmation
    // row, so there is no button to restore and the pointer is null.
    QPushButton* busy = finalize ? nullptr : save_;
    if (busy != nullptr)
        busy->setEnabled(false);
    if (finalize)
        confirm_->setBusy(true);
    ServiceReply* reply = finalize ? reports_.pnlFinalize(body) : reports_.pnlSave(body);
    reply->then(
        this,
        [this, finalize, key, busy](const QJsonValue&) {
            if (busy != nullptr)
                busy->setEnabled(true);
            confirm_->setBusy(false);
            if (finalize) {
                context_.app.notifier.success(QStringLiteral("P&L report finalized successfully"));
                confirm_->hide();
            } else {
                context_.app.notifier.success(QStringLiteral("P&L report saved successfully"));
            }
            // The pending write goes before the stored draft, or it could put the draft back. The
            // cache is invalidated before the two refreshes, so that they do not find the old
            // answers in it.
            drafts_->cancelAll();
            context_.drafts.clear(key);
            context_.cache.invalidateResources({kWeeks, kWeek});
            weekly_->refreshWeeks();
            weekly_->refreshDocument();
        },
        [this, finalize, busy](const ServiceError& error) {
            // On failure the statement and the draft stay as they are and the confirmation remains
            // open, so the same step can be tried again.
            if (busy != nullptr)
                busy->setEnabled(true);
            confirm_->setBusy(false);
            context_.app.notifier.error(
                errorMessage(error, finalize ? QStringLiteral("Failed to finalize report")
                                             : QStringLiteral("Failed to save report")));
        });
}

// Prints the statement as it stands on the screen, including figures typed but not yet saved.
QString PnlScreen::printHtml() const {
    PnlPrintHeading heading;
    heading.sectionLabel = sectionLabel(section_);
    heading.week = weekly_->week();
    heading.year = weekly_->year();
    const QJsonObject period = preview_.value(QLatin1String("period")).toObject();
    heading.periodStart = period.value(QLatin1String("start")).toString();
    heading.periodEnd = period.value(QLatin1String("end")).toString();
    // Without a saved report the status stays empty, which tells a mere preview from a draft that
    // was saved.
    if (hasSavedReport())
        heading.status = isFinalized() ? QStringLiteral("finalized") : QStringLiteral("draft");
    return pnlPrintHtml(statement_, heading, context_.clock.now());
}

}  // namespace brenmoor::screens
