/*
 * Shows the chart of accounts as a foldable table and edits it through two side panels, one for
 * groups and one for ledgers. The list fetches the whole chart in one answer; rowsOf hands it to
 * tree_, and the rows tree_ lays out become table records carrying drawing hints in underscored
 * members. A click on a group changes the fold in tree_ and has the list lay out its answer again.
 * Row actions go through runAction, which opens a panel filled from the row or asks before
 * deleting. The two forms share the saving_ flag, so one save runs at a time, and an editing id of
 * 0 means the form creates a record.
 */
#include "screens/accounting/chart_screen.h"

#include "frame/cache/query_cache.h"
#include "frame/cache/service_fetch.h"
#include "frame/controls/busy_button.h"
#include "frame/controls/data_table.h"
#include "frame/controls/form_field.h"
#include "frame/controls/look.h"
#include "frame/controls/number_field.h"
#include "frame/controls/record_actions.h"
#include "frame/controls/record_table_model.h"
#include "frame/controls/searchable_picker.h"
#include "frame/controls/side_panel.h"
#include "frame/format/json_fields.h"
#include "frame/list/list_controller.h"
#include "frame/list/list_screen.h"
#include "frame/list/row_delegate.h"
#include "screens/accounting/accounting_labels.h"
#include "service/app_context.h"
#include "service/service_reply.h"
#include "shell/metrics.h"
#include "shell/notifier.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QJsonArray>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace brenmoor::screens {

