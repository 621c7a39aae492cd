/*
 * Builds a card with two stacked pages, a read-only list of pricing values and a form for changing
 * four of them, and switches between the two. A report fills the list and becomes the yardstick
 * for the form: opening the form copies the current values into its fields, and Save compares each
 * field with them. The differences go out one request at a time, each started by the reply to the
 * one before. The end of that chain closes the form and signals the owner to fetch prices again.
 */
#include "screens/reports/income_settings_box.h"

#include "frame/controls/form_field.h"
#include "frame/controls/icon_button.h"
#include "frame/controls/look.h"
#include "frame/controls/number_field.h"
#include "frame/controls/screen_blocks.h"
#include "frame/format/formatters.h"
#include "service/service_reply.h"
#include "shell/metrics.h"
#include "shell/notifier.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace brenmoor::screens {

namespace {

// The unit is appended after formatting, so the amount keeps the same grouping as the plain naira
// rows.
QString perLitre(const QJsonValue& v) {
    return frame::nairaGrouped(v.toVariant()) + QStringLiteral("/L");
}

}  // namespace

// Built once and returned by reference, so callers may hold on to it. The first member of each
// pair is at once the setting's key, the key into the report's settings and the field's object
// name; changing one breaks all three. Fields, and therefore requests, follow this order.
const QList<QPair<QString, QString>>& IncomeSettingsBox::editable() {
    static const QList<QPair<QString, QString>> keys{
        {QStringLiteral("brewery_fuel_price"), QStringLiteral("Brewery Fuel (/L)")},
        {QStringLiteral("yard_fuel_price"), QStringLiteral("Yard Fuel (/L)")},
        {QStringLiteral("driver_feeding"), QStringLiteral("Driver Feeding")},
        {QStringLiteral("tmate_feeding"), QStringLiteral("T-Mate Feeding")}};
    return keys;
}

