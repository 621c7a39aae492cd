/*
 * Lets the user assign a ledger account to each mapping key and save the whole set together.
 * takeMappings copies the service's answer into list_ and the editable choices into edits_, and
 * showMappings builds a picker per mapping from these and the active ledgers. The pickers write
 * their changes to edits_, so that map, not the widgets, holds the unsaved work and survives a
 * rebuild. save sends list_ with edits_, then empties list_ and invalidates the cached mappings so
 * that the next answer replaces both.
 */
#include "screens/accounting/mappings_screen.h"

#include "frame/cache/query_cache.h"
#include "frame/cache/service_fetch.h"
#include "frame/controls/busy_button.h"
#include "frame/controls/empty_state.h"
#include "frame/controls/look.h"
#include "frame/controls/page_header.h"
#include "frame/controls/query_view.h"
#include "frame/controls/refresh_button.h"
#include "frame/controls/screen_blocks.h"
#include "frame/controls/searchable_picker.h"
#include "screens/accounting/mapping_rows.h"
#include "service/app_context.h"
#include "service/error_message.h"
#include "service/service_reply.h"
#include "shell/metrics.h"
#include "shell/notifier.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace brenmoor::screens {

namespace {

// Used both as the query's key and as the resource that save invalidates. The two have to match,
// or a save would not bring in a fresh answer.
const QString kMappings = QStringLiteral("accounting-mappings");

}  // namespace

MappingsScreen::MappingsScreen(const frame::ScreenContext& context, AccountingService service,
                               QWidget* parent)
    : QWidget(parent),
      context_(context),
      service_(service),
      mappings_(new frame::Query(&context.cache, this)),
      ledgers_(new frame::Query(&context.cache, this)) {
    setObjectName(QStringLiteral("mappingsScreen"));
    const frame::Look& look = context.look;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(metrics::kSpaceXl);
    auto* header = new frame::PageHeader(
        QStringLiteral("Ledger Mappings"),
        QStringLiteral("Configure which ledger accounts receive auto-posted voucher entries when "
                       "reports are finalized"),
        this);
    auto* refresh = new frame::RefreshButton(look, header);
    // Only mappings_ is registered with the button; the ledger query is not.
    refresh->addQuery(mappings_);
    header->addAction(refresh);
    save_ =
        new frame::BusyButton(look, QStringLiteral("Save All Mappings"), QStringLiteral("check"),
                              QStringLiteral("text-inverse"), false, header);
    save_->setProperty("variant", QStringLiteral("primary"));
    save_->setCursor(Qt::PointingHandCursor);
    header->addAction(save_);
    layout->addWidget(header);
    connect(save_, &QPushButton::clicked, this, &MappingsScreen::save);

    auto* note = new QLabel(
        QStringLiteral("<b>How it works:</b> When reports and payslips are finalized, the system "
                       "automatically creates accounting vouchers. Each mapping key links a "
                       "specific transaction category to a ledger account. Unassigned mappings "
                       "will cause auto-posting to fail for that category."),
        this);
    note->setObjectName(QStringLiteral("mappingNote"));
    note->setWordWrap(true);
    auto* noteCard = new QFrame(this);
    noteCard->setProperty("role", QStringLiteral("card"));
    auto* noteLayout = new QHBoxLayout(noteCard);
    noteLayout->setContentsMargins(metrics::kSpaceLg, metrics::kSpaceMd, metrics::kSpaceLg,
                                   metrics::kSpaceMd);
    auto* icon = new QLabel(noteCard);
    icon->setPixmap(
        look.pixmap(QStringLiteral("info"), 18, QStringLiteral("blue"), devicePixelRatioF()));
    noteLayout->addWidget(icon, 0, Qt::AlignTop);
    note->setParent(noteCard);
    noteLayout->addWidget(note, 1);
    layout->addWidget(noteCard);

    body_ = new QWidget(this);
    bodyLayout_ = new QVBoxLayout(body_);
    bodyLayout_->setContentsMargins(0, 0, 0, 0);
    bodyLayout_->setSpacing(metrics::kSpaceLg);
    layout->addWidget(new frame::QueryView(
        look, mappings_, body_,
        new frame::EmptyState(look, QStringLiteral("No mappings found."),
                              QStringLiteral("The mapping keys come with the service's "
                                             "accounting setup; press Refresh to fetch them."),
                              QStringLiteral("filter")),
        this));
    layout->addStretch(1);

    mappings_->setKey({kMappings},
                      frame::serviceFetch([service]() mutable { return service.mappings(); }));
    // Shares its first key part with the statement screen's ledger query and differs in the
    // second, which keeps this shorter list apart from that one in the cache.
    ledgers_->setKey(
        {QStringLiteral("accounting-ledgers"), QStringLiteral("active")},
        frame::serviceFetch([service]() mutable { return service.ledgers(QString(), true); }));
    // The two queries are handled differently on purpose: new mappings may replace the edits,
    // while new ledgers change just what the pickers offer and need no more than a redraw.
    connect(mappings_, &frame::Query::changed, this, &MappingsScreen::takeMappings);
    connect(ledgers_, &frame::Query::changed, this, &MappingsScreen::showMappings);
    // Called once by hand for the case that the mappings are already cached. Without data it does
    // no more than set the save button.
    takeMappings();
}

