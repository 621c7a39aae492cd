#include "frame/weekly/weekly_screen.h"

#include "frame/controls/look.h"
#include "frame/controls/page_header.h"
#include "frame/controls/spinner.h"
#include "frame/controls/week_picker.h"
#include "frame/format/json_fields.h"
#include "frame/output/export_button.h"
#include "frame/output/print_window.h"
#include "service/app_context.h"
#include "shell/metrics.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace brenmoor::frame {

namespace {

enum Page { Loading, Empty };

bool sameWeeks(const QList<WeekEntry>& a, const QList<WeekEntry>& b) {
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (!a.at(i).is(b.at(i).weekNumber, b.at(i).year) || a.at(i).label != b.at(i).label ||
            a.at(i).startDate != b.at(i).startDate || a.at(i).endDate != b.at(i).endDate)
            return false;
    }
    return true;
}

}  // namespace

WeeklyScreen::WeeklyScreen(const ScreenContext& context, WeeklyDocument declaration,
                           QWidget* parent)
    : QWidget(parent),
      context_(context),
      declaration_(std::move(declaration)),
      today_(context.clock.today()),
      weekList_(new Query(&context.cache, this)),
      document_(new Query(&context.cache, this)) {
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(metrics::kSpaceXl);
    weeks_ = new WeekPicker(context.look, this);
    weeks_->setToday(today_);
    // The week column keeps the width its weeks, tags and month controls need; a wide document
    // beside it (the monthly view's table) scrolls instead of squeezing it.
    weeks_->setSizePolicy(QSizePolicy::Fixed, weeks_->sizePolicy().verticalPolicy());
    outer->addWidget(weeks_, 0, Qt::AlignTop);
    if (declaration_.weekTags) {
        weeks_->setTagProvider([this](const WeekEntry& week) {
            return declaration_.weekTags(week, weeksAnswer(), document());
        });
    }
    connect(weeks_, &WeekPicker::weekSelected, this, &WeeklyScreen::selectWeek);

    pane_ = new QStackedWidget(this);
    auto* loading = new QWidget(pane_);
    auto* loadingLayout = new QVBoxLayout(loading);
    loadingLayout->addWidget(new Spinner(context.look, 28, loading), 0, Qt::AlignCenter);
    loadingLayout->addStretch(1);
    pane_->addWidget(loading);
    empty_ = new QLabel(declaration_.emptyText, pane_);
    empty_->setObjectName(QStringLiteral("weeklyEmpty"));
    empty_->setProperty("role", QStringLiteral("muted"));
    empty_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    empty_->setContentsMargins(0, 80, 0, 0);
    pane_->addWidget(empty_);

    // The heading and its switches stay over the pane whatever it shows (a week still loading,
    // a week with nothing yet), so a screen's own switches can be used before a week is in.
    auto* column = new QWidget(this);
    auto* columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(0, 0, 0, 0);
    columnLayout->setSpacing(metrics::kSpaceLg);
    outer->addWidget(column, 1);

    content_ = new QWidget(pane_);
    contentLayout_ = new QVBoxLayout(content_);
    contentLayout_->setContentsMargins(0, 0, 0, 0);
    contentLayout_->setSpacing(metrics::kSpaceLg);
    header_ = new PageHeader(declaration_.title, QString(), column);
    if (declaration_.exportCall) {
        export_ = new ExportButton(context.look, context.app.notifier, context.downloads, header_);
        export_->setObjectName(QStringLiteral("weeklyExport"));
        header_->addAction(export_);
    }
    if (declaration_.printHtml) {
        print_ = new QPushButton(QStringLiteral("Print / PDF"), header_);
        print_->setObjectName(QStringLiteral("weeklyPrint"));
        print_->setProperty("variant", QStringLiteral("secondary"));
        print_->setCursor(Qt::PointingHandCursor);
        print_->setIcon(
            context.look.icon(QStringLiteral("printer"), QStringLiteral("text-secondary")));
        connect(print_, &QPushButton::clicked, this,
                [this]() { PrintWindow::printReport(declaration_.printHtml(), window()); });
        header_->addAction(print_);
    }
    columnLayout->addWidget(header_);
    columnLayout->addWidget(pane_, 1);
    pane_->addWidget(content_);

    connect(weekList_, &Query::changed, this, &WeeklyScreen::weeksArrived);
    connect(document_, &Query::changed, this, [this]() {
        showState();
        // A week's document is handed on when it is another week's, or when an answer came in.
        // A fetch started again (after a save) still holds the answer from before it: handing
        // that on would put the figures from before the save back into the screen, and they
        // would be what a finalize sends until the new answer arrives.
        if (document_->key() == deliveredKey_ && document_->isFetching())
            return;
        handDocument();
    });
    weekList_->setKey({declaration_.weeksResource}, declaration_.fetchWeeks);
    weeksArrived();
    showState();
}

