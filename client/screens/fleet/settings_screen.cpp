/*
 * Lists the system settings and the rate overrides as foldable cards and edits them through two
 * side panels and buttons in the rows. Three cached queries feed the page, and a change in one
 * rebuilds the affected rows from scratch. What must survive a rebuild therefore lives in the
 * screen: openSettings_ and openOverrides_ hold the unfolded rows, attaching_ the override whose
 * brand picker is open, attachBusy_ a running attach. Writes go to the service and, on success,
 * invalidate cache keys that have to equal those given to the queries and history lists.
 */
#include "screens/fleet/settings_screen.h"

#include "frame/cache/service_fetch.h"
#include "frame/controls/busy_button.h"
#include "frame/controls/empty_state.h"
#include "frame/controls/form_field.h"
#include "frame/controls/icon_button.h"
#include "frame/controls/look.h"
#include "frame/controls/page_header.h"
#include "frame/controls/refresh_button.h"
#include "frame/controls/side_panel.h"
#include "frame/controls/spinner.h"
#include "frame/format/formatters.h"
#include "frame/format/json_fields.h"
#include "screens/fleet/fleet_labels.h"
#include "screens/fleet/history_list.h"
#include "screens/fleet/settings_rules.h"
#include "service/app_context.h"
#include "service/error_message.h"
#include "service/service_reply.h"
#include "shell/metrics.h"
#include "shell/notifier.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleValidator>
#include <QFrame>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace brenmoor::screens {

namespace {

// A row head that folds its row when clicked anywhere outside its own buttons.
class FoldHead : public QFrame {
public:
    // The callback must not be empty: mouseReleaseEvent() calls it without a test, and calling an
    // empty std::function throws.
    FoldHead(std::function<void()> onClick, QWidget* parent)
        : QFrame(parent), onClick_(std::move(onClick)) {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    // Acts on release, and only inside the head, so a press can still be taken back by dragging
    // off before letting go. Buttons in the head take their own mouse events, so a click on a chip
    // or the pencil does not fold the row. The callback rebuilds the rows and schedules this very
    // widget for deletion, so nothing should be added after the call.
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            onClick_();
    }

private:
    std::function<void()> onClick_;
};

// A foldable card: a clickable head with the open/closed chevron and a column for its texts;
// the caller fills the head and adds the body under it.
struct FoldCard {
    QFrame* row;
    QVBoxLayout* layout;
    FoldHead* head;
    QHBoxLayout* headLayout;
    QVBoxLayout* text;
};

// Returns the card half assembled: the head is a child of the row but not in its layout yet, and
// the text column belongs to no layout. The caller has to add text to headLayout and head to
// layout. The open flag only chooses the chevron; toggle has to change the state and redraw, as a
// card never changes its own look.
FoldCard foldCard(const frame::Look& look, bool open, std::function<void()> toggle,
                  int textSpacing) {
    FoldCard card{};
    card.row = new QFrame;
    card.row->setProperty("role", QStringLiteral("card"));
    card.layout = new QVBoxLayout(card.row);
    card.layout->setContentsMargins(0, 0, 0, 0);
    card.layout->setSpacing(0);

    card.head = new FoldHead(std::move(toggle), card.row);
    card.headLayout = new QHBoxLayout(card.head);
    card.headLayout->setContentsMargins(metrics::kSpaceMd, metrics::kSpaceMd, metrics::kSpaceSm,
                                        metrics::kSpaceMd);
    card.headLayout->setSpacing(metrics::kSpaceMd);
    auto* marker = new QLabel(card.head);
    marker->setPixmap(
        look.pixmap(open ? QStringLiteral("chevron-down") : QStringLiteral("chevron-right"), 16));
    card.headLayout->addWidget(marker, 0, Qt::AlignTop);
    card.text = new QVBoxLayout;
    card.text->setSpacing(textSpacing);
    return card;
}

// Empties a row list before it is filled again. Widgets go through deleteLater() because the
// rebuild often starts in a click handler of a widget inside the list, which must still exist when
// that handler returns. takeAt() hands over the layout item, so it is deleted here. Only direct
// widgets are handled; widgets in a nested layout would stay behind.
void clearLayout(QVBoxLayout* layout) {
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* w = item->widget())
            w->deleteLater();
        delete item;
    }
}

QWidget* loadingRow(const frame::Look& look) {
    auto* row = new QWidget;
    auto* l = new QHBoxLayout(row);
    l->setContentsMargins(0, metrics::kSpaceXl, 0, metrics::kSpaceXl);
    l->addStretch(1);
    l->addWidget(new frame::Spinner(look, 28, row));
    l->addStretch(1);
    return row;
}

