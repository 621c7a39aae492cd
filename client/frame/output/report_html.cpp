/*
 * Builds the HTML of a printed report and adapts it to what Qt's rich text can style. The header,
 * summary box, money and footer functions return fragments for a body; reportDocument sends the
 * whole body through markReportRows and sets it behind the style sheet. Titles, periods and box
 * labels are escaped here, but box values and the body go in as markup, so their text must be
 * escaped beforehand. Nothing is kept between calls except the constant regular expressions.
 */
#include "frame/output/report_html.h"

#include "common/money.h"
#include "common/money_format.h"
#include "frame/output/report_style.h"

#include <QLocale>
#include <QRegularExpression>

#include <vector>

namespace brenmoor::frame {

namespace {

// Adds `cls` to the class attribute of the start tag `tag` (e.g. `<tr class="subtotal">`).
QString withClass(const QString& tag, const QString& cls) {
    // The closing quote must be the same as the opening one, so single and double quotes both
    // work. Group 2 is the attribute's value alone.
    static const QRegularExpression classAttr(
        QStringLiteral(R"(\bclass\s*=\s*(["'])(.*?)\1)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const auto m = classAttr.match(tag);
    if (m.hasMatch()) {
        QString out = tag;
        // Adding "even" to class="subtotal" gives class="subtotal even", so the row keeps its own
        // style. An empty value takes the new class without a leading space.
        const QString merged =
            m.captured(2).isEmpty() ? cls : m.captured(2) + QLatin1Char(' ') + cls;
        out.replace(m.capturedStart(2), m.capturedLength(2), merged);
        return out;
    }
    // With no class attribute to extend, a new one goes just before the end of the tag. A bare tr
    // tag has 4 characters, so it is inserted at 3; a self-closing tag ends in two characters and
    // needs 2 instead of 1.
    const bool selfClosing = tag.endsWith(QLatin1String("/>"));
    QString out = tag;
    out.insert(out.size() - (selfClosing ? 2 : 1), QStringLiteral(" class=\"%1\"").arg(cls));
    return out;
}

}  // namespace

QString reportHeader(const QString& title, const QString& period, const QString& status) {
    QString badge;
    if (!status.isEmpty()) {
        badge = status == QLatin1String("finalized")
                    ? QStringLiteral(
                          "<br/><span class=\"status-badge status-finalized\">&nbsp;"
                          "&#10003; Finalized&nbsp;</span>")
                    : QStringLiteral(
                          "<br/><span class=\"status-badge status-draft\">&nbsp;"
                          "&#8987; Draft&nbsp;</span>");
    }
    // One arg call fills all three places in a single pass, so a "%2" typed in the title stays as
    // it is. Chained calls would replace it with the period.
    return QStringLiteral(
               "<table class=\"doc-header\" width=\"100%\"><tr>"
               "<td><div class=\"company-name\">Brenmoor Logistics</div>"
               "<div class=\"company-sub\">Fleet Management System</div></td>"
               "<td class=\"report-meta\" align=\"right\">"
               "<div class=\"report-title\">%1</div>"
               "<div class=\"report-period\">%2</div>%3</td>"
               "</tr></table>")
        .arg(title.toHtmlEscaped(), period.toHtmlEscaped(), badge);
}

QString reportFooter(const QDateTime& now) {
    // A fixed locale keeps the date and time wording the same whatever language the machine is set
    // to.
    const QLocale nigeria(QLocale::English, QLocale::Nigeria);
    const QString when = nigeria.toString(now.date(), QLocale::LongFormat) +
                         QStringLiteral(" at ") +
                         nigeria.toString(now.time(), QLocale::ShortFormat);
    return QStringLiteral("<div class=\"doc-footer\">Generated: %1</div>")
        .arg(when.toHtmlEscaped());
}

QString printMoney(const QVariant& value) {
    QString text;
    if (value.isValid() && !value.isNull()) {
        switch (value.typeId()) {
            case QMetaType::Double:
            case QMetaType::Float:
                // The shortest text that reads back as the same double.
                text = QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
                break;
            default:
                text = value.toString().trimmed();
                break;
        }
    }
    const common::Money amount =
        common::Money::parse(text.toStdString()).value_or(common::Money::from_kobo(0));
    // The naira sign is written as an HTML entity, so the result must be inserted without
    // escaping; escaping it again would print the entity's code.
    return QStringLiteral("&#8358;") + QString::fromStdString(common::format_grouped(amount, 2, 2));
}

// Values are inserted unescaped so that the entity from printMoney survives. Plain text passed as
// a value has to be escaped by the caller.
QString summaryBoxes(const QList<QPair<QString, QString>>& boxes) {
    QString cells;
    for (const auto& [label, value] : boxes) {
        cells += QStringLiteral(
                     "<td class=\"sbox\"><div class=\"sbox-label\">%1</div>"
                     "<div class=\"sbox-value\">%2</div></td>")
                     .arg(label.toHtmlEscaped(), value);
    }
    // The width attribute is already present, so markReportRows does not add another to this
    // table.
    return QStringLiteral(
               "<table class=\"summary-row\" width=\"100%\" cellspacing=\"8\"><tr>%1</tr></table>")
        .arg(cells);
}

QString markReportRows(const QString& html) {
    static const QRegularExpression tagRe(
        QStringLiteral(R"(<(/?)(table|thead|tbody|tfoot|tr|td|th)\b[^>]*>)"),
        QRegularExpression::CaseInsensitiveOption);
    struct TableState {
        bool inHead = false;
        int row = 0;  // rows so far in the current section
        bool firstCellPending = false;
    };
    // One entry for each open table. A table nested in a cell counts its own rows, and when it
    // closes the outer table carries on with its count and header state unchanged.
    std::vector<TableState> tables;
    QString out;
    out.reserve(html.size() + html.size() / 8);
    qsizetype pos = 0;
    for (auto it = tagRe.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        // Text and tags the expression does not match are copied untouched. Match positions refer
        // to html, which is never edited, so they stay right while out grows.
        out += QStringView(html).mid(pos, m.capturedStart() - pos);
        pos = m.capturedEnd();
        QString tag = m.captured(0);
        const bool closing = !m.captured(1).isEmpty();
        const QString name = m.captured(2).toLower();
        if (name == QLatin1String("table")) {
            if (closing) {
                if (!tables.empty())
                    tables.pop_back();
            } else {
                tables.push_back({});
                // Qt's rich text takes a table's width from the attribute only.
                static const QRegularExpression widthAttr(
                    QStringLiteral(R"(\bwidth\s*=)"), QRegularExpression::CaseInsensitiveOption);
                // A width inside a style attribute is written with a colon, not an equals sign, so
                // such a table still gets the attribute.
                if (!widthAttr.match(tag).hasMatch())
                    tag.insert(tag.size() - 1, QStringLiteral(" width=\"100%\""));
            }
        } else if (!tables.empty()) {
            TableState& t = tables.back();
            if (name == QLatin1String("thead") || name == QLatin1String("tbody") ||
                name == QLatin1String("tfoot")) {
                t.row = 0;
                // Both the start and the end of a section restart the count, and the end of thead
                // also clears inHead. Rows placed directly in the table therefore count as body
                // rows.
                t.inHead = !closing && name == QLatin1String("thead");
            } else if (name == QLatin1String("tr") && !closing) {
                ++t.row;
                t.firstCellPending = true;
                // In a body of five rows, the second and fourth get the class. Header rows are
                // counted but not marked, and tfoot rows are striped like body rows.
                if (!t.inHead && t.row % 2 == 0)
                    tag = withClass(tag, QStringLiteral("even"));
            } else if ((name == QLatin1String("td") || name == QLatin1String("th")) && !closing &&
                       t.firstCellPending) {
                // Cleared at the first td or th, so later cells of the row pass unchanged until
                // the next tr sets it again.
                t.firstCellPending = false;
                tag = withClass(tag, QStringLiteral("first-cell"));
            }
        }
        out += tag;
    }
    out += QStringView(html).mid(pos);
    return out;
}

// The style sheet and body are filled in together, so percent signs in either, such as "145%" or a
// "%2" in the text, are not taken as places to fill.
QString reportDocument(const QString& bodyHtml) {
    return QStringLiteral(
               "<!DOCTYPE html><html><head><meta charset=\"utf-8\"/>"
               "<title>Brenmoor Logistics</title><style>%1</style></head>"
               "<body>%2</body></html>")
        .arg(reportStyleSheet(), markReportRows(bodyHtml));
}

}  // namespace brenmoor::frame
