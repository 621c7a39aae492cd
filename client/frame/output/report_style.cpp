/*
 * Holds the whole look of printed reports as one constant CSS text; the function takes no input
 * and gives the same text on every call. Element rules set the base for text, tables, heads and
 * cells, and class rules then change single parts of it. Row colours are set on the cells through
 * the class of their row, so a report marks a row once and every cell in it follows. The classes
 * "even" and "first-cell" are added to the finished HTML by markReportRows, so the rules that use
 * them show nothing on markup that has not been through it.
 */
#include "frame/output/report_style.h"

namespace brenmoor::frame {

// Colours here are the printed report's own palette (orange heads, grey rules, coloured bands);
// they are fixed by the report layout, not by the screen theme.
QString reportStyleSheet() {
    // Rule order matters among selectors of equal weight. "tr.even td" stands before "tr.subtotal
    // td" and the other coloured row classes, so a subtotal that falls on an even row shows
    // #FEF3C7 and not #F9FAFB; moved below them, it would win. Where weights differ the heavier
    // selector wins wherever it stands: "table.doc-header td" keeps its 0 0 8px 0 padding against
    // the later plain "td" rule, and a "td.r" cell in a "grand" row prints at 10pt, not 8.5pt, but
    // stays in Courier. The indent rules replace the left padding only, 7px becoming 22px or 38px.
    return QStringLiteral(R"CSS(
body { font-family: Arial, Helvetica, sans-serif; font-size: 10pt; color: #111827; margin: 0; }
p { line-height: 145%; }
p, div, table, td, th { margin: 0; padding: 0; }

table.doc-header { width: 100%; border-collapse: collapse; margin-bottom: 14px; }
table.doc-header td { vertical-align: bottom; padding: 0 0 8px 0; border-bottom: 3px solid #EA580C; }
.company-name { font-size: 18pt; font-weight: 900; color: #EA580C; }
.company-sub { font-size: 8.5pt; color: #6B7280; }
td.report-meta { text-align: right; }
.report-title { font-size: 13pt; font-weight: bold; text-transform: uppercase; color: #111827; }
.report-period { font-size: 8.5pt; color: #6B7280; }
.doc-heading { font-size: 15pt; font-weight: bold; color: #111827; margin-bottom: 4px; }
.doc-heading-code { color: #6B7280; }
.doc-line { font-size: 8.5pt; color: #6B7280; margin-bottom: 10px; }
.type-badge { font-size: 7pt; font-weight: bold; color: #374151; background-color: #E5E7EB; }
.status-badge { font-size: 7.5pt; font-weight: bold; text-transform: uppercase; }
.status-finalized { color: #15803D; background-color: #DCFCE7; }
.status-draft { color: #92400E; background-color: #FEF3C7; }

.sec-title { font-size: 10.5pt; font-weight: bold; color: #111827; margin-top: 14px; margin-bottom: 6px; padding-bottom: 3px; border-bottom: 1px solid #D1D5DB; }
.sec-title.first { margin-top: 0; }
p.first { margin-top: 0; }

table { width: 100%; border-collapse: collapse; font-size: 9pt; }
th { background-color: #EA580C; color: #FFFFFF; font-size: 8pt; font-weight: bold; text-align: left; padding: 5px 7px; white-space: nowrap; }
td { padding: 4px 7px; border-bottom: 1px solid #E5E7EB; }
tr.even td { background-color: #F9FAFB; }
th.r { text-align: right; }
td.r { text-align: right; font-family: "Courier New", Courier, monospace; font-size: 8.5pt; white-space: nowrap; }
.c { text-align: center; }

tr.sec-group td { background-color: #E5E7EB; font-weight: bold; text-transform: uppercase; }
tr.subtotal td { background-color: #FEF3C7; font-weight: 600; border-top: 1px solid #D97706; }
tr.grand td { background-color: #FDE68A; font-weight: bold; font-size: 10pt; border-top: 2px solid #B45309; }
tr.income-hdr td { background-color: #DCFCE7; color: #14532D; font-weight: bold; text-transform: uppercase; }
tr.expense-hdr td { background-color: #FEE2E2; color: #7F1D1D; font-weight: bold; text-transform: uppercase; }
tr.sub-group td { background-color: #F3F4F6; font-weight: 600; }
tr.total-exp td { background-color: #FEE2E2; color: #7F1D1D; font-weight: bold; border-top: 1px solid #DC2626; }
tr.net-pos td { background-color: #DCFCE7; color: #14532D; font-weight: bold; font-size: 10.5pt; border-top: 2px solid #16A34A; }
span.var-over { color: #DC2626; }
span.var-under { color: #16A34A; }
tr.net-neg td { background-color: #FEE2E2; color: #7F1D1D; font-weight: bold; font-size: 10.5pt; border-top: 2px solid #DC2626; }
tr.indent td.first-cell { padding-left: 22px; }
tr.indent2 td.first-cell { padding-left: 38px; }

table.summary-row { border-collapse: separate; margin-bottom: 12px; }
table.summary-row td { border: 1px solid #E5E7EB; background-color: #FFFFFF; padding: 8px 10px; }
td.sbox { border: 1px solid #E5E7EB; }
.sbox-label { font-size: 7.5pt; color: #6B7280; text-transform: uppercase; }
.sbox-value { font-size: 12pt; font-weight: bold; font-family: "Courier New", Courier, monospace; }

.doc-footer { font-size: 7.5pt; color: #6B7280; text-align: right; margin-top: 14px; padding-top: 4px; border-top: 1px solid #D1D5DB; }
)CSS");
}

}  // namespace brenmoor::frame
