/*
 * Lists the named rate overrides as folding cards, where truck brands can be attached or detached
 * and past values corrected, and edits an override in a side panel. Two queries feed the screen,
 * the overrides and the truck brands, and a change in either redraws the cards through
 * showOverrides(). Redrawing discards the card widgets, so what must survive it, the open cards,
 * the card choosing a brand and a running attach call, is kept in members. Changes go to the
 * service first; on success the "rate-overrides" key is invalidated, and the cards are not patched
 * by hand.
 */
#include "screens/fleet/rate_overrides_list.h"

#include "frame/cache/query_cache.h"
#include "frame/cache/service_fetch.h"
#include "frame/controls/busy_button.h"
#include "frame/controls/empty_state.h"
#include "frame/controls/form_field.h"
#include "frame/controls/icon_button.h"
#include "frame/controls/look.h"
#include "frame/controls/side_panel.h"
#include "frame/format/formatters.h"
#include "frame/format/json_fields.h"
#include "screens/fleet/fold_card.h"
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
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace brenmoor::screens {

RateOverridesList::RateOverridesList(const frame::ScreenContext& context, FleetService service,
                                     QWidget* parent)
    : QWidget(parent), context_(context), service_(service) {
    const frame::Look& look = context.look;
    overrides_ = new frame::Query(&context.cache, this);
    brands_ = new frame::Query(&context.cache, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    QVBoxLayout* overrideBody = nullptr;
    auto* overrideCard = frame::makeCard(QString(), &overrideBody, this);
    auto* overrideHead = new QHBoxLayout;
    overrideHead->setContentsMargins(metrics::kSpaceXl, 0, metrics::kSpaceXl, 0);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(
        FoldCard::label(QStringLiteral("Rate Overrides"), QStringLiteral("card-title")));
    titles->addWidget(
        FoldCard::label(QStringLiteral("Named rates attached to specific truck models. Override "
                                       "the global Rate/KM for those models."),
                        QStringLiteral("muted")));
    overrideHead->addLayout(titles, 1);
    auto* create =
        frame::makeButton(look, QStringLiteral("New Override Rate"), QStringLiteral("plus"),
                          QStringLiteral("primary"), overrideCard);
    connect(create, &QPushButton::clicked, this, [this]() { openOverride({}); });
    overrideHead->addWidget(create, 0, Qt::AlignTop);
    overrideBody->addLayout(overrideHead);
    // The cards get a layout of their own, apart from the heading, so that showOverrides() can
    // clear it without touching the title or the create button.
    overrideRows_ = new QVBoxLayout;
    overrideRows_->setContentsMargins(metrics::kSpaceXl, 0, metrics::kSpaceXl, metrics::kSpaceSm);
    overrideRows_->setSpacing(metrics::kSpaceSm);
    overrideBody->addLayout(overrideRows_);
    layout->addWidget(overrideCard);

    // Override panel.
    overridePanel_ = floating_.keep(new frame::SidePanel(look, context.overlayHost));
    overrideForm_ = frame::makePanelForm(look, QStringLiteral("Create Override"));
    overrideName_ = new QLineEdit;
    overrideName_->setPlaceholderText(QStringLiteral("e.g. New Sino Rate"));
    overrideRate_ = new QLineEdit;
    overrideRate_->setPlaceholderText(QStringLiteral("e.g. 450.000"));
    // Limits typing to three decimals. Standard notation keeps out exponents such as 1e5, and the
    // C locale fixes the dot as decimal separator whatever the user's system uses. A half-typed or
    // empty text can still be in the field, so overrideSubmittable() is asked as well.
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
    // The ticks sit in a container with its own layout, because openOverride() empties and refills
    // them each time, and hides them as a whole when they do not apply.
    brandTicks_ = new QWidget;
    new QVBoxLayout(brandTicks_);
    brandTicks_->layout()->setContentsMargins(0, 0, 0, 0);
    overrideForm_.fields->addWidget(brandTicks_);
    overridePanel_->setContent(overrideForm_.widget);
    // Runs on every change of name or rate. The busy test comes first so that typing during a save
    // cannot enable the button again and send the form twice.
    const auto updateOverrideSubmit = [this]() {
        overrideForm_.submit->setEnabled(
            !overrideForm_.submit->isBusy() &&
            SettingsRules::overrideSubmittable(overrideName_->text(), overrideRate_->text()));
    };
    connect(overrideName_, &QLineEdit::textChanged, this, updateOverrideSubmit);
    connect(overrideRate_, &QLineEdit::textChanged, this, updateOverrideSubmit);
    connect(overrideForm_.cancel, &QPushButton::clicked, overridePanel_, &frame::SidePanel::close);
    connect(overrideForm_.submit, &QPushButton::clicked, this, &RateOverridesList::submitOverride);

    connect(overrides_, &frame::Query::changed, this, &RateOverridesList::showOverrides);
    // The brands matter to the cards too: an open card offers attaching only if some loaded brand
    // is still free, so it has to be redrawn when the brands arrive.
    connect(brands_, &frame::Query::changed, this, &RateOverridesList::showOverrides);
    // The keys are set after the signals are connected, so a change reported while setting them is
    // not missed. The fetch works on its own copy of the service and does not refer to this
    // widget.
    overrides_->setKey({QStringLiteral("rate-overrides")}, frame::serviceFetch([service]() mutable {
                           return service.list(FleetRecord::RateOverride);
                       }));
    brands_->setKey({QStringLiteral("truck-brands-all")}, frame::serviceFetch([service]() mutable {
                        return service.list(FleetRecord::TruckBrand,
                                            FleetService::activeFilter(QString(), QString()));
                    }));
    // Draws the first state directly, so that the area is not blank if neither query has reported
    // a change yet.
    showOverrides();
}

// Rebuilds the cards from the cached data and the state members. It is called for new data as well
// as for local changes such as folding, so anything typed or chosen inside a card is lost unless a
// member holds it.
void RateOverridesList::showOverrides() {
    FoldCard::clear(overrideRows_);
    // The loading row stands in only while there is no data at all. During a later fetch the
    // present cards stay on screen.
    if (!overrides_->hasData()) {
        if (overrides_->isFetching()) {
            overrideRows_->addWidget(FoldCard::loadingRow(context_.look));
            return;
        }
    }
    const QJsonArray list = frame::jsonOf(overrides_->data()).toArray();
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

// Builds one card: name, description, attached brands and current rate in the head, and below it,
// if the card is open, the attach row and the change history.
QWidget* RateOverridesList::overrideRow(const QJsonObject& rateOverride) {
    const frame::Look& look = context_.look;
    const qint64 id = frame::recordId(rateOverride);
    // Whether the card is open comes from openOverrides_, not from the previous widget, which has
    // already been cleared by the time this runs.
    const bool open = openOverrides_.contains(id);
    FoldCard* card = new FoldCard(
        look, open, [this, id]() { toggleOverride(id); }, 4);
    auto* row = card;
    QVBoxLayout* layout = card->body();
    QWidget* head = card->head();
    QHBoxLayout* headLayout = card->headLayout();
    QVBoxLayout* text = card->text();
    text->addWidget(FoldCard::label(rateOverride.value(QLatin1String("name")).toString(),
                                    QStringLiteral("card-title")));
    const QString description = rateOverride.value(QLatin1String("description")).toString();
    if (!description.isEmpty())
        text->addWidget(FoldCard::label(description, QStringLiteral("muted")));
    auto* chips = new QHBoxLayout;
    chips->setSpacing(metrics::kSpaceXs);
    const QJsonArray attached = rateOverride.value(QLatin1String("truck_brands")).toArray();
    if (attached.isEmpty())
        chips->addWidget(
            FoldCard::label(QStringLiteral("No truck brands attached"), QStringLiteral("muted")));
    for (const QJsonValue& b : attached) {
        const QJsonObject brand = b.toObject();
        auto* chip = new QPushButton(brand.value(QLatin1String("name")).toString(), head);
        chip->setProperty("variant", QStringLiteral("secondary"));
        chip->setIcon(look.icon(QStringLiteral("x")));
        // Right-to-left layout puts the icon after the text, so the x stands at the right end of
        // the chip.
        chip->setLayoutDirection(Qt::RightToLeft);
        chip->setToolTip(QStringLiteral("Detach"));
        chip->setCursor(Qt::PointingHandCursor);
        chip->setFixedHeight(26);
        const qint64 brandId = frame::recordId(brand);
        // Only the two ids are captured, since the records are locals that are gone when the chip
        // is clicked. The chip is not removed here: it disappears when the cards are drawn from an
        // answer that no longer contains the brand.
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
        FoldCard::label(SettingsRules::rateText(rateOverride.value(QLatin1String("current_value"))),
                        QStringLiteral("card-title")),
        0, Qt::AlignTop);
    auto* pencil = new frame::IconButton(look, QStringLiteral("pencil"), QStringLiteral("Edit"));
    connect(pencil, &QToolButton::clicked, this,
            [this, rateOverride]() { openOverride(rateOverride); });
    headLayout->addWidget(pencil, 0, Qt::AlignTop);
    layout->addWidget(head);

    // The lower part is built for open cards only, so a folded card creates no history list and no
    // query for one.
    if (open) {
        auto* more = new QWidget(row);
        auto* m = new QVBoxLayout(more);
        m->setContentsMargins(metrics::kSpace2Xl + metrics::kSpaceSm, 0, metrics::kSpaceMd,
                              metrics::kSpaceMd);
        m->setSpacing(metrics::kSpaceSm);
        // Brands the override does not have yet. Until the brands are loaded the array is empty
        // and the attach row is left out; the redraw on their arrival adds it.
        const QJsonArray free =
            SettingsRules::unattachedBrands(frame::jsonOf(brands_->data()).toArray(), rateOverride);
        if (!free.isEmpty())
            m->addWidget(attachRow(rateOverride));
        m->addWidget(
            FoldCard::label(QStringLiteral("Change History"), QStringLiteral("field-label")));
        // A local copy, because the lambda below can then capture the service by value and need
        // not hold on to this widget.
        FleetService service = service_;
        // The id is part of the key, so each override has its own cached history. A correction can
        // change the rate shown in the card's head, which is why "rate-overrides" is passed as
        // stale too.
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

// Shows one of two things: a button that starts attaching, or the brand picker once attaching_
// holds this override's id. As attaching_ is a single id, starting on one card closes the picker
// on another.
QWidget* RateOverridesList::attachRow(const QJsonObject& rateOverride) {
    const qint64 id = frame::recordId(rateOverride);
    auto* row = new QWidget;
    auto* l = new QHBoxLayout(row);
    l->setContentsMargins(0, 0, 0, metrics::kSpaceSm);
    l->setSpacing(metrics::kSpaceSm);
    if (attaching_ != id) {
        auto* start = frame::makeButton(context_.look, QStringLiteral(" Attach Truck Brand"),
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
    // The prompt carries the id 0, which no choice of a brand should have; the enabling test and
    // the click handler below both take 0 as nothing chosen.
    choice->addItem(QStringLiteral("Select truck brand..."), qint64(0));
    for (const QJsonValue& b :
         SettingsRules::unattachedBrands(frame::jsonOf(brands_->data()).toArray(), rateOverride))
        choice->addItem(b.toObject().value(QLatin1String("name")).toString(),
                        frame::recordId(b.toObject()));
    choice->setMinimumWidth(240);
    l->addWidget(choice);
    auto* attach =
        new frame::BusyButton(context_.look, QStringLiteral("Attach"), QStringLiteral("plus"),
                              QStringLiteral("text-inverse"), false, row);
    attach->setProperty("variant", QStringLiteral("primary"));
    attach->setEnabled(false);
    // A redraw during a running attach call creates a new button, which has to take its busy look
    // from attachBusy_.
    attach->setBusy(attachBusy_);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), row);
    cancel->setProperty("variant", QStringLiteral("secondary"));
    l->addWidget(attach);
    l->addWidget(cancel);
    l->addStretch(1);
    // The signal reports changes only, and the prompt is selected at the start, so the button is
    // disabled by hand above and this connection enables it once a brand is picked.
    connect(choice, &QComboBox::currentIndexChanged, attach, [choice, attach, this]() {
        attach->setEnabled(!attachBusy_ && choice->currentData().toLongLong() != 0);
    });
    connect(cancel, &QPushButton::clicked, this, [this]() {
        attaching_ = 0;
        showOverrides();
    });
    // The handler may use choice and attach because they belong to the same row and the click
    // comes from that row. The reply handlers below capture neither: a redraw may have deleted
    // both before the answer arrives, so they work through members alone.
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
                // redraw brings the picker back, set to its prompt, for another try.
                attaching_ = 0;
                context_.cache.invalidate({QStringLiteral("rate-overrides")});
            },
            [this](const ServiceError& error) {
                context_.app.notifier.error(
                    errorMessage(error, QStringLiteral("Failed to attach brand")));
            });
        // Runs after success and failure alike. The flag is cleared before the redraw, since
        // attachRow() reads it while building the new button.
        reply->finally(this, [this]() {
            attachBusy_ = false;
            showOverrides();
        });
    });
    return row;
}

void RateOverridesList::toggleOverride(qint64 id) {
    // remove() tells whether the id was in the set: if it was, the card is now closed, and if not,
    // the id is added and the card opens.
    if (!openOverrides_.remove(id))
        openOverrides_.insert(id);
    showOverrides();
}

// Fills the panel for a new or an existing override. A record without an id gives editingOverride_
// 0, which means creating both here and in submitOverride().
void RateOverridesList::openOverride(const QJsonObject& rateOverride) {
    editingOverride_ = frame::recordId(rateOverride);
    const bool creating = editingOverride_ == 0;
    overridePanel_->setTitle(creating ? QStringLiteral("New Rate Override")
                                      : QStringLiteral("Edit Rate Override"));
    overridePanel_->setDescription(
        creating ? QStringLiteral("Create a named rate override for specific truck models")
                 : QStringLiteral("Update \"%1\"")
                       .arg(rateOverride.value(QLatin1String("name")).toString()));
    overrideName_->setText(rateOverride.value(QLatin1String("name")).toString());
    // The plain number goes into the field, without the currency sign or unit, because it is
    // edited and sent back as a number. A new override starts blank instead of at 0, so the user
    // has to enter a rate.
    overrideRate_->setText(
        creating
            ? QString()
            : frame::numberText(rateOverride.value(QLatin1String("current_value")).toVariant()));
    overrideDescription_->setText(rateOverride.value(QLatin1String("description")).toString());
    overrideForm_.submit->setText(creating ? QStringLiteral("Create Override")
                                           : QStringLiteral("Update Override"));

    // Brands are ticked only while creating.
    QLayout* ticks = brandTicks_->layout();
    // takeAt() hands the layout item to the caller, so it is deleted here. The widget it held is
    // separate and goes by deleteLater(), once control is back in the event loop.
    while (QLayoutItem* item = ticks->takeAt(0)) {
        if (QWidget* w = item->widget())
            w->deleteLater();
        delete item;
    }
    // The list holds plain pointers to the check boxes just scheduled for deletion, so it is
    // emptied before anything can read them.
    ticks_.clear();
    const QJsonArray brands = frame::jsonOf(brands_->data()).toArray();
    brandTicks_->setVisible(creating && !brands.isEmpty());
    if (creating && !brands.isEmpty()) {
        ticks->addWidget(
            FoldCard::label(QStringLiteral("Attach Truck Brands"), QStringLiteral("field-label")));
        auto* hint = FoldCard::label(
            QStringLiteral(
                "Trucks of these brands will use this override rate instead of the global rate."),
            QStringLiteral("hint"));
        hint->setWordWrap(true);
        ticks->addWidget(hint);
        for (const QJsonValue& b : brands) {
            auto* tick = new QCheckBox(b.toObject().value(QLatin1String("name")).toString());
            // The id travels on the check box itself, and submitOverride() reads it back under the
            // same property name.
            tick->setProperty("brandId", frame::recordId(b.toObject()));
            ticks->addWidget(tick);
            ticks_.append(tick);
        }
    }
    // Setting the texts above emits textChanged only where a text differs from the one before.
    // Opening the panel twice with the same content would emit nothing, so the button's state is
    // worked out here as well.
    overrideForm_.submit->setEnabled(
        SettingsRules::overrideSubmittable(overrideName_->text(), overrideRate_->text()));
    overridePanel_->open();
}

void RateOverridesList::submitOverride() {
    // Asks the same rule that enables the button, so overrideBody() is not reached with a name or
    // rate the form would refuse.
    if (!SettingsRules::overrideSubmittable(overrideName_->text(), overrideRate_->text()))
        return;
    const QJsonObject body = SettingsRules::overrideBody(
        overrideName_->text(), overrideRate_->text(), overrideDescription_->text());
    const bool creating = editingOverride_ == 0;
    // The label is read before it is replaced by "Saving...", so that done() can put back "Create
    // Override" or "Update Override" as it was.
    const QString label = overrideForm_.submit->text();
    overrideForm_.submit->setBusy(true);
    overrideForm_.submit->setText(QStringLiteral("Saving..."));
    // Shared by updating and creating, and run whether the call succeeds or fails. The button's
    // state is derived from the texts as they are then, since they may have been edited while the
    // call was running.
    const auto done = [this, label]() {
        overrideForm_.submit->setBusy(false);
        overrideForm_.submit->setText(label);
        overrideForm_.submit->setEnabled(
            SettingsRules::overrideSubmittable(overrideName_->text(), overrideRate_->text()));
    };
    if (!creating) {
        // Copied because editingOverride_ can change before the answer arrives, if another
        // override is opened; the history to invalidate is the one belonging to this save.
        const qint64 id = editingOverride_;
        ServiceReply* reply = service_.update(FleetRecord::RateOverride, id, body);
        reply->then(
            this,
            [this, id](const QJsonValue&) {
                context_.app.notifier.success(QStringLiteral("Rate override updated!"));
                context_.cache.invalidate({QStringLiteral("rate-overrides")});
                // An open card shows this override's history beside its rate, so both keys are
                // invalidated for the two to agree after the update.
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
    // brand_ids is added only when something is ticked; otherwise the key is absent from the body
    // instead of being an empty array.
    QJsonObject createBody = body;
    if (!ticked.isEmpty())
        createBody.insert(QStringLiteral("brand_ids"), ticked);
    ServiceReply* reply = service_.create(FleetRecord::RateOverride, createBody);
    reply->then(
        this,
        [this](const QJsonValue&) {
            context_.app.notifier.success(QStringLiteral("Rate override created!"));
            context_.cache.invalidate({QStringLiteral("rate-overrides")});
            overridePanel_->close();
            // Clears the ticks after a successful create. After a failure they stay, along with
            // the typed texts, so the user can correct the form and send it again.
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