IncomeSettingsBox::IncomeSettingsBox(const frame::Look& look, FleetService settings,
                                     Notifier& notifier, bool mayEdit, QWidget* parent)
    : QFrame(parent), settings_(settings), notifier_(notifier) {
    // The object name and the "role" properties are hooks for the style sheet and for lookups, so
    // they are part of the look and not just labels.
    setObjectName(QStringLiteral("incomeSettingsBox"));
    setProperty("role", QStringLiteral("card"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(metrics::kSpaceMd, metrics::kSpaceMd, metrics::kSpaceMd,
                               metrics::kSpaceMd);
    layout->setSpacing(metrics::kSpaceSm);
    auto* head = new QHBoxLayout;
    auto* title = new QLabel(QStringLiteral("Settings"), this);
    title->setProperty("role", QStringLiteral("card-title"));
    head->addWidget(title, 1);
    // Without the right to edit, edit_ stays null and nothing leads to the form, although the form
    // is still built. Code that touches edit_ has to check for null first.
    if (mayEdit) {
        edit_ =
            new frame::IconButton(look, QStringLiteral("pencil"), QStringLiteral("Edit settings"),
                                  QStringLiteral("text-muted"), this);
        connect(edit_, &QAbstractButton::clicked, this, &IncomeSettingsBox::openEditor);
        head->addWidget(edit_);
    }
    layout->addLayout(head);

    // The list is added first and the form second. isEditing, openEditor and closeEditor rely on
    // these positions, 0 and 1.
    pages_ = new QStackedWidget(this);
    linesPage_ = new QWidget(pages_);
    lines_ = new QGridLayout(linesPage_);
    lines_->setContentsMargins(0, 0, 0, 0);
    lines_->setHorizontalSpacing(metrics::kSpaceMd);
    lines_->setVerticalSpacing(metrics::kSpaceXs);
    pages_->addWidget(linesPage_);

    auto* editor = new QWidget(pages_);
    auto* form = new QVBoxLayout(editor);
    form->setContentsMargins(0, 0, 0, 0);
    form->setSpacing(metrics::kSpaceSm);
    for (const auto& [key, label] : editable()) {
        auto* input = new frame::NumberField(3, editor);
        input->setObjectName(key);
        form->addWidget(
            new frame::FormField(label, input, frame::FormField::Mark::None, QString(), editor));
        fields_.append({key, input});
    }
    auto* buttons = new QHBoxLayout;
    auto* cancel =
        makeButton(look, QStringLiteral("Cancel"), QString(), QStringLiteral("secondary"), editor);
    save_ = makeButton(look, QStringLiteral("Save"), QString(), QStringLiteral("primary"), editor);
    buttons->addWidget(cancel);
    buttons->addWidget(save_);
    form->addLayout(buttons);
    pages_->addWidget(editor);
    layout->addWidget(pages_);
    connect(cancel, &QPushButton::clicked, this, &IncomeSettingsBox::closeEditor);
    // Save compares texts, not numbers, against the same formatting that openEditor put into the
    // fields. A value typed over and then restored to its old text counts as unchanged.
    connect(save_, &QPushButton::clicked, this, [this]() {
        QList<QPair<QString, QString>> changed;
        for (const auto& [key, input] : std::as_const(fields_)) {
            if (input->text() != currentText(key))
                changed.append({key, input->text()});
        }
        // With nothing to send the form closes quietly: no notice and no saved signal, since no
        // price has moved.
        if (changed.isEmpty()) {
            closeEditor();
            return;
        }
        // Blocks a second click from starting another chain while this one runs. closeEditor
        // enables the button again at the end, and the error handler does so on failure.
        save_->setEnabled(false);
        sendNext(changed, false);
    });
}

QString IncomeSettingsBox::currentText(const QString& key) const {
    return frame::numberText(values_.value(key).toVariant());
}

// Takes over the report's settings and rebuilds the list from nothing. An open form keeps its
// typed texts, but Save will then compare them with the new values.
void IncomeSettingsBox::setReport(const IncomeReport& report) {
    values_ = report.settings;
    // takeAt hands over the layout item, and deleting the item does not delete its widget, so both
    // are deleted here. Rebuilding is needed because the number of rows depends on the report.
    while (QLayoutItem* item = lines_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    QList<QPair<QString, QString>> rows{
        {QStringLiteral("Global Rate/km"),
         frame::nairaGrouped(values_.value(QLatin1String("rate_per_km")).toVariant())}};
    // Sections priced at the global rate get no row of their own. With two sections and one
    // override the list has six rows: the global rate, one section rate, two fuels and two
    // feedings.
    for (const IncomeSection& s : report.sections) {
        if (s.isOverrideRate)
            rows.append(
                {s.label + QStringLiteral(" Rate"),
                 frame::nairaGrouped(QString::fromStdString(s.applicableRate.to_string()))});
    }
    rows.append({QStringLiteral("Brewery Fuel"),
                 perLitre(values_.value(QLatin1String("brewery_fuel_price")))});
    rows.append(
        {QStringLiteral("Yard Fuel"), perLitre(values_.value(QLatin1String("yard_fuel_price")))});
    rows.append({QStringLiteral("Driver Feeding"),
                 frame::nairaGrouped(values_.value(QLatin1String("driver_feeding")).toVariant())});
    rows.append({QStringLiteral("T-Mate Feeding"),
                 frame::nairaGrouped(values_.value(QLatin1String("tmate_feeding")).toVariant())});
    for (int i = 0; i < rows.size(); ++i) {
        auto* name = new QLabel(rows.at(i).first, linesPage_);
        name->setProperty("role", QStringLiteral("muted"));
        name->setWordWrap(true);
        auto* value = new QLabel(rows.at(i).second, linesPage_);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        lines_->addWidget(name, i, 0);
        lines_->addWidget(value, i, 1);
    }
}

// Page 1 is the form, by the order in which the constructor added the pages.
bool IncomeSettingsBox::isEditing() const {
    return pages_->currentIndex() == 1;
}

// Returns null for a key that editable() does not list.
QLineEdit* IncomeSettingsBox::field(const QString& key) const {
    for (const auto& [k, input] : fields_) {
        if (k == key)
            return input;
    }
    return nullptr;
}

// The fields are refilled on each opening, so texts left behind by a cancelled edit do not come
// back.
void IncomeSettingsBox::openEditor() {
    for (const auto& [key, input] : std::as_const(fields_))
        input->setText(currentText(key));
    pages_->setCurrentIndex(1);
    if (edit_ != nullptr)
        edit_->setVisible(false);
}

// Shared end of Cancel, of a Save without changes and of a completed chain, which is why it also
// enables Save again.
void IncomeSettingsBox::closeEditor() {
    pages_->setCurrentIndex(0);
    if (edit_ != nullptr)
        edit_->setVisible(true);
    save_->setEnabled(true);
}

// Sends the first pending setting and calls itself from the reply with the rest. With two changes
// A and B, the first call sends A and keeps [B]; A's reply sends B and keeps []; B's reply arrives
// at the empty list and finishes. The list is passed by value, so each waiting reply owns its own
// remainder.
void IncomeSettingsBox::sendNext(QList<QPair<QString, QString>> pending, bool sentAny) {
    // Reached only after the last reply, as Save never starts with an empty list. The form is
    // closed before saved is emitted, so listeners already see isEditing() as false.
    if (pending.isEmpty()) {
        notifier_.success(QStringLiteral("Settings updated"));
        closeEditor();
        emit saved();
        return;
    }
    const auto [key, value] = pending.takeFirst();
    settings_.updateSetting(key, value)
        ->then(
            this,
            [this, pending, key = key, value = value](const QJsonValue&) {
                // Records the accepted value at once. If a later setting fails, the next Save
                // compares with this value and need not send the setting again.
                values_.insert(key, value);
                sendNext(pending, true);
            },
            [this, sentAny](const ServiceError&) {
                notifier_.error(QStringLiteral("Failed to update settings"));
                save_->setEnabled(true);
                // Settings accepted before the failure are in force, so the owner must still hear
                // of them. If the very first request failed nothing has changed and no signal goes
                // out.
                if (sentAny)
                    emit saved();
            });
}

}  // namespace brenmoor::screens
