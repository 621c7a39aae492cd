/*
 * Turns what the user types as an extra item into a row of the sheet, looks up suggested names
 * while the name is typed, and renders the week as an HTML document for printing. Suggestions go
 * through a per-text cache, so one text is requested once unless its request fails. Printing
 * changes nothing: it reads the sheet, the preview and the saved state, and takes its sums from
 * the sheet's own totals.
 */
#include "screens/reports/budget_screen.h"

// The budget's extra items typed with their suggested names, and its printed document.

#include "common/iso_week.h"
#include "frame/cache/query_cache.h"
#include "frame/cache/service_fetch.h"
#include "frame/controls/icon_button.h"
#include "frame/controls/look.h"
#include "frame/controls/page_header.h"
#include "frame/controls/screen_blocks.h"
#include "frame/format/draft_store.h"
#include "frame/format/formatters.h"
#include "frame/format/json_fields.h"
#include "frame/output/export_button.h"
#include "frame/output/report_html.h"
#include "frame/weekly/inline_confirm.h"
#include "frame/weekly/keyed_debounce.h"
#include "frame/weekly/suggestion_list.h"
#include "frame/weekly/week_entries.h"
#include "frame/weekly/weekly_screen.h"
#include "screens/reports/pnl_statement.h"
#include "service/app_context.h"
#include "service/error_message.h"
#include "service/service_reply.h"
#include "shell/metrics.h"
#include "shell/notifier.h"
#include "shell/theme.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringListModel>
#include <QVBoxLayout>

