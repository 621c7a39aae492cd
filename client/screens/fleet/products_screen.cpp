/*
 * Shows the product catalogue as a searchable, paged list and lets the user add, edit, activate,
 * deactivate or delete a product. declaration() describes the list and how its pages are fetched;
 * the constructor builds the list screen from it and adds one side panel that serves both adding
 * and editing. openProduct() fills that panel and sets editingId_, which submit() later reads to
 * tell a new product from an existing one. Row actions arrive as text ids and lead either to the
 * panel or to a confirmation, and the calls that change data name the same "products" resource the
 * list is declared on.
 */
#include "screens/fleet/products_screen.h"

#include "frame/cache/list_params.h"
#include "frame/controls/busy_button.h"
#include "frame/controls/confirm_dialog.h"
#include "frame/controls/data_table.h"
#include "frame/controls/form_field.h"
#include "frame/controls/look.h"
#include "frame/controls/record_actions.h"
#include "frame/controls/record_table_model.h"
#include "frame/controls/side_panel.h"
#include "frame/controls/summary_card.h"
#include "frame/format/formatters.h"
#include "frame/format/json_fields.h"
#include "frame/list/list_controller.h"
#include "frame/list/list_screen.h"
#include "screens/fleet/fleet_labels.h"
#include "screens/fleet/product_form.h"
#include "service/app_context.h"
#include "service/service_reply.h"
#include "shell/metrics.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace brenmoor::screens {

namespace {

// Shared by the three price columns, so that they format their amounts alike.
QVariant naira(const QJsonObject& o, const char* key) {
    return frame::nairaGrouped(o.value(QLatin1String(key)).toVariant());
}

}  // namespace

// Uses no screen state: whatever the list needs is in the returned value, including a fetch that
// carries its own copy of the service.
frame::ListDeclaration ProductsScreen::declaration(FleetService service) {
    using frame::ColumnKind;
    using Fallback = frame::FigureBinding::Fallback;
    frame::ListDeclaration d;
    d.resource = QStringLiteral("products");
    d.title = QStringLiteral("Product Management");
    d.subtitle = QStringLiteral("Manage your product catalog and pricing");
    d.searchPlaceholder = QStringLiteral("Search products...");
    d.filters = {{QStringLiteral("is_active"),
                  {{QStringLiteral("All Status"), QString()},
                   {QStringLiteral("Active"), QStringLiteral("true")},
                   {QStringLiteral("Inactive"), QStringLiteral("false")}}}};
    d.pageSizes = {50, 100};
    d.pageSize = 50;
    // The order matters. The constructor reads the total as figure 0 and writes the "of N
    // products" subtitle on card 1, so moving or inserting a figure here means changing those two
    // indexes as well.
    d.figures = {{QStringLiteral("Total Products"), QString(), QStringLiteral("package"),
                  QStringLiteral("blue"), QString(), Fallback::AnswerTotal},
                 {QStringLiteral("Showing"), QString(), QStringLiteral("clipboard-list"),
                  QStringLiteral("purple"), QString(), Fallback::Rows}};
    d.listTitle = QStringLiteral("Products");
    d.emptyTitle = QStringLiteral("No products found");
    d.emptyHint = QStringLiteral("Add your first product to get started");
    d.emptyIcon = QStringLiteral("package");
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    // Cells are read from the service's record by key. A missing key gives an undefined JSON
    // value, not an error, so a renamed key would show up quietly, for example as "-" under SKU or
    // "Inactive" under Status.
    d.columns = {
        {QStringLiteral("Product"),
         [](const QJsonObject& o) { return o.value(QLatin1String("name")).toVariant(); }, left,
         [](const QJsonObject& o) { return o.value(QLatin1String("description")).toString(); },
         ColumnKind::Name, nullptr,
         [](const QJsonObject& o) { return o.value(QLatin1String("description")).toString(); }},
        {QStringLiteral("SKU"),
         [](const QJsonObject& o) {
             const QString sku = o.value(QLatin1String("sku")).toString();
             return QVariant(sku.isEmpty() ? QStringLiteral("-") : sku);
         },
         left, nullptr, ColumnKind::Code},
        {QStringLiteral("Qty/Crate"),
         [](const QJsonObject& o) {
             return QVariant(
                 frame::numberText(o.value(QLatin1String("quantity_per_crate")).toVariant()));
         },
         left, nullptr, ColumnKind::Number},
        {QStringLiteral("Product Price"),
         [](const QJsonObject& o) { return naira(o, "product_price"); }, left, nullptr,
         ColumnKind::Amount},
        {QStringLiteral("Crate Price"),
         [](const QJsonObject& o) { return naira(o, "crate_price"); }, left, nullptr,
         ColumnKind::Amount},
        {QStringLiteral("Bottle Price"),
         [](const QJsonObject& o) { return naira(o, "bottle_price"); }, left, nullptr,
         ColumnKind::Amount},
        {QStringLiteral("Status"),
         [](const QJsonObject& o) {
             return QVariant(o.value(QLatin1String("is_active")).toBool()
                                 ? QStringLiteral("Active")
                                 : QStringLiteral("Inactive"));
         },
         left, nullptr, ColumnKind::Badge,
         [](const QJsonObject& o) {
             // The colour repeats the test behind the badge's text, so the two have to change
             // together: true gives a green "Active", false or a missing value a gray "Inactive".
             return o.value(QLatin1String("is_active")).toBool() ? QStringLiteral("green")
                                                                 : QStringLiteral("gray");
         }},
        {QStringLiteral("Actions"), [](const QJsonObject&) { return QVariant(); }, left, nullptr,
         ColumnKind::Actions}};
    // The lambda is mutable because a captured copy is const otherwise, and list() could then be
    // called only if it were a const method. Holding a copy also keeps the fetch independent of
    // the screen's lifetime.
    d.fetch = [service](const QueryParams& query) mutable {
        return service.list(FleetRecord::Product, query);
    };
    return d;
}