void WeeklyScreen::setContent(QWidget* content) {
    contentLayout_->addWidget(content, 1);
    showState();
}

void WeeklyScreen::setColumnFooter(QWidget* footer) {
    weeks_->setFooter(footer);
}

QVariant WeeklyScreen::document() const {
    return document_->hasData() ? document_->data() : QVariant();
}

bool WeeklyScreen::hasDocument() const {
    return hasWeek() && document_->hasData();
}

QJsonValue WeeklyScreen::weeksAnswer() const {
    return weekList_->hasData() ? answerJson(weekList_->data()) : QJsonValue();
}

void WeeklyScreen::selectWeek(int week, int year) {
    week_ = week;
    year_ = year;
    weeks_->setSelected(week, year);
    if (export_ != nullptr) {
        export_->setFileName(declaration_.exportFileName(week, year));
        export_->setServiceCall(
            [call = declaration_.exportCall, week, year]() { return call(week, year); });
    }
    emit weekChosen(week, year);
    QVariantList key{declaration_.documentResource, week, year};
    if (declaration_.documentKeyExtra)
        key.append(declaration_.documentKeyExtra());
    // The screen has just let go of what it showed; the same week chosen again brings no new
    // answer, so the one at hand is handed on again.
    const bool again = document_->hasKey() && document_->key() == key;
    document_->setKey(key, declaration_.fetchDocument(week, year));
    if (again && document_->hasData() && !document_->isFetching())
        handDocument();
    showState();
}

void WeeklyScreen::handDocument() {
    deliveredKey_ = document_->key();
    if (hasDocument()) {
        if (export_ != nullptr)
            export_->show();
        if (print_ != nullptr)
            print_->setEnabled(true);
    }
    if (declaration_.subtitle)
        header_->setSubtitle(declaration_.subtitle(document()));
    weeks_->refreshTags();
    emit documentChanged();
}

void WeeklyScreen::refreshWeeks() {
    weekList_->refetch();
}

void WeeklyScreen::refreshDocument() {
    if (document_->hasKey())
        document_->refetch();
}

void WeeklyScreen::refreshTags() {
    weeks_->refreshTags();
}

void WeeklyScreen::weeksArrived() {
    const QList<WeekEntry> entries = declaration_.weekEntries(weeksAnswer(), today_);
    if (!sameWeeks(entries, weeks_->weeks()))
        weeks_->setWeeks(entries);
    weeks_->refreshTags();
    // The first week listed is shown until the user chooses another.
    if (!hasWeek() && !entries.isEmpty())
        selectWeek(entries.first().weekNumber, entries.first().year);
    emit weeksChanged();
}

void WeeklyScreen::holdContent(bool hold) {
    holdContent_ = hold;
    showState();
}

void WeeklyScreen::showState() {
    if (!holdContent_ && document_->isLoading())
        pane_->setCurrentIndex(Loading);
    else if (holdContent_ || hasDocument())
        pane_->setCurrentWidget(content_);
    else
        pane_->setCurrentIndex(Empty);
    // Nothing to export or print without a week's document; a screen says more once one is in.
    if (!hasDocument()) {
        if (export_ != nullptr)
            export_->hide();
        if (print_ != nullptr)
            print_->setEnabled(false);
    }
}

}  // namespace brenmoor::frame
