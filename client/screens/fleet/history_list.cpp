/*
 * Shows a value's change history as rows and lets one entry be corrected in place. The rows are
 * drawn from the query's data by rebuild(), which runs when the query changes, when edit() picks
 * another entry and after a successful save. The entry whose id equals editing_ becomes an editor
 * and the others stay read-only. A save goes through the caller's correct_ function and then
 * invalidates the query's key, so that the cached history no longer counts as current. Since
 * rebuild() replaces the widgets, whatever must survive it belongs in a member.
 */
#include "screens/fleet/history_list.h"

#include "frame/controls/busy_button.h"
#include "frame/controls/date_field.h"
#include "frame/controls/icon_button.h"
#include "frame/controls/look.h"
#include "frame/controls/screen_blocks.h"
#include "frame/controls/spinner.h"
#include "frame/format/formatters.h"
#include "screens/fleet/fleet_labels.h"
#include "screens/fleet/settings_rules.h"
#include "service/app_context.h"
#include "service/error_message.h"
#include "service/service_reply.h"
#include "shell/metrics.h"
#include "shell/notifier.h"

#include <QDoubleValidator>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace brenmoor::screens {

// The signal is connected before setKey so that a change reported during that call is not missed,
// and the closing rebuild() draws the first state even if no signal came. Both functions must be
// callable, and correct must return a reply, as it is used without a null test.
HistoryList::HistoryList(const frame::ScreenContext& context, const frame::QueryKey& key,
                         frame::FetchFn fetch, bool forOverride, CorrectFn correct,
                         QStringList alsoStale, QWidget* parent)
    : QWidget(parent),
      context_(context),
      query_(new frame::Query(&context.cache, this)),
      forOverride_(forOverride),
      correct_(std::move(correct)),
      alsoStale_(std::move(alsoStale)) {
    rows_ = new QVBoxLayout(this);
    rows_->setContentsMargins(0, 0, 0, 0);
    rows_->setSpacing(metrics::kSpaceSm);
    connect(query_, &frame::Query::changed, this, &HistoryList::rebuild);
    query_->setKey(key, std::move(fetch));
    rebuild();
}

// An id of 0 closes the editor, which is what Cancel passes, so real entries need ids other than
// 0.
void HistoryList::edit(qint64 entryId) {
    editing_ = entryId;
    rebuild();
}

void HistoryList::rebuild() {
    while (QLayoutItem* item = rows_->takeAt(0)) {
        // rebuild() can run from a click on a button in one of these rows, so the widgets are
        // deleted later; deleting them at once would destroy the button while it is still emitting
        // its signal.
        if (QWidget* w = item->widget())
            w->deleteLater();
        delete item;
    }
    // The spinner is for the first load. During a refetch the data already held stays on show.
    if (!query_->hasData() && query_->isFetching()) {
        auto* row = new QWidget(this);
        auto* l = new QHBoxLayout(row);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(new frame::Spinner(context_.look, 16, row));
        l->addWidget(frame::mutedCell(QStringLiteral("Loading history...")));
        l->addStretch(1);
        rows_->addWidget(row);
        return;
    }
    const QJsonArray entries = frame::jsonOf(query_->data()).toArray();
    if (entries.isEmpty()) {
        rows_->addWidget(frame::mutedCell(QStringLiteral("No change history recorded yet.")));
        return;
    }
    for (const QJsonValue& e : entries) {
        const QJsonObject entry = e.toObject();
        // JSON numbers are doubles, so ids are exact up to 2^53.
        const qint64 id = qint64(entry.value(QLatin1String("id")).toDouble());
        rows_->addWidget(id == editing_ ? editorRow(entry) : entryRow(entry));
    }
}

