/*
 * Builds the trial balance page, fetches a result on request and turns it into flat records for
 * the table. A successful request replaces result_ and calls showResult(), which rebuilds the
 * verdict and the table from it. Folding a section changes only collapsed_ and goes through the
 * same showResult(), without a new request. The output buttons read result_ through a callback, so
 * they work on the same result as the table. loading_ admits one request at a time and drives the
 * state of the Generate button.
 */
#include "screens/accounting/trial_balance_screen.h"

#include "frame/controls/busy_button.h"
#include "frame/controls/data_table.h"
#include "frame/controls/date_field.h"
#include "frame/controls/form_field.h"
#include "frame/controls/look.h"
#include "frame/controls/page_header.h"
#include "frame/controls/record_table_model.h"
#include "frame/controls/screen_blocks.h"
#include "screens/accounting/accounting_labels.h"
#include "screens/accounting/live_overview_card.h"
#include "screens/accounting/report_outputs.h"
#include "screens/accounting/trial_balance_rows.h"
#include "service/app_context.h"
#include "service/error_message.h"
#include "service/service_reply.h"
#include "shell/metrics.h"
#include "shell/notifier.h"
#include "shell/theme.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace brenmoor::screens {

namespace {

using frame::ColumnKind;
using frame::TableColumn;
using Labels = AccountingLabels;

// The order must match the figures array in ledgerRecord(), which pairs the two by index. The
// names are also the members that the figure columns read.
const char* const kFigures[] = {"opening_dr", "opening_cr", "period_dr",
                                "period_cr",  "closing_dr", "closing_cr"};

// Makes the table record of one ledger, with its amounts already formatted as text. Code "1101"
// and name "Petty Cash" give the label "1101  Petty Cash"; without a code the name stands alone.
QJsonObject ledgerRecord(const TrialRow& r) {
    const QString name = r.code.isEmpty() ? r.name : r.code + QStringLiteral("  ") + r.name;
    const common::Money figures[] = {r.openingDr, r.openingCr, r.periodDr,
                                     r.periodCr,  r.closingDr, r.closingCr};
    QJsonObject o{{QStringLiteral("kind"), QStringLiteral("ledger")},
                  {QStringLiteral("label"), name},
                  {QStringLiteral("group"), r.group}};
    for (int i = 0; i < 6; ++i)
        o.insert(QLatin1String(kFigures[i]), Labels::figureOrDash(figures[i]));
    return o;
}

// The lambda keeps the pointer `member`, not a copy of its text, so the text must outlive the
// column. The string literals passed by the constructor do.
TableColumn figureColumn(const QString& head, const char* member) {
    TableColumn c{head,
                  [member](const QJsonObject& o) -> QVariant {
                      // A record without this member gives an empty string, which is how section
                      // and total rows leave their BBF and period cells blank.
                      return o.value(QLatin1String(member)).toString();
                  },
                  Qt::AlignRight | Qt::AlignVCenter, nullptr, ColumnKind::Amount};
    // Only the Grand Total record carries a tone; for the others this is empty.
    c.tone = [](const QJsonObject& o) { return o.value(QLatin1String("tone")).toString(); };
    return c;
}

}  // namespace

