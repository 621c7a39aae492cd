/*
 * Runs a dialog around two requests that carry the same JSON. The constructor ends with a dry run
 * in check, showReport passes the answer to the model and derives clean_ from it, and importAll
 * sends the sheet for real only while clean_ holds. setBusy sets the progress bar, status text and
 * Import button together and reads clean_, so clean_ must be up to date before each call. After a
 * failed check or import the button stays off until another report turns out clean.
 */
#include "frame/imports/import_preview.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QJsonArray>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "frame/controls/data_table.h"
#include "frame/controls/screen_blocks.h"
#include "frame/imports/import_preview_model.h"
#include "service/error_message.h"
#include "service/service_reply.h"
#include "shell/notifier.h"

namespace brenmoor::frame {

namespace {

// Rows keep the order of the sheet, because the model matches the row numbers in the report to
// positions in it. The JSON is built once and serves both requests.
QJsonObject sheetJson(const Sheet& sheet) {
    QJsonArray rows;
    for (const auto& row : sheet.rows)
        rows.append(QJsonArray::fromStringList(row));
    return {{QStringLiteral("headings"), QJsonArray::fromStringList(sheet.headings)},
            {QStringLiteral("rows"), rows}};
}

// A missing member or one that is not an array gives an empty list, so a report without it simply
// adds no note.
QStringList texts(const QJsonValue& list) {
    QStringList out;
    for (const auto& value : list.toArray())
        out << value.toString();
    return out;
}

}  // namespace

// sheetJson_ must be declared before model_ in the class: members are initialised in that order,
// and the sheet is read for the JSON before it is moved into the model. Swapped, the JSON would be
// built from a moved-from sheet.
ImportPreview::ImportPreview(const ScreenContext& context, ImportService service, Kind kind,
                             Sheet sheet, QWidget* parent)
    : QDialog(parent),
      context_(context),
      service_(service),
      kind_(std::move(kind)),
      sheetJson_(sheetJson(sheet)),
      model_(new ImportPreviewModel(std::move(sheet), this)) {
    setObjectName(QStringLiteral("importPreview"));
    setWindowTitle(kind_.title);
    setModal(true);
    setProperty("role", QStringLiteral("page"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(16, 16, 16, 16);
    auto* card = new QFrame(this);
    card->setProperty("role", QStringLiteral("card"));
    outer->addWidget(card);
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(12);
    auto* title = new QLabel(kind_.title, this);
    title->setObjectName(QStringLiteral("importTitle"));
    title->setProperty("role", QStringLiteral("page-title"));
    layout->addWidget(title);
    summary_ = new QLabel(this);
    summary_->setObjectName(QStringLiteral("importSummary"));
    summary_->setProperty("role", QStringLiteral("card-title"));
    layout->addWidget(summary_);
    columns_ = new QLabel(this);
    columns_->setProperty("role", QStringLiteral("hint"));
    columns_->setObjectName(QStringLiteral("importColumns"));
    columns_->setWordWrap(true);
    // Stays hidden until a report brings notes about columns.
    columns_->hide();
    layout->addWidget(columns_);

    table_ = new DataTable(context.look, this);
    table_->setObjectName(QStringLiteral("importRows"));
    table_->setModel(model_);
    table_->verticalHeader()->hide();
    table_->setSelectionMode(QAbstractItemView::NoSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setWordWrap(false);
    layout->addWidget(table_, 1);

    auto* footer = new QHBoxLayout;
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("importProgress"));
    // An empty range makes the bar a moving busy indicator, as no share of the work is known while
    // a request runs.
    progress_->setRange(0, 0);
    progress_->setTextVisible(false);
    progress_->setMaximumWidth(160);
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("importStatus"));
    status_->setWordWrap(true);
    status_->setProperty("role", QStringLiteral("muted"));
    footer->addWidget(progress_);
    footer->addWidget(status_, 1);
    auto* cancel = makeButton(context.look, QStringLiteral("Cancel"), QString(),
                              QStringLiteral("secondary"), this);
    import_ = makeButton(context.look, QStringLiteral("Import all"),
                         QStringLiteral("file-spreadsheet"), QStringLiteral("primary"), this);
    import_->setObjectName(QStringLiteral("importAll"));
    import_->setEnabled(false);
    footer->addWidget(cancel);
    footer->addWidget(import_);
    layout->addLayout(footer);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(import_, &QPushButton::clicked, this, &ImportPreview::importAll);
    resize(1100, 640);
    // Comes last because check writes to the labels, the progress bar and the Import button, which
    // must all exist by then.
    check();
}

// The button needs both an idle dialog and a clean report, so `busy` alone switches it off and the
// end of a request does not by itself switch it on.
void ImportPreview::setBusy(bool busy, const QString& text) {
    progress_->setVisible(busy);
    status_->setText(text);
    import_->setEnabled(!busy && clean_);
}

void ImportPreview::check() {
    // Drops the verdict of any earlier report, so a check that fails leaves the import shut.
    clean_ = false;
    // Counted from the JSON because the sheet itself now belongs to the model. Headings are kept
    // apart from the rows, so a file with a heading line and three data rows shows 3.
    const int rows = static_cast<int>(sheetJson_.value(QLatin1String("rows")).toArray().size());
    summary_->setText(QStringLiteral("%1 rows in the file").arg(rows));
    setBusy(true, QStringLiteral("Checking every row with the service's rules…"));
    // The `true` asks for a dry run; importAll makes the same call with `false`.
    service_.send(kind_.name, sheetJson_, true, kind_.extra)
        ->then(
            this, [this](const QJsonValue& data) { showReport(data.toObject()); },
            [this](const ServiceError& error) {
                // clean_ is still false here, so this ends the busy state without enabling the
                // import.
                setBusy(false,
                        errorMessage(error, QStringLiteral("The file could not be checked")));
            });
}

void ImportPreview::showReport(const QJsonObject& report) {
    model_->setReport(report);
    // A count missing from the report reads as 0, and a report without a total therefore cannot
    // count as clean.
    const int total = report.value(QLatin1String("total")).toInt();
    const int valid = report.value(QLatin1String("valid")).toInt();
    const int invalid = report.value(QLatin1String("invalid")).toInt();
    // With total 12, valid 10 and invalid 2 this reads "12 rows · 10 ready · 2 with problems".
    summary_->setText(
        QStringLiteral("%1 rows · %2 ready · %3 with problems").arg(total).arg(valid).arg(invalid));
    QStringList notes;
    const QStringList unknown = texts(report.value(QLatin1String("unknown_columns")));
    const QStringList ignored = texts(report.value(QLatin1String("ignored_columns")));
    if (!unknown.isEmpty())
        notes << QStringLiteral("Unknown columns, not imported: ") +
                     unknown.join(QStringLiteral(", "));
    if (!ignored.isEmpty())
        notes << QStringLiteral("Worked out by the system, not imported: ") +
                     ignored.join(QStringLiteral(", "));
    // Up to two notes, one per line; with none the label is hidden and takes no room in the
    // layout.
    columns_->setText(notes.join(QLatin1Char('\n')));
    columns_->setVisible(!notes.isEmpty());
    // An empty file has no invalid rows either, so the total is tested as well: 12 rows with 0
    // invalid is clean, 0 rows with 0 invalid is not. Must be set before setBusy, which reads it
    // for the button.
    clean_ = invalid == 0 && total > 0;
    setBusy(false, clean_ ? QStringLiteral("Every row is ready to import.")
                   : total == 0
                       ? QStringLiteral("The file has no rows to import.")
                       : QStringLiteral("Correct the rows with problems in the file and open "
                                        "it again; nothing is imported until every row is "
                                        "ready."));
}

void ImportPreview::importAll() {
    // Holds the rule here too, whatever the state of the button that leads to this slot.
    if (!clean_)
        return;
    // Turns the button off for the length of the request, so a second click cannot send the rows
    // twice.
    setBusy(true, QStringLiteral("Importing every row…"));
    import_->setEnabled(false);
    // Sends the very JSON and extra parameters that the dry run checked, so the file on disk may
    // change in between without effect. thenResponse is used because the success text is read from
    // the response body.
    service_.send(kind_.name, sheetJson_, false, kind_.extra)
        ->thenResponse(
            this,
            [this](const ServiceResponse& response) {
                context_.app.notifier.success(
                    response.body.toObject().value(QLatin1String("message")).toString());
                // The stale resources are invalidated before imported() goes out, so a slot that
                // reloads its list does not run ahead of the invalidation. accept comes last
                // because it closes the dialog, and ImportAction has its dialogs deleted on
                // closing.
                context_.cache.invalidateResources(kind_.stale);
                emit imported();
                accept();
            },
            [this](const ServiceError& error) {
                // A failed import withdraws the verdict, so setBusy leaves the button off and the
                // rows cannot be resent without a new check.
                clean_ = false;
                setBusy(false, errorMessage(error, QStringLiteral("Nothing was imported")));
            });
}

}  // namespace brenmoor::frame
