/*
 * Turns a payload and a result layout into widgets, and keeps a record of each drawn section so
 * that the same content can be printed or exported later. Drawing clears the old body, lays the
 * figure cards in a grid, then builds the sections in order, leaving out those without rows. Print
 * and CSV read the records, not the payload, and follow the open tab of a tabbed card. The cards
 * are folded again whenever the room around the view changes.
 */
#include "frame/analysis/result_view.h"

#include "frame/analysis/analysis_reading.h"
#include "frame/charts/bar_chart.h"
#include "frame/charts/ring_chart.h"
#include "frame/controls/data_table.h"
#include "frame/controls/look.h"
#include "frame/controls/summary_card.h"
#include "frame/output/csv_download.h"
#include "frame/output/report_html.h"
#include "shell/metrics.h"
#include "shell/theme.h"

#include <QAbstractScrollArea>
#include <QBuffer>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace brenmoor::frame::analysis {

namespace {

// Category names longer than this are cut on the axis (the hover text has them whole), so the
// labels of ten bars do not run into each other on a 1280-pixel window; a few bars have room
// for longer names.
constexpr int kAxisLabelLength = 14;
constexpr int kFewBars = 6;
constexpr int kFewBarsLabelLength = 24;
// The least room a figure card takes in a row, however short its figure.
constexpr int kCardRoom = 200;

// Theme colour names for the slices of a ring, in slice order. The ring and its legend lines both
// index this list modulo its size, so their colours agree; a seventh slice starts again at
// "accent".
const QStringList& sliceTokens() {
    static const QStringList tokens{QStringLiteral("accent"), QStringLiteral("blue"),
                                    QStringLiteral("green"),  QStringLiteral("yellow"),
                                    QStringLiteral("purple"), QStringLiteral("red")};
    return tokens;
}

BarChartLook chartLook(const Theme& theme, bool stacked, bool horizontal) {
    BarChartLook look;
    look.stacked = stacked;
    look.horizontal = horizontal;
    look.barWidth = 0.6;
    look.background = theme.color(QStringLiteral("card"));
    look.axisText = theme.color(QStringLiteral("text-muted"));
    look.legendText = theme.color(QStringLiteral("text-secondary"));
    look.gridLine = theme.color(QStringLiteral("border"));
    return look;
}

// A value axis from 0 to a round top with about five labelled lines, whole numbers only.
void scaleAxis(BarChartData& data) {
    // Starting from 0 means that negative values never lower or raise the top of the axis.
    double highest = 0;
    for (const BarChartSeries& s : std::as_const(data.series)) {
        for (qreal v : s.values)
            highest = std::max(highest, double(v));
    }
    // The step that would split the axis into five. With a highest value of 42 it is 8.4 and the
    // magnitude 1, so the factors give 1, 2, 3, 5 and then 10, the first that reaches 8.4; the top
    // becomes 50. The floor of 5 keeps the step from falling below 1.
    const double rough = std::max(highest, 5.0) / 5;
    const double magnitude = std::pow(10.0, std::floor(std::log10(rough)));
    double step = magnitude;
    for (double f : {1.0, 2.0, 2.5, 5.0, 10.0}) {
        // Rounding keeps the labels whole: 2.5 at magnitude 1 becomes 3. Factor 10 ends the search
        // at the latest, because the rough step lies below ten times its magnitude.
        step = std::max(1.0, std::round(f * magnitude));
        if (step >= rough)
            break;
    }
    // With all values at 0 the step is 1 and the top is 1, so the axis still has a height.
    data.top = std::ceil(std::max(highest, 1.0) / step) * step;
    // The half step of margin takes in the line at the top itself but not one beyond it.
    for (double v = 0; v <= data.top + step / 2; v += step)
        data.ticks.append({v, figureText(QJsonValue(v))});
}

QString axisLabel(const QString& name, int bars) {
    const int longest = bars <= kFewBars ? kFewBarsLabelLength : kAxisLabelLength;
    if (name.size() <= longest)
        return name;
    // The ellipsis counts towards the limit: with ten bars a long name keeps 13 characters plus
    // the ellipsis.
    return name.left(longest - 1) + QChar(0x2026);
}

// Builds an empty card and hands its layout back through `body`, which must not be null, for the
// caller to fill. An empty title gives no heading, as for tabbed cards, whose tab bar takes that
// place.
QFrame* card(const QString& title, QVBoxLayout** body, QWidget* parent) {
    auto* frame = new QFrame(parent);
    frame->setProperty("role", QStringLiteral("card"));
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(1, metrics::kSpaceLg, 1, metrics::kSpaceMd);
    layout->setSpacing(metrics::kSpaceMd);
    if (!title.isEmpty()) {
        auto* heading = new QLabel(title, frame);
        heading->setProperty("role", QStringLiteral("card-title"));
        // One less on the left, since the card's layout already adds a margin of 1 there.
        heading->setContentsMargins(metrics::kSpaceXl - 1, 0, metrics::kSpaceXl, 0);
        layout->addWidget(heading);
    }
    *body = layout;
    return frame;
}

// The text of a cell for print and CSV alike. A column without a display function gives an empty
// cell, so the cells stay aligned with the header.
QString cellText(const TableColumn& column, const QJsonObject& row) {
    return column.display ? column.display(row).toString() : QString();
}

}  // namespace