TrialBalanceScreen::TrialBalanceScreen(const frame::ScreenContext& context,
                                       AccountingService service, QWidget* parent)
    : QWidget(parent), context_(context), service_(service) {
    // Read once, so that the overview card and the default period start from the same day.
    const QDate today = context.clock.today();
    setObjectName(QStringLiteral("trialBalanceScreen"));
    const frame::Look& look = context.look;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(metrics::kSpaceXl);
    layout->addWidget(
        new frame::PageHeader(QStringLiteral("Trial Balance"),
                              QStringLiteral("Balance brought forward, period movements, and "
                                             "closing balances for all active ledgers"),
                              this));
    overview_ = new LiveOverviewCard(context, service, today, this);
    layout->addWidget(overview_);

    auto* bar = new QFrame(this);
    bar->setProperty("role", QStringLiteral("card"));
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(metrics::kSpaceLg, metrics::kSpaceLg, metrics::kSpaceLg,
                                  metrics::kSpaceLg);
    barLayout->setSpacing(metrics::kSpaceMd);
    from_ = new frame::DateField(look, QString(), bar);
    to_ = new frame::DateField(look, QString(), bar);
    // The default period runs from 1 January to today: on 2026-03-15 it is 2026-01-01 to
    // 2026-03-15. The fields are filled before their signals are connected, since updateButton()
    // needs generate_, which is not created yet.
    from_->setText(QDate(today.year(), 1, 1).toString(Qt::ISODate));
    to_->setText(today.toString(Qt::ISODate));
    barLayout->addWidget(new frame::FormField(QStringLiteral("From Date"), true, from_));
    barLayout->addWidget(new frame::FormField(QStringLiteral("To Date"), true, to_));
    generate_ =
        new frame::BusyButton(look, QStringLiteral("Generate"), QStringLiteral("calculator"),
                              QStringLiteral("text-inverse"), false, bar);
    generate_->setProperty("variant", QStringLiteral("primary"));
    generate_->setCursor(Qt::PointingHandCursor);
    barLayout->addWidget(generate_, 0, Qt::AlignBottom);
    barLayout->addStretch(1);
    // The verdict sits in line with the output buttons, level with "Generate".
    auto* outputs = new QWidget(bar);
    auto* outputsLayout = new QHBoxLayout(outputs);
    outputsLayout->setContentsMargins(0, 0, 0, 0);
    outputsLayout->setSpacing(metrics::kSpaceSm);
    verdict_ = new QLabel(outputs);
    verdict_->setObjectName(QStringLiteral("trialVerdict"));
    verdict_->setProperty("role", QStringLiteral("badge"));
    outputsLayout->addWidget(verdict_, 0, Qt::AlignVCenter);
    // A callback rather than a pointer, because result_ is null at this point and each successful
    // request puts a new object in its place.
    outputs_ = new ReportOutputs(
        context, [this]() -> const BooksReport* { return result_.get(); }, QPageLayout::Landscape,
        outputs);
    for (QPushButton* b : outputs_->buttons())
        outputsLayout->addWidget(b, 0, Qt::AlignVCenter);
    barLayout->addWidget(outputs, 0, Qt::AlignBottom);
    layout->addWidget(bar);
    connect(generate_, &QPushButton::clicked, this, &TrialBalanceScreen::generate);
    connect(from_, &QLineEdit::textChanged, this, &TrialBalanceScreen::updateButton);
    connect(to_, &QLineEdit::textChanged, this, &TrialBalanceScreen::updateButton);

    QVBoxLayout* body = nullptr;
    card_ = frame::makeCard(QString(), &body, this);
    TableColumn account{
        QStringLiteral("Ledger Account"),
        [](const QJsonObject& o) -> QVariant { return o.value(QLatin1String("label")).toString(); },
        Qt::AlignLeft | Qt::AlignVCenter, nullptr, ColumnKind::Name};
    // Shows the group as the account's subtext. Section and total records have no group and give
    // an empty text.
    account.subtext = [](const QJsonObject& o) {
        return o.value(QLatin1String("group")).toString();
    };
    model_ =
        new frame::RecordTableModel({account, figureColumn(QStringLiteral("BBF Dr"), "opening_dr"),
                                     figureColumn(QStringLiteral("BBF Cr"), "opening_cr"),
                                     figureColumn(QStringLiteral("Period Dr"), "period_dr"),
                                     figureColumn(QStringLiteral("Period Cr"), "period_cr"),
                                     figureColumn(QStringLiteral("Closing Dr"), "closing_dr"),
                                     figureColumn(QStringLiteral("Closing Cr"), "closing_cr")},
                                    this);
    table_ = new frame::DataTable(look, card_);
    table_->setModel(model_);
    body->addWidget(table_);
    layout->addWidget(card_);
    layout->addStretch(1);
    // Only section rows react, folding or unfolding by their nature; clicks on ledgers and on the
    // total do nothing. The view's row number is used as the record number, so the table must keep
    // showing model_ in its own order.
    connect(table_, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        const QJsonObject row = model_->record(index.row());
        if (row.value(QLatin1String("kind")).toString() == QLatin1String("section"))
            toggleSection(row.value(QLatin1String("nature")).toString());
    });
    // Both calls need every widget above to exist. With no result yet, the first hides the card,
    // the verdict and the output buttons; the second enables Generate, as both dates are filled.
    showResult();
    updateButton();
}

// Defined here because unique_ptr needs the complete TrialBalance to delete it, and the header
// only declares that class.
TrialBalanceScreen::~TrialBalanceScreen() = default;

// Brings the button in line with loading_ and the two date fields, so it must be called after
// loading_ changes. A field holding only spaces counts as empty; the form of the dates is not
// checked here.
void TrialBalanceScreen::updateButton() {
    generate_->setBusy(loading_);
    generate_->setText(loading_ ? QStringLiteral("Generating…") : QStringLiteral("Generate"));
    generate_->setEnabled(!loading_ && !from_->text().trimmed().isEmpty() &&
                          !to_->text().trimmed().isEmpty());
}