namespace {

using frame::ColumnKind;
using frame::TableColumn;
using Labels = AccountingLabels;

// Both keys go with every save and delete on this screen, because a group's record carries its
// ledgers inside it and a change to either kind can alter both sets of data.
const QString kGroups = QStringLiteral("accounting-groups");
const QString kLedgers = QStringLiteral("accounting-ledgers");

// Works only on records that went through rowRecord, which adds "_kind". A record straight from
// the service has no such member and would count as a ledger.
bool isGroup(const QJsonObject& row) {
    return row.value(QLatin1String("_kind")).toString() == QLatin1String("group");
}

// The record a table row shows: the group or ledger itself, plus how it is drawn.
QJsonObject rowRecord(const ChartRow& r) {
    // The service's own members stay in the record beside the added ones, because the same row
    // later comes back through runAction and fills the forms. The added names begin with an
    // underscore to keep them apart from the service's.
    QJsonObject o = r.record;
    const bool group = r.kind == ChartRow::Kind::Group;
    o.insert(QStringLiteral("_kind"), group ? QStringLiteral("group") : QStringLiteral("ledger"));
    // Indented by depth; a group row shows its expand mark and an open or closed folder, a
    // ledger row keeps the expand mark's slot so names line up. An inactive ledger is struck
    // through and greyed.
    QStringList tone{QStringLiteral("indent:%1").arg(r.depth)};
    if (group) {
        // A group with nothing under it gets the empty "icon:" slot, so its folder still lines up
        // with those of its neighbours.
        tone << (!r.expandable ? QStringLiteral("icon:")
                 : r.expanded  ? QStringLiteral("icon:chevron-down")
                               : QStringLiteral("icon:chevron-right"))
             << (r.expanded ? QStringLiteral("icon:folder-open") : QStringLiteral("icon:folder"));
    } else {
        tone << QStringLiteral("icon:");
        // A ledger without an "is_active" member counts as active, here as in the badge column and
        // the ledger form.
        if (!o.value(QLatin1String("is_active")).toBool(true))
            tone << QStringLiteral("muted") << QStringLiteral("struck");
    }
    // The hints are joined by spaces into one string. A closed group with contents at depth 1
    // gives "indent:1 icon:chevron-right icon:folder"; an inactive ledger at depth 2 gives
    // "indent:2 icon: muted struck".
    o.insert(QStringLiteral("_tone"), tone.join(QLatin1Char(' ')));
    o.insert(QStringLiteral("_label"), o.value(QLatin1String("name")).toString());
    return o;
}

// The actions column has to stay last: the click handler in the constructor finds it by position,
// as columnCount() - 1, to keep clicks there from folding a group.
QList<TableColumn> columns() {
    // The returned function keeps just the pointer and reads it each time a cell is asked for, so
    // pass a string literal or other text that lives as long as the column.
    const auto text = [](const char* member) {
        return [member](const QJsonObject& o) -> QVariant {
            return o.value(QLatin1String(member)).toString();
        };
    };
    TableColumn account{
        QStringLiteral("Account"),
        [](const QJsonObject& o) -> QVariant { return o.value("_label").toString(); },
        Qt::AlignLeft | Qt::AlignVCenter, nullptr, ColumnKind::Name};
    account.tone = [](const QJsonObject& o) { return o.value(QLatin1String("_tone")).toString(); };
    TableColumn code{QStringLiteral("Code"),
                     [](const QJsonObject& o) -> QVariant {
                         // A group's code cell is left blank, while a ledger without a code shows
                         // a dash, so that a missing code can be told from a row that has none by
                         // nature.
                         if (isGroup(o))
                             return QString();
                         const QString c = o.value(QLatin1String("code")).toString();
                         return c.isEmpty() ? QStringLiteral("—") : c;
                     },
                     Qt::AlignLeft | Qt::AlignVCenter, nullptr, ColumnKind::Code};
    TableColumn type{QStringLiteral("Account Type"), text("account_type"),
                     Qt::AlignLeft | Qt::AlignVCenter, nullptr, ColumnKind::Text};
    type.tone = [](const QJsonObject&) { return QStringLiteral("muted"); };
    TableColumn opening{QStringLiteral("Opening Balance"),
                        [](const QJsonObject& o) -> QVariant {
                            return isGroup(o) ? QString() : Labels::openingBalance(o);
                        },
                        Qt::AlignRight | Qt::AlignVCenter, nullptr, ColumnKind::Amount};
    TableColumn badge{QStringLiteral("Nature"),
                      [](const QJsonObject& o) -> QVariant {
                          // The one badge column serves both kinds of row: a group shows its
                          // nature in capitals, and a ledger shows a badge only when it is
                          // inactive.
                          if (isGroup(o))
                              return o.value(QLatin1String("nature")).toString().toUpper();
                          return o.value(QLatin1String("is_active")).toBool(true)
                                     ? QString()
                                     : QStringLiteral("inactive");
                      },
                      Qt::AlignLeft | Qt::AlignVCenter, nullptr, ColumnKind::Badge};
    badge.tone = [](const QJsonObject& o) {
        // Indexed by natureIndex, so the order here must follow the order of the natures, and a
        // sixth nature needs a sixth tone. A negative index, like any ledger row, falls back to
        // gray.
        static const char* tones[] = {"green", "red", "purple", "blue", "orange"};
        const int i = Labels::natureIndex(o.value(QLatin1String("nature")).toString());
        return isGroup(o) && i >= 0 ? QString::fromLatin1(tones[i]) : QStringLiteral("gray");
    };
    TableColumn actions{QString(), [](const QJsonObject&) -> QVariant { return QString(); },
                        Qt::AlignRight | Qt::AlignVCenter, nullptr, ColumnKind::Actions};
    return {account, code, type, opening, badge, actions};
}

}  // namespace

// The declaration keeps the pointer to the tree and not a copy, which is how a fold made by the
// screen shows up the next time rowsOf runs. The service is copied into the fetch function.
frame::ListDeclaration ChartScreen::declaration(AccountingService service, ChartTree* tree,
                                                bool mayChange) {
    frame::ListDeclaration d;
    d.resource = kGroups;
    d.title = QStringLiteral("Chart of Accounts");
    d.subtitle = QStringLiteral("Account groups and ledger accounts, by nature");
    // The whole chart in one answer: no search, filters or pages.
    d.searchName = QString();
    d.pageSizes = {};
    d.paged = false;
    d.clearButton = false;
    d.emptyTitle = QStringLiteral("No accounts found.");
    d.emptyHint = mayChange
                      ? QStringLiteral("Start the chart with \"New Group\", then add its ledgers.")
                      : QStringLiteral("A superadmin sets up the chart of accounts.");
    d.emptyIcon = QStringLiteral("book-open");
    d.columns = columns();
    // The groups as the tree shows them, with what is folded kept across answers.
    d.rowsOf = [tree](const QJsonValue& answer) {
        // An answer that is not an array leaves the tree's groups as they were. Handing the same
        // answer in again is harmless, since setGroups keeps the folds once it has seen a chart
        // with groups; the rows can therefore be laid out anew after a toggle without losing it.
        if (answer.isArray())
            tree->setGroups(answer.toArray());
        QJsonArray records;
        for (const ChartRow& r : tree->rows())
            records.append(rowRecord(r));
        return records;
    };
    // The lambda is mutable because groups() is not a const method and the captured service would
    // otherwise be const.
    d.fetch = [service](const QueryParams&) mutable { return service.groups(); };
    return d;
}

