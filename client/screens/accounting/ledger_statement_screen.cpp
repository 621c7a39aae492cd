/*
 * Shows one ledger's statement over a period picked in the filter bar, asking the service for it
 * when viewStatement runs. The reply becomes a LedgerStatement held in statement_; showStatement
 * turns it into the card's labels and table records, and outputs_ reads the same object for the
 * workbook, CSV and print. The ledger list comes separately through the ledgers_ query, and
 * showLedgers refills the picker when that query changes. loading_ keeps a second request from
 * starting while one runs, so updateButton has to follow a change of it for the button to agree.
 */
#include "screens/accounting/ledger_statement_screen.h"

#include "frame/cache/query_cache.h"
#include "frame/cache/service_fetch.h"
#include "frame/controls/busy_button.h"
#include "frame/controls/data_table.h"
#include "frame/controls/date_field.h"
#include "frame/controls/empty_state.h"
#include "frame/controls/form_field.h"
#include "frame/controls/look.h"
#include "frame/controls/page_header.h"
#include "frame/controls/record_table_model.h"
#include "frame/controls/screen_blocks.h"
#include "frame/controls/searchable_picker.h"
#include "screens/accounting/accounting_labels.h"
#include "screens/accounting/report_outputs.h"
#include "screens/accounting/statement_rows.h"
#include "service/app_context.h"
#include "service/error_message.h"
#include "service/service_reply.h"
#include "shell/metrics.h"
#include "shell/notifier.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace brenmoor::screens {

