/*
 * Shows the trucks one person has driven as a column of cards. openFor sets the heading, opens the
 * dialog and then requests the history; showEntries receives the answer and builds the content in
 * one go, an error box or an empty notice where there is nothing to list, else a card per entry.
 * The is_current flag of an entry decides its look, its badge and the wording of its end date, so
 * the current assignment stands out in whatever place it arrives.
 */
#include "screens/personnel/truck_history_dialog.h"

#include "frame/controls/empty_state.h"
#include "frame/controls/look.h"
#include "frame/controls/spinner.h"
#include "frame/controls/status_badge.h"
#include "frame/format/formatters.h"
#include "screens/personnel/personnel_cells.h"
#include "screens/personnel/personnel_context.h"
#include "shell/metrics.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace brenmoor::screens {

TruckHistoryDialog::TruckHistoryDialog(PersonnelContext& context, QWidget* host)
    : DialogCard(context.screen.look, host, 560), context_(context) {
    setTitle(QStringLiteral("Truck Assignment History"));
}

QString TruckHistoryDialog::vehicleText(const QJsonObject& entry) {
    // Only fields with text are collected, so the separator appears just between two present
    // names: a brand without a model gives the brand alone, and neither gives an empty string, for
    // which showEntries adds no line.
    QStringList parts;
    for (const char* field : {"truck_brand", "truck_model"}) {
        const QString text = personnel_cells::textMember(entry, field);
        if (!text.isEmpty())
            parts.append(text);
    }
    return parts.join(QStringLiteral(" \u00b7 "));
}

QString TruckHistoryDialog::unassignedText(const QJsonObject& entry) {
    // The flag is looked at first, so a current entry reads "Active" even if it carries an
    // unassigned_at value.
    if (entry.value(QStringLiteral("is_current")).toBool())
        return QStringLiteral("Active");
    return personnel_cells::dateOrDash(personnel_cells::textMember(entry, "unassigned_at"));
}

void TruckHistoryDialog::openFor(const QJsonObject& record) {
    setDescription(QStringLiteral("Truck assignments for ") +
                   record.value(QStringLiteral("name")).toString());
    // Opened before the request, so the user sees the dialog at once and the cards follow when the
    // answer arrives.
    open();
    loadList(context_.staff.truckHistory(record.value(QStringLiteral("id")).toInteger()),
             [this](const QJsonArray& entries, bool failed) { showEntries(entries, failed); });
}

void TruckHistoryDialog::showEntries(const QJsonArray& entries, bool failed) {
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, metrics::kSpaceSm, 0);
    layout->setSpacing(metrics::kSpaceMd);
    // The failure is tested first, so an empty list that comes with it is not reported as a person
    // without assignments.
    if (failed) {
        auto* error = new QLabel(QStringLiteral("Failed to load truck history"), box);
        error->setProperty("role", QStringLiteral("error-box"));
        layout->addWidget(error);
    } else if (entries.isEmpty()) {
        layout->addWidget(new frame::EmptyState(context_.screen.look,
                                                QStringLiteral("No truck assignments recorded"),
                                                QString(), QStringLiteral("truck"), box));
    }
    // Runs in every case; with no entries it adds nothing below the box or notice made above.
    for (const QJsonValue& value : entries) {
        const QJsonObject entry = value.toObject();
        const bool current = entry.value(QStringLiteral("is_current")).toBool();
        auto* card = new QFrame(box);
        card->setProperty("role", current ? QStringLiteral("panel") : QStringLiteral("card"));
        // Gives the current card a name by which it can be found among its siblings; the others
        // stay unnamed.
        card->setObjectName(current ? QStringLiteral("currentAssignment") : QString());
        auto* cardLayout = new QVBoxLayout(card);
        cardLayout->setContentsMargins(metrics::kSpaceLg, metrics::kSpaceMd, metrics::kSpaceLg,
                                       metrics::kSpaceMd);
        cardLayout->setSpacing(metrics::kSpaceXs);

        auto* top = new QHBoxLayout;
        const QString plate = personnel_cells::textMember(entry, "plate_number");
        auto* plateLabel = new QLabel(personnel_cells::orDash(plate), card);
        plateLabel->setProperty("role", QStringLiteral("card-title"));
        top->addWidget(plateLabel);
        top->addStretch(1);
        if (current) {
            auto* badge = new frame::StatusBadge(QStringLiteral("Current"), card);
            // The tone is looked up by the badge's text, so the key here has to equal the text
            // given to the constructor.
            badge->setToneTable({{QStringLiteral("Current"), QStringLiteral("green")}});
            top->addWidget(badge);
        }
        cardLayout->addLayout(top);
        const QString vehicle = vehicleText(entry);
        if (!vehicle.isEmpty()) {
            auto* v = new QLabel(vehicle, card);
            v->setProperty("role", QStringLiteral("muted"));
            cardLayout->addWidget(v);
        }
        // Both values go into one arg call, which fills the two places in a single pass; in
        // chained calls a "%2" inside the first value would be taken for a place to fill.
        auto* dates = new QLabel(
            QStringLiteral("Assigned: %1      Unassigned: %2")
                .arg(personnel_cells::dateOrDash(personnel_cells::textMember(entry, "assigned_at")),
                     unassignedText(entry)),
            card);
        dates->setProperty("role", QStringLiteral("hint"));
        cardLayout->addWidget(dates);
        const QString notes = personnel_cells::textMember(entry, "notes");
        if (!notes.isEmpty()) {
            // The italic tag makes the label read its text as HTML, so the notes are escaped
            // first: "load < 5 t" would otherwise be parsed as markup and could lose its end.
            auto* n = new QLabel(QStringLiteral("<i>%1</i>").arg(notes.toHtmlEscaped()), card);
            n->setWordWrap(true);
            cardLayout->addWidget(n);
        }
        layout->addWidget(card);
    }
    // Takes up the spare height, so that a few cards stay together at the top instead of being
    // spread out.
    layout->addStretch(1);
    setContent(box);
}

}  // namespace brenmoor::screens