ProductsScreen::ProductsScreen(const frame::ScreenContext& context, FleetService service,
                               QWidget* parent)
    : QWidget(parent),
      context_(context),
      service_(service),
      actions_(new frame::RecordActions(context, this)) {
    setObjectName(QStringLiteral("productsScreen"));
    const frame::Look& look = context.look;
    list_ = new frame::ListScreen(context, declaration(service), this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(list_);
    // The name and its description take two lines.
    list_->table()->verticalHeader()->setDefaultSectionSize(52);

    auto* add = frame::makeButton(look, QStringLiteral("Add Product"), QStringLiteral("plus"),
                                  QStringLiteral("primary"), this);
    add->setObjectName(QStringLiteral("addProduct"));
    // The empty record is what tells openProduct() to start a new product.
    connect(add, &QPushButton::clicked, this, [this]() { openProduct({}); });
    list_->addHeaderAction(add);

    // The actions are worked out from the product they are for, so the first one reads
    // "Deactivate" on an active product and "Activate" on an inactive one. Its id stays "toggle"
    // in both cases, and the handler connected below needs no knowledge of the state.
    list_->setRowActions([this](const QJsonObject& product) {
        const bool active = product.value(QLatin1String("is_active")).toBool();
        QList<frame::RowAction> actions{
            {QStringLiteral("toggle"),
             active ? QStringLiteral("circle-x") : QStringLiteral("circle-check"),
             active ? QStringLiteral("Deactivate") : QStringLiteral("Activate")},
            {QStringLiteral("edit"), QStringLiteral("pencil"), QStringLiteral("Edit")}};
        // The delete action is offered only to users whose access allows it. This decides what the
        // row shows; askDelete() makes no access check of its own.
        if (context_.access.allows(frame::GuardedAction::DeleteProduct))
            actions.append({QStringLiteral("delete"), QStringLiteral("trash-2"),
                            QStringLiteral("Delete"), QStringLiteral("red")});
        return actions;
    });
    // These ids must match the ones given in setRowActions() above. An id that is not handled here
    // falls through the chain and does nothing, so a new action needs an entry in both places.
    connect(list_, &frame::ListScreen::actionTriggered, this,
            [this](const QString& id, const QJsonObject& product) {
                if (id == QLatin1String("toggle"))
                    askToggle(product);
                else if (id == QLatin1String("edit"))
                    openProduct(product);
                else if (id == QLatin1String("delete"))
                    askDelete(product);
            });
    frame::ListController* controller = list_->controller();
    connect(controller, &frame::ListController::changed, this, [this, controller]() {
        // The total is optional. While there is none the subtitle is emptied, so the card does not
        // keep a count from an earlier answer; with a total of 120 it reads "of 120 products".
        const std::optional<qint64> total = controller->figure(0);
        list_->cards().at(1)->setSubtitle(total ? QStringLiteral("of %1 products").arg(*total)
                                                : QString());
    });

    // Add/edit panel.
    panel_ = floating_.keep(new frame::SidePanel(look, context.overlayHost));
    form_ = frame::makePanelForm(look, QStringLiteral("Create Product"));
    // Wraps an editor in a labelled field and files it under its key. submit() looks messages up
    // by that key, so it has to equal the field name ProductForm::validate() uses, such as
    // "crate_price"; with a different spelling the save would be refused without a message beside
    // the field.
    const auto field = [this](const QString& key, const QString& label, bool required,
                              QWidget* editor, const QString& placeholder) {
        // QWidget has no placeholder of its own, so the editor is tried as each of the two types
        // used in this form. A cast that does not fit gives null and is skipped.
        if (auto* line = qobject_cast<QLineEdit*>(editor))
            line->setPlaceholderText(placeholder);
        if (auto* text = qobject_cast<QPlainTextEdit*>(editor))
            text->setPlaceholderText(placeholder);
        auto* f = new frame::FormField(label, required, editor);
        fields_.insert(key, f);
        return f;
    };
    name_ = new QLineEdit;
    sku_ = new QLineEdit;
    quantity_ = new QLineEdit;
    productPrice_ = new QLineEdit;
    cratePrice_ = new QLineEdit;
    bottlePrice_ = new QLineEdit;
    description_ = new QPlainTextEdit;
    description_->setFixedHeight(84);
    form_.fields->addWidget(field(QStringLiteral("name"), QStringLiteral("Product Name"), true,
                                  name_, QStringLiteral("e.g., Coca-Cola 50cl")));
    form_.fields->addWidget(field(QStringLiteral("sku"), QStringLiteral("SKU (Optional)"), false,
                                  sku_, QStringLiteral("e.g., COKE-50CL")));
    form_.fields->addWidget(field(QStringLiteral("quantity_per_crate"),
                                  QStringLiteral("Quantity per Crate"), true, quantity_,
                                  QStringLiteral("12")));
    form_.fields->addWidget(field(QStringLiteral("product_price"),
                                  QStringLiteral("Product Price (\u20a6)"), true, productPrice_,
                                  QStringLiteral("5000")));
    // The crate and bottle prices share one line, and their equal stretch of 1 gives them the same
    // share of the width.
    auto* prices = new QHBoxLayout;
    prices->setSpacing(metrics::kSpaceLg);
    prices->addWidget(field(QStringLiteral("crate_price"), QStringLiteral("Crate Price (\u20a6)"),
                            true, cratePrice_, QStringLiteral("500")),
                      1);
    prices->addWidget(field(QStringLiteral("bottle_price"), QStringLiteral("Bottle Price (\u20a6)"),
                            true, bottlePrice_, QStringLiteral("200")),
                      1);
    frame::alignTop(prices);
    form_.fields->addLayout(prices);
    form_.fields->addWidget(field(QStringLiteral("description"),
                                  QStringLiteral("Description (Optional)"), false, description_,
                                  QStringLiteral("Product description...")));
    panel_->setContent(form_.widget);
    connect(form_.cancel, &QPushButton::clicked, panel_, &frame::SidePanel::close);
    connect(form_.submit, &QPushButton::clicked, this, &ProductsScreen::submit);
}

frame::ListParams* ProductsScreen::params() const {
    return list_->controller()->params();
}

frame::RecordTableModel* ProductsScreen::model() const {
    return list_->model();
}

// Loads the panel for one product. A record without an id makes editingId_ 0, which stands for
// adding from here until submit(). An empty record takes the defaults of ProductValues, 12 per
// crate and prices of 0, while an existing one goes through ProductForm::fromRecord().
void ProductsScreen::openProduct(const QJsonObject& product) {
    editingId_ = frame::recordId(product);
    const ProductValues v = product.isEmpty() ? ProductValues{} : ProductForm::fromRecord(product);
    name_->setText(v.name);
    sku_->setText(v.sku);
    quantity_->setText(v.quantityPerCrate);
    productPrice_->setText(v.productPrice);
    cratePrice_->setText(v.cratePrice);
    bottlePrice_->setText(v.bottlePrice);
    description_->setPlainText(v.description);
    // The fields are reused between openings, so messages left by an earlier refused save have to
    // be cleared before the panel is shown again.
    for (frame::FormField* f : std::as_const(fields_))
        f->setError({});
    const bool adding = editingId_ == 0;
    panel_->setTitle(adding ? QStringLiteral("Add New Product") : QStringLiteral("Edit Product"));
    panel_->setDescription(adding ? QStringLiteral("Create a new product")
                                  : QStringLiteral("Update product details"));
    form_.submit->setText(adding ? QStringLiteral("Create Product")
                                 : QStringLiteral("Update Product"));
    panel_->open();
}

// Reads the form, checks it and sends it. Nothing goes to the service while validate() reports an
// error, which is also what allows body() to convert the numbers without checking them again.
void ProductsScreen::submit() {
    ProductValues v;
    v.name = name_->text();
    v.sku = sku_->text();
    v.quantityPerCrate = quantity_->text();
    v.productPrice = productPrice_->text();
    v.cratePrice = cratePrice_->text();
    v.bottlePrice = bottlePrice_->text();
    v.description = description_->toPlainText();
    const frame::FieldErrors errors = ProductForm::validate(v);
    // The loop visits the fields, not the errors, so that a field corrected since the last attempt
    // loses its old message along with the others being updated.
    for (auto it = fields_.begin(); it != fields_.end(); ++it)
        it.value()->setError(frame::messageFor(errors, it.key()));
    if (!errors.isEmpty())
        return;
    const bool adding = editingId_ == 0;
    const QJsonObject body = ProductForm::body(v);
    // The id is 0 for a new product. The same call serves adding and editing, and only the success
    // message chosen below differs.
    ServiceReply* reply = service_.save(FleetRecord::Product, editingId_, body);
    actions_->save(
        reply,
        {adding ? QStringLiteral("Product created successfully!")
                : QStringLiteral("Product updated successfully!"),
         QStringLiteral("Failed to save product")},
        {QStringLiteral("products")},
        [this]() {
            // Returns the form to its adding state before the panel closes, so the id of the saved
            // product does not linger.
            editingId_ = 0;
            panel_->close();
        },
        frame::RecordActions::SaveErrors::FirstFieldError);
    frame::showSaving(form_, reply);
}

void ProductsScreen::askToggle(const QJsonObject& product) {
    const bool active = product.value(QLatin1String("is_active")).toBool();
    // The id is taken out now because the confirmation is answered later, when the record passed
    // by reference may no longer exist. The lambda holds the id by value for the same reason.
    const qint64 id = frame::recordId(product);
    actions_->confirmThenRun(
        id,
        {QStringLiteral("Change Status"),
         QStringLiteral("Are you sure you want to %1 this product?")
             .arg(active ? QStringLiteral("deactivate") : QStringLiteral("activate")),
         QStringLiteral("Confirm"), frame::ConfirmKind::Warning},
        [this, id]() { return service_.toggle(FleetRecord::Product, id); },
        {QStringLiteral("Product status updated successfully"),
         QStringLiteral("Failed to update status")},
        {QStringLiteral("products")});
}

void ProductsScreen::askDelete(const QJsonObject& product) {
    // The question names the product so the user can see which row was picked; a record without a
    // name is called "this product" instead.
    const QString name = product.value(QLatin1String("name")).toString();
    const qint64 id = frame::recordId(product);
    actions_->confirmThenRun(id,
                             frame::RecordActions::deleteQuestion(
                                 QStringLiteral("Delete Product"),
                                 name.isEmpty() ? QStringLiteral("this product") : name),
                             [this, id]() { return service_.remove(FleetRecord::Product, id); },
                             {QStringLiteral("Product deleted successfully"),
                              QStringLiteral("Failed to delete product")},
                             {QStringLiteral("products")});
}

}  // namespace brenmoor::screens