namespace brenmoor::screens {

namespace {

using common::Money;
using B = BudgetSheet;

}  // namespace

// Needs only a name that isn't blank; the two amounts go through PnlStatement::typedAmount as they
// stand. The name is checked trimmed but stored as typed, outer spaces included.
void BudgetScreen::addItem() {
    const QString name = newName_->text();
    if (name.trimmed().isEmpty())
        return;
    sheet_.extras.append({name,
                          {PnlStatement::typedAmount(newExpected_->text()),
                           PnlStatement::typedAmount(newActual_->text())}});
    // The fields are cleared only after their texts have been read into the new item. A rejected
    // blank name returns earlier and leaves the typed amounts in place.
    newName_->clear();
    newExpected_->clear();
    newActual_->clear();
    rebuildExtras();
    edited();
}

// Answers from asked_ when the trimmed text is already a key there, otherwise asks the service and
// fills the entry when the reply comes. A field without focus asks for nothing, so text set by
// code while the user is elsewhere starts no lookup.
void BudgetScreen::suggestNames(const QString& typed) {
    const QString text = typed.trimmed();
    if (text.isEmpty() || !newName_->hasFocus())
        return;
    const auto offer = [this](const QStringList& names) {
        QList<frame::SuggestionList::Suggestion> found;
        for (const QString& name : names)
            found.append({name, QString()});
        completer_->offer(found);
    };
    if (asked_.contains(text)) {
        offer(asked_.value(text));
        return;
    }
    // The empty entry marks the request as under way, so typing the same text again meanwhile
    // offers an empty list instead of sending a second request. A failure removes the entry, which
    // lets the next attempt ask again.
    asked_.insert(text, {});
    reports_.budgetExtraItemNames(text)->then(
        this,
        [this, text, offer](const QJsonValue& data) {
            QStringList found;
            for (const auto& v : data.toArray())
                found.append(v.toObject().value(QLatin1String("name")).toString());
            asked_.insert(text, found);
            // Replies can arrive after the user has typed on. If "ta" is answered when the field
            // already reads "tarp", the names are cached under "ta" but not offered.
            if (newName_->text().trimmed() == text)
                offer(found);
        },
        [this, text](const ServiceError&) { asked_.remove(text); });
}

QString BudgetScreen::printHtml() const {
    const QJsonObject period = preview_.value(QLatin1String("period")).toObject();
    // The status argument stays empty for a week with no saved report; a saved one prints as
    // finalized or draft.
    QString html = frame::reportHeader(
        QStringLiteral("Operational Budget"),
        QStringLiteral("Week %1, %2 \u00b7 %3 \u2013 %4")
            .arg(weekly_->week())
            .arg(weekly_->year())
            .arg(period.value(QLatin1String("start")).toString(),
                 period.value(QLatin1String("end")).toString()),
        hasSavedReport() ? (isFinalized() ? QStringLiteral("finalized") : QStringLiteral("draft"))
                         : QString());
    const auto printed = [](Money m) {
        return frame::printMoney(QString::fromStdString(m.to_string()));
    };
    // Builds one table row. signedVar turns on the marking of over and under spending, which the
    // two subtotal rows leave off.
    const auto line = [&](const QString& cls, const QString& name, const B::Pair& p,
                          bool signedVar) {
        // Actual minus expected, so a positive figure is overspending: expected 1000 and actual
        // 1200 give 200, printed with a plus sign in the var-over style. Zero gets no styling.
        const Money v = p.actual - p.expected;
        QString variance = printed(v);
        if (signedVar && v.kobo() > 0)
            variance = QStringLiteral("<span class=\"var-over\">+%1</span>").arg(variance);
        else if (signedVar && v.kobo() < 0)
            variance = QStringLiteral("<span class=\"var-under\">%1</span>").arg(variance);
        // The name is escaped here, so callers pass plain text. All five values go in through a
        // single arg call, which keeps a "%1" inside an item's name from being taken for a
        // placeholder.
        return QStringLiteral(
                   "<tr class=\"%1\"><td class=\"first-cell\">%2</td><td class=\"r\">%3</td>"
                   "<td class=\"r\">%4</td><td class=\"r\">%5</td></tr>")
            .arg(cls, name.toHtmlEscaped(), printed(p.expected), printed(p.actual), variance);
    };
    // Unlike the row builder, this inserts its name unescaped, so callers must pass ready HTML
    // such as "&amp;".
    const auto group = [](const QString& name) {
        return QStringLiteral("<tr class=\"sec-group\"><td colspan=\"4\">%1</td></tr>").arg(name);
    };
    const B::Totals t = sheet_.totals();
    html += QStringLiteral(
        "<div class=\"sec-title first\">Budget vs Actual</div><table><thead><tr>"
        "<th>Category</th><th class=\"r\">Expected</th><th class=\"r\">Actual"
        "</th><th class=\"r\">Variance</th></tr></thead><tbody>");
    html += group(QStringLiteral("Operations &amp; Workshop"));
    const QString ind = QStringLiteral("indent");
    html += line(ind, QStringLiteral("Repairs \u2013 F&V (%1 trucks)").arg(sheet_.repairFnvTrucks),
                 sheet_.rows[B::RepairFnv], true);
    html += line(ind, QStringLiteral("Repairs \u2013 KT (%1 trucks)").arg(sheet_.repairKtTrucks),
                 sheet_.rows[B::RepairKt], true);
    html += line(ind, QStringLiteral("Tyres"), sheet_.rows[B::Tyres], true);
    html += line(ind, QStringLiteral("Servicing \u2013 Oil"), sheet_.rows[B::ServicingOil], true);
    html +=
        line(ind, QStringLiteral("Servicing \u2013 Parts"), sheet_.rows[B::ServicingParts], true);
    html += line(QStringLiteral("subtotal"), QStringLiteral("Operations Subtotal"), t.operations,
                 false);
    html += group(QStringLiteral("Other Expenses"));
    html += line(ind, QStringLiteral("Miscellaneous"), sheet_.rows[B::Miscellaneous], true);
    html += line(ind, QStringLiteral("Tripage \u2013 F&V (%1 trips)").arg(sheet_.fnvTrips),
                 sheet_.rows[B::TripageFnv], true);
    html += line(ind, QStringLiteral("Tripage \u2013 KT (%1 trips)").arg(sheet_.ktTrips),
                 sheet_.rows[B::TripageKt], true);
    html += line(ind, QStringLiteral("Ticket"), sheet_.rows[B::Ticket], true);
    // t.budget already contains the operations subtotal, so this row covers all the fixed rows
    // above it, not just the second group.
    html += line(QStringLiteral("subtotal"), QStringLiteral("Main Total"), t.budget, false);
    if (!sheet_.extras.isEmpty()) {
        html += group(QStringLiteral("Additional Items"));
        for (const B::ExtraItem& item : sheet_.extras)
            html += line(ind, item.name, item.amounts, true);
    }
    // The bold tags are put in after the row is built, because tags passed in the name would be
    // escaped. The replacement runs on this row alone, so an extra item that is also called Grand
    // Total is left as it is.
    html += line(QStringLiteral("grand"), QStringLiteral("Grand Total"), t.grand, true)
                .replace(QStringLiteral(">Grand Total</td>"),
                         QStringLiteral("><b>Grand Total</b></td>"));
    html += QStringLiteral("</tbody></table>");
    html += frame::reportFooter(context_.clock.now());
    return html;
}

}  // namespace brenmoor::screens
