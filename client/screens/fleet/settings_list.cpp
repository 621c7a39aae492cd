/*
 * Shows the global settings as fold-out rows and lets the user change one through a side panel.
 * One query under the key "settings" feeds the rows: when it changes, the rows are cleared and
 * built again from its data, so what must outlast a redraw, such as the set of unfolded keys, is
 * kept in members. The pencil on a row copies its record into the one shared panel, and submitting
 * sends the new text under the key remembered at that moment. A successful save invalidates the
 * cached list and that setting's history.
 */
#include "screens/fleet/settings_list.h"

#include "frame/cache/query_cache.h"
#include "frame/cache/service_fetch.h"
#include "frame/controls/busy_button.h"
#include "frame/controls/empty_state.h"
#include "frame/controls/form_field.h"
#include "frame/controls/icon_button.h"
#include "frame/controls/look.h"
#include "frame/controls/side_panel.h"
#include "frame/format/formatters.h"
#include "screens/fleet/fleet_labels.h"
#include "screens/fleet/fold_card.h"
#include "screens/fleet/history_list.h"
#include "screens/fleet/settings_rules.h"
#include "service/app_context.h"
#include "service/error_message.h"
#include "service/service_reply.h"
#include "shell/metrics.h"
#include "shell/notifier.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace brenmoor::screens {

