/*
 * Shows the departments as a column of cards that is thrown away and rebuilt from the query's data
 * and two ids, one for the card being edited and one for the card asking to confirm a delete.
 * Buttons that switch a card's mode change an id and rebuild. Create, save and delete go through
 * the department service, and on success they meet in changed(), which reports the result, marks
 * the cached lists stale and rebuilds. openDialog() gives the query its key, and closing the card
 * clears the query again.
 */
#include "screens/personnel/departments_dialog.h"

#include "frame/cache/query_cache.h"
#include "frame/controls/empty_state.h"
#include "frame/controls/icon_button.h"
#include "frame/controls/look.h"
#include "frame/controls/spinner.h"
#include "screens/personnel/personnel_context.h"
#include "service/error_message.h"
#include "shell/metrics.h"
#include "shell/notifier.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace brenmoor::screens {

// Builds the add form and the empty card column once; later only the cards inside cards_ are
// replaced, so text typed into the add form survives a rebuild of the list.
DepartmentsDialog::DepartmentsDialog(PersonnelContext& context, QWidget* host)
    : DialogCard(context.screen.look, host, 560),
      context_(context),
      list_(new frame::Query(&context.screen.cache, this)) {
    setTitle(QStringLiteral("Manage Departments"));
    setMinimumCardHeight(600);
    setDescription(QStringLiteral("Create and manage staff departments"));

    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, metrics::kSpaceSm, 0);
    layout->setSpacing(metrics::kSpaceLg);

    auto* box = new QFrame(content);
    box->setProperty("role", QStringLiteral("panel"));
    auto* boxLayout = new QVBoxLayout(box);
    boxLayout->setContentsMargins(metrics::kSpaceLg, metrics::kSpaceLg, metrics::kSpaceLg,
                                  metrics::kSpaceLg);
    boxLayout->setSpacing(metrics::kSpaceSm);
    auto* heading = new QLabel(QStringLiteral("Add New Department"), box);
    heading->setProperty("role", QStringLiteral("card-title"));
    boxLayout->addWidget(heading);
    name_ = new QLineEdit(box);
    name_->setPlaceholderText(QStringLiteral("Department name (e.g. HR, Accounting)"));
    description_ = new QLineEdit(box);
    description_->setPlaceholderText(QStringLiteral("Description (optional)"));
    add_ = new QPushButton(QStringLiteral("Add Department"), box);
    add_->setProperty("variant", QStringLiteral("primary"));
    add_->setIcon(context.screen.look.icon(QStringLiteral("plus"), QStringLiteral("text-inverse")));
    // The name field starts empty and textChanged has not fired yet, so the first state has to be
    // set by hand.
    add_->setEnabled(false);
    boxLayout->addWidget(name_);
    boxLayout->addWidget(description_);
    boxLayout->addWidget(add_, 0, Qt::AlignRight);
    layout->addWidget(box);

    auto* cardsHost = new QWidget(content);
    cards_ = new QVBoxLayout(cardsHost);
    cards_->setContentsMargins(0, 0, 0, 0);
    cards_->setSpacing(metrics::kSpaceSm);
    layout->addWidget(cardsHost);
    layout->addStretch(1);
    setContent(content);

    connect(name_, &QLineEdit::textChanged, this,
            [this](const QString& text) { add_->setEnabled(isUsableName(text)); });
    // Return does not look at the button's enabled state, which is why create() tests the name
    // again itself.
    connect(name_, &QLineEdit::returnPressed, this, &DepartmentsDialog::create);
    connect(add_, &QPushButton::clicked, this, &DepartmentsDialog::create);
    connect(list_, &frame::Query::changed, this, &DepartmentsDialog::rebuildList);
    connect(this, &DialogCard::closed, list_, &frame::Query::clear);
}

void DepartmentsDialog::openDialog() {
    // Zero means that no card is in that mode. Both are reset so that a card left in edit or
    // confirm mode at the last closing comes back plain.
    editing_ = deleting_ = 0;
    open();
    list_->setKey({QStringLiteral("departments")}, context_.departmentsFetch());
    // Draws the current state at once, without relying on setKey() to emit a change.
    rebuildList();
    // Has to follow open(), which puts the focus on the overlay itself.
    name_->setFocus();
}

