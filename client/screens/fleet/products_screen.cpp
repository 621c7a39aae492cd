#include "screens/fleet/products_screen.h"

#include "frame/cache/list_params.h"
#include "frame/cache/page_info.h"
#include "frame/controls/busy_button.h"
#include "frame/controls/confirm_dialog.h"
#include "frame/controls/data_table.h"
#include "frame/controls/empty_state.h"
#include "frame/controls/icon_button.h"
#include "frame/controls/look.h"
#include "frame/controls/page_header.h"
#include "frame/controls/pagination_bar.h"
#include "frame/controls/query_view.h"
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
#include "service/error_message.h"
#include "service/service_reply.h"
#include "shell/metrics.h"
#include "shell/notifier.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace brenmoor::screens {

namespace {

constexpr int kProductColumn = 0;
constexpr int kStatusColumn = 6;
constexpr int kActionsColumn = 7;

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
    : QWidget(parent), context_(context), service_(context.app.client) {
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
    auto* content = new QWidget(listCard);
    auto* contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->setSpacing(metrics::kSpaceMd);
    table_ = new frame::DataTable(content);
    table_->setModel(model_);
    table_->verticalHeader()->setDefaultSectionSize(52);
    QHeaderView* head = table_->horizontalHeader();
    head->setStretchLastSection(false);
    head->setSectionResizeMode(QHeaderView::ResizeToContents);
    head->setSectionResizeMode(kProductColumn, QHeaderView::Stretch);
    for (const auto& [column, width] :
         {std::pair{kStatusColumn, 120}, std::pair{kActionsColumn, 128}}) {
        head->setSectionResizeMode(column, QHeaderView::Fixed);
        table_->setColumnWidth(column, width);
    }
    contentLayout->addWidget(table_);
    pages_ = new frame::PaginationBar(look, content);
    auto* foot = new QHBoxLayout;
    foot->setContentsMargins(metrics::kSpaceLg, 0, metrics::kSpaceLg, 0);
    foot->addStretch(1);
    foot->addWidget(pages_);
    contentLayout->addLayout(foot);
    connect(pages_, &frame::PaginationBar::pageRequested, params_, &frame::ListParams::setPage);
    auto* empty = new frame::EmptyState(look, QStringLiteral("No products found"),
                                        QStringLiteral("Add your first product to get started"),
                                        QStringLiteral("package"), listCard);
    body->addWidget(new frame::QueryView(look, list_, content, empty, listCard));
    layout->addWidget(listCard);
    layout->addStretch(1);

    // Add/edit panel.
    panel_ = new frame::SidePanel(look, context.overlayHost);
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

ProductsScreen::~ProductsScreen() {
    delete panel_;
}

void ProductsScreen::refreshList() {
    const QueryParams query = params_->query();
    FleetService service = service_;
    list_->setKey(params_->key(), fetchFrom(&context_.cache, [service, query]() mutable {
                      return service.products(query);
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
    const bool mayDelete = context_.access.allows(frame::GuardedAction::DeleteProduct);
    // A model reset gives fixed sections their default width again.
    table_->setColumnWidth(kStatusColumn, 120);
    table_->setColumnWidth(kActionsColumn, 128);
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
        connect(toggle, &QToolButton::clicked, this, [this, product]() { confirmToggle(product); });
        auto* edit = new frame::IconButton(look, QStringLiteral("pencil"), QStringLiteral("Edit"));
        connect(edit, &QToolButton::clicked, this, [this, product]() { openProduct(product); });
        QList<QWidget*> actions{toggle, edit};
        if (mayDelete) {
            auto* remove = new frame::IconButton(look, QStringLiteral("trash-2"),
                                                 QStringLiteral("Delete"), QStringLiteral("red"));
            remove->setObjectName(QStringLiteral("deleteProduct"));
            connect(remove, &QToolButton::clicked, this,
                    [this, product]() { confirmDelete(product); });
            actions.append(remove);
        }
        table_->setIndexWidget(model_->index(row, kActionsColumn), cellRow(actions));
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
    const QString label = form_.submit->text();
    form_.submit->setBusy(true);
    form_.submit->setText(QStringLiteral("Saving..."));
    const QJsonObject body = ProductForm::body(v);
    ServiceReply* reply =
        adding ? service_.createProduct(body) : service_.updateProduct(editingId_, body);
    reply->then(
        this,
        [this, adding](const QJsonValue&) {
            context_.app.notifier.success(adding ? QStringLiteral("Product created successfully!")
                                                 : QStringLiteral("Product updated successfully!"));
            editingId_ = 0;
            panel_->close();
            context_.cache.invalidateResources({QStringLiteral("products")});
        },
        [this](const ServiceError& error) {
            context_.app.notifier.error(fieldErrorMessage(error,
                                                          QStringLiteral("Failed to save product"),
                                                          FieldErrorFallback::ValidationFailed));
        });
    reply->finally(this, [this, label]() {
        form_.submit->setBusy(false);
        form_.submit->setText(label);
    });
}

void ProductsScreen::confirmToggle(const QJsonObject& product) {
    const bool active = product.value(QLatin1String("is_active")).toBool();
    const qint64 id = idOf(product);
    frame::ConfirmDialog::ask(
        context_.look, context_.overlayHost,
        {QStringLiteral("Change Status"),
         QStringLiteral("Are you sure you want to %1 this product?")
             .arg(active ? QStringLiteral("deactivate") : QStringLiteral("activate")),
         QStringLiteral("Confirm"), frame::ConfirmKind::Warning},
        [self = QPointer<ProductsScreen>(this), id]() {
            if (self)
                self->runToggle(id);
        });
}

void ProductsScreen::runToggle(qint64 id) {
    service_.toggleProductStatus(id)->then(
        this,
        [this](const QJsonValue&) {
            context_.app.notifier.success(QStringLiteral("Product status updated successfully"));
            context_.cache.invalidateResources({QStringLiteral("products")});
        },
        [this](const ServiceError& error) {
            context_.app.notifier.error(
                errorMessage(error, QStringLiteral("Failed to update status")));
        });
}

void ProductsScreen::confirmDelete(const QJsonObject& product) {
    const QString name = product.value(QLatin1String("name")).toString();
    const qint64 id = idOf(product);
    frame::ConfirmDialog::ask(context_.look, context_.overlayHost,
                              {QStringLiteral("Delete Product"),
                               QStringLiteral("Are you sure you want to delete %1?")
                                   .arg(name.isEmpty() ? QStringLiteral("this product") : name),
                               QStringLiteral("Delete"), frame::ConfirmKind::Danger},
                              [self = QPointer<ProductsScreen>(this), id]() {
                                  if (self)
                                      self->runDelete(id);
                              });
}

void ProductsScreen::runDelete(qint64 id) {
    service_.deleteProduct(id)->then(
        this,
        [this](const QJsonValue&) {
            context_.app.notifier.success(QStringLiteral("Product deleted successfully"));
            context_.cache.invalidateResources({QStringLiteral("products")});
        },
        [this](const ServiceError& error) {
            context_.app.notifier.error(
                errorMessage(error, QStringLiteral("Failed to delete product")));
        });
}

}  // namespace brenmoor::screens