// Takes in an answer, replacing the user's edits if its contents differ from the list held.
// updateSave comes first because the button has to be brought up to date on the early returns as
// well.
void MappingsScreen::takeMappings() {
    updateSave();
    if (!mappings_->hasData())
        return;
    const QJsonArray list = frame::jsonOf(mappings_->data()).toArray();
    // An answer that did not change leaves the edits alone.
    if (list.isEmpty() || list == list_)
        return;
    // list_ and edits_ are replaced together, since save sends one alongside the other. Unsaved
    // choices are lost at this point.
    list_ = list;
    edits_ = MappingRows::edits(list_);
    showMappings();
}

// Rebuilds the cards from list_, edits_ and the active ledgers. As choices are read from edits_,
// those not yet saved survive when the ledgers arrive after the mappings.
void MappingsScreen::showMappings() {
    while (QLayoutItem* item = bodyLayout_->takeAt(0)) {
        if (item->widget())
            item->widget()->deleteLater();
        delete item;
    }
    // The pickers are on their way to deletion, so their pointers have to go too; otherwise choose
    // could reach a deleted widget.
    pickers_.clear();
    // Until the ledgers arrive the pickers are built from an empty list. The change of ledgers_
    // then calls this method again.
    const QJsonArray ledgers =
        ledgers_->hasData() ? frame::jsonOf(ledgers_->data()).toArray() : QJsonArray();
    for (const MappingGroup& group : MappingRows::groups(list_)) {
        QVBoxLayout* body = nullptr;
        // makeCard hands back the card's layout through `body`, which is null before this call.
        QFrame* card = frame::makeCard(QString(), &body, body_);
        auto* head = new QHBoxLayout;
        head->setContentsMargins(metrics::kSpaceXl, 0, metrics::kSpaceXl, 0);
        auto* title = new QLabel(group.heading, card);
        title->setProperty("role", QStringLiteral("card-title"));
        head->addWidget(title, 1);
        auto* count = new QLabel(QStringLiteral("%1 mappings").arg(group.mappings.size()), card);
        count->setProperty("role", QStringLiteral("muted"));
        head->addWidget(count);
        body->addLayout(head);
        for (const QJsonObject& m : group.mappings) {
            const QString key = m.value(QLatin1String("mapping_key")).toString();
            auto* divider = new QFrame(card);
            divider->setProperty("role", QStringLiteral("divider"));
            divider->setFixedHeight(1);
            body->addWidget(divider);
            auto* row = new QHBoxLayout;
            row->setContentsMargins(metrics::kSpaceXl, metrics::kSpaceXs, metrics::kSpaceXl,
                                    metrics::kSpaceXs);
            auto* names = new QVBoxLayout;
            names->setSpacing(2);
            names->addWidget(new QLabel(m.value(QLatin1String("label")).toString(), card));
            auto* keyLabel = new QLabel(key, card);
            keyLabel->setProperty("role", QStringLiteral("code"));
            names->addWidget(keyLabel);
            row->addLayout(names, 1);
            auto* picker = new frame::SearchablePicker(context_.look, card);
            picker->setPlaceholder(QStringLiteral("— Unassigned —"));
            picker->setFixedWidth(360);
            picker->setAccessibleName(key);
            // A key missing from edits_ gives empty text. The choice is also passed to
            // MappingRows::options, so that the list can include a chosen ledger that the group's
            // natures would leave out.
            const QString chosen = edits_.value(key);
            picker->setOptions(MappingRows::options(group, chosen, ledgers));
            picker->setValue(chosen);
            row->addWidget(picker);
            body->addLayout(row);
            pickers_.insert(key, picker);
            // Connected after setValue, so filling the picker is not taken for an edit. The key is
            // captured by value because the loop's variable is gone by the time the user picks.
            connect(picker, &frame::SearchablePicker::valueChanged, this,
                    [this, key](const QVariant& value) { edits_.insert(key, value.toString()); });
        }
        bodyLayout_->addWidget(card);
    }
}

// Assigns a ledger from code. The edit is recorded first and directly, so it counts even when no
// picker exists for the key; value then returns null and just the display step is skipped.
void MappingsScreen::choose(const QString& key, const QString& ledgerId) {
    edits_.insert(key, ledgerId);
    if (frame::SearchablePicker* p = pickers_.value(key))
        p->setValue(ledgerId);
}

// Works the button out from saving_ and the query, so it has to be called after saving_ changes.
void MappingsScreen::updateSave() {
    save_->setBusy(saving_);
    save_->setText(saving_ ? QStringLiteral("Saving…") : QStringLiteral("Save All Mappings"));
    save_->setEnabled(!saving_ && mappings_->hasData());
}

void MappingsScreen::save() {
    // list_ is also empty between a successful save and the arrival of the next answer, so a
    // second save in that gap does nothing.
    if (saving_ || list_.isEmpty())
        return;
    saving_ = true;
    updateSave();
    // The body is built at the moment of the call and covers the whole list rather than the
    // changes alone. A choice made while the request runs is not part of it.
    service_.updateMappings(MappingRows::body(list_, edits_))
        ->then(
            this,
            [this](const QJsonValue&) {
                context_.app.notifier.success(QStringLiteral("Mappings saved"));
                // The answer shown next is the service's own, assignments included.
                list_ = QJsonArray();
                context_.cache.invalidateResources({kMappings});
            },
            [this](const ServiceError& error) {
                // list_ and edits_ are left as they were, so the user can press save again without
                // redoing the choices.
                context_.app.notifier.error(
                    errorMessage(error, QStringLiteral("Failed to save mappings")));
            })
        ->finally(this, [this]() {
            // Runs after success and failure alike; without it the button would stay busy and save
            // would keep returning early.
            saving_ = false;
            updateSave();
        });
}

}  // namespace brenmoor::screens