void DepartmentsDialog::rebuildList() {
    // takeAt() hands over the layout item but does not free its widget, so both are deleted here.
    // The widget is left to the event loop because the rebuild can be started by a click on a
    // button inside the very card being removed; deleting it directly would destroy the sender
    // while its signal is still running.
    while (QLayoutItem* item = cards_->takeAt(0)) {
        if (item->widget())
            item->widget()->deleteLater();
        delete item;
    }
    const frame::Look& look = context_.screen.look;
    if (list_->isLoading()) {
        cards_->addWidget(new frame::Spinner(look), 0, Qt::AlignCenter);
    } else {
        // Data that is not an array turns into an empty list here, so it shows the empty state
        // instead of failing.
        const QVariantList departments =
            QJsonValue::fromVariant(list_->data()).toArray().toVariantList();
        if (departments.isEmpty())
            cards_->addWidget(new frame::EmptyState(look, QStringLiteral("No departments yet"),
                                                    QString(), QStringLiteral("boxes")));
        for (const QVariant& d : departments)
            cards_->addWidget(departmentCard(d.toMap()));
    }
    // The cards may now be more, fewer or of another height, so the dialog is measured again.
    fitContent();
}

// Builds one of three forms of a card: input fields when the id is in editing_, the texts with a
// delete confirmation when it is in deleting_, and otherwise the texts with edit and delete
// buttons. The card is created without a parent and gets one when the caller adds it to cards_.
QWidget* DepartmentsDialog::departmentCard(const QVariantMap& department) {
    const frame::Look& look = context_.screen.look;
    const qint64 id = department.value(QStringLiteral("id")).toLongLong();
    const QString name = department.value(QStringLiteral("name")).toString();
    const QString description = department.value(QStringLiteral("description")).toString();

    auto* card = new QFrame;
    card->setProperty("role", QStringLiteral("card"));
    auto* layout = new QHBoxLayout(card);
    layout->setContentsMargins(metrics::kSpaceLg, metrics::kSpaceMd, metrics::kSpaceMd,
                               metrics::kSpaceMd);
    layout->setSpacing(metrics::kSpaceSm);

    if (editing_ == id) {
        auto* fields = new QVBoxLayout;
        auto* nameEdit = new QLineEdit(name, card);
        auto* descriptionEdit = new QLineEdit(description, card);
        descriptionEdit->setPlaceholderText(QStringLiteral("Description (optional)"));
        fields->addWidget(nameEdit);
        fields->addWidget(descriptionEdit);
        layout->addLayout(fields, 1);
        auto* cancel = new QPushButton(QStringLiteral("Cancel"), card);
        cancel->setProperty("variant", QStringLiteral("secondary"));
        auto* save = new QPushButton(QStringLiteral("Save"), card);
        save->setProperty("variant", QStringLiteral("primary"));
        // textChanged fires only on later edits, so the first state is taken from the stored name.
        save->setEnabled(isUsableName(name));
        layout->addWidget(cancel, 0, Qt::AlignTop);
        layout->addWidget(save, 0, Qt::AlignTop);
        // The button is the context object, so the connection ends together with the button the
        // lambda points to.
        connect(nameEdit, &QLineEdit::textChanged, save,
                [save](const QString& text) { save->setEnabled(isUsableName(text)); });
        connect(cancel, &QPushButton::clicked, this, [this]() {
            editing_ = 0;
            rebuildList();
        });
        // The two fields are children of the same card as the button, so their plain pointers hold
        // for as long as the button can be clicked. The texts are read at the click, before the
        // call starts.
        connect(save, &QPushButton::clicked, this, [this, id, nameEdit, descriptionEdit, save]() {
            // Keeps a second click from sending the same update again while the call runs.
            save->setEnabled(false);
            context_.departments.update(id, nameEdit->text(), descriptionEdit->text())
                ->then(
                    this,
                    [this](const QJsonValue&) {
                        // Must come before changed(), whose rebuild reads editing_ and would
                        // otherwise draw the fields again.
                        editing_ = 0;
                        changed(QStringLiteral("Department updated"));
                    },
                    [this, save = QPointer<QPushButton>(save)](const ServiceError& error) {
                        // The list may have been rebuilt while the call ran, which deletes this
                        // button; the guarded pointer is null then. editing_ is left alone, so the
                        // card stays in edit mode for another try.
                        if (save)
                            save->setEnabled(true);
                        context_.screen.app.notifier.error(
                            errorMessage(error, QStringLiteral("Failed to update department")));
                    });
        });
        return card;
    }

    auto* text = new QVBoxLayout;
    text->setSpacing(2);
    auto* title = new QLabel(name, card);
    title->setProperty("role", QStringLiteral("card-title"));
    text->addWidget(title);
    if (!description.isEmpty()) {
        auto* d = new QLabel(description, card);
        d->setProperty("role", QStringLiteral("muted"));
        d->setWordWrap(true);
        text->addWidget(d);
    }
    layout->addLayout(text, 1);

    // Deleting takes two clicks: the trash button only stores the id, and the call is sent from
    // the confirm button drawn here.
    if (deleting_ == id) {
        auto* confirm = new QPushButton(QStringLiteral("Delete"), card);
        confirm->setProperty("variant", QStringLiteral("danger"));
        auto* cancel = new frame::IconButton(look, QStringLiteral("x"), QStringLiteral("Cancel"));
        layout->addWidget(confirm);
        layout->addWidget(cancel);
        connect(cancel, &QToolButton::clicked, this, [this]() {
            deleting_ = 0;
            rebuildList();
        });
        connect(confirm, &QPushButton::clicked, this, [this, id, confirm]() {
            confirm->setEnabled(false);
            context_.departments.remove(id)->then(
                this,
                [this](const QJsonValue&) {
                    // Reset before changed() for the same reason as editing_ after a save.
                    deleting_ = 0;
                    changed(QStringLiteral("Department deleted"));
                },
                [this, confirm = QPointer<QPushButton>(confirm)](const ServiceError& error) {
                    // Null when a rebuild has replaced the card in the meantime. deleting_ keeps
                    // its value, so the confirmation stays on screen after a failure.
                    if (confirm)
                        confirm->setEnabled(true);
                    context_.screen.app.notifier.error(
                        errorMessage(error, QStringLiteral("Failed to delete department")));
                });
        });
    } else {
        auto* edit = new frame::IconButton(look, QStringLiteral("pencil"), QStringLiteral("Edit"));
        auto* remove = new frame::IconButton(look, QStringLiteral("trash-2"),
                                             QStringLiteral("Delete"), QStringLiteral("red"));
        layout->addWidget(edit);
        layout->addWidget(remove);
        connect(edit, &QToolButton::clicked, this, [this, id]() {
            // Entering one mode leaves the other, here and in the delete handler below, so at most
            // one of the two ids is set. With department 3 waiting for confirmation, a click on
            // edit for 5 gives editing_ 5 and deleting_ 0, and the rebuild turns card 3 plain
            // again.
            editing_ = id;
            deleting_ = 0;
            rebuildList();
        });
        connect(remove, &QToolButton::clicked, this, [this, id]() {
            deleting_ = id;
            editing_ = 0;
            rebuildList();
        });
    }
    return card;
}

