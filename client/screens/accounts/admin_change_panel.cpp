/*
 * Edits the role and type of one administrator in a side panel. open() stores the record and loads
 * it into the two combo boxes, roleChanged() shows the type field while the role is admin, and
 * save() builds the request from the boxes and the stored record. The request goes through the
 * RecordActions passed in, which asks first and then runs it. open() must come before save(),
 * since the record's id is read from there.
 */
#include "screens/accounts/admin_change_panel.h"

#include "frame/controls/busy_button.h"
#include "frame/controls/form_field.h"
#include "frame/controls/record_actions.h"
#include "frame/controls/side_panel.h"
#include "frame/format/json_fields.h"
#include "screens/accounts/account_rules.h"

#include <QComboBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace brenmoor::screens {

AdminChangePanel::AdminChangePanel(const frame::ScreenContext& context, AccountsService service,
                                   frame::RecordActions& actions, QObject* parent)
    : QObject(parent), service_(service), actions_(actions) {
    panel_ = floating_.keep(new frame::SidePanel(context.look, context.overlayHost));
    panel_->setObjectName(QStringLiteral("adminChangePanel"));
    panel_->setTitle(QStringLiteral("Change Admin Type"));
    form_ = frame::makePanelForm(context.look, QStringLiteral("Save Changes"));
    form_.submit->setObjectName(QStringLiteral("adminChangeSave"));
    role_ = new QComboBox;
    role_->setObjectName(QStringLiteral("adminChangeRole"));
    // The value is kept as item data; the rest of the class reads currentData(), so labels can be
    // reworded without affecting requests.
    for (const auto& [label, value] : account_rules::roleChoices())
        role_->addItem(label, value);
    type_ = new QComboBox;
    type_->setObjectName(QStringLiteral("adminChangeType"));
    for (const auto& [label, value] : account_rules::adminTypeChoices(true))
        type_->addItem(label, value);
    typeField_ = new frame::FormField(QStringLiteral("Admin Type"), true, type_);
    form_.fields->addWidget(new frame::FormField(QStringLiteral("Role"), true, role_));
    form_.fields->addWidget(typeField_);
    panel_->setContent(form_.widget);
    // Connected after the boxes are filled, because adding the first item to an empty combo box
    // already emits currentIndexChanged, and roleChanged() needs typeField_ to exist.
    connect(role_, &QComboBox::currentIndexChanged, this, &AdminChangePanel::roleChanged);
    connect(form_.cancel, &QPushButton::clicked, panel_, &frame::SidePanel::close);
    connect(form_.submit, &QPushButton::clicked, this, &AdminChangePanel::save);
}

void AdminChangePanel::open(const QJsonObject& admin) {
    admin_ = admin;
    const QString name = admin.value(QLatin1String("name")).toString();
    panel_->setDescription(name + QStringLiteral(" \u2014 ") +
                           admin.value(QLatin1String("email")).toString());
    frame::selectValue(role_, admin.value(QLatin1String("role")).toString());
    const QString type = admin.value(QLatin1String("admin_type")).toString();
    // A superadmin has no type, so Logistic is preselected and the box holds a valid choice if the
    // role is switched to admin.
    frame::selectValue(type_, type.isEmpty() ? QStringLiteral("admin_logistic") : type);
    // Selecting the role that is already current emits no signal, so the field's visibility is set
    // explicitly.
    roleChanged();
    panel_->open();
}

void AdminChangePanel::roleChanged() {
    typeField_->setVisible(role_->currentData().toString() == QLatin1String("admin"));
}

void AdminChangePanel::save() {
    const qint64 id = frame::recordId(admin_);
    const QString role = role_->currentData().toString();
    const bool admin = role == QLatin1String("admin");
    QJsonObject change{{QStringLiteral("role"), role}};
    // Sent for both roles: turning an admin_hr admin into a superadmin sends admin_type as null,
    // so the old type is not left out of the request unnoticed.
    change.insert(QStringLiteral("admin_type"),
                  admin ? QJsonValue(type_->currentData().toString()) : QJsonValue());
    // The name and the new role enter the question through a single arg() call, so a name
    // containing "%2" is inserted as typed. For admin_hr the question reads "Make … Hr admin?".
    const QString name = admin_.value(QLatin1String("name")).toString();
    const QString becomes = admin ? account_rules::adminTypeLabel(type_->currentData().toString()) +
                                        QStringLiteral(" admin")
                                  : QStringLiteral("superadmin");
    // The id and the change are captured by value, so opening the panel for another record does
    // not alter a question already asked.
    actions_.confirmThenRun(
        id,
        {QStringLiteral("Change Admin Type"),
         QStringLiteral("Make %1 %2? What they may do changes from their next request.")
             .arg(name.isEmpty() ? QStringLiteral("this admin") : name, becomes),
         QStringLiteral("Change"), frame::ConfirmKind::Warning},
        [this, id, change]() {
            // Closing here, not in save(), leaves the panel and its selection in place while the
            // question is unanswered. It closes before the reply is known.
            panel_->close();
            return service_.updateAdmin(id, change);
        },
        {QStringLiteral("Admin updated successfully"), QStringLiteral("Failed to update admin")},
        {QStringLiteral("admins")});
}

}  // namespace brenmoor::screens