namespace {

using frame::ColumnKind;
using frame::TableColumn;

// Packs a statement row into the JSON form the table model holds. The texts sit in `cells` by
// position, so their order has to match the indexes 0 to 5 given to cellColumn in the constructor.
QJsonObject rowRecord(const StatementRow& row) {
    QJsonArray cells;
    for (const QString& c : LedgerStatement::cells(row))
        cells.append(c);
    // The two flags are worked out here from the typed row, so the tone callbacks need not read a
    // sign or a kind back out of formatted text. A balance of exactly zero is not negative.
    return {{QStringLiteral("cells"), cells},
            {QStringLiteral("negative"), row.balance < common::Money()},
            {QStringLiteral("balanceRow"), row.kind != StatementRow::Kind::Entry}};
}

// Builds a column that reads the text at `index` of a record made by rowRecord. Alignment follows
// the kind, but the tones below follow the index: moving a column means changing these numbers
// too, or the badge, italics and red land on the wrong one.
TableColumn cellColumn(const QString& head, int index, ColumnKind kind) {
    const bool figure = kind == ColumnKind::Amount;
    TableColumn c{head,
                  [index](const QJsonObject& o) -> QVariant {
                      // A position past the end of the array gives an undefined value, which reads
                      // as empty text rather than failing.
                      return o.value(QLatin1String("cells")).toArray().at(index).toString();
                  },
                  (figure ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, nullptr, kind};
    // The voucher type stands on a small badge before the number; "Opening Balance" and
    // "Closing Balance" read in italics.
    if (index == 1)
        c.tone = [](const QJsonObject& o) {
            return o.value(QLatin1String("balanceRow")).toBool() ? QString()
                                                                 : QStringLiteral("lead-badge");
        };
    if (index == 2)
        c.tone = [](const QJsonObject& o) {
            return o.value(QLatin1String("balanceRow")).toBool() ? QStringLiteral("italic")
                                                                 : QString();
        };
    // A credit balance below zero reads in red.
    if (index == 5)
        c.tone = [](const QJsonObject& o) {
            return o.value(QLatin1String("negative")).toBool() ? QStringLiteral("red") : QString();
        };
    return c;
}

}  // namespace

// The order matters here: showLedgers, showStatement and updateButton at the end use the picker,
// the card, the table and the button without a null check, so the widgets have to exist first.
LedgerStatementScreen::LedgerStatementScreen(const frame::ScreenContext& context,
                                             AccountingService service, QWidget* parent)
    : QWidget(parent),
      context_(context),
      service_(service),
      ledgers_(new frame::Query(&context.cache, this)) {
    const QDate today = context.clock.today();
    setObjectName(QStringLiteral("ledgerStatementScreen"));
    const frame::Look& look = context.look;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(metrics::kSpaceXl);
    layout->addWidget(new frame::PageHeader(
        QStringLiteral("Ledger Statement"),
        QStringLiteral("Per-ledger transaction history with running balance"), this));

    auto* bar = new QFrame(this);
    bar->setProperty("role", QStringLiteral("card"));
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(metrics::kSpaceLg, metrics::kSpaceLg, metrics::kSpaceLg,
                                  metrics::kSpaceLg);
    barLayout->setSpacing(metrics::kSpaceMd);
    ledger_ = new frame::SearchablePicker(look, bar);
    ledger_->setPlaceholder(QStringLiteral("Search ledger…"));
    ledger_->setWrapLabels(false);
    barLayout->addWidget(new frame::FormField(QStringLiteral("Ledger Account"), true, ledger_), 3);
    from_ = new frame::DateField(look, QString(), bar);
    to_ = new frame::DateField(look, QString(), bar);
    // The period starts as this year so far: on 17 May 2024 the fields read 2024-01-01 and
    // 2024-05-17. The texts are set before textChanged is connected, since updateButton would
    // otherwise run while view_ is not yet made.
    from_->setText(QDate(today.year(), 1, 1).toString(Qt::ISODate));
    to_->setText(today.toString(Qt::ISODate));
    barLayout->addWidget(new frame::FormField(QStringLiteral("From"), false, from_), 1);
    barLayout->addWidget(new frame::FormField(QStringLiteral("To"), false, to_), 1);
    view_ = new frame::BusyButton(look, QStringLiteral("View Statement"), QStringLiteral("eye"),
                                  QStringLiteral("text-inverse"), false, bar);
    view_->setProperty("variant", QStringLiteral("primary"));
    view_->setCursor(Qt::PointingHandCursor);
    barLayout->addWidget(view_, 0, Qt::AlignBottom);
    layout->addWidget(bar);
    connect(view_, &QPushButton::clicked, this, &LedgerStatementScreen::viewStatement);
    connect(from_, &QLineEdit::textChanged, this, &LedgerStatementScreen::updateButton);
    connect(to_, &QLineEdit::textChanged, this, &LedgerStatementScreen::updateButton);
    // Another ledger clears the statement shown; other dates do not.
    connect(ledger_, &frame::SearchablePicker::valueChanged, this, [this]() {
        // The statement held belongs to the ledger chosen before. It has to be dropped before
        // showStatement, which hides the card on finding null.
        statement_.reset();
        showStatement();
        updateButton();
    });

    card_ = new QFrame(this);
    card_->setProperty("role", QStringLiteral("card"));
    auto* cardLayout = new QVBoxLayout(card_);
    cardLayout->setContentsMargins(1, metrics::kSpaceLg, 1, metrics::kSpaceMd);
    cardLayout->setSpacing(metrics::kSpaceMd);
    auto* head = new QHBoxLayout;
    head->setContentsMargins(metrics::kSpaceXl, 0, metrics::kSpaceXl, 0);
    auto* who = new QVBoxLayout;
    title_ = new QLabel(card_);
    title_->setProperty("role", QStringLiteral("card-title"));
    meta_ = new QLabel(card_);
    meta_->setProperty("role", QStringLiteral("muted"));
    who->addWidget(title_);
    who->addWidget(meta_);
    head->addLayout(who, 1);
    auto* openingBox = new QVBoxLayout;
    auto* openingHead = new QLabel(QStringLiteral("Opening Balance"), card_);
    openingHead->setProperty("role", QStringLiteral("muted"));
    openingHead->setAlignment(Qt::AlignRight);
    opening_ = new QLabel(card_);
    opening_->setObjectName(QStringLiteral("statementOpening"));
    opening_->setProperty("role", QStringLiteral("card-title"));
    opening_->setAlignment(Qt::AlignRight);
    openingBox->addWidget(openingHead);
    openingBox->addWidget(opening_);
    head->addLayout(openingBox);
    // The callback looks up statement_ at the time it is called, so outputs_ follows a newly
    // loaded statement without being told. It yields null while no statement is held, and the
    // object stays owned by this screen.
    outputs_ = new ReportOutputs(
        context, [this]() -> const BooksReport* { return statement_.get(); }, QPageLayout::Portrait,
        card_);
    for (QPushButton* b : outputs_->buttons())
        head->addWidget(b, 0, Qt::AlignVCenter);
    cardLayout->addLayout(head);

    // The page order is relied on by showStatement: the table goes in first as page 0, the empty
    // state second as page 1.
    body_ = new QStackedWidget(card_);
    model_ =
        new frame::RecordTableModel({cellColumn(QStringLiteral("Date"), 0, ColumnKind::Date),
                                     cellColumn(QStringLiteral("Voucher"), 1, ColumnKind::Code),
                                     cellColumn(QStringLiteral("Narration"), 2, ColumnKind::Name),
                                     cellColumn(QStringLiteral("Debit"), 3, ColumnKind::Amount),
                                     cellColumn(QStringLiteral("Credit"), 4, ColumnKind::Amount),
                                     cellColumn(QStringLiteral("Balance"), 5, ColumnKind::Amount)},
                                    this);
    table_ = new frame::DataTable(look, body_);
    table_->setModel(model_);
    body_->addWidget(table_);
    body_->addWidget(new frame::EmptyState(look, QStringLiteral("No transactions in this period."),
                                           QString(), QStringLiteral("file-text"), body_));
    cardLayout->addWidget(body_);
    layout->addWidget(card_);
    layout->addStretch(1);

    // The fetch holds its own copy of the service, so it does not reach back into this screen's
    // members.
    ledgers_->setKey({QStringLiteral("accounting-ledgers"), QString()},
                     frame::serviceFetch([service]() mutable { return service.ledgers(); }));
    connect(ledgers_, &frame::Query::changed, this, &LedgerStatementScreen::showLedgers);
    // Called once by hand because the query may already hold cached ledgers. Without data it
    // leaves the picker with no options until the query changes.
    showLedgers();
    showStatement();
    updateButton();
}

// Defined here because the header only forward-declares LedgerStatement, and unique_ptr needs the
// complete type to delete it.
LedgerStatementScreen::~LedgerStatementScreen() = default;

// Rebuilds the picker's options from the query while keeping the user's choice. It runs again when
// the ledger list is refreshed, possibly with a statement on display.
void LedgerStatementScreen::showLedgers() {
    frame::PickerOptions options;
    if (ledgers_->hasData()) {
        // The id goes through qint64 so that it is written in plain digits: as a double, 1234567
        // would become "1.23457e+06". viewStatement later parses this same text back into a
        // number.
        for (const auto& v : frame::jsonOf(ledgers_->data()).toArray()) {
            const QJsonObject l = v.toObject();
            // A ledger without a group object gives an empty group name, since missing JSON
            // members read as empty.
            const QString group = l.value(QLatin1String("account_group"))
                                      .toObject()
                                      .value(QLatin1String("name"))
                                      .toString();
            // The group stands at the right of the suggestion; the field shows the label alone.
            options.append({QString::number(qint64(l.value(QLatin1String("id")).toDouble())),
                            AccountingLabels::ledgerLabel(l), group});
        }
    }
    // The choice is read before the options are replaced and put back afterwards. Signals stay
    // blocked until the method ends, because valueChanged would clear the statement shown although
    // the user picked nothing new.
    const QVariant chosen = ledger_->value();
    const QSignalBlocker quiet(ledger_);
    ledger_->setOptions(options);
    ledger_->setValue(chosen);
}

// Selects a ledger from code without loading its statement; viewStatement has to be called for
// that.
void LedgerStatementScreen::choose(qint64 ledgerId) {
    ledger_->setValue(QString::number(ledgerId));
    // Emitted by hand so that the constructor's handler runs for a choice made in code too: it
    // clears the old statement and refreshes the button before this method returns.
    emit ledger_->valueChanged(ledger_->value());
}

// Works the button out afresh from loading_, the picker and both dates, so it can be called at any
// time and in any order. A date field holding just spaces counts as empty.
void LedgerStatementScreen::updateButton() {
    view_->setBusy(loading_);
    view_->setText(loading_ ? QStringLiteral("Loading…") : QStringLiteral("View Statement"));
    view_->setEnabled(!loading_ && !ledger_->value().toString().isEmpty() &&
                      !from_->text().trimmed().isEmpty() && !to_->text().trimmed().isEmpty());
}

// Public, so it repeats the essential checks instead of relying on the button being disabled.
// Empty or non-numeric text parses to 0 and is turned away with the other ids that are not
// positive.
void LedgerStatementScreen::viewStatement() {
    const qint64 id = ledger_->value().toString().toLongLong();
    if (loading_ || id <= 0)
        return;
    // Set before the request goes out, so another call returns at once. The finally step clears it
    // after success and failure alike.
    loading_ = true;
    updateButton();
    service_.ledgerStatement(id, from_->text().trimmed(), to_->text().trimmed())
        ->then(
            this,
            [this](const QJsonValue& data) {
                // Replacing the object frees the previous statement, so a pointer obtained earlier
                // from statement() is no longer valid.
                statement_ = std::make_unique<LedgerStatement>(data.toObject());
                showStatement();
            },
            [this](const ServiceError& error) {
                // A failed load leaves statement_ alone, so a statement already on display stays
                // there.
                context_.app.notifier.error(
                    errorMessage(error, QStringLiteral("Failed to load ledger statement")));
            })
        ->finally(this, [this]() {
            loading_ = false;
            updateButton();
        });
}

// Brings the card in line with statement_. Null hides the whole card, and the early return leaves
// the old labels and records in place behind it.
void LedgerStatementScreen::showStatement() {
    card_->setVisible(statement_ != nullptr);
    if (!statement_)
        return;
    const LedgerStatement& s = *statement_;
    title_->setText(s.ledgerLabel());
    // The parts are joined last so that a ledger without a group shows the period alone, with no
    // stray separator. With a group named Bank the line starts "Bank  ·  ".
    QStringList meta;
    if (!s.groupName().isEmpty())
        meta.append(s.groupName());
    // The period comes from the statement, not from the date fields, because those may have been
    // edited since it was loaded.
    meta.append(s.from() + QStringLiteral(" to ") + s.to());
    meta_->setText(meta.join(QStringLiteral("  ·  ")));
    opening_->setText(AccountingLabels::signedBalance(s.opening()));
    QJsonArray records;
    for (const StatementRow& row : s.rows())
        records.append(rowRecord(row));
    model_->setRecords(records);
    // The choice rests on hasEntries rather than on the number of records, since rows can also be
    // balance lines that are not entries.
    body_->setCurrentIndex(s.hasEntries() ? 0 : 1);
    // Comes after setRecords so that the table is fitted to the new contents.
    table_->refit();
}

// This and the two methods below work on the statement held, through the callback given to
// outputs_. Dates typed since the last load therefore have no effect on them.
QString LedgerStatementScreen::exportWorkbook() {
    return outputs_->exportWorkbook();
}

QString LedgerStatementScreen::exportCsv() {
    return outputs_->exportCsv();
}

QString LedgerStatementScreen::printHtml() const {
    return outputs_->printHtml();
}

}  // namespace brenmoor::screens
