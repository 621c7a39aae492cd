#include "screens/inventory/categories_tab.h"

#include "frame/cache/query_cache.h"
#include "frame/controls/busy_button.h"
#include "frame/controls/confirm_dialog.h"
#include "frame/controls/empty_state.h"
#include "frame/controls/form_field.h"
#include "frame/controls/look.h"
#include "frame/controls/query_view.h"
#include "frame/controls/record_actions.h"
#include "frame/controls/record_cards.h"
#include "frame/controls/refresh_button.h"
#include "frame/controls/side_panel.h"
#include "frame/controls/status_badge.h"
#include "frame/format/json_fields.h"
#include "screens/inventory/category_form.h"
#include "shell/metrics.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace brenmoor::screens {

namespace {

constexpr int kCardsPerRow = 3;

QLabel* fieldLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setProperty("role", QStringLiteral("muted"));
    return label;
}

}  // namespace

CategoriesTab::CategoriesTab(const frame::ScreenContext& context, InventoryService service,
                             frame::RecordActions* actions, frame::Query* categories,
                             QWidget* parent)
    : QWidget(parent), context_(context), service_(service), actions_(actions), query_(categories) {
    const frame::Look& look = context.look;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(metrics::kSpaceLg);

    auto* bar = new QHBoxLayout;
    bar->addStretch(1);
    auto* refresh = new frame::RefreshButton(look, this);
    refresh->addQuery(query_);
    bar->addWidget(refresh);
    auto* add = frame::makeButton(look, QStringLiteral("Add Category"), QStringLiteral("plus"),
                                  QStringLiteral("primary"), this);
    add->setObjectName(QStringLiteral("addCategory"));
    bar->addWidget(add);
    layout->addLayout(bar);
    connect(add, &QPushButton::clicked, this, [this]() { openCategory({}); });

    QVBoxLayout* body = nullptr;
    auto* card = frame::makeCard(QStringLiteral("Inventory Categories"), &body, this);
    grid_ = new frame::RecordCards(
        kCardsPerRow, [this](const QJsonObject& category) { return cardFor(category); }, card);
    grid_->grid()->setContentsMargins(metrics::kSpaceXl, metrics::kSpaceSm, metrics::kSpaceXl,
                                      metrics::kSpaceLg);
    grid_->grid()->setSpacing(metrics::kSpaceLg);
    body->addWidget(new frame::QueryView(
        look, query_, grid_,
        new frame::EmptyState(look, QStringLiteral("No categories found"),
                              QStringLiteral("Add your first category to get started"),
                              QStringLiteral("boxes")),
        card));
    layout->addWidget(card);
    layout->addStretch(1);
    connect(query_, &frame::Query::changed, this, &CategoriesTab::showCategories);

    panel_ = floating_.keep(new frame::SidePanel(look, context.overlayHost));
    form_ = frame::makePanelForm(look, QStringLiteral("Create Category"));
    name_ = new QLineEdit;
    name_->setObjectName(QStringLiteral("categoryName"));
    name_->setPlaceholderText(QStringLiteral("e.g., Tyres"));
    description_ = new QPlainTextEdit;
    description_->setPlaceholderText(QStringLiteral("Describe this category..."));
    description_->setFixedHeight(84);
    nameField_ = new frame::FormField(QStringLiteral("Name"), true, name_);
    form_.fields->addWidget(nameField_);
    form_.fields->addWidget(
        new frame::FormField(QStringLiteral("Description"), false, description_));
    panel_->setContent(form_.widget);
    connect(form_.cancel, &QPushButton::clicked, panel_, &frame::SidePanel::close);
    connect(form_.submit, &QPushButton::clicked, this, &CategoriesTab::submit);
    // Closing without saving forgets what was typed.
    connect(panel_, &frame::SidePanel::closed, this, [this]() {
        editingId_ = 0;
        name_->clear();
        description_->clear();
        nameField_->setError({});
    });
    showCategories();
}

const QList<QWidget*>& CategoriesTab::cards() const {
    return grid_->cards();
}

void CategoriesTab::showCategories() {
    grid_->setRecords(query_->hasData() ? frame::jsonOf(query_->data()).toArray() : QJsonArray());
}