void TrialBalanceScreen::generate() {
    // The button is disabled during a request, but this method is public and can be called
    // directly, so it needs its own check.
    if (loading_)
        return;
    // Set before the request starts, so that a second call finds it already true.
    loading_ = true;
    updateButton();
    service_.trialBalance(from_->text().trimmed(), to_->text().trimmed())
        ->then(
            this,
            [this](const QJsonValue& data) {
                // This destroys the previous TrialBalance, so a pointer taken earlier from
                // result() is no longer valid. collapsed_ is left alone, and a section folded
                // before stays folded in the new result.
                result_ = std::make_unique<TrialBalance>(data.toObject());
                showResult();
            },
            [this](const ServiceError& error) {
                // result_ is not touched on failure: an earlier trial balance stays on the screen
                // and can still be exported, even though the date fields may now say something
                // else.
                context_.app.notifier.error(
                    errorMessage(error, QStringLiteral("Failed to generate trial balance")));
            })
        ->finally(this, [this]() {
            // Ends the loading state in one place for both outcomes, so neither handler above
            // resets it.
            loading_ = false;
            updateButton();
        });
}

void TrialBalanceScreen::toggleSection(const QString& nature) {
    // QSet::remove returns true if the nature was there, which means the section was folded and is
    // now open. Otherwise it was open and is added as folded.
    if (!collapsed_.remove(nature))
        collapsed_.insert(nature);
    showResult();
}

// Rebuilds everything that depends on result_ and collapsed_, so it must follow each change to
// either. Without a result it only hides the widgets and leaves their contents alone.
void TrialBalanceScreen::showResult() {
    const bool shown = result_ != nullptr;
    card_->setVisible(shown);
    verdict_->setVisible(shown);
    for (QPushButton* b : outputs_->buttons())
        b->setVisible(shown);
    if (!shown)
        return;
    const TrialBalance& tb = *result_;
    verdict_->setText(tb.balanced() ? QStringLiteral("Balanced")
                                    : QStringLiteral("Out of balance"));
    setStyleProperty(verdict_, "tone",
                     tb.balanced() ? QStringLiteral("green") : QStringLiteral("red"));
    QJsonArray records;
    for (const TrialSection& s : tb.sections()) {
        // Sections are open unless listed in collapsed_, so the first result shows all its
        // ledgers.
        const bool open = !collapsed_.contains(s.nature);
        // The nature is stored in the record for the click handler, which passes it to
        // toggleSection(). The label holds the marker, the heading and the ledger count, such as
        // "▾  Assets (3)".
        records.append(
            QJsonObject{{QStringLiteral("kind"), QStringLiteral("section")},
                        {QStringLiteral("nature"), s.nature},
                        {QStringLiteral("label"),
                         (open ? QStringLiteral("▾  ") : QStringLiteral("▸  ")) +
                             QStringLiteral("%1 (%2)").arg(s.heading).arg(s.rows.size())},
                        {QStringLiteral("closing_dr"), Labels::figureOrDash(s.closingDr)},
                        {QStringLiteral("closing_cr"), Labels::figureOrDash(s.closingCr)}});
        // A folded section still shows its heading, count and closing sums; only its ledger rows
        // are left out.
        if (!open)
            continue;
        for (const TrialRow& r : s.rows)
            records.append(ledgerRecord(r));
    }
    // The totals come from the answer, so folding sections does not change them. The tone colours
    // this row's figures to agree with the verdict badge.
    records.append(QJsonObject{
        {QStringLiteral("kind"), QStringLiteral("total")},
        {QStringLiteral("label"), QStringLiteral("Grand Total")},
        {QStringLiteral("closing_dr"), Labels::figureOrDash(tb.totalDr())},
        {QStringLiteral("closing_cr"), Labels::figureOrDash(tb.totalCr())},
        {QStringLiteral("tone"), tb.balanced() ? QStringLiteral("green") : QStringLiteral("red")}});
    model_->setRecords(records);
    table_->refit();
}

// The three outputs work from the report and not from the table's records, so folded sections are
// still included. Until a first request succeeds, the report handed to outputs_ is null.
QString TrialBalanceScreen::exportWorkbook() {
    return outputs_->exportWorkbook();
}

QString TrialBalanceScreen::exportCsv() {
    return outputs_->exportCsv();
}

QString TrialBalanceScreen::printHtml() const {
    return outputs_->printHtml();
}

}  // namespace brenmoor::screens
