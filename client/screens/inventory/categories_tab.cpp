/*
 * Shows the inventory categories as a grid of cards, with a form to add or edit one. Data comes in
 * through query_: each change runs showCategories, which hands the records to grid_, and the grid
 * calls cardFor to build a widget for a record. Changes go out through service_: the form saves by
 * way of editor_, while the status switch and the delete button go through actions_ with the
 * record's id. These writes name the "inventory-categories" key. The form's rules and request body
 * come from CategoryForm.
 */
#include "screens/inventory/categories_tab.h"

#include "frame/cache/query_cache.h"
#include "frame/controls/confirm_dialog.h"
#include "frame/controls/empty_state.h"
#include "frame/controls/look.h"
#include "frame/controls/named_record_editor.h"
#include "frame/controls/query_view.h"
#include "frame/controls/record_actions.h"
#include "frame/controls/record_cards.h"
#include "frame/controls/refresh_button.h"
#include "frame/controls/status_badge.h"
#include "frame/format/json_fields.h"
#include "screens/inventory/category_form.h"
#include "shell/metrics.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace brenmoor::screens {

namespace {

// Column count handed to RecordCards: with 7 categories the grid needs three rows, the last
// holding one card.
constexpr int kCardsPerRow = 3;

// Small caption above a value. The look is left to the "role" property; no font or colour is set
// here.
QLabel* fieldLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setProperty("role", QStringLiteral("muted"));
    return label;
}

}  // namespace

// The query and the actions object come from the caller and are kept as plain pointers, so both
// must outlive this tab. The tab sets no key on the query; the caller has to do that for
// categories to arrive.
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
    // editor_ is created further down. The lambda captures this and reads the member at the click,
    // so the order is fine as long as the constructor has finished. The empty record opens the
    // form for a new category; the pencil on a card passes that card's record instead.
    connect(add, &QPushButton::clicked, this, [this]() { editor_->open({}); });

    // makeCard fills body through the pointer, so it has to run before anything is added to body.
    QVBoxLayout* body = nullptr;
    auto* card = frame::makeCard(QStringLiteral("Inventory Categories"), &body, this);
    // The grid holds a callback into this tab, so cardFor decides what a card looks like and the
    // grid where it goes.
    grid_ = new frame::RecordCards(
        kCardsPerRow, [this](const QJsonObject& category) { return cardFor(category); }, card);
    grid_->grid()->setContentsMargins(metrics::kSpaceXl, metrics::kSpaceSm, metrics::kSpaceXl,
                                      metrics::kSpaceLg);
    grid_->grid()->setSpacing(metrics::kSpaceLg);
    // The view takes the query, the grid and the empty state together, so this tab has no code of
    // its own to switch between cards and the "No categories found" text.
    body->addWidget(new frame::QueryView(
        look, query_, grid_,
        new frame::EmptyState(look, QStringLiteral("No categories found"),
                              QStringLiteral("Add your first category to get started"),
                              QStringLiteral("boxes")),
        card));
    layout->addWidget(card);
    layout->addStretch(1);
    connect(query_, &frame::Query::changed, this, &CategoriesTab::showCategories);

    // The arguments are positional and many are plain texts, so a swapped pair still compiles and
    // shows up as wrong wording on screen. In the first group the add and edit variants alternate:
    // title, subtitle, then button.
    editor_ = new frame::NamedRecordEditor(
        context, actions_,
        {{QStringLiteral("Add Category"), QStringLiteral("Edit Category"),
          QStringLiteral("Create a new inventory category"),
          QStringLiteral("Update category details"), QStringLiteral("Create Category"),
          QStringLiteral("Update Category")},
         QStringLiteral("name"),
         QStringLiteral("Name"),
         QStringLiteral("e.g., Tyres"),
         QStringLiteral("Description"),
         QStringLiteral("Describe this category..."),
         84,
         [](const QJsonObject& category) { return CategoryForm::fromRecord(category).name; },
         [](const QString& name, const QString& description) {
             // The editor knows a name and a description as two texts. The lambdas pack them into
             // CategoryValues, so the name rule and the trimming stay in CategoryForm.
             return CategoryForm::validate({name, description});
         },
         [this](qint64 id, const QString& name, const QString& description) {
             // One call serves both adding and editing: the id is passed on to saveCategory as the
             // editor gives it, and the body is the same in both cases.
             return service_.saveCategory(id, CategoryForm::body({name, description}));
         },
         {QStringLiteral("Category created successfully!"),
          QStringLiteral("Failed to create category")},
         {QStringLiteral("Category updated successfully!"),
          QStringLiteral("Failed to update category")},
         {QStringLiteral("inventory-categories")}},
        this);
    // The name label on each card carries this object name too, so a lookup by name should also
    // ask for the widget type.
    editor_->nameInput()->setObjectName(QStringLiteral("categoryName"));
    // The query was given to us from outside and may hold data from before the connection above,
    // so the grid is filled once by hand.
    showCategories();
}

