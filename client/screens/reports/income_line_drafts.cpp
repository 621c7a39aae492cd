#include "screens/reports/income_screen.h"

// The income report's line edits: each trip's freight and T-Mate sent as a draft 500 ms after
// the last keystroke, and "Draft saved" shown for the section.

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

void IncomeScreen::editLine(qint64 tripId, bool freight, const QString& text) {
    const IncomeSection* section = report_.section(active_);
    if (section == nullptr || section->isFinalized || section->lineIndexOf(tripId) < 0)
        return;
    SectionEdits& edits = edits_[active_];
    IncomeLineEdit edit = edits.value(tripId);
    if (freight)
        edit.freight = text;
    else
        edit.tmateName = text;
    edits.insert(tripId, edit);
    pending_.insert(tripId, {active_, freight});
    sends_->touch(tripId);
    model_->lineChanged(tripId);
    updateFigures();
}

void IncomeScreen::send(qint64 tripId) {
    const QPair<QString, bool> pending = pending_.take(tripId);
    const QString key = pending.first;
    const bool freight = pending.second;
    const IncomeSection* section = report_.section(key);
    // The line belongs to the preview on screen, which is still the week being left when
    // another week has just been chosen.
    if (report_.week <= 0 || section == nullptr || section->isFinalized)
        return;
    const auto edit = edits_.value(key).constFind(tripId);
    if (edit == edits_.value(key).constEnd())
        return;
    QJsonObject body{{QStringLiteral("week"), report_.week},
                     {QStringLiteral("year"), report_.year},
                     {QStringLiteral("section"), key},
                     {QStringLiteral("trip_id"), tripId}};
    if (freight) {
        // A text that is no number sends no freight: the line keeps what the service holds.
        const std::optional<QJsonValue> number =
            frame::ExactNumber::decimal(edit->freight.value_or(QString()));
        if (number)
            body.insert(QStringLiteral("freight"), *number);
    } else {
        body.insert(QStringLiteral("tmate_name"), edit->tmateName.value_or(QString()));
    }
    sentWeeks_.insert({report_.week, report_.year});
    reports_.incomeUpdateLine(body)->then(
        this,
        [this, key](const QJsonValue&) {
            markDraftSaved(key);
            weekly_->refreshWeeks();
        },
        // A failed send shows nothing: the typed value stays and goes out with the next edit
        // or with the finalize.
        [](const ServiceError&) {});
}

void IncomeScreen::flushSends() {
    const QList<qint64> ids = pending_.keys();
    for (qint64 id : ids)
        send(id);
    sends_->cancelAll();
}

void IncomeScreen::clearEdits() {
    sends_->cancelAll();
    pending_.clear();
    edits_.clear();
}

void IncomeScreen::markDraftSaved(const QString& section) {
    saved_.insert(section);
    QTimer*& timer = savedTimers_[section];
    if (timer == nullptr) {
        timer = new QTimer(this);
        timer->setSingleShot(true);
        timer->setInterval(kDraftSavedMs);
        connect(timer, &QTimer::timeout, this, [this, section]() {
            saved_.remove(section);
            draftSaved_->setVisible(saved_.contains(active_));
        });
    }
    timer->start();
    draftSaved_->setVisible(saved_.contains(active_));
}

}  // namespace brenmoor::screens