ChartScreen::ChartScreen(const frame::ScreenContext& context, AccountingService service,
                         QWidget* parent)
    : QWidget(parent),
      context_(context),
      service_(service),
      actions_(new frame::RecordActions(context, this)) {
    setObjectName(QStringLiteral("chartScreen"));
    const frame::Look& look = context.look;
    // Read once, when the screen is built. The empty list's hint, the New Group button and the row
    // actions all follow this one value, so they agree with each other.
    const bool mayChange = context.access.allows(frame::GuardedAction::ChangeChartOfAccounts);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    list_ = new frame::ListScreen(context, declaration(service, &tree_, mayChange), this);
    layout->addWidget(list_);
    if (mayChange) {
        auto* add = frame::makeButton(look, QStringLiteral("New Group"), QStringLiteral("plus"),
                                      QStringLiteral("primary"), this);
        add->setObjectName(QStringLiteral("newGroup"));
        list_->addHeaderAction(add);
        connect(add, &QPushButton::clicked, this, [this]() { openGroup({}); });
    }
    frame::DataTable* rows = list_->table();

    // A row's actions appear under the mouse, as a tree row's controls do.
    rows->rowDelegate()->setActionsOnHover(true);
    rows->rowDelegate()->setActionSource([mayChange](const QJsonObject& row) {
        QList<frame::RowAction> list;
        if (!mayChange)
            return list;
        // What a row offers depends on its kind and on "is_system". An ordinary group has all four
        // actions and a system group just the two that add beneath it; an ordinary ledger has edit
        // and delete, and a system ledger edit alone.
        const bool system = row.value(QLatin1String("is_system")).toBool();
        if (isGroup(row)) {
            list.append({QStringLiteral("add-ledger"), QStringLiteral("plus"),
                         QStringLiteral("Add Ledger"), QStringLiteral("green")});
            list.append({QStringLiteral("add-group"), QStringLiteral("boxes"),
                         QStringLiteral("Add Sub-Group"), QStringLiteral("blue")});
        }
        if (!isGroup(row) || !system)
            list.append({QStringLiteral("edit"), QStringLiteral("pencil"), QStringLiteral("Edit")});
        if (!system)
            list.append({QStringLiteral("delete"), QStringLiteral("trash-2"),
                         QStringLiteral("Delete"), QStringLiteral("red")});
        return list;
    });
    connect(list_, &frame::ListScreen::actionTriggered, this, &ChartScreen::runAction);
    connect(rows, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        // The last column holds the row's action buttons; without this check, a click on one of
        // them in a group's row would also fold or unfold the group.
        if (index.column() == model()->columnCount() - 1)
            return;
        const QJsonObject row = model()->record(index.row());
        if (isGroup(row)) {
            // The toggle changes only the set of open groups in tree_. The table shows nothing of
            // it until showAnswer has the rows laid out again, so the two calls belong together in
            // this order.
            tree_.toggle(frame::recordId(row));
            list_->showAnswer();
        }
    });

    // The group form.
    groupPanel_ = floating_.keep(new frame::SidePanel(look, context.overlayHost));
    groupForm_ = frame::makePanelForm(look, QStringLiteral("Create Group"));
    groupName_ = new QLineEdit;
    groupName_->setPlaceholderText(QStringLiteral("e.g. Motor Vehicle Expenses"));
    nature_ = new QComboBox;
    // Each item carries the nature's value as its data beside the label. submitGroup sends that
    // value, and openGroup selects by it, so the label can change without touching what is sent.
    for (const AccountingLabels::Nature& n : Labels::natures())
        nature_->addItem(n.label, n.value);
    displayOrder_ = new frame::NumberField(0);
    groupForm_.fields->addWidget(
        new frame::FormField(QStringLiteral("Group Name"), true, groupName_));
    natureField_ = new frame::FormField(QStringLiteral("Nature"), true, nature_);
    groupForm_.fields->addWidget(natureField_);
    groupForm_.fields->addWidget(
        new frame::FormField(QStringLiteral("Display Order"), false, displayOrder_));
    groupPanel_->setContent(groupForm_.widget);
    connect(groupForm_.cancel, &QPushButton::clicked, groupPanel_, &frame::SidePanel::close);
    connect(groupForm_.submit, &QPushButton::clicked, this, &ChartScreen::submitGroup);
    // Checked at each keystroke, so the submit button follows the name as it is typed. The ledger
    // form does the same for its name and its group.
    connect(groupName_, &QLineEdit::textChanged, this, &ChartScreen::updateSubmits);

    // The ledger form.
    ledgerPanel_ = floating_.keep(new frame::SidePanel(look, context.overlayHost));
    ledgerPanel_->setDescription(QStringLiteral("Individual account within a group"));
    ledgerForm_ = frame::makePanelForm(look, QStringLiteral("Create Ledger"));
    ledgerGroup_ = new frame::SearchablePicker(look);
    ledgerGroup_->setPlaceholder(QStringLiteral("Select group…"));
    ledgerName_ = new QLineEdit;
    ledgerName_->setPlaceholderText(QStringLiteral("e.g. Cash at Hand"));
    ledgerCode_ = new QLineEdit;
    ledgerCode_->setPlaceholderText(QStringLiteral("e.g. 1101"));
    ledgerType_ = new QLineEdit;
    ledgerType_->setPlaceholderText(QStringLiteral("e.g. Bank, Cash, Creditor"));
    opening_ = new frame::NumberField(2);
    opening_->setPlaceholderText(QStringLiteral("0.00"));
    side_ = new QComboBox;
    side_->addItem(QStringLiteral("Dr"), QStringLiteral("Dr"));
    side_->addItem(QStringLiteral("Cr"), QStringLiteral("Cr"));
    active_ = new QCheckBox(QStringLiteral("Active"));
    ledgerForm_.fields->addWidget(
        new frame::FormField(QStringLiteral("Account Group"), true, ledgerGroup_));
    ledgerForm_.fields->addWidget(
        new frame::FormField(QStringLiteral("Ledger Name"), true, ledgerName_));
    ledgerForm_.fields->addLayout(frame::FormField::pair(
        new frame::FormField(QStringLiteral("Code"), false, ledgerCode_),
        new frame::FormField(QStringLiteral("Account Type"), false, ledgerType_)));
    ledgerForm_.fields->addLayout(frame::FormField::pair(
        new frame::FormField(ChartTree::openingBalanceLabel(context.clock.today()), false,
                             opening_),
        new frame::FormField(QStringLiteral("Dr / Cr"), false, side_)));
    activeField_ = new frame::FormField(QStringLiteral("Status"), false, active_);
    ledgerForm_.fields->addWidget(activeField_);
    ledgerPanel_->setContent(ledgerForm_.widget);
    connect(ledgerForm_.cancel, &QPushButton::clicked, ledgerPanel_, &frame::SidePanel::close);
    connect(ledgerForm_.submit, &QPushButton::clicked, this, &ChartScreen::submitLedger);
    connect(ledgerName_, &QLineEdit::textChanged, this, &ChartScreen::updateSubmits);
    connect(ledgerGroup_, &frame::SearchablePicker::valueChanged, this,
            &ChartScreen::updateSubmits);
}