QWidget* HistoryList::entryRow(const QJsonObject& entry) {
    // An entry is in force when it has no end date: null, an empty string and an absent field all
    // count, the last because toString() then gives an empty string. The end date is not compared
    // with today.
    const bool current = entry.value(QLatin1String("effective_until")).isNull() ||
                         entry.value(QLatin1String("effective_until")).toString().isEmpty();
    auto* row = new QFrame(this);
    row->setProperty("role", QStringLiteral("panel"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(metrics::kSpaceMd, metrics::kSpaceSm, metrics::kSpaceSm,
                               metrics::kSpaceSm);
    layout->setSpacing(metrics::kSpaceMd);

    // A dot: green for the entry in force, grey for the others.
    auto* dot = new QLabel(row);
    dot->setObjectName(QStringLiteral("historyDot"));
    dot->setProperty("tone", current ? QStringLiteral("green") : QStringLiteral("gray"));
    dot->setFixedSize(10, 10);
    layout->addWidget(dot, 0, Qt::AlignTop);

    auto* text = new QVBoxLayout;
    text->setSpacing(2);
    auto* top = new QHBoxLayout;
    top->setSpacing(metrics::kSpaceSm);
    const QJsonValue value = entry.value(QLatin1String("value"));
    // Outside overrides a string is shown as stored and a number with up to 15 significant digits,
    // so 1500000 reads "1500000", where the default of 6 digits would give "1.5e+06".
    auto* valueLabel = new QLabel(
        forOverride_
            ? SettingsRules::rateText(value)
            : (value.isString() ? value.toString() : QString::number(value.toDouble(), 'g', 15)),
        row);
    valueLabel->setProperty("role", QStringLiteral("card-title"));
    top->addWidget(valueLabel);
    if (current) {
        auto* tag = new QLabel(QStringLiteral("Current"), row);
        tag->setProperty("role", QStringLiteral("badge"));
        tag->setProperty("tone", QStringLiteral("green"));
        top->addWidget(tag);
    }
    top->addStretch(1);
    text->addLayout(top);
    // From 2025-03-05 to 2025-04-01 gives "05 Mar 2025 → 01 Apr 2025", and without an end date "05
    // Mar 2025 → ongoing". The name of whoever made the change follows when there is one.
    QString dates =
        historyDate(entry.value(QLatin1String("effective_from")).toString()) +
        QStringLiteral(" \u2192 ") +
        (current ? QStringLiteral("ongoing")
                 : historyDate(entry.value(QLatin1String("effective_until")).toString()));
    const QString by = entry.value(QLatin1String("changed_by_user"))
                           .toObject()
                           .value(QLatin1String("name"))
                           .toString();
    if (!by.isEmpty())
        dates += QStringLiteral(" \u00b7 ") + by;
    text->addWidget(frame::mutedCell(dates));
    layout->addLayout(text, 1);

    auto* pencil = new frame::IconButton(context_.look, QStringLiteral("pencil"),
                                         QStringLiteral("Edit this history entry"));
    // The id is copied into the handler because the entry reference is no longer valid by the time
    // of a click.
    const qint64 id = qint64(entry.value(QLatin1String("id")).toDouble());
    connect(pencil, &QToolButton::clicked, this, [this, id]() { edit(id); });
    layout->addWidget(pencil, 0, Qt::AlignTop);
    return row;
}

QWidget* HistoryList::editorRow(const QJsonObject& entry) {
    auto* row = new QFrame(this);
    row->setProperty("role", QStringLiteral("panel"));
    auto* layout = new QVBoxLayout(row);
    layout->setContentsMargins(metrics::kSpaceMd, metrics::kSpaceMd, metrics::kSpaceMd,
                               metrics::kSpaceMd);
    layout->setSpacing(metrics::kSpaceSm);

    auto* fields = new QHBoxLayout;
    fields->setSpacing(metrics::kSpaceMd);
    // The returned layout has no owner until addLayout takes it; the label and the editor belong
    // to the row.
    const auto labelled = [row](const QString& label, QWidget* editor) {
        auto* box = new QVBoxLayout;
        box->setSpacing(metrics::kSpaceXs);
        auto* l = new QLabel(label, row);
        l->setProperty("role", QStringLiteral("field-label"));
        box->addWidget(l);
        box->addWidget(editor);
        return box;
    };
    auto* value = new QLineEdit(row);
    // The fields are filled from the stored entry each time, so a rebuild discards whatever was
    // typed.
    const QJsonValue stored = entry.value(QLatin1String("value"));
    value->setText(stored.isString() ? stored.toString() : frame::numberText(stored.toVariant()));
    // Override values are amounts from 0 to 1e12 with at most three decimals: "12.345" passes and
    // "12.3456" is refused. Standard notation rules out "1e5", and the C locale keeps the point as
    // decimal separator whatever the system's language. Other settings may hold text, so they get
    // no validator.
    if (forOverride_) {
        auto* validator = new QDoubleValidator(0, 1e12, 3, value);
        validator->setNotation(QDoubleValidator::StandardNotation);
        validator->setLocale(QLocale::c());
        value->setValidator(validator);
    }
    auto* from = new frame::DateField(context_.look, QString(), row);
    from->setText(datePart(entry.value(QLatin1String("effective_from")).toString()));
    auto* until =
        new frame::DateField(context_.look, QStringLiteral("Leave blank if ongoing"), row);
    until->setText(datePart(entry.value(QLatin1String("effective_until")).toString()));
    fields->addLayout(
        labelled(forOverride_ ? QStringLiteral("Value (\u20a6)") : QStringLiteral("Value"), value),
        1);
    fields->addLayout(labelled(QStringLiteral("Effective From"), from), 1);
    fields->addLayout(labelled(QStringLiteral("Effective Until"), until), 1);
    layout->addLayout(fields);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), row);
    cancel->setProperty("variant", QStringLiteral("secondary"));
    auto* save =
        new frame::BusyButton(context_.look, QStringLiteral("Save"), QStringLiteral("check"),
                              QStringLiteral("text-inverse"), false, row);
    save->setProperty("variant", QStringLiteral("primary"));
    buttons->addWidget(cancel);
    buttons->addWidget(save);
    layout->addLayout(buttons);

    // Testing saving_ as well keeps typing during a running request from enabling the button
    // again. The end date takes no part, since it may be blank, and so its field is not connected.
    const auto updateSave = [value, from, save, this]() {
        save->setEnabled(!saving_ &&
                         SettingsRules::historySubmittable(value->text(), from->text()));
    };
    // With save as the context object, the connection ends with the button the lambda uses.
    connect(value, &QLineEdit::textChanged, save, updateSave);
    connect(from, &frame::DateField::changed, save, updateSave);
    // Neither signal has fired for the values set above, so the button's first state is worked out
    // here.
    updateSave();
    connect(cancel, &QPushButton::clicked, this, [this]() { edit(0); });
    const qint64 id = qint64(entry.value(QLatin1String("id")).toDouble());
    connect(save, &QPushButton::clicked, this, [this, id, value, from, until, save]() {
        saving_ = true;
        save->setBusy(true);
        // The body is built from the fields at the moment of the click, so later typing does not
        // alter what is sent.
        const QJsonObject body =
            SettingsRules::historyBody(value->text(), from->text(), until->text(), forOverride_);
        ServiceReply* reply = correct_(id, body);
        reply->then(
            this,
            [this](const QJsonValue&) {
                context_.app.notifier.success(QStringLiteral("History entry updated"));
                // The editing state is cleared before the cache is invalidated, so that a rebuild
                // set off by the invalidation already draws the entry closed.
                saving_ = false;
                editing_ = 0;
                context_.cache.invalidate(query_->key());
                // Other resources named by the caller may show the corrected value too, and the
                // history's own key does not cover them.
                if (!alsoStale_.isEmpty())
                    context_.cache.invalidateResources(alsoStale_);
                // Closes the editor without waiting for a refetch; until new data arrives the row
                // shows the values held by the query.
                rebuild();
            },
            [this, save](const ServiceError& error) {
                saving_ = false;
                save->setBusy(false);
                context_.app.notifier.error(
                    errorMessage(error, QStringLiteral("Failed to update history entry")));
            });
    });
    return row;
}

}  // namespace brenmoor::screens