// Reached from both the button and the Return key. The typed texts stay in the fields until the
// call succeeds, so a failure loses nothing.
void DepartmentsDialog::create() {
    if (!isUsableName(name_->text()))
        return;
    add_->setEnabled(false);
    context_.departments.create(name_->text(), description_->text())
        ->then(
            this,
            [this](const QJsonValue&) {
                // Clearing the name also runs the textChanged handler, which keeps the add button
                // disabled until a new name is typed.
                name_->clear();
                description_->clear();
                changed(QStringLiteral("Department created"));
            },
            [this](const ServiceError& error) {
                // The name can be edited while the call runs, so the button follows the present
                // text and is not simply enabled.
                add_->setEnabled(isUsableName(name_->text()));
                context_.screen.app.notifier.error(
                    errorMessage(error, QStringLiteral("Failed to create department")));
            });
}

// The common end of a successful create, update or delete. Callers reset their mode id first,
// because the rebuild at the end reads it.
void DepartmentsDialog::changed(const QString& success) {
    context_.screen.app.notifier.success(success);
    // Department names show in the staff lists too.
    context_.screen.cache.invalidateResources(
        {QStringLiteral("departments"), QStringLiteral("staff")});
    // Removes the finished edit or confirm form right away, without depending on a signal from the
    // query.
    rebuildList();
}

}  // namespace brenmoor::screens