frame::Query* ChartScreen::query() const {
    return list_->controller()->query();
}
frame::DataTable* ChartScreen::table() const {
    return list_->table();
}
frame::RecordTableModel* ChartScreen::model() const {
    return list_->model();
}

// Sets both submit buttons together because both depend on saving_: while either form is being
// saved, neither can be sent. A name of spaces alone counts as empty, and a ledger also needs a
// group. Call it after each change to saving_, which has no signal of its own.
void ChartScreen::updateSubmits() {
    groupForm_.submit->setEnabled(!saving_ && !groupName_->text().trimmed().isEmpty());
    ledgerForm_.submit->setEnabled(!saving_ && !ledgerName_->text().trimmed().isEmpty() &&
                                   !ledgerGroup_->value().toString().isEmpty());
}

void ChartScreen::openGroup(const QJsonObject& group, const QJsonObject& parent) {
    // An empty record has the id 0, and that 0 is kept as the mark for "create" until submitGroup
    // passes it to saveGroup.
    editingGroup_ = frame::recordId(group);
    const bool adding = editingGroup_ == 0;
    groupPanel_->setTitle(adding ? QStringLiteral("New Account Group")
                                 : QStringLiteral("Edit Account Group"));
    groupPanel_->setDescription(adding ? QStringLiteral("Add a group to the chart of accounts")
                                       : QString());
    groupForm_.submit->setText(adding ? QStringLiteral("Create Group")
                                      : QStringLiteral("Update Group"));
    groupName_->setText(group.value(QLatin1String("name")).toString());
    displayOrder_->setText(QString::number(group.value(QLatin1String("display_order")).toInt()));
    // The nature can be chosen only for a new group. An edit hides the field, as groupBody leaves
    // the nature out of an update.
    natureField_->setVisible(adding);
    // A sub-group starts with its parent's nature and a top group with "expense". This is only a
    // proposal, as the field is visible and can be changed before sending.
    const QString proposed = parent.isEmpty() ? QStringLiteral("expense")
                                              : parent.value(QLatin1String("nature")).toString();
    frame::selectValue(nature_, proposed);
    // The parent has no field in the form, so it is settled here and held until submitGroup. A new
    // top group gets null, a new sub-group the id of its parent, and an edited group the parent it
    // already has, so that saving a new name does not move it.
    groupParent_ = adding ? (parent.isEmpty() ? QJsonValue(QJsonValue::Null)
                                              : QJsonValue(double(frame::recordId(parent))))
                          : group.value(QLatin1String("parent_id"));
    // A record without "parent_id" yields an undefined value, and QJsonObject drops a member set
    // to undefined. Null keeps the member in the body.
    if (groupParent_.isUndefined())
        groupParent_ = QJsonValue(QJsonValue::Null);
    // Needed although setText is connected to this check: QLineEdit emits textChanged only when
    // the text differs, so opening a blank form over a blank one would signal nothing.
    updateSubmits();
    groupPanel_->open();
    groupName_->setFocus();
}