// The look is held by reference and must outlive the view.
ResultView::ResultView(const Look& look, QWidget* parent) : QWidget(parent), look_(look) {
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
}

// Cards, card grid, tab bars, tables and charts all belong to the body, so the pointers to them
// are dropped along with it. The deletion is immediate: widgets obtained from this view earlier
// must not be used after a clear or a new draw. A null grid makes `placeCards` do nothing until
// the next draw.
void ResultView::clear() {
    drawn_.clear();
    cards_.clear();
    cardTitles_.clear();
    cardGrid_ = nullptr;
    cardColumns_ = 0;
    delete body_;
    body_ = nullptr;
}

// A section's `rows` function is called once to see whether there is anything to draw and again to
// fill the card, so it must give the same rows for the same payload.
void ResultView::show(const ResultLayout& layout, const QJsonObject& payload) {
    clear();
    body_ = new QWidget(this);
    auto* column = new QVBoxLayout(body_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(metrics::kSpaceXl);

    cardGrid_ = new QGridLayout;
    cardGrid_->setSpacing(metrics::kSpaceLg);
    for (const FigureCard& f : layout.cards) {
        auto* c = new SummaryCard(look_, f.title, f.icon, f.tone, body_);
        c->setValueText(f.value ? f.value(payload) : QStringLiteral("0"));
        cards_.append(c);
        cardTitles_.append(f.title);
    }
    column->addLayout(cardGrid_);
    placeCards();

    // The row still waiting for its second card. A section with `besideNext` opens it and the next
    // section drawn on its own fills it; that second card's own `besideNext` is not looked at. If
    // none follows, the first card has the row to itself.
    QHBoxLayout* pair = nullptr;
    for (int i = 0; i < layout.sections.size(); ++i) {
        const RowSection& s = layout.sections.at(i);
        if (s.shownWhen && !s.shownWhen(payload))
            continue;
        if (!s.tabGroup.isEmpty()) {
            // The group's sections that have rows, as the tabs of one card.
            QList<const RowSection*> members;
            // Only neighbouring sections with the same group name share a card. If sections 2 to 4
            // do, `j` stops at 5 and `i` is set to 4, so the outer loop goes on with section 5.
            int j = i;
            for (; j < layout.sections.size() && layout.sections.at(j).tabGroup == s.tabGroup;
                 ++j) {
                if (!layout.sections.at(j).rows(payload).isEmpty())
                    members.append(&layout.sections.at(j));
            }
            i = j - 1;
            if (members.isEmpty())
                continue;
            QVBoxLayout* body = nullptr;
            QFrame* frame = card(QString(), &body, body_);
            auto* bar = new QTabBar(frame);
            bar->setProperty("role", QStringLiteral("tabs"));
            bar->setDrawBase(false);
            bar->setExpanding(false);
            auto* stack = new QStackedWidget(frame);
            for (int t = 0; t < members.size(); ++t) {
                bar->addTab(members.at(t)->title);
                // Tab, stack page and record are added in step, so index `t` means the same
                // section in all three.
                Drawn d;
                d.section.title = members.at(t)->title;
                stack->addWidget(
                    sectionBody(*members.at(t), members.at(t)->rows(payload), d.section, stack));
                d.tabs = bar;
                d.tab = t;
                drawn_.append(d);
            }
            // Tab bar and stack both start on their first entry, so connecting them after filling
            // leaves them in agreement.
            connect(bar, &QTabBar::currentChanged, stack, &QStackedWidget::setCurrentIndex);
            auto* head = new QHBoxLayout;
            head->setContentsMargins(metrics::kSpaceXl, 0, metrics::kSpaceXl, 0);
            head->addWidget(bar);
            head->addStretch(1);
            body->addLayout(head);
            body->addWidget(stack);
            column->addWidget(frame);
            continue;
        }
        const QJsonArray rows = s.rows(payload);
        if (rows.isEmpty())
            continue;
        Drawn d;
        QWidget* frame = sectionCard(s, payload, d.section);
        drawn_.append(d);
        if (pair != nullptr) {
            pair->addWidget(frame, 1);
            pair = nullptr;
        } else if (s.besideNext) {
            pair = new QHBoxLayout;
            pair->setSpacing(metrics::kSpaceXl);
            pair->addWidget(frame, 1);
            column->addLayout(pair);
        } else {
            column->addWidget(frame);
        }
    }
    layout_->addWidget(body_);
}

QWidget* ResultView::sectionCard(const RowSection& section, const QJsonObject& payload,
                                 ShownSection& shown) {
    QVBoxLayout* body = nullptr;
    QFrame* frame = card(section.title, &body, body_);
    shown.title = section.title;
    body->addWidget(sectionBody(section, section.rows(payload), shown, frame));
    // A card beside a taller one keeps its table at the top.
    body->addStretch(1);
    return frame;
}

// Builds the table and chart of a section and fills `shown` with what print and export need later.
// The table limit cuts only the table; the chart works from all the rows under its own limit.
QWidget* ResultView::sectionBody(const RowSection& section, const QJsonArray& rows,
                                 ShownSection& shown, QWidget* parent) {
    auto* holder = new QWidget(parent);
    auto* body = new QVBoxLayout(holder);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(metrics::kSpaceMd);
    QJsonArray tableRows = rows;
    if (section.tableLimit > 0) {
        while (tableRows.size() > section.tableLimit)
            tableRows.removeLast();
    }
    // Empty columns mark a section without a table; print and CSV test for this.
    shown.columns = section.columns;
    if (!section.columns.isEmpty()) {
        shown.rows = tableRows;
        auto* model = new RecordTableModel(section.columns, holder);
        model->setRecords(tableRows);
        auto* table = new DataTable(look_, holder);
        table->setModel(model);
        body->addWidget(table);
    }
    if (section.chart) {
        const RowChart& c = *section.chart;
        const Theme& theme = look_.theme();
        // A limit of 0 or less means every row; a limit of 10 with 4 rows draws 4.
        const int count = c.limit > 0 ? std::min(c.limit, int(rows.size())) : int(rows.size());
        BarChartData data;
        QList<qreal> values;
        for (int i = 0; i < count; ++i) {
            const QJsonObject row = rows.at(i).toObject();
            const QString name = c.slices ? titleCase(c.label(row)) : c.label(row);
            // A horizontal chart passes a bar count of 1 so that its names get the longer limit
            // however many bars there are. The tooltip keeps the whole name.
            data.categories.append(c.horizontal ? axisLabel(name, 1) : axisLabel(name, count));
            values.append(c.value(row));
            data.tooltips.append(name + QStringLiteral("\n") + c.seriesName + QStringLiteral(": ") +
                                 figureText(QJsonValue(values.last())));
        }
        QWidget* drawn = nullptr;
        if (c.slices) {
            // Shares of a whole: a ring, each slice in its own colour, the legend lines under it.
            QList<RingSlice> slices;
            for (int i = 0; i < count; ++i)
                slices.append({titleCase(c.label(rows.at(i).toObject())),
                               theme.color(sliceTokens().at(i % sliceTokens().size())),
                               values.at(i), data.tooltips.at(i)});
            auto* ring = new RingChart(theme.color(QStringLiteral("border")), c.height, holder);
            ring->setSlices(slices);
            drawn = ring;
            shown.chartDrawn = true;
        } else {
            // The series has to be in place before the axis is scaled, as the top is worked out
            // from it.
            data.series.append({c.seriesName, theme.color(QStringLiteral("accent")), values});
            scaleAxis(data);
            auto* chart = new BarChart(chartLook(theme, false, c.horizontal), c.height, holder);
            chart->setData(data);
            drawn = chart;
            // Decides whether the print includes a picture of this chart.
            shown.chartDrawn = chart->isDrawn();
        }
        shown.chart = drawn;
        auto* chartRow = new QHBoxLayout;
        chartRow->setContentsMargins(metrics::kSpaceLg, 0, metrics::kSpaceLg, 0);
        chartRow->addWidget(drawn);
        body->addLayout(chartRow);
        if (c.slices) {
            for (int i = 0; i < count; ++i) {
                const QColor dot = theme.color(sliceTokens().at(i % sliceTokens().size()));
                // The label is rich text, so the name is escaped; otherwise a "<" in it would be
                // read as markup.
                auto* line = new QLabel(
                    QStringLiteral(
                        "<span style=\"color:%1\">&#9679;</span>&nbsp; %2 &nbsp; <b>%3</b>")
                        .arg(dot.name(), titleCase(c.label(rows.at(i).toObject())).toHtmlEscaped(),
                             figureText(QJsonValue(values.at(i)))),
                    holder);
                line->setContentsMargins(metrics::kSpaceXl, 0, metrics::kSpaceXl, 0);
                body->addWidget(line);
            }
        }
    }
    return holder;
}

void ResultView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeCards();
}