// The rows layout and the panel are made before the query is connected and given its key, because
// showSettings() writes into settingRows_ as soon as it runs. The closing call draws the first
// state, whether or not setting the key has already signalled a change.
SettingsList::SettingsList(const frame::ScreenContext& context, FleetService service,
                           QWidget* parent)
    : QWidget(parent), context_(context), service_(service) {
    const frame::Look& look = context.look;
    settings_ = new frame::Query(&context.cache, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    QVBoxLayout* body = nullptr;
    layout->addWidget(frame::makeCard(QStringLiteral("Settings"), &body, this));
    settingRows_ = new QVBoxLayout;
    settingRows_->setContentsMargins(metrics::kSpaceXl, 0, metrics::kSpaceXl, metrics::kSpaceSm);
    settingRows_->setSpacing(metrics::kSpaceSm);
    body->addLayout(settingRows_);

    // Setting panel.
    settingPanel_ = floating_.keep(new frame::SidePanel(look, context.overlayHost));
    settingPanel_->setTitle(QStringLiteral("Edit Setting"));
    settingForm_ = frame::makePanelForm(look, QStringLiteral("Update Setting"));
    auto* about = new QFrame;
    about->setProperty("role", QStringLiteral("panel"));
    auto* aboutLayout = new QVBoxLayout(about);
    aboutLayout->setContentsMargins(metrics::kSpaceMd, metrics::kSpaceMd, metrics::kSpaceMd,
                                    metrics::kSpaceMd);
    aboutLayout->addWidget(
        FoldCard::label(QStringLiteral("Setting"), QStringLiteral("field-label")));
    settingName_ = FoldCard::label(QString(), QStringLiteral("card-title"));
    settingDescription_ = FoldCard::label(QString(), QStringLiteral("muted"));
    settingDescription_->setWordWrap(true);
    aboutLayout->addWidget(settingName_);
    aboutLayout->addWidget(settingDescription_);
    settingForm_.fields->addWidget(about);
    settingValue_ = new QLineEdit;
    settingValue_->setPlaceholderText(QStringLiteral("Enter new value"));
    settingForm_.fields->addWidget(
        new frame::FormField(QStringLiteral("New Value"), true, settingValue_));
    settingPanel_->setContent(settingForm_.widget);
    connect(settingForm_.cancel, &QPushButton::clicked, settingPanel_, &frame::SidePanel::close);
    connect(settingForm_.submit, &QPushButton::clicked, this, &SettingsList::submitSetting);
    // The button follows the typed text but stays off while a save is running, so typing during
    // the wait does not turn it on again.
    connect(settingValue_, &QLineEdit::textChanged, this, [this](const QString& text) {
        settingForm_.submit->setEnabled(!settingForm_.submit->isBusy() &&
                                        SettingsRules::settingSubmittable(text));
    });

    connect(settings_, &frame::Query::changed, this, &SettingsList::showSettings);
    settings_->setKey({QStringLiteral("settings")},
                      frame::serviceFetch([service]() mutable { return service.settings(); }));
    showSettings();
}

void SettingsList::showSettings() {
    FoldCard::clear(settingRows_);
    if (!settings_->hasData()) {
        if (settings_->isFetching()) {
            settingRows_->addWidget(FoldCard::loadingRow(context_.look));
        } else {
            settingRows_->addWidget(
                new frame::EmptyState(context_.look, QStringLiteral("No settings configured"),
                                      QStringLiteral("Settings will appear here once created."),
                                      QStringLiteral("settings")));
        }
        return;
    }
    const QJsonArray list = frame::jsonOf(settings_->data()).toArray();
    if (list.isEmpty()) {
        settingRows_->addWidget(new frame::EmptyState(
            context_.look, QStringLiteral("No settings configured"),
            QStringLiteral("Settings will appear here once created."), QStringLiteral("settings")));
        return;
    }
    // Only the first non-empty list unfolds its first row. The flag outlasts later redraws, so a
    // user who folds that row does not find it open again after a refetch; an empty list returns
    // above and leaves the flag unset.
    if (!firstUnfolded_) {
        firstUnfolded_ = true;
        openSettings_.insert(list.first().toObject().value(QLatin1String("key")).toString());
    }
    for (const QJsonValue& s : list)
        settingRows_->addWidget(settingRow(s.toObject()));
}

// The fold state is looked up in openSettings_ by key, not by position, so it survives a rebuild
// even when the settings arrive in another order.
QWidget* SettingsList::settingRow(const QJsonObject& setting) {
    const frame::Look& look = context_.look;
    const QString key = setting.value(QLatin1String("key")).toString();
    const bool open = openSettings_.contains(key);
    FoldCard* card = new FoldCard(
        look, open, [this, key]() { toggleSetting(key); }, 2);
    auto* row = card;
    QVBoxLayout* layout = card->body();
    QWidget* head = card->head();
    QHBoxLayout* headLayout = card->headLayout();
    QVBoxLayout* text = card->text();
    text->addWidget(FoldCard::label(settingDisplayName(key), QStringLiteral("card-title")));
    const QString description = setting.value(QLatin1String("description")).toString();
    if (!description.isEmpty()) {
        auto* d = FoldCard::label(description, QStringLiteral("muted"));
        d->setWordWrap(true);
        text->addWidget(d);
    }
    headLayout->addLayout(text, 1);
    const QJsonValue value = setting.value(QLatin1String("value"));
    // The value may be a JSON string, shown as it stands, or a number, which goes through
    // numberText(); toString() alone would give an empty text for a number.
    auto* valueLabel =
        FoldCard::label(value.isString() ? value.toString() : frame::numberText(value.toVariant()),
                        QStringLiteral("card-title"));
    headLayout->addWidget(valueLabel, 0, Qt::AlignVCenter);
    auto* pencil = new frame::IconButton(look, QStringLiteral("pencil"), QStringLiteral("Edit"));
    connect(pencil, &QToolButton::clicked, this, [this, setting]() { openSetting(setting); });
    headLayout->addWidget(pencil, 0, Qt::AlignVCenter);
    layout->addWidget(head);

    if (open) {
        auto* history = new QWidget(row);
        auto* h = new QVBoxLayout(history);
        h->setContentsMargins(metrics::kSpace2Xl + metrics::kSpaceSm, 0, metrics::kSpaceMd,
                              metrics::kSpaceMd);
        h->setSpacing(metrics::kSpaceSm);
        h->addWidget(
            FoldCard::label(QStringLiteral("Change History"), QStringLiteral("field-label")));
        // A local copy is captured so that the fetch works on its own service object and does not
        // reach through this widget. The lambda is mutable because a by-value capture is otherwise
        // const inside it.
        FleetService service = service_;
        h->addWidget(new HistoryList(
            context_, {QStringLiteral("setting-history"), key},
            frame::serviceFetch([service, key]() mutable { return service.settingHistory(key); }),
            false,
            [this, key](qint64 id, const QJsonObject& body) {
                return service_.correctSettingHistory(key, id, body);
            },
            {QStringLiteral("settings")}, history));
        layout->addWidget(history);
    }
    return row;
}

void SettingsList::toggleSetting(const QString& key) {
    // remove() returns true when the key was in the set, which folds the row; when it returns
    // false the key is inserted and the row unfolds.
    if (!openSettings_.remove(key))
        openSettings_.insert(key);
    showSettings();
}

void SettingsList::openSetting(const QJsonObject& setting) {
    settingKey_ = setting.value(QLatin1String("key")).toString();
    const QString name = settingDisplayName(settingKey_);
    settingPanel_->setDescription(QStringLiteral("Update \"%1\"").arg(name));
    settingName_->setText(name);
    const QString description = setting.value(QLatin1String("description")).toString();
    settingDescription_->setText(description);
    // One panel serves every setting, so the label has to be shown again after a setting without a
    // description has hidden it.
    settingDescription_->setVisible(!description.isEmpty());
    const QJsonValue value = setting.value(QLatin1String("value"));
    settingValue_->setText(value.isString() ? value.toString()
                                            : frame::numberText(value.toVariant()));
    // Set here as well as in the textChanged handler, because setText() with the text already in
    // the field emits no signal: reopening a setting whose value "450" is still there would not
    // run that handler.
    settingForm_.submit->setEnabled(SettingsRules::settingSubmittable(settingValue_->text()));
    settingPanel_->open();
}

void SettingsList::submitSetting() {
    const QString value = settingValue_->text().trimmed();
    if (!SettingsRules::settingSubmittable(value))
        return;
    // settingKey_ changes if the panel is opened for another setting before the reply arrives; the
    // copy keeps the invalidation on the setting that was saved.
    const QString key = settingKey_;
    settingForm_.submit->setBusy(true);
    settingForm_.submit->setText(QStringLiteral("Saving..."));
    ServiceReply* reply = service_.updateSetting(key, value);
    reply->then(
        this,
        [this, key](const QJsonValue&) {
            context_.app.notifier.success(QStringLiteral("Setting updated successfully!"));
            context_.cache.invalidate({QStringLiteral("settings")});
            // The list and the history are cached under separate keys, and a new value outdates
            // both. This key has to match the one given to HistoryList in settingRow().
            context_.cache.invalidate({QStringLiteral("setting-history"), key});
            settingPanel_->close();
            settingValue_->clear();
        },
        [this](const ServiceError& error) {
            context_.app.notifier.error(
                errorMessage(error, QStringLiteral("Failed to update setting")));
        });
    reply->finally(this, [this]() {
        settingForm_.submit->setBusy(false);
        settingForm_.submit->setText(QStringLiteral("Update Setting"));
        // After a failure the typed text is still in the field, so this turns the button on again
        // for another try; with an emptied field it stays off.
        settingForm_.submit->setEnabled(SettingsRules::settingSubmittable(settingValue_->text()));
    });
}

}  // namespace brenmoor::screens
