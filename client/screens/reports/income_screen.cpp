/*
 * Shows one week's income preview as tabbed sections and sends back what the user decides about
 * them. The weekly frame fetches the preview; documentArrived turns it into report_, rebuildTop
 * redraws what depends on the whole report, and showSection fills the parts that belong to the
 * section in active_. Typed values stay apart from the report in edits_, keyed by section and
 * trip, and updateFigures lays them over the service's figures. Finalizing and adjusting post a
 * request and, on success, invalidate the cached income answers, so the new state comes back
 * through documentArrived and is not patched in by hand. buildContent must have run before
 * documentArrived, which uses the widgets made there.
 */
#include "screens/reports/income_screen.h"

#include "common/iso_week.h"
#include "frame/cache/query_cache.h"
#include "frame/cache/service_fetch.h"
#include "frame/controls/data_table.h"
#include "frame/controls/icon_button.h"
#include "frame/controls/look.h"
#include "frame/controls/page_header.h"
#include "frame/controls/screen_blocks.h"
#include "frame/controls/week_picker.h"
#include "frame/format/exact_number.h"
#include "frame/format/formatters.h"
#include "frame/format/json_fields.h"
#include "frame/output/export_button.h"
#include "frame/output/print_window.h"
#include "frame/weekly/inline_confirm.h"
#include "frame/weekly/keyed_debounce.h"
#include "frame/weekly/week_entries.h"
#include "frame/weekly/weekly_screen.h"
#include "screens/reports/income_cards.h"
#include "screens/reports/income_line_delegate.h"
#include "screens/reports/income_lines_model.h"
#include "screens/reports/income_print.h"
#include "screens/reports/income_settings_box.h"
#include "service/app_context.h"
#include "service/error_message.h"
#include "service/json_member_order.h"
#include "service/service_reply.h"
#include "shell/metrics.h"
#include "shell/notifier.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace brenmoor::screens {

namespace {

// Names the preview both as the weekly frame's document resource and as the first part of the
// cache key in weekChosen. The two must stay equal, or that invalidation misses the stored
// preview.
const QString kPreview = QStringLiteral("income-preview");

// The style sheet picks the look from the role and tone properties. They are set here, before the
// label is first shown, so no repolish is needed as in setVariant.
QLabel* badge(const QString& tone, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setProperty("role", QStringLiteral("badge"));
    label->setProperty("tone", tone);
    return label;
}

// Empties a layout but keeps the layout itself, so it can be filled again in the same place. It
// recurses because some items are layouts themselves, such as the grid rebuildTop adds to
// variables_; their widgets would otherwise stay on screen with nothing arranging them.
void clearLayout(QLayout* layout) {
    while (QLayoutItem* item = layout->takeAt(0)) {
        // Deleting a layout item does not delete its widget, so the widget is released separately.
        // deleteLater waits for the event loop, which lets a widget finish a signal it may be in
        // the middle of.
        if (QWidget* w = item->widget())
            w->deleteLater();
        if (QLayout* inner = item->layout())
            clearLayout(inner);
        delete item;
    }
}

// Qt evaluates property selectors of a style sheet when a widget is polished. Changing the
// property alone would leave the old colours, hence the unpolish and polish pair.
void setVariant(QPushButton* button, const QString& variant) {
    button->setProperty("variant", variant);
    button->style()->unpolish(button);
    button->style()->polish(button);
}

// The preview with the order of its sections, which the JSON object would lose.
frame::FetchFn previewFetch(ReportsService reports, int week, int year) {
    // The callbacks hold copies of done and failed and no pointer to the screen, so a late reply
    // does not touch it through them.
    return [reports, week, year](const std::function<void(QVariant)>& done,
                                 const std::function<void()>& failed) mutable {
        ServiceReply* reply = reports.incomePreview(week, year);
        reply->thenResponse(
            reply,
            [done](const ServiceResponse& response) {
                // The order is read from the raw bytes, because QJsonObject keeps its members
                // sorted by key and the order as sent is gone once the answer is parsed.
                const QStringList order = jsonMemberOrder(
                    response.bytes, {QStringLiteral("data"), QStringLiteral("sections")});
                // The document handed on is a wrapper with the members "preview" and "order". The
                // subtitle below and documentArrived unwrap it by these names, so a change here
                // has to be made there too.
                done(QVariant::fromValue(QJsonValue(
                    QJsonObject{{QStringLiteral("preview"), response.data()},
                                {QStringLiteral("order"), QJsonArray::fromStringList(order)}})));
            },
            [failed](const ServiceError&) { failed(); });
    };
}

}  // namespace

