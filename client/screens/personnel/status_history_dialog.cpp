/*
 * Shows one person's status changes in a card dialog. openFor names the person, opens the card and
 * only then asks the staff service, so the dialog is already up while the answer is on its way.
 * showEntries turns the answer into an error box, an empty notice or a table and hands it over as
 * the dialog's content; the cell texts come from statusHistoryRows.
 */
#include "screens/personnel/status_history_dialog.h"

#include "frame/controls/data_table.h"
#include "frame/controls/empty_state.h"
#include "frame/controls/look.h"
#include "frame/controls/spinner.h"
#include "screens/personnel/personnel_context.h"
#include "shell/metrics.h"

#include <QHeaderView>
#include <QJsonArray>
#include <QLabel>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace brenmoor::screens {

StatusHistoryDialog::StatusHistoryDialog(PersonnelContext& context, HistoryStyle style,
                                         QWidget* host)
    : DialogCard(context.screen.look, host, 640), context_(context), style_(std::move(style)) {
    setTitle(QStringLiteral("Status History"));
}

void StatusHistoryDialog::openFor(const QJsonObject& record) {
    const QString name = record.value(QStringLiteral("name")).toString();
    setDescription(QStringLiteral("Status changes for ") + name);
    open();
    loadList(context_.staff.statusHistory(record.value(QStringLiteral("id")).toInteger()),
             [this](const QJsonArray& entries, bool failed) { showEntries(entries, failed); });
}

void StatusHistoryDialog::showEntries(const QJsonArray& entries, bool failed) {
    // Built anew for each answer. The widgets and the model below are children of box, so the
    // whole content lives and goes as one tree.
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(metrics::kSpaceMd);
    if (failed) {
        auto* error = new QLabel(QStringLiteral("Failed to load status history"), box);
        error->setProperty("role", QStringLiteral("error-box"));
        layout->addWidget(error);
    }
    const QList<QStringList> rows = statusHistoryRows(entries, style_);
    // A failed load must not read as an empty history, so the notice needs success as well as no
    // rows.
    if (rows.isEmpty() && !failed) {
        layout->addWidget(new frame::EmptyState(context_.screen.look,
                                                QStringLiteral("No status changes recorded"),
                                                QString(), QStringLiteral("clipboard-list"), box));
    } else {
        // A view does not own its model, hence box as the parent. The 4 must match the headers and
        // the four texts statusHistoryRows appends per entry, or rows[r][c] would run out of
        // range.
        auto* model = new QStandardItemModel(int(rows.size()), 4, box);
        model->setHorizontalHeaderLabels({QStringLiteral("DATE"), QStringLiteral("CHANGE"),
                                          QStringLiteral("NOTES"), QStringLiteral("BY")});
        for (int r = 0; r < rows.size(); ++r) {
            for (int c = 0; c < 4; ++c) {
                auto* item = new QStandardItem(rows[r][c]);
                // Repeats the cell so that text cut off by a narrow column can still be read.
                item->setToolTip(rows[r][c]);
                model->setItem(r, c, item);
            }
        }
        auto* table = new frame::DataTable(box);
        table->setModel(model);
        layout->addWidget(table);
    }
    layout->addStretch(1);
    setContent(box);
}

}  // namespace brenmoor::screens