void ResultView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The page's scroll area decides the room: the view's own width is never less than a row
    // of cards it has already laid out, so it could never fold them again.
    if (followed_ == nullptr) {
        // Finds the nearest enclosing scroll area once and watches its viewport. Without one,
        // `room` falls back to the view's own width.
        for (QWidget* w = parentWidget(); w != nullptr; w = w->parentWidget()) {
            if (auto* area = qobject_cast<QAbstractScrollArea*>(w)) {
                followed_ = area->viewport();
                followed_->installEventFilter(this);
                break;
            }
        }
    }
    // Forgetting the column count makes `placeCards` lay the cards out again even if the number of
    // columns comes out the same.
    cardColumns_ = 0;
    placeCards();
}

// Only watches the viewport's resizing; the event still goes on to the viewport.
bool ResultView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == followed_ && event->type() == QEvent::Resize)
        placeCards();
    return QWidget::eventFilter(watched, event);
}

int ResultView::room() const {
    return followed_ != nullptr ? followed_->width() - 2 * metrics::kSpaceXl : width();
}

void ResultView::placeCards() {
    if (cardGrid_ == nullptr || cards_.isEmpty())
        return;
    const int count = int(cards_.size());
    // As many cards a row as their widest figure leaves room for, then as few rows as that
    // takes with the cards spread evenly over them (five as three and two, four as two and two).
    int need = kCardRoom;
    for (const SummaryCard* card : cards_)
        need = std::max(need, card->minimumSizeHint().width());
    const int space = room();
    const int gap = cardGrid_->horizontalSpacing();
    int columns = count;
    while (columns > 1 && columns * need + (columns - 1) * gap > space)
        --columns;
    // Five cards needing 200 each with a gap of 10 in a room of 900: five take 1040, four take
    // 830, so four fit. That makes two rows, and spreading five over two rows gives three columns.
    const int rows = (count + columns - 1) / columns;
    columns = (count + rows - 1) / rows;
    // Most resizes do not change the fold, and placing cards can itself cause a resize; stopping
    // here avoids needless layout work.
    if (columns == cardColumns_)
        return;
    cardColumns_ = columns;
    for (int i = 0; i < count; ++i) {
        cardGrid_->removeWidget(cards_.at(i));
        cardGrid_->addWidget(cards_.at(i), i / columns, i % columns);
    }
    // Columns left over from a wider fold must lose their stretch, or they would still take up
    // width while empty.
    for (int c = 0; c < std::max(count, 6); ++c)
        cardGrid_->setColumnStretch(c, c < columns ? 1 : 0);
}