IncomeScreen::IncomeScreen(const frame::ScreenContext& context, ReportsService reports,
                           FleetService settings, QWidget* parent)
    : QWidget(parent),
      context_(context),
      reports_(reports),
      settings_(settings),
      mayFinalize_(context.access.allows(frame::GuardedAction::FinalizeIncome)) {
    setObjectName(QStringLiteral("incomeScreen"));
    // The debounce key is the trip id, wrapped in a QVariant and read back as a 64-bit number for
    // send.
    sends_ = new frame::KeyedDebounce(
        kSendDelayMs, [this](const QVariant& key) { send(key.toLongLong()); }, this);

    // The declaration is filled in completely before the WeeklyScreen is built from it. Some of
    // its functions capture this; the WeeklyScreen is a child of this widget and so goes away with
    // it.
    frame::WeeklyDocument declaration;
    declaration.weeksResource = QStringLiteral("income-weeks");
    declaration.fetchWeeks =
        frame::serviceFetch([reports]() mutable { return reports.incomeWeeks(); });
    // The entries come from the day alone and the service's answer is ignored, so a week is listed
    // even when the service has nothing on it. That answer is used for the tags instead.
    declaration.weekEntries = [](const QJsonValue&, const QDate& day) {
        return frame::weeksToDate(day);
    };
    declaration.weekTags = [this](const frame::WeekEntry& week, const QJsonValue& weeks,
                                  const QVariant&) { return weekTags(week, weeks); };
    declaration.documentResource = kPreview;
    declaration.fetchDocument = [reports](int week, int year) {
        return previewFetch(reports, week, year);
    };
    declaration.emptyText = QStringLiteral("Select a week to view the income report.");
    declaration.title = QStringLiteral("Income Report");
    // Works from the document passed in, not from report_, so it does not depend on
    // documentArrived having run. The two period texts go in through one arg call, which fills
    // both places in a single pass; a "%" inside a text is not taken for a place marker.
    declaration.subtitle = [](const QVariant& document) {
        const QJsonObject p =
            frame::answerJson(document).toObject().value(QLatin1String("preview")).toObject();
        const QJsonObject period = p.value(QLatin1String("period")).toObject();
        return QStringLiteral("Week %1, %2 \u2014 %3 to %4")
            .arg(p.value(QLatin1String("week_number")).toInt())
            .arg(p.value(QLatin1String("year")).toInt())
            .arg(period.value(QLatin1String("start")).toString(),
                 period.value(QLatin1String("end")).toString());
    };
    declaration.exportCall = [reports](int week, int year) mutable {
        return reports.incomeExport(week, year);
    };
    // Numbers are not padded: week 7 of 2025 gives "income-week-7-2025.csv".
    declaration.exportFileName = [](int week, int year) {
        return QStringLiteral("income-week-%1-%2.csv").arg(week).arg(year);
    };
    // The page is built when it is asked for, so it carries the edits as they stand at that
    // moment.
    declaration.printHtml = [this]() { return printHtml(); };

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    settingsBox_ =
        new IncomeSettingsBox(context.look, settings_, context.app.notifier,
                              context.access.allows(frame::GuardedAction::EditIncomeWeekSettings));
    // Hidden until documentArrived finds a document, since the box is filled from a report.
    settingsBox_->hide();
    // The settings feed the pricing, so cached income answers no longer hold once they are saved.
    connect(settingsBox_, &IncomeSettingsBox::saved, this,
            [this]() { context_.cache.invalidateResources(incomeResources()); });
    weekly_ = new frame::WeeklyScreen(context, declaration, this);
    // Before the new week's preview is asked for: edits of the week being left go out now, and
    // a week whose drafts went out is not shown from a cached preview that lacks them.
    connect(weekly_, &frame::WeeklyScreen::weekChosen, this, &IncomeScreen::weekChosen);
    weekly_->setColumnFooter(settingsBox_);
    // buildContent creates the labels, model and table that documentArrived writes to, so it has
    // to come before the connection below and the direct call at the end.
    weekly_->setContent(buildContent());
    connect(weekly_, &frame::WeeklyScreen::documentChanged, this, &IncomeScreen::documentArrived);
    layout->addWidget(weekly_);
    // A document that arrived before the signal was connected would go unnoticed. This call brings
    // the widgets in line with whatever the frame holds now; with no document they show an empty
    // report.
    documentArrived();
}