const QList<QWidget*>& CategoriesTab::cards() const {
    return grid_->cards();
}

// Without data the grid gets an empty array, which clears it instead of leaving cards from an
// earlier answer.
void CategoriesTab::showCategories() {
    grid_->setRecords(query_->hasData() ? frame::jsonOf(query_->data()).toArray() : QJsonArray());
}

// Builds one card, called by the grid for a record. The card is a snapshot: its texts, its switch
// and the record captured by its buttons date from this call, and later data shows up through a
// new card.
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
    // The stretch gives the name the spare width and pushes the buttons to the right edge.
    top->addLayout(nameBox, 1);
    auto* edit = new QToolButton(card);
    edit->setIcon(look.icon(QStringLiteral("pencil")));
    edit->setToolTip(QStringLiteral("Edit"));
    edit->setProperty("variant", QStringLiteral("ghost"));
    edit->setCursor(Qt::PointingHandCursor);
    top->addWidget(edit);
    // The record is captured by value because the click comes long after the reference passed to
    // cardFor may have gone.
    connect(edit, &QToolButton::clicked, this, [this, category]() { editor_->open(category); });
    // Without the right to delete, the button is not built at all rather than shown disabled.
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
    // A description of blanks counts as none and leaves out its caption too. Otherwise the text is
    // shown untrimmed.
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
    // JSON numbers are read as doubles. The cast makes QString::number print plain digits: 1234567
    // stays "1234567", where the double overload would give "1.23457e+06". A missing count shows
    // 0.
    auto* count = new QLabel(
        QString::number(qint64(category.value(QLatin1String("items_count")).toDouble())), card);
    count->setObjectName(QStringLiteral("itemsCount"));
    count->setProperty("role", QStringLiteral("card-title"));
    facts->addWidget(count, 1, 0, Qt::AlignLeft | Qt::AlignVCenter);
    // A missing or non-boolean is_active reads as false, so the switch says "Inactive".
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
    // The empty third column takes the spare width, which keeps the two facts side by side at the
    // left.
    facts->setColumnStretch(2, 1);
    layout->addLayout(facts);
    // Keeps the contents at the top when the card is stretched taller than it needs.
    layout->addStretch(1);
    // this-> is required: the local button named toggle hides the method of the same name.
    connect(toggle, &QPushButton::clicked, this, [this, category]() { this->toggle(category); });
    return card;
}

// Sends the id alone, with no wanted state, so the service decides which way the status flips.
void CategoriesTab::toggle(const QJsonObject& category) {
    const qint64 id = frame::recordId(category);
    actions_->run(id, [this, id]() { return service_.toggleCategory(id); },
                  {QStringLiteral("Category status updated"),
                   QStringLiteral("Failed to toggle category status")},
                  {QStringLiteral("inventory-categories")});
}

// The delete call sits in a callback handed over together with the question, so nothing is sent
// from here directly. The id is copied into it, as the record reference may be gone by the time
// the user answers.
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
