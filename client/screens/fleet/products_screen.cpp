#include "screens/fleet/products_screen.h"

#include "frame/cache/list_params.h"
#include "frame/cache/page_info.h"
#include "frame/controls/busy_button.h"
#include "frame/controls/confirm_dialog.h"
#include "frame/controls/data_table.h"
#include "frame/controls/icon_button.h"
#include "frame/controls/look.h"
#include "frame/controls/page_header.h"
#include "frame/controls/pagination_bar.h"
#include "frame/controls/record_actions.h"
#include "frame/controls/record_table_model.h"
#include "frame/controls/refresh_button.h"
#include "frame/controls/side_panel.h"
#include "frame/controls/status_badge.h"
#include "frame/controls/summary_card.h"
#include "frame/format/formatters.h"
#include "screens/fleet/fleet_labels.h"
#include "screens/fleet/form_field.h"
#include "screens/fleet/product_form.h"
#include "service/app_context.h"
#include "service/service_reply.h"
#include "shell/metrics.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace brenmoor::screens {

namespace {

constexpr int kProductColumn = 0;
constexpr int kStatusColumn = 6;
constexpr int kActionsColumn = 7;
const FixedColumns kFixedColumns{{kStatusColumn, 120}, {kActionsColumn, 128}};

qint64 idOf(const QJsonObject& o) {
    return qint64(o.value(QLatin1String("id")).toDouble());
}

QJsonArray rowsOf(const QVariant& data) {
    const QJsonValue json = jsonOf(data);
    return json.isArray() ? json.toArray() : json.toObject().value(QLatin1String("data")).toArray();
}

QVariant naira(const QJsonObject& o, const char* key) {
    return frame::nairaGrouped(o.value(QLatin1String(key)).toVariant());
}

}  // namespace