QList<ShownSection> ResultView::shownSections() const {
    QList<ShownSection> shown;
    for (const Drawn& d : drawn_) {
        // A section outside a tabbed card has no bar, so the cast gives null and it counts as
        // shown.
        const auto* bar = qobject_cast<const QTabBar*>(d.tabs);
        if (bar == nullptr || bar->currentIndex() == d.tab)
            shown.append(d.section);
    }
    return shown;
}

// Searches the whole body, so tables on closed tabs are included, unlike in `shownSections`.
QList<DataTable*> ResultView::tables() const {
    return body_ != nullptr ? body_->findChildren<DataTable*>() : QList<DataTable*>();
}

QList<BarChart*> ResultView::charts() const {
    return body_ != nullptr ? body_->findChildren<BarChart*>() : QList<BarChart*>();
}

QList<RingChart*> ResultView::rings() const {
    return body_ != nullptr ? body_->findChildren<RingChart*>() : QList<RingChart*>();
}

// Titles, figures, headers and cells are escaped before they go into the markup. A section without
// columns contributes only its title and, if drawn, its chart.
QString ResultView::printHtml() const {
    QList<QPair<QString, QString>> boxes;
    for (int i = 0; i < cards_.size(); ++i)
        boxes.append({cardTitles_.value(i), cards_.at(i)->valueText().toHtmlEscaped()});
    QString html = summaryBoxes(boxes);
    for (const ShownSection& s : shownSections()) {
        html += QStringLiteral("<h3>%1</h3>").arg(s.title.toHtmlEscaped());
        if (s.chart != nullptr && s.chartDrawn) {
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            // The chart is captured as it looks now and embedded as base64 data, so the report
            // needs no separate image file.
            s.chart->grab().toImage().save(&buffer, "PNG");
            html += QStringLiteral("<p><img src=\"data:image/png;base64,%1\" width=\"640\"/></p>")
                        .arg(QString::fromLatin1(png.toBase64()));
        }
        if (s.columns.isEmpty())
            continue;
        html += QStringLiteral("<table class=\"report-table\"><thead><tr>");
        for (const TableColumn& c : s.columns)
            html += QStringLiteral("<th>%1</th>").arg(c.header.toHtmlEscaped());
        html += QStringLiteral("</tr></thead><tbody>");
        for (const auto& v : s.rows) {
            html += QStringLiteral("<tr>");
            for (const TableColumn& c : s.columns)
                html +=
                    QStringLiteral("<td>%1</td>").arg(cellText(c, v.toObject()).toHtmlEscaped());
            html += QStringLiteral("</tr>");
        }
        html += QStringLiteral("</tbody></table>");
    }
    return markReportRows(html);
}

// Sections without a table are left out, so a result with charts alone gives empty bytes.
QByteArray ResultView::csv() const {
    QByteArray bytes;
    for (const ShownSection& s : shownSections()) {
        if (s.columns.isEmpty())
            continue;
        QStringList header;
        for (const TableColumn& c : s.columns)
            header.append(c.header);
        QList<QVariantList> rows;
        for (const auto& v : s.rows) {
            QVariantList cells;
            for (const TableColumn& c : s.columns)
                cells.append(cellText(c, v.toObject()));
            rows.append(cells);
        }
        if (!bytes.isEmpty())
            bytes += "\r\n";
        // The title on a line of its own above its table's head.
        QByteArray title = csvBytes({s.title}, {});
        // Adds a line end only if the title row came without one, so the header starts on a new
        // line.
        if (!title.endsWith('\n'))
            title += "\r\n";
        bytes += title;
        bytes += csvBytes(header, rows);
    }
    return bytes;
}

}  // namespace brenmoor::frame::analysis