// Builds the fixed widgets once and without data. The chips, variables, tabs and accumulation get
// only empty layouts here, which rebuildTop fills anew for each document.
QWidget* IncomeScreen::buildContent() {
    const frame::Look& look = context_.look;
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(metrics::kSpaceLg);

    chips_ = new QHBoxLayout;
    chips_->setSpacing(metrics::kSpaceSm);
    layout->addLayout(chips_);

    QVBoxLayout* variablesBody = nullptr;
    QFrame* variables =
        frame::makeCard(QStringLiteral("Variables Used for This Report"), &variablesBody, content);
    // A layout of its own inside the card, so that rebuildTop can clear the figures without
    // removing the rest of the card.
    variables_ = new QVBoxLayout;
    variables_->setContentsMargins(metrics::kSpaceXl, 0, metrics::kSpaceXl, metrics::kSpaceSm);
    variablesBody->addLayout(variables_);
    layout->addWidget(variables);

    tabRow_ = new QHBoxLayout;
    tabRow_->setSpacing(metrics::kSpaceSm);
    layout->addLayout(tabRow_);

    auto* section = new QFrame(content);
    section->setProperty("role", QStringLiteral("card"));
    auto* sectionLayout = new QVBoxLayout(section);
    sectionLayout->setContentsMargins(1, metrics::kSpaceLg, 1, metrics::kSpaceLg);
    sectionLayout->setSpacing(metrics::kSpaceMd);
    auto* badges = new QHBoxLayout;
    // The card itself has side margins of 1, which lets the table run almost to its edges; the
    // badge row therefore brings its own inset.
    badges->setContentsMargins(metrics::kSpaceXl, 0, metrics::kSpaceXl, 0);
    badges->setSpacing(metrics::kSpaceSm);
    fuel_ = badge(QStringLiteral("blue"), section);
    finalizedBadge_ = badge(QStringLiteral("green"), section);
    manual_ = badge(QStringLiteral("yellow"), section);
    manual_->setObjectName(QStringLiteral("manualFreightBadge"));
    manual_->setText(QStringLiteral("Freight values must be entered manually"));
    draftSaved_ = badge(QStringLiteral("green"), section);
    draftSaved_->setObjectName(QStringLiteral("draftSavedBadge"));
    draftSaved_->setText(QStringLiteral("Draft saved"));
    for (QLabel* b : {fuel_, finalizedBadge_, manual_, draftSaved_})
        badges->addWidget(b);
    badges->addStretch(1);
    scrollLeft_ =
        new frame::IconButton(look, QStringLiteral("chevron-left"), QStringLiteral("Scroll left"),
                              QStringLiteral("text-secondary"), section);
    scrollRight_ =
        new frame::IconButton(look, QStringLiteral("chevron-right"), QStringLiteral("Scroll right"),
                              QStringLiteral("text-secondary"), section);
    badges->addWidget(scrollLeft_);
    badges->addWidget(scrollRight_);
    sectionLayout->addLayout(badges);

    table_ = new frame::DataTable(look, section);
    table_->setObjectName(QStringLiteral("incomeLines"));
    // One delegate serves both editable columns. setItemDelegateForColumn does not take ownership,
    // so the table is made its parent.
    auto* delegate = new IncomeLineDelegate(look, table_);
    model_ = new IncomeLinesModel(this);
    table_->setModel(model_);
    // The editable cells get their own drawing and editor; the rest are drawn as in every list.
    table_->setItemDelegateForColumn(IncomeLinesModel::Freight, delegate);
    table_->setItemDelegateForColumn(IncomeLinesModel::TMate, delegate);
    // With all triggers on, a single click or merely moving onto an editable cell opens its
    // editor, so a column can be typed through without double clicks.
    table_->setEditTriggers(QAbstractItemView::AllEditTriggers);
    // Date, vehicle, shipment and products say which trip a row is while the figures scroll.
    table_->setLeadingColumns(4);
    sectionLayout->addWidget(table_);
    connect(model_, &IncomeLinesModel::edited, this, &IncomeScreen::editLine);
    QScrollBar* bar = table_->horizontalScrollBar();
    // The range changes when the table is resized or its columns change, the value when it
    // scrolls. Either can make an arrow button appear or disappear.
    connect(bar, &QScrollBar::rangeChanged, this, &IncomeScreen::updateScrollControls);
    connect(bar, &QScrollBar::valueChanged, this, &IncomeScreen::updateScrollControls);
    // No bounds check is needed because setValue clamps to the bar's range: from 120, a step of
    // 200 asks for -80 and lands on 0.
    connect(scrollLeft_, &QAbstractButton::clicked, this,
            [bar]() { bar->setValue(bar->value() - kScrollStep); });
    connect(scrollRight_, &QAbstractButton::clicked, this,
            [bar]() { bar->setValue(bar->value() + kScrollStep); });

    // Takes the table's place when a section has no lines; showSection shows one or the other.
    noTrips_ = new QLabel(QStringLiteral("No trips for this section."), section);
    noTrips_->setProperty("role", QStringLiteral("muted"));
    noTrips_->setAlignment(Qt::AlignCenter);
    noTrips_->setMinimumHeight(120);
    sectionLayout->addWidget(noTrips_);
    layout->addWidget(section);

    summary_ = new IncomeSummaryCard(
        look, context_.access.allows(frame::GuardedAction::EditLoadingIncome), content);
    connect(summary_, &IncomeSummaryCard::adjustRequested, this, &IncomeScreen::adjustIncome);
    layout->addWidget(summary_);

    auto* closing = new QHBoxLayout;
    finalizedLine_ = new QLabel(content);
    finalizedLine_->setObjectName(QStringLiteral("finalizedLine"));
    finalizedLine_->setProperty("role", QStringLiteral("muted"));
    closing->addWidget(finalizedLine_);
    // Created without text, because the caption names the active section and is written by
    // showSection.
    finalize_ =
        makeButton(look, QString(), QStringLiteral("lock"), QStringLiteral("primary"), content);
    finalize_->setObjectName(QStringLiteral("incomeFinalize"));
    closing->addWidget(finalize_);
    closing->addStretch(1);
    layout->addLayout(closing);
    confirm_ = new frame::InlineConfirm(
        look, QStringLiteral("Are you sure? This action cannot be undone."), content);
    confirm_->hide();
    layout->addWidget(confirm_);
    // The button only opens the confirmation. The request is sent from the confirmed signal, so
    // one click cannot finalize a section.
    connect(finalize_, &QPushButton::clicked, confirm_, &QWidget::show);
    connect(confirm_, &frame::InlineConfirm::cancelled, confirm_, &QWidget::hide);
    connect(confirm_, &frame::InlineConfirm::confirmed, this, &IncomeScreen::finalize);

    // Marks the place of the accumulation card in the column, so a card that is replaced later
    // lands in the same position.
    accumulationSlot_ = new QVBoxLayout;
    layout->addLayout(accumulationSlot_);
    layout->addStretch(1);
    return content;
}