QWidget* CategoriesTab::cardFor(const QJsonObject& category) {
    const frame::Look& look = context_.look;
    auto* card = new QFrame(grid_);
    card->setObjectName(QStringLiteral("categoryCard"));
    card->setProperty("role", QStringLiteral("card"));
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(metrics::kSpaceLg, metrics::kSpaceLg, metrics::kSpaceLg,
                               metrics::kSpaceLg);
    layout->setSpacing(metrics::kSpaceSm);

    // "Name" over the name, the edit and delete buttons at its right.
    auto* top = new QHBoxLayout;
    auto* nameBox = new QVBoxLayout;
    nameBox->setSpacing(metrics::kSpaceXs);
    nameBox->addWidget(fieldLabel(QStringLiteral("Name"), card));
    auto* name = new QLabel(category.value(QLatin1String("name")).toString(), card);
    name->setObjectName(QStringLiteral("categoryName"));
    name->setProperty("role", QStringLiteral("card-title"));
    name->setWordWrap(true);
    nameBox->addWidget(name);
    top->addLayout(nameBox, 1);
    auto* edit = new QToolButton(card);
    edit->setIcon(look.icon(QStringLiteral("pencil")));
    edit->setToolTip(QStringLiteral("Edit"));
    edit->setProperty("variant", QStringLiteral("ghost"));
    edit->setCursor(Qt::PointingHandCursor);
    top->addWidget(edit);
    connect(edit, &QToolButton::clicked, this, [this, category]() { openCategory(category); });
    if (context_.access.allows(frame::GuardedAction::DeleteInventoryCategory)) {
        auto* remove = new QToolButton(card);
        remove->setIcon(look.icon(QStringLiteral("trash-2"), QStringLiteral("red")));
        remove->setToolTip(QStringLiteral("Delete"));
        remove->setProperty("variant", QStringLiteral("ghost"));
        remove->setCursor(Qt::PointingHandCursor);
        top->addWidget(remove);
        connect(remove, &QToolButton::clicked, this, [this, category]() { askDelete(category); });
    }
    layout->addLayout(top);

    const QString description = category.value(QLatin1String("description")).toString();
    if (!description.trimmed().isEmpty()) {
        layout->addWidget(fieldLabel(QStringLiteral("Description"), card));
        auto* text = new QLabel(description, card);
        text->setWordWrap(true);
        layout->addWidget(text);
    }
    // Labels over values, each pair in its own column, the values on one line.
    auto* facts = new QGridLayout;
    facts->setHorizontalSpacing(metrics::kSpaceXl);
    facts->setVerticalSpacing(metrics::kSpaceXs);
    facts->addWidget(fieldLabel(QStringLiteral("Items"), card), 0, 0);
    facts->addWidget(fieldLabel(QStringLiteral("Status"), card), 0, 1);
    auto* count = new QLabel(
        QString::number(qint64(category.value(QLatin1String("items_count")).toDouble())), card);
    count->setObjectName(QStringLiteral("itemsCount"));
    count->setProperty("role", QStringLiteral("card-title"));
    facts->addWidget(count, 1, 0, Qt::AlignLeft | Qt::AlignVCenter);
    const bool active = category.value(QLatin1String("is_active")).toBool();
    auto* toggle =
        new QPushButton(active ? QStringLiteral("Active") : QStringLiteral("Inactive"), card);
    toggle->setObjectName(QStringLiteral("categoryToggle"));
    toggle->setProperty("variant", QStringLiteral("secondary"));
    toggle->setProperty("tone", active ? QStringLiteral("green") : QStringLiteral("gray"));
    toggle->setIcon(look.icon(active ? QStringLiteral("circle-check") : QStringLiteral("circle-x"),
                              active ? QStringLiteral("green") : QStringLiteral("gray")));
    toggle->setCursor(Qt::PointingHandCursor);
    toggle->setEnabled(!actions_->isBusy(frame::recordId(category)));
    facts->addWidget(toggle, 1, 1, Qt::AlignLeft | Qt::AlignVCenter);
    facts->setColumnStretch(2, 1);
    layout->addLayout(facts);
    layout->addStretch(1);
    connect(toggle, &QPushButton::clicked, this, [this, category]() { this->toggle(category); });
    return card;
}

void CategoriesTab::openCategory(const QJsonObject& category) {
    editingId_ = frame::recordId(category);
    const CategoryValues v = CategoryForm::fromRecord(category);
    name_->setText(v.name);
    description_->setPlainText(v.description);
    nameField_->setError({});
    const bool adding = editingId_ == 0;
    panel_->setTitle(adding ? QStringLiteral("Add Category") : QStringLiteral("Edit Category"));
    panel_->setDescription(adding ? QStringLiteral("Create a new inventory category")
                                  : QStringLiteral("Update category details"));
    form_.submit->setText(adding ? QStringLiteral("Create Category")
                                 : QStringLiteral("Update Category"));
    panel_->open();
    name_->setFocus();
}

void CategoriesTab::submit() {
    const CategoryValues v{name_->text(), description_->toPlainText()};
    const frame::FieldErrors errors = CategoryForm::validate(v);
    nameField_->setError(frame::messageFor(errors, QStringLiteral("name")));
    if (!errors.isEmpty())
        return;
    const bool adding = editingId_ == 0;
    ServiceReply* reply = service_.saveCategory(editingId_, CategoryForm::body(v));
    actions_->save(reply,
                   {adding ? QStringLiteral("Category created successfully!")
                           : QStringLiteral("Category updated successfully!"),
                    adding ? QStringLiteral("Failed to create category")
                           : QStringLiteral("Failed to update category")},
                   {QStringLiteral("inventory-categories")}, [this]() { panel_->close(); });
    frame::showSaving(form_, reply);
}

void CategoriesTab::toggle(const QJsonObject& category) {
    const qint64 id = frame::recordId(category);
    actions_->run(id, [this, id]() { return service_.toggleCategory(id); },
                  {QStringLiteral("Category status updated"),
                   QStringLiteral("Failed to toggle category status")},
                  {QStringLiteral("inventory-categories")});
}

void CategoriesTab::askDelete(const QJsonObject& category) {
    const qint64 id = frame::recordId(category);
    actions_->confirmThenRun(id,
                             {QStringLiteral("Delete Category"),
                              QStringLiteral("Are you sure you want to delete this category?"),
                              QStringLiteral("Delete"), frame::ConfirmKind::Danger},
                             [this, id]() { return service_.deleteCategory(id); },
                             {QStringLiteral("Category deleted successfully"),
                              QStringLiteral("Failed to delete category")},
                             {QStringLiteral("inventory-categories")});
}

}  // namespace brenmoor::screens