void ChartScreen::openLedger(const QJsonObject& ledger, qint64 groupId) {
    editingLedger_ = frame::recordId(ledger);
    const bool adding = editingLedger_ == 0;
    ledgerPanel_->setTitle(adding ? QStringLiteral("New Ledger Account")
                                  : QStringLiteral("Edit Ledger Account"));
    ledgerForm_.submit->setText(adding ? QStringLiteral("Create Ledger")
                                       : QStringLiteral("Update Ledger"));
    // A new ledger starts from the defaults of LedgerInput, which are the Dr side and active, with
    // just the group filled in from the row it was opened on.
    LedgerInput input = adding ? LedgerInput{} : ChartTree::ledgerInput(ledger);
    if (adding)
        input.groupId = QString::number(groupId);
    // The options are read from the tree at each opening, as groups may have come or gone since
    // the last one, and they are set before the value so that the value has an option to match.
    ledgerGroup_->setOptions(tree_.groupOptions());
    ledgerGroup_->setValue(input.groupId);
    ledgerName_->setText(input.name);
    ledgerCode_->setText(input.code);
    ledgerType_->setText(input.accountType);
    // A zero balance is shown as an empty field with its 0.00 placeholder. ledgerBody turns an
    // empty field back into 0, so opening and saving such a ledger leaves the balance alone.
    opening_->setText(input.openingBalance == QLatin1String("0") ? QString()
                                                                 : input.openingBalance);
    frame::selectValue(side_, input.side);
    active_->setChecked(input.active);
    // The status can be set only on an existing ledger; submitLedger sends a new one as active
    // whatever the hidden box holds.
    activeField_->setVisible(!adding);
    opening_->setProperty("adding", adding);
    updateSubmits();
    ledgerPanel_->open();
    ledgerName_->setFocus();
}