int IncomeScreen::pendingSends() const {
    return sends_->pendingCount();
}

// Makes one dot for each section of the matching week in the weeks answer: green when its status
// is "finalized", gray for any other or absent status. The dots follow key order, as a JSON object
// iterates sorted, and not tab order.
QList<frame::WeekTag> IncomeScreen::weekTags(const frame::WeekEntry& week,
                                             const QJsonValue& weeks) const {
    QList<frame::WeekTag> tags;
    for (const auto& v : weeks.toArray()) {
        const QJsonObject o = v.toObject();
        if (!week.is(o.value(QLatin1String("week_number")).toInt(),
                     o.value(QLatin1String("year")).toInt()))
            continue;
        const QJsonObject sections = o.value(QLatin1String("sections")).toObject();
        for (auto it = sections.begin(); it != sections.end(); ++it) {
            const bool done = it->toObject().value(QLatin1String("status")).toString() ==
                              QLatin1String("finalized");
            // Only the loaded report knows section labels, so other weeks fall back to the key. A
            // finalized section with key "fnv" and label "F&V" reads "F&V: Finalized" while its
            // week is shown and "fnv: Finalized" otherwise.
            const IncomeSection* shown =
                report_.week == week.weekNumber && report_.year == week.year
                    ? report_.section(it.key())
                    : nullptr;
            const QString label = shown != nullptr ? shown->label : it.key();
            frame::WeekTag tag;
            tag.dot = true;
            tag.tone = done ? QStringLiteral("green") : QStringLiteral("gray");
            tag.toolTip = label + QStringLiteral(": ") +
                          (done ? QStringLiteral("Finalized") : QStringLiteral("Not finalized"));
            tags.append(tag);
        }
    }
    return tags;
}

