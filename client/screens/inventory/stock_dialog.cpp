/*
 * Runs the side panel that books stock in or out for one item, with one set of widgets for both
 * directions. open() empties the form, stores the item and direction, and adapts the title, button
 * and visible fields. submit() gathers the text, has StockMovementForm check it and build the
 * body, and sends it to the service call for that direction. Success closes the panel, and the
 * panel's closed signal empties the form. The field keys tie the parts together: inputs_, fields_
 * and the validation errors all use the same names.
 */
#include "screens/inventory/stock_dialog.h"

#include "frame/controls/busy_button.h"
#include "frame/controls/form_field.h"
#include "frame/controls/number_field.h"
#include "frame/controls/record_actions.h"
#include "frame/controls/side_panel.h"
#include "screens/inventory/inventory_labels.h"
#include "service/service_reply.h"
#include "shell/metrics.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace brenmoor::screens {

// Builds the form once for both directions. `actions` is kept as a plain pointer and used on each
// submit, so it must outlive this dialog.
StockDialog::StockDialog(const frame::ScreenContext& context, InventoryService service,
                         frame::RecordActions* actions, QObject* parent)
    : QObject(parent), context_(context), service_(service), actions_(actions) {
    panel_ = floating_.keep(new frame::SidePanel(context.look, context.overlayHost));
    form_ = frame::makePanelForm(context.look, QStringLiteral("Stock In"));

    auto* box = new QFrame;
    box->setObjectName(QStringLiteral("stockItemBox"));
    box->setProperty("role", QStringLiteral("card"));
    auto* boxLayout = new QGridLayout(box);
    boxLayout->setContentsMargins(metrics::kSpaceLg, metrics::kSpaceMd, metrics::kSpaceLg,
                                  metrics::kSpaceMd);
    auto* itemLabel = new QLabel(QStringLiteral("Item"), box);
    itemLabel->setProperty("role", QStringLiteral("muted"));
    auto* quantityLabel = new QLabel(QStringLiteral("Current Quantity"), box);
    quantityLabel->setProperty("role", QStringLiteral("muted"));
    itemName_ = new QLabel(box);
    itemName_->setProperty("role", QStringLiteral("card-title"));
    itemQuantity_ = new QLabel(box);
    itemQuantity_->setObjectName(QStringLiteral("stockCurrentQuantity"));
    itemQuantity_->setProperty("role", QStringLiteral("card-title"));
    boxLayout->addWidget(itemLabel, 0, 0);
    boxLayout->addWidget(quantityLabel, 0, 1);
    boxLayout->addWidget(itemName_, 1, 0);
    boxLayout->addWidget(itemQuantity_, 1, 1);
    form_.fields->addWidget(box);

    // Registers an input under one key in both maps and names the widget after it, so `quantity`
    // becomes `stock_quantity`. The key must equal the one StockMovementForm::validate() puts in
    // its errors; otherwise the message finds no field and the form refuses to send without saying
    // why.
    const auto add = [this](const QString& key, const QString& label, bool required,
                            QLineEdit* input, const QString& placeholder) {
        input->setObjectName(QStringLiteral("stock_") + key);
        input->setPlaceholderText(placeholder);
        inputs_.insert(key, input);
        auto* f = new frame::FormField(label, required, input);
        fields_.insert(key, f);
        return f;
    };
    form_.fields->addLayout(frame::FormField::pair(
        add(QStringLiteral("quantity"), QStringLiteral("Quantity"), true, new frame::NumberField(2),
            QStringLiteral("0.00")),
        add(QStringLiteral("unit_cost"), QStringLiteral("Unit Cost (NGN)"), false,
            new frame::NumberField(2), QStringLiteral("Price per unit"))));
    form_.fields->addWidget(add(QStringLiteral("vendor"), QStringLiteral("Vendor"), false,
                                new QLineEdit, QStringLiteral("e.g., Dunlop Nigeria Ltd")));
    form_.fields->addLayout(
        frame::FormField::pair(add(QStringLiteral("receipt_number"), QStringLiteral("Receipt No"),
                                   false, new QLineEdit, QStringLiteral("e.g., 0416")),
                               add(QStringLiteral("received_by"), QStringLiteral("Received By"),
                                   false, new QLineEdit, QStringLiteral("Who received the item"))));
    // Built for both directions and shown or hidden by open(), which spares the form from being
    // rebuilt when the direction changes.
    form_.fields->addWidget(add(QStringLiteral("issued_to"), QStringLiteral("Issued To"), false,
                                new QLineEdit, QStringLiteral("Who collected the item")));
    form_.fields->addLayout(
        frame::FormField::pair(add(QStringLiteral("vehicle_number"), QStringLiteral("Vehicle No"),
                                   false, new QLineEdit, QStringLiteral("e.g., BRENMOOR-TRK-001")),
                               add(QStringLiteral("reference"), QStringLiteral("Reference"), false,
                                   new QLineEdit, QStringLiteral("e.g., PO-2026-001"))));
    // Notes is a multi-line editor and not a QLineEdit, so it stays out of inputs_. For that
    // reason submit() and clear() have to handle it separately.
    notes_ = new QPlainTextEdit;
    notes_->setObjectName(QStringLiteral("stock_notes"));
    notes_->setPlaceholderText(QStringLiteral("Additional details..."));
    notes_->setFixedHeight(64);
    form_.fields->addWidget(new frame::FormField(QStringLiteral("Notes"), false, notes_));
    panel_->setContent(form_.widget);
    // Cancel only closes the panel. The closed signal then runs clear(), so cancelling and a
    // successful save empty the form by the same route.
    connect(form_.cancel, &QPushButton::clicked, panel_, &frame::SidePanel::close);
    connect(form_.submit, &QPushButton::clicked, this, &StockDialog::submit);
    connect(panel_, &frame::SidePanel::closed, this, &StockDialog::clear);
}

