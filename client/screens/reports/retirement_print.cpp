/*
 * Turns the screen's sheet into the HTML of the printed retirement report. The figures come from
 * sheet_ as it stands in memory, so typed amounts print before they are saved, while the period
 * and the status come from the service's last answer in preview_ and saved_. The totals are
 * computed once and passed down to the cost tables, the standard expenses and the fund summary.
 * Small local helpers format the money and the table rows, and a third builds a whole cost section
 * out of them.
 */
#include "screens/reports/retirement_screen.h"

// The retirement report as printed: the fund, the costs of each fleet, the standard lines and
// the closing balance.

#include "common/iso_week.h"
#include "frame/cache/query_cache.h"
#include "frame/cache/service_fetch.h"
#include "frame/controls/look.h"
#include "frame/controls/page_header.h"
#include "frame/controls/screen_blocks.h"
#include "frame/controls/summary_card.h"
#include "frame/format/draft_store.h"
#include "frame/format/formatters.h"
#include "frame/format/json_fields.h"
#include "frame/output/export_button.h"
#include "frame/output/report_html.h"
#include "frame/weekly/inline_confirm.h"
#include "frame/weekly/keyed_debounce.h"
#include "frame/weekly/week_entries.h"
#include "frame/weekly/weekly_screen.h"
#include "screens/reports/pnl_statement.h"
#include "screens/reports/retirement_cost_card.h"
#include "screens/trips/trips_service.h"
#include "service/app_context.h"
#include "service/error_message.h"
#include "service/service_reply.h"
#include "shell/metrics.h"
#include "shell/notifier.h"
#include "shell/theme.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace brenmoor::screens {

namespace {

using common::Money;
using S = RetirementSheet;

}  // namespace

QString RetirementScreen::printHtml() const {
    // A missing period or status reads as empty text, so the header can be built even when no
    // document has arrived.
    const QJsonObject period = preview_.value(QLatin1String("period")).toObject();
    const QString status = saved_.value(QLatin1String("status")).toString();
    QString html = frame::reportHeader(QStringLiteral("Retirement Report"),
                                       QStringLiteral("Week %1, %2 \u00b7 %3 \u2013 %4")
                                           .arg(weekly_->week())
                                           .arg(weekly_->year())
                                           .arg(period.value(QLatin1String("start")).toString(),
                                                period.value(QLatin1String("end")).toString()),
                                       hasSavedReport() ? status : QString());
    const auto printed = [](Money m) {
        return frame::printMoney(QString::fromStdString(m.to_string()));
    };
    // Cells go in as raw HTML, which is what lets callers pass bold tags and F&amp;V. In return
    // the caller must escape any free text itself. The first cell is plain and the later ones get
    // class "r", so three cells give one name column and two amount columns.
    const auto row = [](const QString& cls, const QStringList& cells) {
        QString r =
            cls.isEmpty() ? QStringLiteral("<tr>") : QStringLiteral("<tr class=\"%1\">").arg(cls);
        for (qsizetype i = 0; i < cells.size(); ++i)
            r += (i == 0 ? QStringLiteral("<td>") : QStringLiteral("<td class=\"r\">")) +
                 cells.at(i) + QStringLiteral("</td>");
        return r + QStringLiteral("</tr>");
    };
    const S::Totals t = sheet_.totals();
    // The counts are taken as text from the two cards, so they follow whichever source
    // showTripCounts picked. Card 0 is KT and card 1 is F&V.
    html += QStringLiteral(
                "<table><tr><td class=\"c\">KT Trips<br><b>%1</b></td>"
                "<td class=\"c\">F&amp;V Trips<br><b>%2</b></td></tr></table>")
                .arg(trips_.at(0)->valueText(), trips_.at(1)->valueText());
    const QString dash = QStringLiteral("\u2014");
    // The subtotals are handed in, not summed from the list, so the caller must pass the pair that
    // belongs to the same list.
    const auto costs = [&](const QString& title, const QList<S::Cost>& list, Money kt, Money fnv,
                           const QString& none, bool first) {
        QString part = QStringLiteral("<div class=\"sec-title%1\">%2</div>")
                           .arg(first ? QStringLiteral(" first") : QString(), title);
        part += QStringLiteral(
            "<table><thead><tr><th>Cost Name</th><th class=\"r\">KT Amount</th>"
            "<th class=\"r\">F&amp;V Amount</th></tr></thead><tbody>");
        // An empty list prints one line across the three columns, and both subtotal rows still
        // follow it.
        if (list.isEmpty())
            part += QStringLiteral("<tr><td colspan=\"3\" class=\"c\">%1</td></tr>").arg(none);
        for (const S::Cost& c : list) {
            // Every fleet other than "kt" lands in the F&V column. A cost of 500 for "kt" prints
            // as 500 and a dash, and the same cost for "fnv" as a dash and 500.
            const bool onKt = c.fleet == QLatin1String("kt");
            part += row({}, {c.name.toHtmlEscaped(), onKt ? printed(c.amount) : dash,
                             onKt ? dash : printed(c.amount)});
        }
        part += row(QStringLiteral("subtotal"), {QStringLiteral("KT Subtotal"), printed(kt), dash});
        part += row(QStringLiteral("subtotal"),
                    {QStringLiteral("F&amp;V Subtotal"), dash, printed(fnv)});
        return part + QStringLiteral("</tbody></table>");
    };
    html += costs(QStringLiteral("Major Costs"), sheet_.majorCosts, t.majorKt, t.majorFnv,
                  QStringLiteral("No major costs recorded"), true);
    html += costs(QStringLiteral("Minor Costs"), sheet_.minorCosts, t.minorKt, t.minorFnv,
                  QStringLiteral("No minor costs recorded"), false);
    html += QStringLiteral(
        "<div class=\"sec-title\">Standard Expenses</div><table><thead><tr>"
        "<th>Category</th><th class=\"r\">KT Amount</th>"
        "<th class=\"r\">F&amp;V Amount</th></tr></thead><tbody>");
    // The label list and the standard amounts share one index, so they must keep the same order
    // and both hold kStandardCount entries.
    for (int i = 0; i < S::kStandardCount; ++i)
        html += row({}, {S::categoryLabels().at(i).toHtmlEscaped(), printed(sheet_.standard[i].kt),
                         printed(sheet_.standard[i].fnv)});
    html += row(QStringLiteral("subtotal"),
                {QStringLiteral("Subtotal"), printed(t.standardKt), printed(t.standardFnv)});
    html += QStringLiteral("</tbody></table><div class=\"sec-title\">Fund Summary</div><table>");
    html += row({}, {QStringLiteral("Total KT"), printed(t.totalKt)});
    html += row({}, {QStringLiteral("Total F&amp;V"), printed(t.totalFnv)});
    html +=
        row(QStringLiteral("subtotal"), {QStringLiteral("<b>Grand Total</b>"),
                                         QStringLiteral("<b>%1</b>").arg(printed(t.grandTotal))});
    html += row({}, {QStringLiteral("Fund Release"), printed(sheet_.fundRelease)});
    html += row({}, {QStringLiteral("Balance B/F"), printed(sheet_.balanceBf)});
    // The closing balance comes from the same totals() call that showTotals uses on the screen, so
    // a change to its formula reaches both.
    html +=
        row(QStringLiteral("grand"), {QStringLiteral("<b>Closing Balance</b>"),
                                      QStringLiteral("<b>%1</b>").arg(printed(t.closingBalance))});
    html += QStringLiteral("</table>");
    html += frame::reportFooter(context_.clock.now());
    return html;
}

}  // namespace brenmoor::screens