// The role property is set only when given, so a plain label carries none. The label has no parent
// until it is added to a layout.
QLabel* label(const QString& text, const QString& role = QString()) {
    auto* l = new QLabel(text);
    if (!role.isEmpty())
        l->setProperty("role", role);
    return l;
}

}  // namespace

// Access is checked before anything is built, so a user without it causes no request from this
// screen. The queries, row lists and panels are then not created, and the methods that use them
// must not be called.
SettingsScreen::SettingsScreen(const frame::ScreenContext& context, FleetService service,
                               QWidget* parent)
    : QWidget(parent), context_(context), service_(service) {
    setObjectName(QStringLiteral("settingsScreen"));
    if (!context.access.mayOpenSettings()) {
        denied_ = true;
        buildAccessDenied();
        return;
    }
    buildScreen();
}

// Takes the place of buildScreen(): a widget holds just one top-level layout, so only one of the
// two may run, and only once.
void SettingsScreen::buildAccessDenied() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* card = new QFrame(this);
    card->setProperty("role", QStringLiteral("card"));
    auto* cardLayout = new QVBoxLayout(card);
    cardLayout->setContentsMargins(metrics::kSpace2Xl, metrics::kSpace2Xl, metrics::kSpace2Xl,
                                   metrics::kSpace2Xl);
    cardLayout->addWidget(new frame::EmptyState(
        context_.look, QStringLiteral("Access Denied"),
        QStringLiteral("Only superadmins and accounting can access system settings."),
        QStringLiteral("lock"), card));
    layout->addWidget(card);
    layout->addStretch(1);
}

