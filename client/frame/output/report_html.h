#pragma once

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

namespace brenmoor::frame {

// Pieces of the printed report HTML, in the classes of the report style sheet.

// "Brenmoor Logistics" over "Fleet Management System" on the left; the title, the period and,
// when `status` is given, its badge on the right: "finalized" gives "✓ Finalized", any other
// status "⌛ Draft".
QString reportHeader(const QString& title, const QString& period, const QString& status = {});

// "Generated: " and the moment in the Nigerian English long date and short time.
QString reportFooter(const QDateTime& now);

// "&#8358;" and the amount grouped with exactly two decimals. Takes a number or a number written
// as text; nothing or unreadable text counts as 0.
QString printMoney(const QVariant& value);

// Boxes side by side, each a small upper-case label over a large figure.
QString summaryBoxes(const QList<QPair<QString, QString>>& boxes);

// Adds the classes that stand in for selectors Qt's rich text lacks: "even" on every even row
// of a table body (counted as :nth-child counts them) and "first-cell" on each row's first cell;
// a table without a width attribute gets width="100%" (the style sheet's width is not read).
QString markReportRows(const QString& html);

// The complete print document: UTF-8, the title "Brenmoor Logistics", the style sheet and the
// marked-up body.
QString reportDocument(const QString& bodyHtml);

}  // namespace brenmoor::frame