// Reads the live button, so the result is "Processing..." while a call runs and the direction's
// title otherwise.
QString StockDialog::submitText() const {
    return form_.submit->text();
}

// Prepares the form for one item and direction, then shows it with the cursor in the quantity, the
// one required field.
void StockDialog::open(StockDirection direction, const QJsonObject& item) {
    // Must come before the unit cost is filled in below, since clear() empties that input too. It
    // also covers a second open() without a close in between, when values typed for the former
    // item would still be there.
    clear();
    direction_ = direction;
    // Read through a double, as JSON has no integer type; a missing id becomes 0.
    itemId_ = qint64(item.value(QLatin1String("id")).toDouble());
    const QString title = StockMovementForm::title(direction);
    const QString name = item.value(QLatin1String("name")).toString();
    panel_->setTitle(title);
    panel_->setDescription(title + QStringLiteral(" for ") + name);
    itemName_->setText(name);
    itemQuantity_->setText(InventoryLabels::quantityWithUnit(item));
    // The item's own unit cost is offered as a starting value. The user can change it, or blank
    // it, in which case body() leaves the cost out.
    inputs_.value(QStringLiteral("unit_cost"))->setText(StockMovementForm::forItem(item).unitCost);
    // Hiding the field is only half of the rule: body() also leaves out `issued_to` for stock in,
    // whatever text the hidden input holds.
    fields_.value(QStringLiteral("issued_to"))->setVisible(direction == StockDirection::Out);
    form_.submit->setText(title);
    panel_->open();
    inputs_.value(QStringLiteral("quantity"))->setFocus();
}

// Sends the movement if the form passes its checks. With errors it stops before a request is made
// and the panel stays open with the typed text in place.
void StockDialog::submit() {
    MovementValues v;
    v.quantity = inputs_.value(QStringLiteral("quantity"))->text();
    v.unitCost = inputs_.value(QStringLiteral("unit_cost"))->text();
    v.vendor = inputs_.value(QStringLiteral("vendor"))->text();
    v.receiptNumber = inputs_.value(QStringLiteral("receipt_number"))->text();
    v.receivedBy = inputs_.value(QStringLiteral("received_by"))->text();
    v.issuedTo = inputs_.value(QStringLiteral("issued_to"))->text();
    v.vehicleNumber = inputs_.value(QStringLiteral("vehicle_number"))->text();
    v.reference = inputs_.value(QStringLiteral("reference"))->text();
    v.notes = notes_->toPlainText();
    const frame::FieldErrors errors = StockMovementForm::validate(v);
    // Goes through all the registered fields and not just the failing ones, so the messages of an
    // earlier attempt are replaced. After a first try with no quantity and a second with a bad
    // cost, the quantity field is set anew as well.
    for (auto it = fields_.begin(); it != fields_.end(); ++it)
        it.value()->setError(frame::messageFor(errors, it.key()));
    if (!errors.isEmpty())
        return;
    const bool in = direction_ == StockDirection::In;
    const QJsonObject body = StockMovementForm::body(v, direction_);
    // The two directions share the item id and body and differ only in the service call. The sign
    // of the movement is never sent; the quantity goes out as typed.
    ServiceReply* reply = in ? service_.stockIn(itemId_, body) : service_.stockOut(itemId_, body);
    // Hands over the reply with the success and failure texts for this direction and the names of
    // the data a movement affects: the item list, the item's history and the monthly report. The
    // last two are the names that start the query keys in MovementHistory and StockReportTab, so a
    // renamed key must be changed here too.
    actions_->save(
        reply,
        {in ? QStringLiteral("Stock added successfully!")
            : QStringLiteral("Stock removed successfully!"),
         in ? QStringLiteral("Failed to add stock") : QStringLiteral("Failed to remove stock")},
        {QStringLiteral("inventory-items"), QStringLiteral("inventory-movements"),
         QStringLiteral("inventory-report")},
        [this]() { panel_->close(); });
    // "Processing..." while the call runs, then the title again.
    const QString label = form_.submit->text();
    form_.submit->setBusy(true);
    form_.submit->setText(QStringLiteral("Processing..."));
    frame::BusyButton* button = form_.submit;
    // Restores the button once the call has ended, whether or not it succeeded, so a refused
    // movement can be corrected and sent again. The lambda needs only the button and the label,
    // and does not touch the dialog.
    reply->finally(button, [button, label]() {
        button->setBusy(false);
        button->setText(label);
    });
}

// Empties the typed text and the error messages. The item id and direction are left alone; open()
// overwrites both before they are used again.
void StockDialog::clear() {
    for (QLineEdit* input : std::as_const(inputs_))
        input->clear();
    notes_->clear();
    for (frame::FormField* f : std::as_const(fields_))
        f->setError({});
}

}  // namespace brenmoor::screens