// The ids are those given to the rows by the action source in the constructor, and a new action
// needs an entry in both places. An id not listed here does nothing.
void ChartScreen::runAction(const QString& id, const QJsonObject& row) {
    if (id == QLatin1String("add-ledger")) {
        openLedger({}, frame::recordId(row));
    } else if (id == QLatin1String("add-group")) {
        // The row goes in as the parent, with an empty record as the group. Passing it first, as
        // the edit below does, would change the row's own group instead.
        openGroup({}, row);
    } else if (id == QLatin1String("edit")) {
        if (isGroup(row))
            openGroup(row);
        else
            openLedger(row);
    } else if (id == QLatin1String("delete")) {
        askDelete(row);
    }
}

void ChartScreen::submitGroup() {
    if (saving_ || groupName_->text().trimmed().isEmpty())
        return;
    const bool adding = editingGroup_ == 0;
    GroupInput input;
    input.name = groupName_->text();
    input.nature = nature_->currentData().toString();
    input.displayOrder = displayOrder_->text();
    input.parentId = groupParent_;
    // Set before the request goes out, so that a second submit from either form meets the check at
    // the top of its method and returns.
    saving_ = true;
    updateSubmits();
    ServiceReply* reply = service_.saveGroup(editingGroup_, ChartTree::groupBody(input, adding));
    actions_->save(reply,
                   {adding ? QStringLiteral("Group created") : QStringLiteral("Group updated"),
                    QStringLiteral("Failed")},
                   {kGroups, kLedgers}, [this]() { groupPanel_->close(); });
    groupForm_.submit->setBusy(true);
    // The reset hangs on the reply itself and not on the callback that closes the panel, so the
    // form does not depend on that callback to become usable again.
    reply->finally(this, [this]() {
        saving_ = false;
        groupForm_.submit->setBusy(false);
        updateSubmits();
    });
}

void ChartScreen::submitLedger() {
    if (saving_)
        return;
    LedgerInput input;
    input.groupId = ledgerGroup_->value().toString();
    input.name = ledgerName_->text();
    input.code = ledgerCode_->text();
    input.accountType = ledgerType_->text();
    input.openingBalance = opening_->text();
    input.side = side_->currentData().toString();
    // The box counts only in an edit. For a new ledger it is hidden, and the value is true.
    input.active = editingLedger_ == 0 || active_->isChecked();
    const std::optional<QJsonObject> body = ChartTree::ledgerBody(input);
    // A refused balance ends here, before saving_ is set and before a request is made. The panel
    // stays open with what was typed, and there is no state to undo.
    if (!body) {
        context_.app.notifier.error(ChartTree::openingBalanceProblem(input.openingBalance));
        return;
    }
    const bool adding = editingLedger_ == 0;
    saving_ = true;
    updateSubmits();
    ServiceReply* reply = service_.saveLedger(editingLedger_, *body);
    actions_->save(reply,
                   {adding ? QStringLiteral("Ledger created") : QStringLiteral("Ledger updated"),
                    QStringLiteral("Failed")},
                   {kGroups, kLedgers}, [this]() { ledgerPanel_->close(); });
    ledgerForm_.submit->setBusy(true);
    reply->finally(this, [this]() {
        saving_ = false;
        ledgerForm_.submit->setBusy(false);
        updateSubmits();
    });
}

void ChartScreen::askDelete(const QJsonObject& row) {
    const bool group = isGroup(row);
    const qint64 id = frame::recordId(row);
    const QString question =
        (group ? QStringLiteral("Delete group \"%1\"?") : QStringLiteral("Delete ledger \"%1\"?"))
            .arg(row.value(QLatin1String("name")).toString());
    // Groups and ledgers number their ids apart; a group's delete runs under its negative id.
    const qint64 busyId = group ? -id : id;
    // The busy check comes first, so no question is asked about a record whose delete is still
    // running. With the sign, deleting group 7 is tracked as -7 and does not block ledger 7.
    if (actions_->isBusy(busyId) || !prompt_.ask(window(), question))
        return;
    actions_->run(busyId,
                  [this, id, group]() {
                      // The service gets the plain id; the negative one serves only to track the
                      // running delete. The call sits inside the function given to run, so it is
                      // not made while the question is still open.
                      return group ? service_.deleteGroup(id) : service_.deleteLedger(id);
                  },
                  {group ? QStringLiteral("Group deleted") : QStringLiteral("Ledger deleted"),
                   QStringLiteral("Failed")},
                  {kGroups, kLedgers});
}

}  // namespace brenmoor::screens