// The order matters: pending_ records only a section and a field for each trip, while the typed
// text sits in edits_, so the sends go out before the edits are cleared. The confirmation and the
// income editor are closed because they were opened for a section of the week being left.
void IncomeScreen::weekChosen(int week, int year) {
    flushSends();
    clearEdits();
    confirm_->hide();
    summary_->closeEditor();
    // Here week and year are the week being entered. If drafts went out for week 12 and the user
    // goes to week 13 and back, remove finds week 12 and its cached preview is dropped. A week
    // without sent drafts can still come from the cache.
    if (sentWeeks_.remove({week, year}))
        context_.cache.invalidate({kPreview, week, year});
}

// Runs for a new week and also for a refreshed preview of the same week. It leaves edits_ alone,
// so text typed while a refresh was under way still lies over the new report. rebuildTop comes
// before showSection, which highlights one of the new tabs.
void IncomeScreen::documentArrived() {
    const QJsonObject wrapped = frame::answerJson(weekly_->document()).toObject();
    QStringList order;
    for (const auto& v : wrapped.value(QLatin1String("order")).toArray())
        order.append(v.toString());
    report_ =
        weekly_->hasDocument()
            ? IncomeReport::fromJson(wrapped.value(QLatin1String("preview")).toObject(), order)
            : IncomeReport{};
    settingsBox_->setVisible(weekly_->hasDocument());
    if (weekly_->hasDocument())
        settingsBox_->setReport(report_);
    // The open tab survives a refresh or a change of week as long as its key exists. If "kt_yard"
    // was open and the new report has no such section, the screen goes to the report's first key.
    if (report_.indexOf(active_) < 0)
        active_ = report_.firstKey();
    rebuildTop();
    showSection();
    // Comes last because the tags take their labels from report_, which has just changed.
    weekly_->refreshTags();
}

// Redraws what depends on the whole report and not on the active section. All tabs come out in the
// secondary look, so showSection has to follow to mark the active one.
void IncomeScreen::rebuildTop() {
    clearLayout(chips_);
    for (const ModelGroup& group : report_.modelGroups()) {
        // Made without a parent; adding it to the layout gives it the content widget as parent.
        QLabel* chip = badge(QStringLiteral("orange"), nullptr);
        chip->setObjectName(QStringLiteral("modelChip"));
        chip->setText(report_.chipText(group));
        chips_->addWidget(chip);
    }
    // clearLayout removes the stretch along with the chips, so it is added again on every rebuild.
    chips_->addStretch(1);
    clearLayout(variables_);
    variables_->addLayout(makeFigureGrid(report_.variables(), 5));

    clearLayout(tabRow_);
    // The buttons have just been handed to deleteLater, so the pointers must go before anything
    // walks tabs_ again.
    tabs_.clear();
    for (const IncomeSection& section : report_.sections) {
        // A button reads "&" as a mnemonic mark: "F&V" is written "F&&V".
        QString text =
            section.label + (section.isFinalized ? QStringLiteral(" \u2713") : QString());
        auto* tab = makeButton(context_.look, text.replace(QLatin1Char('&'), QStringLiteral("&&")),
                               QString(), QStringLiteral("secondary"));
        tab->setObjectName(QStringLiteral("incomeSectionTab"));
        tab->setProperty("sectionKey", section.key);
        // A copy for the click handler, since section refers into report_, which the next document
        // replaces.
        const QString key = section.key;
        connect(tab, &QPushButton::clicked, this, [this, key]() { selectSection(key); });
        tabRow_->addWidget(tab);
        tabs_.append(tab);
    }
    tabRow_->addStretch(1);

    if (accumulation_ != nullptr)
        accumulation_->deleteLater();
    // Stays null when the report has no sections; updateFigures checks for that.
    accumulation_ = nullptr;
    if (!report_.sections.isEmpty()) {
        accumulation_ = makeAccumulationCard(report_, edits_, nullptr);
        accumulationSlot_->addWidget(accumulation_);
    }
}