ProductsScreen::ProductsScreen(const frame::ScreenContext& context, QWidget* parent)
    : QWidget(parent),
      context_(context),
      service_(context.app.client),
      actions_(new frame::RecordActions(context, this)) {
    setObjectName(QStringLiteral("productsScreen"));
    const frame::Look& look = context.look;
    params_ =
        new frame::ListParams(QStringLiteral("products"),
                              {QStringLiteral("search"), QStringLiteral("is_active")}, 50, this);
    list_ = new frame::Query(&context.cache, this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(metrics::kSpaceXl);

    auto* header =
        new frame::PageHeader(QStringLiteral("Product Management"),
                              QStringLiteral("Manage your product catalog and pricing"), this);
    auto* refresh = new frame::RefreshButton(look, header);
    refresh->addQuery(list_);
    connect(refresh, &QPushButton::clicked, list_, &frame::Query::refetch);
    header->addAction(refresh);
    auto* add = makeButton(look, QStringLiteral("Add Product"), QStringLiteral("plus"),
                           QStringLiteral("primary"), header);
    connect(add, &QPushButton::clicked, this, [this]() { openProduct({}); });
    header->addAction(add);
    layout->addWidget(header);

    auto* cards = new QHBoxLayout;
    cards->setSpacing(metrics::kSpaceLg);
    total_ = new frame::SummaryCard(look, QStringLiteral("Total Products"),
                                    QStringLiteral("package"), QStringLiteral("blue"), this);
    showing_ =
        new frame::SummaryCard(look, QStringLiteral("Showing"), QStringLiteral("clipboard-list"),
                               QStringLiteral("purple"), this);
    cards->addWidget(total_, 1);
    cards->addWidget(showing_, 1);
    cards->addStretch(1);
    layout->addLayout(cards);

    auto* filterCard = new QFrame(this);
    filterCard->setProperty("role", QStringLiteral("card"));
    auto* filters = new QHBoxLayout(filterCard);
    filters->setContentsMargins(metrics::kSpaceLg, metrics::kSpaceLg, metrics::kSpaceLg,
                                metrics::kSpaceLg);
    filters->setSpacing(metrics::kSpaceMd);
    auto* search = new QLineEdit(filterCard);
    search->setPlaceholderText(QStringLiteral("Search products..."));
    search->addAction(look.icon(QStringLiteral("search")), QLineEdit::LeadingPosition);
    search->setClearButtonEnabled(true);
    filters->addWidget(search, 3);
    auto* status = makeSelect({{QStringLiteral("All Status"), QString()},
                               {QStringLiteral("Active"), QStringLiteral("true")},
                               {QStringLiteral("Inactive"), QStringLiteral("false")}},
                              filterCard);
    filters->addWidget(status, 1);
    auto* pageSize = makeSelect(
        {{QStringLiteral("50 per page"), 50}, {QStringLiteral("100 per page"), 100}}, filterCard);
    filters->addWidget(pageSize, 1);
    layout->addWidget(filterCard);
    connect(search, &QLineEdit::textChanged, this,
            [this](const QString& text) { params_->setFilter(QStringLiteral("search"), text); });
    connect(status, &QComboBox::currentIndexChanged, this, [this, status]() {
        params_->setFilter(QStringLiteral("is_active"), status->currentData().toString());
    });
    connect(pageSize, &QComboBox::currentIndexChanged, this,
            [this, pageSize]() { params_->setPageSize(pageSize->currentData().toInt()); });

    QVBoxLayout* body = nullptr;
    auto* listCard = makeCard(QStringLiteral("Products"), &body, this);
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    model_ = new frame::RecordTableModel(
        {{QStringLiteral("Product"), [](const QJsonObject&) { return QVariant(); }},
         {QStringLiteral("SKU"),
          [](const QJsonObject& o) {
              const QString sku = o.value(QLatin1String("sku")).toString();
              return QVariant(sku.isEmpty() ? QStringLiteral("-") : sku);
          }},
         {QStringLiteral("Qty/Crate"),
          [](const QJsonObject& o) {
              return QVariant(
                  frame::numberText(o.value(QLatin1String("quantity_per_crate")).toVariant()));
          },
          right},
         {QStringLiteral("Product Price"),
          [](const QJsonObject& o) { return naira(o, "product_price"); }, right},
         {QStringLiteral("Crate Price"),
          [](const QJsonObject& o) { return naira(o, "crate_price"); }, right},
         {QStringLiteral("Bottle Price"),
          [](const QJsonObject& o) { return naira(o, "bottle_price"); }, right},
         {QStringLiteral("Status"), [](const QJsonObject&) { return QVariant(); }},
         {QStringLiteral("Actions"), [](const QJsonObject&) { return QVariant(); }}},
        this);
    const PagedTable list = makePagedTable(look, list_, model_, kProductColumn, kFixedColumns,
                                           QStringLiteral("No products found"),
                                           QStringLiteral("Add your first product to get started"),
                                           QStringLiteral("package"), body, listCard);
    table_ = list.table;
    table_->verticalHeader()->setDefaultSectionSize(52);
    pages_ = list.pages;
    connect(pages_, &frame::PaginationBar::pageRequested, params_, &frame::ListParams::setPage);
    layout->addWidget(listCard);
    layout->addStretch(1);

    // Add/edit panel.
    panel_ = floating_.keep(new frame::SidePanel(look, context.overlayHost));
    form_ = makePanelForm(look, QStringLiteral("Create Product"));
    const auto field = [this](const QString& key, const QString& label, bool required,
                              QWidget* editor, const QString& placeholder) {
        if (auto* line = qobject_cast<QLineEdit*>(editor))
            line->setPlaceholderText(placeholder);
        if (auto* text = qobject_cast<QPlainTextEdit*>(editor))
            text->setPlaceholderText(placeholder);
        auto* f = new FormField(label, required, editor);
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
    auto* prices = new QHBoxLayout;
    prices->setSpacing(metrics::kSpaceLg);
    prices->addWidget(field(QStringLiteral("crate_price"), QStringLiteral("Crate Price (\u20a6)"),
                            true, cratePrice_, QStringLiteral("500")),
                      1);
    prices->addWidget(field(QStringLiteral("bottle_price"), QStringLiteral("Bottle Price (\u20a6)"),
                            true, bottlePrice_, QStringLiteral("200")),
                      1);
    prices->setAlignment(Qt::AlignTop);
    form_.fields->addLayout(prices);
    form_.fields->addWidget(field(QStringLiteral("description"),
                                  QStringLiteral("Description (Optional)"), false, description_,
                                  QStringLiteral("Product description...")));
    panel_->setContent(form_.widget);
    connect(form_.cancel, &QPushButton::clicked, panel_, &frame::SidePanel::close);
    connect(form_.submit, &QPushButton::clicked, this, &ProductsScreen::submit);

    connect(params_, &frame::ListParams::changed, this, &ProductsScreen::refreshList);
    connect(list_, &frame::Query::changed, this, &ProductsScreen::showRows);
    refreshList();
}

void ProductsScreen::refreshList() {
    const QueryParams query = params_->query();
    FleetService service = service_;
    list_->setKey(params_->key(), fetchFrom(&context_.cache, [service, query]() mutable {
                      return service.list(FleetRecord::Product, query);
                  }));
}

void ProductsScreen::showRows() {
    const QJsonObject page = jsonOf(list_->data()).toObject();
    const QJsonArray rows = rowsOf(list_->data());
    model_->setRecords(rows);
    const frame::PageInfo info = frame::PageInfo::fromJson(page);
    pages_->setPages(info.currentPage, info.lastPage);
    const qint64 total = qint64(page.value(QLatin1String("total")).toDouble());
    total_->setValue(total);
    showing_->setValue(rows.size());
    showing_->setSubtitle(QStringLiteral("of %1 products").arg(total));

    const frame::Look& look = context_.look;
    keepColumnWidths(table_, kFixedColumns);
    for (int row = 0; row < rows.size(); ++row) {
        const QJsonObject product = rows.at(row).toObject();
        auto* cell = new QWidget;
        auto* cellLayout = new QVBoxLayout(cell);
        cellLayout->setContentsMargins(metrics::kSpaceMd, metrics::kSpaceXs, metrics::kSpaceSm,
                                       metrics::kSpaceXs);
        cellLayout->setSpacing(0);
        cellLayout->addStretch(1);
        cellLayout->addWidget(new QLabel(product.value(QLatin1String("name")).toString()));
        const QString description = product.value(QLatin1String("description")).toString();
        if (!description.isEmpty()) {
            QLabel* line = mutedCell(description);
            line->setToolTip(description);
            cellLayout->addWidget(line);
        }
        cellLayout->addStretch(1);
        table_->setIndexWidget(model_->index(row, kProductColumn), cell);

        const bool active = product.value(QLatin1String("is_active")).toBool();
        auto* badge = new frame::StatusBadge;
        badge->setToneTable({{QStringLiteral("Active"), QStringLiteral("green")},
                             {QStringLiteral("Inactive"), QStringLiteral("gray")}});
        badge->setStatus(active ? QStringLiteral("Active") : QStringLiteral("Inactive"));
        table_->setIndexWidget(model_->index(row, kStatusColumn), cellRow({badge}));

        auto* toggle = new frame::IconButton(
            look, active ? QStringLiteral("circle-x") : QStringLiteral("circle-check"),
            active ? QStringLiteral("Deactivate") : QStringLiteral("Activate"));
        connect(toggle, &QToolButton::clicked, this, [this, product]() { askToggle(product); });
        auto* edit = new frame::IconButton(look, QStringLiteral("pencil"), QStringLiteral("Edit"));
        connect(edit, &QToolButton::clicked, this, [this, product]() { openProduct(product); });
        QWidget* remove = actions_->deleteControl(
            frame::GuardedAction::DeleteProduct, idOf(product), QStringLiteral("deleteProduct"),
            frame::RecordActions::BusyLook::None, [this, product]() { askDelete(product); });
        table_->setIndexWidget(model_->index(row, kActionsColumn), cellRow({toggle, edit, remove}));
    }
    table_->updateGeometry();
}

void ProductsScreen::openProduct(const QJsonObject& product) {
    editingId_ = idOf(product);
    const ProductValues v = product.isEmpty() ? ProductValues{} : ProductForm::fromRecord(product);
    name_->setText(v.name);
    sku_->setText(v.sku);
    quantity_->setText(v.quantityPerCrate);
    productPrice_->setText(v.productPrice);
    cratePrice_->setText(v.cratePrice);
    bottlePrice_->setText(v.bottlePrice);
    description_->setPlainText(v.description);
    for (FormField* f : std::as_const(fields_))
        f->setError({});
    const bool adding = editingId_ == 0;
    panel_->setTitle(adding ? QStringLiteral("Add New Product") : QStringLiteral("Edit Product"));
    panel_->setDescription(adding ? QStringLiteral("Create a new product")
                                  : QStringLiteral("Update product details"));
    form_.submit->setText(adding ? QStringLiteral("Create Product")
                                 : QStringLiteral("Update Product"));
    panel_->open();
}

void ProductsScreen::submit() {
    ProductValues v;
    v.name = name_->text();
    v.sku = sku_->text();
    v.quantityPerCrate = quantity_->text();
    v.productPrice = productPrice_->text();
    v.cratePrice = cratePrice_->text();
    v.bottlePrice = bottlePrice_->text();
    v.description = description_->toPlainText();
    const FieldErrors errors = ProductForm::validate(v);
    for (auto it = fields_.begin(); it != fields_.end(); ++it)
        it.value()->setError(messageFor(errors, it.key()));
    if (!errors.isEmpty())
        return;
    const bool adding = editingId_ == 0;
    const QJsonObject body = ProductForm::body(v);
    ServiceReply* reply = service_.save(FleetRecord::Product, editingId_, body);
    actions_->save(
        reply,
        {adding ? QStringLiteral("Product created successfully!")
                : QStringLiteral("Product updated successfully!"),
         QStringLiteral("Failed to save product")},
        {QStringLiteral("products")},
        [this]() {
            editingId_ = 0;
            panel_->close();
        },
        frame::RecordActions::SaveErrors::FirstFieldError);
    showSaving(form_, reply);
}

void ProductsScreen::askToggle(const QJsonObject& product) {
    const bool active = product.value(QLatin1String("is_active")).toBool();
    const qint64 id = idOf(product);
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
    const QString name = product.value(QLatin1String("name")).toString();
    const qint64 id = idOf(product);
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