// Builds widgets and panels first, then makes the signal connections, then sets the query keys,
// and draws last. The show methods use the row layouts and the queries, so those have to exist
// before a query can report a change.
void SettingsScreen::buildScreen() {
    const frame::Look& look = context_.look;
    // The fetch functions below capture this copy instead of the screen, so a fetch does not reach
    // into a screen that may be gone.
    FleetService service = service_;
    settings_ = new frame::Query(&context_.cache, this);
    overrides_ = new frame::Query(&context_.cache, this);
    brands_ = new frame::Query(&context_.cache, this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(metrics::kSpaceXl);

    auto* header = new frame::PageHeader(
        QStringLiteral("System Settings"),
        QStringLiteral(
            "Manage system configuration. Click on any setting to view its change history."),
        this);
    auto* refresh = new frame::RefreshButton(look, header);
    refresh->addQuery(settings_);
    connect(refresh, &QPushButton::clicked, settings_, &frame::Query::refetch);
    header->addAction(refresh);
    layout->addWidget(header);

    QVBoxLayout* body = nullptr;
    layout->addWidget(makeCard(QStringLiteral("Settings"), &body, this));
    settingRows_ = new QVBoxLayout;
    settingRows_->setContentsMargins(metrics::kSpaceXl, 0, metrics::kSpaceXl, metrics::kSpaceSm);
    settingRows_->setSpacing(metrics::kSpaceSm);
    body->addLayout(settingRows_);

    QVBoxLayout* overrideBody = nullptr;
    auto* overrideCard = makeCard(QString(), &overrideBody, this);
    auto* overrideHead = new QHBoxLayout;
    overrideHead->setContentsMargins(metrics::kSpaceXl, 0, metrics::kSpaceXl, 0);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(label(QStringLiteral("Rate Overrides"), QStringLiteral("card-title")));
    titles->addWidget(
        label(QStringLiteral("Named rates attached to specific truck models. Override "
                             "the global Rate/KM for those models."),
              QStringLiteral("muted")));
    overrideHead->addLayout(titles, 1);
    auto* create = makeButton(look, QStringLiteral("New Override Rate"), QStringLiteral("plus"),
                              QStringLiteral("primary"), overrideCard);
    connect(create, &QPushButton::clicked, this, [this]() { openOverride({}); });
    overrideHead->addWidget(create, 0, Qt::AlignTop);
    overrideBody->addLayout(overrideHead);
    overrideRows_ = new QVBoxLayout;
    overrideRows_->setContentsMargins(metrics::kSpaceXl, 0, metrics::kSpaceXl, metrics::kSpaceSm);
    overrideRows_->setSpacing(metrics::kSpaceSm);
    overrideBody->addLayout(overrideRows_);
    layout->addWidget(overrideCard);
    layout->addStretch(1);

    // Setting panel.
    settingPanel_ = floating_.keep(new frame::SidePanel(look, context_.overlayHost));
    settingPanel_->setTitle(QStringLiteral("Edit Setting"));
    settingForm_ = makePanelForm(look, QStringLiteral("Update Setting"));
    auto* about = new QFrame;
    about->setProperty("role", QStringLiteral("panel"));
    auto* aboutLayout = new QVBoxLayout(about);
    aboutLayout->setContentsMargins(metrics::kSpaceMd, metrics::kSpaceMd, metrics::kSpaceMd,
                                    metrics::kSpaceMd);
    aboutLayout->addWidget(label(QStringLiteral("Setting"), QStringLiteral("field-label")));
    settingName_ = label(QString(), QStringLiteral("card-title"));
    settingDescription_ = label(QString(), QStringLiteral("muted"));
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
    connect(settingForm_.submit, &QPushButton::clicked, this, &SettingsScreen::submitSetting);
    // textChanged also fires for text set in code, as in openSetting() and the clear() after a
    // save. The busy test keeps such a change from enabling the button while a request runs.
    connect(settingValue_, &QLineEdit::textChanged, this, [this](const QString& text) {
        settingForm_.submit->setEnabled(!settingForm_.submit->isBusy() &&
                                        SettingsRules::settingSubmittable(text));
    });

    // Override panel.
    overridePanel_ = floating_.keep(new frame::SidePanel(look, context_.overlayHost));
    overrideForm_ = makePanelForm(look, QStringLiteral("Create Override"));
    overrideName_ = new QLineEdit;
    overrideName_->setPlaceholderText(QStringLiteral("e.g. New Sino Rate"));
    overrideRate_ = new QLineEdit;
    overrideRate_->setPlaceholderText(QStringLiteral("e.g. 450.000"));
    // Limits the rate to 0 through 1e12 with at most three decimals. Standard notation rules out
    // exponents, and the C locale fixes the decimal point whatever the system language: "450.125"
    // is accepted, while "450.1255" and "1e3" are refused.
    auto* validator = new QDoubleValidator(0, 1e12, 3, overrideRate_);
    validator->setNotation(QDoubleValidator::StandardNotation);
    validator->setLocale(QLocale::c());
    overrideRate_->setValidator(validator);
    overrideDescription_ = new QLineEdit;
    overrideDescription_->setPlaceholderText(QStringLiteral("Optional description"));
    overrideForm_.fields->addWidget(
        new frame::FormField(QStringLiteral("Name"), true, overrideName_));
    overrideForm_.fields->addWidget(
        new frame::FormField(QStringLiteral("Rate Per KM (\u20a6)"), true, overrideRate_));
    overrideForm_.fields->addWidget(
        new frame::FormField(QStringLiteral("Description"), false, overrideDescription_));
    brandTicks_ = new QWidget;
    new QVBoxLayout(brandTicks_);
    brandTicks_->layout()->setContentsMargins(0, 0, 0, 0);
    overrideForm_.fields->addWidget(brandTicks_);
    overridePanel_->setContent(overrideForm_.widget);
    // Shared by both boxes because the rule needs a name and a rate together; a rate of "450" with
    // a blank name leaves the button off.
    const auto updateOverrideSubmit = [this]() {
        overrideForm_.submit->setEnabled(
            !overrideForm_.submit->isBusy() &&
            SettingsRules::overrideSubmittable(overrideName_->text(), overrideRate_->text()));
    };
    connect(overrideName_, &QLineEdit::textChanged, this, updateOverrideSubmit);
    connect(overrideRate_, &QLineEdit::textChanged, this, updateOverrideSubmit);
    connect(overrideForm_.cancel, &QPushButton::clicked, overridePanel_, &frame::SidePanel::close);
    connect(overrideForm_.submit, &QPushButton::clicked, this, &SettingsScreen::submitOverride);

    // Connected before the keys are set, so that a change reported from there on is not missed.
    connect(settings_, &frame::Query::changed, this, &SettingsScreen::showSettings);
    connect(overrides_, &frame::Query::changed, this, &SettingsScreen::showOverrides);
    // An open override row offers the brands not attached yet, so it has to be redrawn when the
    // brand list arrives too.
    connect(brands_, &frame::Query::changed, this, &SettingsScreen::showOverrides);
    settings_->setKey({QStringLiteral("settings")},
                      frame::serviceFetch([service]() mutable { return service.settings(); }));
    // Detaching, attaching, creating and updating invalidate this same key, so the texts have to
    // stay equal.
    overrides_->setKey({QStringLiteral("rate-overrides")}, frame::serviceFetch([service]() mutable {
                           return service.list(FleetRecord::RateOverride);
                       }));
    brands_->setKey({QStringLiteral("truck-brands-all")}, frame::serviceFetch([service]() mutable {
                        return service.list(FleetRecord::TruckBrand,
                                            FleetService::activeFilter(QString(), QString()));
                    }));
    // Draws the current state at once, be it loading rows or data the queries already have.
    showSettings();
    showOverrides();
}

// Runs on every change of the settings query and after each fold. Data is tested before the fetch
// state, so rows stay on screen while a refetch runs, and the spinner appears only when there is
// nothing to show yet.
void SettingsScreen::showSettings() {
    clearLayout(settingRows_);
    if (!settings_->hasData()) {
        if (settings_->isFetching()) {
            settingRows_->addWidget(loadingRow(context_.look));
        } else {
            settingRows_->addWidget(
                new frame::EmptyState(context_.look, QStringLiteral("No settings configured"),
                                      QStringLiteral("Settings will appear here once created."),
                                      QStringLiteral("settings")));
        }
        return;
    }
    const QJsonArray list = jsonOf(settings_->data()).toArray();
    if (list.isEmpty()) {
        settingRows_->addWidget(new frame::EmptyState(
            context_.look, QStringLiteral("No settings configured"),
            QStringLiteral("Settings will appear here once created."), QStringLiteral("settings")));
        return;
    }
    // Unfolds the first setting once, so that the page opens with one history in view. The flag is
    // set only after a list with entries has arrived, so an empty answer does not use it up, and a
    // first row the user folds later stays folded through redraws.
    if (!firstUnfolded_) {
        firstUnfolded_ = true;
        openSettings_.insert(list.first().toObject().value(QLatin1String("key")).toString());
    }
    for (const QJsonValue& s : list)
        settingRows_->addWidget(settingRow(s.toObject()));
}

// Builds one row from its record and the fold state. The handlers capture the key and the record
// by value, because the record passed in is a temporary of the loop in showSettings().
QWidget* SettingsScreen::settingRow(const QJsonObject& setting) {
    const frame::Look& look = context_.look;
    const QString key = setting.value(QLatin1String("key")).toString();
    const bool open = openSettings_.contains(key);
    const FoldCard card = foldCard(
        look, open, [this, key]() { toggleSetting(key); }, 2);
    auto* row = card.row;
    auto* layout = card.layout;
    auto* head = card.head;
    auto* headLayout = card.headLayout;
    auto* text = card.text;
    text->addWidget(label(settingDisplayName(key), QStringLiteral("card-title")));
    const QString description = setting.value(QLatin1String("description")).toString();
    if (!description.isEmpty()) {
        auto* d = label(description, QStringLiteral("muted"));
        d->setWordWrap(true);
        text->addWidget(d);
    }
    headLayout->addLayout(text, 1);
    // A string is shown exactly as stored; any other type goes through numberText(). openSetting()
    // makes the same split, so the edit box starts with the text seen here.
    const QJsonValue value = setting.value(QLatin1String("value"));
    auto* valueLabel =
        label(value.isString() ? value.toString() : frame::numberText(value.toVariant()),
              QStringLiteral("card-title"));
    headLayout->addWidget(valueLabel, 0, Qt::AlignVCenter);
    auto* pencil = new frame::IconButton(look, QStringLiteral("pencil"), QStringLiteral("Edit"));
    connect(pencil, &QToolButton::clicked, this, [this, setting]() { openSetting(setting); });
    headLayout->addWidget(pencil, 0, Qt::AlignVCenter);
    layout->addWidget(head);

    // The history list and its fetch function are created only for an open row, so a folded
    // setting has no history widget at all.
    if (open) {
        auto* history = new QWidget(row);
        auto* h = new QVBoxLayout(history);
        h->setContentsMargins(metrics::kSpace2Xl + metrics::kSpaceSm, 0, metrics::kSpaceMd,
                              metrics::kSpaceMd);
        h->setSpacing(metrics::kSpaceSm);
        h->addWidget(label(QStringLiteral("Change History"), QStringLiteral("field-label")));
        FleetService service = service_;
        // The history is keyed per setting. submitSetting() invalidates the same two-part key,
        // which names this setting's history and not that of the others.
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

// remove() reports whether the key was there, so one call both tests and folds: an open key is
// taken out, a missing one is put in. The redraw then picks the chevron and adds or drops the
// history.
void SettingsScreen::toggleSetting(const QString& key) {
    if (!openSettings_.remove(key))
        openSettings_.insert(key);
    showSettings();
}

// Loads the panel for one setting and remembers its key, which submitSetting() needs since the
// panel shows only the display name.
void SettingsScreen::openSetting(const QJsonObject& setting) {
    settingKey_ = setting.value(QLatin1String("key")).toString();
    const QString name = settingDisplayName(settingKey_);
    settingPanel_->setDescription(QStringLiteral("Update \"%1\"").arg(name));
    settingName_->setText(name);
    const QString description = setting.value(QLatin1String("description")).toString();
    settingDescription_->setText(description);
    settingDescription_->setVisible(!description.isEmpty());
    const QJsonValue value = setting.value(QLatin1String("value"));
    settingValue_->setText(value.isString() ? value.toString()
                                            : frame::numberText(value.toVariant()));
    // Set directly, because textChanged stays silent when the new text equals the old one, and the
    // button would then keep its former state.
    settingForm_.submit->setEnabled(SettingsRules::settingSubmittable(settingValue_->text()));
    settingPanel_->open();
}

// Passes the value on as a trimmed string, so " 450 " is sent as "450". The blank test repeats the
// rule that already governs the button.
void SettingsScreen::submitSetting() {
    const QString value = settingValue_->text().trimmed();
    if (!SettingsRules::settingSubmittable(value))
        return;
    // Copied for the callbacks: settingKey_ changes when another setting is opened before the
    // reply arrives, and the history to invalidate is that of the setting sent.
    const QString key = settingKey_;
    settingForm_.submit->setBusy(true);
    settingForm_.submit->setText(QStringLiteral("Saving..."));
    ServiceReply* reply = service_.updateSetting(key, value);
    reply->then(
        this,
        [this, key](const QJsonValue&) {
            context_.app.notifier.success(QStringLiteral("Setting updated successfully!"));
            context_.cache.invalidate({QStringLiteral("settings")});
            context_.cache.invalidate({QStringLiteral("setting-history"), key});
            settingPanel_->close();
            settingValue_->clear();
        },
        [this](const ServiceError& error) {
            context_.app.notifier.error(
                errorMessage(error, QStringLiteral("Failed to update setting")));
        });
    // Undoes the busy look after success and failure alike. After a failure the typed text is
    // still there, so the button is enabled for another try; after a success the box is blank and
    // the button stays disabled.
    reply->finally(this, [this]() {
        settingForm_.submit->setBusy(false);
        settingForm_.submit->setText(QStringLiteral("Update Setting"));
        settingForm_.submit->setEnabled(SettingsRules::settingSubmittable(settingValue_->text()));
    });
}

// Runs when the overrides or the brands change, after a fold, and when the brand picker opens,
// closes or finishes. A choice made inside a row is lost in the rebuild, so state worth keeping
// belongs in the screen's members.
void SettingsScreen::showOverrides() {
    clearLayout(overrideRows_);
    if (!overrides_->hasData()) {
        if (overrides_->isFetching()) {
            overrideRows_->addWidget(loadingRow(context_.look));
            return;
        }
    }
    const QJsonArray list = jsonOf(overrides_->data()).toArray();
    if (list.isEmpty()) {
        overrideRows_->addWidget(new frame::EmptyState(
            context_.look, QStringLiteral("No rate overrides yet"),
            QStringLiteral("Create one to assign a different Rate/KM to specific truck models."),
            QStringLiteral("banknote")));
        return;
    }
    for (const QJsonValue& o : list)
        overrideRows_->addWidget(overrideRow(o.toObject()));
}

// Works like settingRow(), but with the attached brands as chips in the head and the brand picker
// in the open body. Fold state and history are keyed by the record id instead of a text key.
QWidget* SettingsScreen::overrideRow(const QJsonObject& rateOverride) {
    const frame::Look& look = context_.look;
    const qint64 id = frame::recordId(rateOverride);
    const bool open = openOverrides_.contains(id);
    const FoldCard card = foldCard(
        look, open, [this, id]() { toggleOverride(id); }, 4);
    auto* row = card.row;
    auto* layout = card.layout;
    auto* head = card.head;
    auto* headLayout = card.headLayout;
    auto* text = card.text;
    text->addWidget(
        label(rateOverride.value(QLatin1String("name")).toString(), QStringLiteral("card-title")));
    const QString description = rateOverride.value(QLatin1String("description")).toString();
    if (!description.isEmpty())
        text->addWidget(label(description, QStringLiteral("muted")));
    auto* chips = new QHBoxLayout;
    chips->setSpacing(metrics::kSpaceXs);
    const QJsonArray attached = rateOverride.value(QLatin1String("truck_brands")).toArray();
    if (attached.isEmpty())
        chips->addWidget(
            label(QStringLiteral("No truck brands attached"), QStringLiteral("muted")));
    for (const QJsonValue& b : attached) {
        const QJsonObject brand = b.toObject();
        auto* chip = new QPushButton(brand.value(QLatin1String("name")).toString(), head);
        chip->setProperty("variant", QStringLiteral("secondary"));
        chip->setIcon(look.icon(QStringLiteral("x")));
        // Right-to-left layout puts the x icon behind the name instead of before it.
        chip->setLayoutDirection(Qt::RightToLeft);
        chip->setToolTip(QStringLiteral("Detach"));
        chip->setCursor(Qt::PointingHandCursor);
        chip->setFixedHeight(26);
        const qint64 brandId = frame::recordId(brand);
        // Sends the detach at once, without a question. The chip is not removed here: the success
        // handler invalidates the override list, and the row is redrawn when that query changes.
        // After a failure the chip stays in place.
        connect(chip, &QPushButton::clicked, this, [this, id, brandId]() {
            service_.detachBrand(id, brandId)
                ->then(
                    this,
                    [this](const QJsonValue&) {
                        context_.app.notifier.success(QStringLiteral("Truck brand detached"));
                        context_.cache.invalidate({QStringLiteral("rate-overrides")});
                    },
                    [this](const ServiceError& error) {
                        context_.app.notifier.error(
                            errorMessage(error, QStringLiteral("Failed to detach brand")));
                    });
        });
        chips->addWidget(chip);
    }
    chips->addStretch(1);
    text->addLayout(chips);
    headLayout->addLayout(text, 1);
    headLayout->addWidget(
        label(SettingsRules::rateText(rateOverride.value(QLatin1String("current_value"))),
              QStringLiteral("card-title")),
        0, Qt::AlignTop);
    auto* pencil = new frame::IconButton(look, QStringLiteral("pencil"), QStringLiteral("Edit"));
    connect(pencil, &QToolButton::clicked, this,
            [this, rateOverride]() { openOverride(rateOverride); });
    headLayout->addWidget(pencil, 0, Qt::AlignTop);
    layout->addWidget(head);

    if (open) {
        auto* more = new QWidget(row);
        auto* m = new QVBoxLayout(more);
        m->setContentsMargins(metrics::kSpace2Xl + metrics::kSpaceSm, 0, metrics::kSpaceMd,
                              metrics::kSpaceMd);
        m->setSpacing(metrics::kSpaceSm);
        // With brands 1, 2 and 3 known and 2 attached, 1 and 3 remain to be offered. When none
        // remain, the attach row is left out.
        const QJsonArray free =
            SettingsRules::unattachedBrands(jsonOf(brands_->data()).toArray(), rateOverride);
        if (!free.isEmpty())
            m->addWidget(attachRow(rateOverride));
        m->addWidget(label(QStringLiteral("Change History"), QStringLiteral("field-label")));
        FleetService service = service_;
        // The key pairs a fixed name with the id, in the same form submitOverride() uses to
        // invalidate the history after an update.
        m->addWidget(new HistoryList(
            context_, {QStringLiteral("override-history"), id},
            frame::serviceFetch(
                [service, id]() mutable { return service.rateOverrideHistory(id); }),
            true,
            [this, id](qint64 entryId, const QJsonObject& body) {
                return service_.correctRateOverrideHistory(id, entryId, body);
            },
            {QStringLiteral("rate-overrides")}, more));
        layout->addWidget(more);
    }
    return row;
}

// Has two forms. For the override named in attaching_ the row is a picker with Attach and Cancel;
// for the others it is a single button. As attaching_ holds one id, with 0 for none, at most one
// picker is open, and starting another closes the first.
QWidget* SettingsScreen::attachRow(const QJsonObject& rateOverride) {
    const qint64 id = frame::recordId(rateOverride);
    auto* row = new QWidget;
    auto* l = new QHBoxLayout(row);
    l->setContentsMargins(0, 0, 0, metrics::kSpaceSm);
    l->setSpacing(metrics::kSpaceSm);
    if (attaching_ != id) {
        auto* start = makeButton(context_.look, QStringLiteral(" Attach Truck Brand"),
                                 QStringLiteral("plus"), QStringLiteral("secondary"), row);
        connect(start, &QPushButton::clicked, this, [this, id]() {
            attaching_ = id;
            showOverrides();
        });
        l->addWidget(start);
        l->addStretch(1);
        return row;
    }
    auto* choice = new QComboBox(row);
    // The placeholder carries 0 in place of a brand id, and the handlers below take 0 to mean
    // nothing chosen. Its data is a qint64, so toLongLong() reads it like the real ids.
    choice->addItem(QStringLiteral("Select truck brand..."), qint64(0));
    for (const QJsonValue& b :
         SettingsRules::unattachedBrands(jsonOf(brands_->data()).toArray(), rateOverride))
        choice->addItem(b.toObject().value(QLatin1String("name")).toString(),
                        frame::recordId(b.toObject()));
    choice->setMinimumWidth(240);
    l->addWidget(choice);
    auto* attach =
        new frame::BusyButton(context_.look, QStringLiteral("Attach"), QStringLiteral("plus"),
                              QStringLiteral("text-inverse"), false, row);
    attach->setProperty("variant", QStringLiteral("primary"));
    attach->setEnabled(false);
    // A rebuild can happen while an attach is running, for instance when the brand list changes.
    // The new button takes its busy look from attachBusy_, since the button that was clicked has
    // been replaced by then.
    attach->setBusy(attachBusy_);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), row);
    cancel->setProperty("variant", QStringLiteral("secondary"));
    l->addWidget(attach);
    l->addWidget(cancel);
    l->addStretch(1);
    // The attach button is the context object, so the connection ends when the button is deleted.
    connect(choice, &QComboBox::currentIndexChanged, attach, [choice, attach, this]() {
        attach->setEnabled(!attachBusy_ && choice->currentData().toLongLong() != 0);
    });
    connect(cancel, &QPushButton::clicked, this, [this]() {
        attaching_ = 0;
        showOverrides();
    });
    // The handler may use choice and attach because they live in the same row as the clicked
    // button. The reply handlers capture only the screen, as the row may have been rebuilt before
    // the reply comes.
    connect(attach, &QPushButton::clicked, this, [this, id, choice, attach]() {
        const qint64 brandId = choice->currentData().toLongLong();
        if (brandId == 0)
            return;
        attachBusy_ = true;
        attach->setBusy(true);
        ServiceReply* reply = service_.attachBrand(id, brandId);
        reply->then(
            this,
            [this](const QJsonValue&) {
                context_.app.notifier.success(QStringLiteral("Truck brand attached!"));
                // Only success closes the picker. After a failure attaching_ keeps its id, so the
                // redraw below shows the picker again, back on its placeholder.
                attaching_ = 0;
                context_.cache.invalidate({QStringLiteral("rate-overrides")});
            },
            [this](const ServiceError& error) {
                context_.app.notifier.error(
                    errorMessage(error, QStringLiteral("Failed to attach brand")));
            });
        reply->finally(this, [this]() {
            // Dropped before the redraw, because the new button reads the flag while it is being
            // built.
            attachBusy_ = false;
            showOverrides();
        });
    });
    return row;
}

void SettingsScreen::toggleOverride(qint64 id) {
    if (!openOverrides_.remove(id))
        openOverrides_.insert(id);
    showOverrides();
}

void SettingsScreen::openOverride(const QJsonObject& rateOverride) {
    // An empty record is taken to have id 0, which submitOverride() later reads as a request to
    // create.
    editingOverride_ = frame::recordId(rateOverride);
    const bool creating = editingOverride_ == 0;
    overridePanel_->setTitle(creating ? QStringLiteral("New Rate Override")
                                      : QStringLiteral("Edit Rate Override"));
    overridePanel_->setDescription(
        creating ? QStringLiteral("Create a named rate override for specific truck models")
                 : QStringLiteral("Update \"%1\"")
                       .arg(rateOverride.value(QLatin1String("name")).toString()));
    overrideName_->setText(rateOverride.value(QLatin1String("name")).toString());
    // The edit box gets the plain number, since its validator does not take the currency sign
    // shown in the row head.
    overrideRate_->setText(
        creating
            ? QString()
            : frame::numberText(rateOverride.value(QLatin1String("current_value")).toVariant()));
    overrideDescription_->setText(rateOverride.value(QLatin1String("description")).toString());
    overrideForm_.submit->setText(creating ? QStringLiteral("Create Override")
                                           : QStringLiteral("Update Override"));

    // Brands are ticked only while creating.
    QLayout* ticks = brandTicks_->layout();
    // The old boxes are discarded on each opening, so the choice follows the current brand list
    // and no earlier tick carries over.
    while (QLayoutItem* item = ticks->takeAt(0)) {
        if (QWidget* w = item->widget())
            w->deleteLater();
        delete item;
    }
    // Emptied together with the boxes, because submitOverride() walks this list and would
    // otherwise read deleted widgets.
    ticks_.clear();
    const QJsonArray brands = jsonOf(brands_->data()).toArray();
    // The section is hidden when there is nothing to tick. For an existing override, brands are
    // attached and detached in its row instead.
    brandTicks_->setVisible(creating && !brands.isEmpty());
    if (creating && !brands.isEmpty()) {
        ticks->addWidget(
            label(QStringLiteral("Attach Truck Brands"), QStringLiteral("field-label")));
        auto* hint = label(
            QStringLiteral(
                "Trucks of these brands will use this override rate instead of the global rate."),
            QStringLiteral("hint"));
        hint->setWordWrap(true);
        ticks->addWidget(hint);
        for (const QJsonValue& b : brands) {
            auto* tick = new QCheckBox(b.toObject().value(QLatin1String("name")).toString());
            tick->setProperty("brandId", frame::recordId(b.toObject()));
            ticks->addWidget(tick);
            ticks_.append(tick);
        }
    }
    overrideForm_.submit->setEnabled(
        SettingsRules::overrideSubmittable(overrideName_->text(), overrideRate_->text()));
    overridePanel_->open();
}

// Handles both creating and updating. The rate goes out as a JSON number when it can be carried
// exactly, so "450.125" is sent as 450.125, and as trimmed text otherwise.
void SettingsScreen::submitOverride() {
    if (!SettingsRules::overrideSubmittable(overrideName_->text(), overrideRate_->text()))
        return;
    const QJsonObject body = SettingsRules::overrideBody(
        overrideName_->text(), overrideRate_->text(), overrideDescription_->text());
    const bool creating = editingOverride_ == 0;
    // Kept to restore the button, since its text differs between creating and updating. The name
    // hides the helper label() for the rest of this method.
    const QString label = overrideForm_.submit->text();
    overrideForm_.submit->setBusy(true);
    overrideForm_.submit->setText(QStringLiteral("Saving..."));
    // Shared by both branches, for success and failure. It captures the text by value, because it
    // may run after this method has returned.
    const auto done = [this, label]() {
        overrideForm_.submit->setBusy(false);
        overrideForm_.submit->setText(label);
        overrideForm_.submit->setEnabled(
            SettingsRules::overrideSubmittable(overrideName_->text(), overrideRate_->text()));
    };
    if (!creating) {
        // Copied, as editingOverride_ changes if another override is opened before the reply.
        const qint64 id = editingOverride_;
        ServiceReply* reply = service_.update(FleetRecord::RateOverride, id, body);
        reply->then(
            this,
            [this, id](const QJsonValue&) {
                context_.app.notifier.success(QStringLiteral("Rate override updated!"));
                context_.cache.invalidate({QStringLiteral("rate-overrides")});
                context_.cache.invalidate({QStringLiteral("override-history"), id});
                overridePanel_->close();
            },
            [this](const ServiceError& error) {
                context_.app.notifier.error(
                    errorMessage(error, QStringLiteral("Failed to update override")));
            });
        reply->finally(this, done);
        return;
    }
    // The ticked brands go with the override in one call: the service files both in one
    // transaction and refuses the whole call when a brand cannot be attached.
    QJsonArray ticked;
    for (QCheckBox* tick : std::as_const(ticks_)) {
        if (tick->isChecked())
            ticked.append(tick->property("brandId").toLongLong());
    }
    QJsonObject createBody = body;
    // The key is left out when nothing is ticked, so the body then carries no empty list. Ticks
    // for brands 3 and 7 give "brand_ids" the value [3, 7].
    if (!ticked.isEmpty())
        createBody.insert(QStringLiteral("brand_ids"), ticked);
    ServiceReply* reply = service_.create(FleetRecord::RateOverride, createBody);
    reply->then(
        this,
        [this](const QJsonValue&) {
            context_.app.notifier.success(QStringLiteral("Rate override created!"));
            context_.cache.invalidate({QStringLiteral("rate-overrides")});
            overridePanel_->close();
            // Closing the panel does not remove its boxes, so the ticks are taken out one by one.
            for (QCheckBox* tick : std::as_const(ticks_))
                tick->setChecked(false);
        },
        [this](const ServiceError& error) {
            context_.app.notifier.error(
                errorMessage(error, QStringLiteral("Failed to create override")));
        });
    reply->finally(this, done);
}

}  // namespace brenmoor::screens