// An unknown key is ignored. The confirmation and the income editor are closed because finalize
// and adjustIncome act on active_ at the moment they run: a confirmation opened for one section
// would otherwise finalize the one switched to. Edits are kept, so typed values are there again on
// return.
void IncomeScreen::selectSection(const QString& key) {
    if (report_.indexOf(key) < 0)
        return;
    active_ = key;
    confirm_->hide();
    summary_->closeEditor();
    showSection();
}

void IncomeScreen::showSection() {
    for (QPushButton* tab : std::as_const(tabs_))
        setVariant(tab, tab->property("sectionKey").toString() == active_
                            ? QStringLiteral("primary")
                            : QStringLiteral("secondary"));
    const IncomeSection* section = report_.section(active_);
    if (section == nullptr) {
        model_->clear();
        return;
    }
    // The model is given the address of edits_, not a copy, so the member has to remain the one
    // place where the edits live.
    model_->show(*section, &edits_);
    fuel_->setText(QStringLiteral("Fuel: %1 @ %2/L")
                       .arg(section->fuelSource, frame::nairaGrouped(QString::fromStdString(
                                                     section->fuelPrice.to_string()))));
    // Shared by the badge and the line beside the finalize button. Either part is left out when
    // empty: with a name but no time the badge ends after " by " and the name, and with neither it
    // reads just "Finalized".
    QString by;
    if (!section->finalizedBy.isEmpty())
        by += QStringLiteral(" by ") + section->finalizedBy;
    if (!section->finalizedAt.isEmpty())
        by += QStringLiteral(" on ") + frame::formatDateTime(section->finalizedAt);
    finalizedBadge_->setText(QStringLiteral("Finalized") + by);
    finalizedBadge_->setVisible(section->isFinalized);
    // isManualFreight goes by the key's prefix "kt", so "kt_yard" shows the hint until the section
    // is finalized.
    manual_->setVisible(section->isManualFreight() && !section->isFinalized);
    // saved_ holds section keys, so the badge belongs to the section whose draft was saved and not
    // to whichever tab is open.
    draftSaved_->setVisible(saved_.contains(active_));
    const bool hasLines = !section->lines.isEmpty();
    table_->setVisible(hasLines);
    noTrips_->setVisible(!hasLines);
    summary_->setVisible(hasLines);
    finalizedLine_->setText(QStringLiteral("This section has been finalized") + by +
                            QStringLiteral("."));
    finalizedLine_->setVisible(section->isFinalized);
    // replace changes the string in place, so the caption is put together in its own variable and
    // the section's label stays as it is.
    QString finalizeText = QStringLiteral("Finalize ") + section->label;
    finalize_->setText(finalizeText.replace(QLatin1Char('&'), QStringLiteral("&&")));
    finalize_->setVisible(!section->isFinalized && mayFinalize_);
    // A refresh can bring the section back finalized while the confirmation is still open; there
    // is nothing left to confirm then.
    if (section->isFinalized)
        confirm_->hide();
    updateFigures();
    // Has to follow the visibility changes above, because the arrows depend on whether the table
    // is shown.
    updateScrollControls();
}

// Brings the figures in line with edits_ without touching the table, tabs or badges. The summary
// covers the active section, the accumulation the whole report. value() gives an empty set for a
// section without edits and adds no entry to the hash, and summaryOf then returns the service's
// own figures.
void IncomeScreen::updateFigures() {
    if (const IncomeSection* section = report_.section(active_))
        summary_->setSummary(IncomeReport::summaryOf(*section, edits_.value(active_)));
    // The existing card is updated in place where possible. When updateAccumulationCard returns
    // false, a new card is built from the same report and edits and put where the old one was.
    if (accumulation_ != nullptr && !updateAccumulationCard(accumulation_, report_, edits_)) {
        QFrame* fresh = makeAccumulationCard(report_, edits_, nullptr);
        accumulationSlot_->replaceWidget(accumulation_, fresh);
        accumulation_->deleteLater();
        accumulation_ = fresh;
    }
}

void IncomeScreen::updateScrollControls() {
    const QScrollBar* bar = table_->horizontalScrollBar();
    // isVisibleTo(this) asks whether the table would show if this screen did. isVisible() would be
    // false while the screen itself is not on display yet, and the arrows would wrongly stay
    // hidden.
    const bool shown = table_->isVisibleTo(this) && table_->scrollsSideways();
    // Each arrow shows only while there is room on its side. With a range of 0 to 600, value 0
    // shows only the right one, 200 shows both and 600 only the left.
    scrollLeft_->setVisible(shown && bar->value() > bar->minimum());
    scrollRight_->setVisible(shown && bar->value() < bar->maximum());
}

// Sends the active section with its edits as the final line items. The permission is checked again
// here, although showSection already hides the button without it.
void IncomeScreen::finalize() {
    const IncomeSection* section = report_.section(active_);
    if (section == nullptr || !mayFinalize_)
        return;
    // Lines of other sections typed a moment ago go out as drafts first, so the refreshed
    // preview brings them back after the edits are cleared.
    QList<qint64> others;
    // The ids are gathered first so that no iterator into pending_ is in use while send runs.
    // Trips of the active section are left out, because their typed values travel in line_items.
    for (auto it = pending_.cbegin(); it != pending_.cend(); ++it) {
        if (it->first != active_)
            others.append(it.key());
    }
    for (qint64 id : others)
        send(id);
    const QString key = section->key;
    // Copied because the reply may arrive after report_ has been replaced, when section would
    // point at nothing valid.
    const QString label = section->label;
    const QJsonObject body{
        {QStringLiteral("week"), report_.week},
        {QStringLiteral("year"), report_.year},
        {QStringLiteral("section"), key},
        {QStringLiteral("line_items"), IncomeReport::lineItems(*section, edits_.value(key))}};
    // Marks the confirmation busy while the request runs; both outcomes below have to undo it.
    confirm_->setBusy(true);
    reports_.incomeFinalize(body)->then(
        this,
        [this, label](const QJsonValue&) {
            confirm_->setBusy(false);
            context_.app.notifier.success(label +
                                          QStringLiteral(" section finalized successfully"));
            confirm_->hide();
            // The edits go before the refresh, so the preview that comes back is shown with the
            // service's values and no old typing over them.
            clearEdits();
            context_.cache.invalidateResources(incomeResources());
        },
        [this](const ServiceError& error) {
            // On failure the edits and the open confirmation are kept, so the user can try again
            // without retyping.
            confirm_->setBusy(false);
            context_.app.notifier.error(
                errorMessage(error, QStringLiteral("Failed to finalize section")));
        });
}

// Sets the loading income of the active section. Text that does not read as a decimal ends the
// call without a request, and this method leaves the editor open.
void IncomeScreen::adjustIncome(const QString& text) {
    const std::optional<QJsonValue> amount = frame::ExactNumber::decimal(text);
    if (!amount || report_.section(active_) == nullptr)
        return;
    const QJsonObject body{{QStringLiteral("week"), report_.week},
                           {QStringLiteral("year"), report_.year},
                           {QStringLiteral("section"), active_},
                           {QStringLiteral("loading_income"), *amount}};
    // Keeps a second press from sending the same adjustment while the first is under way. Both
    // replies enable the button again, and only success closes the editor, so a failed amount
    // stays there to be corrected.
    summary_->saveButton()->setEnabled(false);
    reports_.incomeAdjustIncome(body)->then(
        this,
        [this](const QJsonValue&) {
            summary_->saveButton()->setEnabled(true);
            context_.app.notifier.success(QStringLiteral("Loading income updated"));
            summary_->closeEditor();
            context_.cache.invalidateResources(incomeResources());
        },
        [this](const ServiceError& error) {
            summary_->saveButton()->setEnabled(true);
            context_.app.notifier.error(
                errorMessage(error, QStringLiteral("Failed to update loading income")));
        });
}

// Prints the report with the edits laid over it, so values typed but not yet sent appear on paper
// as well. The time comes from the context's clock, not from the system directly.
QString IncomeScreen::printHtml() const {
    return incomePrintHtml(report_, edits_, context_.clock.now());
}

}  // namespace brenmoor::screens
