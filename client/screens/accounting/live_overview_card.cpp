/*
 * Draws one month of the accounts as a column of foldable rows, rebuilt by show from the query's
 * data and the fold state. previousMonth and nextMonth move month_ and year_ and call fetch, which
 * resets the folds, points the query at that month and redraws; the query's changed signal leads
 * to show as well. A click on a row reaches eventFilter, which flips the fold named by the row's
 * "toggle" property and queues another redraw. Since a redraw discards the rows, what has to
 * outlast it lives in bbfOpen_, openWeeks_ and weeksSeen_.
 */
#include "screens/accounting/live_overview_card.h"

#include "frame/cache/query_cache.h"
#include "frame/cache/service_fetch.h"
#include "frame/controls/icon_button.h"
#include "frame/controls/look.h"
#include "frame/controls/screen_blocks.h"
#include "screens/accounting/accounting_labels.h"
#include "shell/metrics.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace brenmoor::screens {

namespace {

using Labels = AccountingLabels;

constexpr int kFigureWidth = 120;

// An empty role leaves the property unset, which gives plain text. The role must not be null,
// because its first character is read.
QLabel* label(const QString& text, const char* role, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    if (*role)
        l->setProperty("role", QString::fromLatin1(role));
    return l;
}

QLabel* badge(const QString& text, bool good, QWidget* parent) {
    auto* b = label(text, "badge", parent);
    b->setProperty("tone", good ? QStringLiteral("green") : QStringLiteral("red"));
    return b;
}

QString amount(const QJsonObject& o, const char* member) {
    return Labels::figureOrDash(Labels::money(o.value(QLatin1String(member))));
}

}  // namespace

// The month starts at `today`, and today_ then stays fixed as the upper limit for nextMonth. The
// closing fetch call draws at once, so the buttons, heading and body layout have to be made before
// it.
LiveOverviewCard::LiveOverviewCard(const frame::ScreenContext& context, AccountingService service,
                                   QDate today, QWidget* parent)
    : QFrame(parent),
      context_(context),
      service_(service),
      today_(today),
      month_(today.month()),
      year_(today.year()),
      query_(new frame::Query(&context.cache, this)) {
    setObjectName(QStringLiteral("liveOverview"));
    setProperty("role", QStringLiteral("card"));
    const frame::Look& look = context.look;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(metrics::kSpaceXl, metrics::kSpaceLg, metrics::kSpaceXl,
                               metrics::kSpaceLg);
    layout->setSpacing(metrics::kSpaceMd);
    auto* head = new QHBoxLayout;
    heading_ = label(QStringLiteral("Live Overview"), "card-title", this);
    head->addWidget(heading_, 1);
    previous_ =
        new frame::IconButton(look, QStringLiteral("chevron-left"),
                              QStringLiteral("Previous month"), QStringLiteral("text-muted"), this);
    next_ = new frame::IconButton(look, QStringLiteral("chevron-right"),
                                  QStringLiteral("Next month"), QStringLiteral("text-muted"), this);
    refresh_ = new frame::IconButton(look, QStringLiteral("refresh-cw"), QStringLiteral("Refresh"),
                                     QStringLiteral("text-muted"), this);
    for (frame::IconButton* b : {previous_, next_, refresh_})
        head->addWidget(b);
    layout->addLayout(head);
    body_ = new QWidget(this);
    bodyLayout_ = new QVBoxLayout(body_);
    bodyLayout_->setContentsMargins(0, 0, 0, 0);
    bodyLayout_->setSpacing(metrics::kSpaceSm);
    layout->addWidget(body_);
    connect(previous_, &QToolButton::clicked, this, &LiveOverviewCard::previousMonth);
    connect(next_, &QToolButton::clicked, this, &LiveOverviewCard::nextMonth);
    // Refetches under the present key without going through fetch, so the rows the user has opened
    // stay open.
    connect(refresh_, &QToolButton::clicked, query_, &frame::Query::refetch);
    connect(query_, &frame::Query::changed, this, &LiveOverviewCard::show);
    fetch();
}

// Steps back with no lower limit. From January 2024 the month drops to 0, which becomes December
// 2023.
void LiveOverviewCard::previousMonth() {
    if (--month_ == 0) {
        month_ = 12;
        --year_;
    }
    fetch();
}

void LiveOverviewCard::nextMonth() {
    // Never past the current month.
    if (year_ * 12 + month_ >= today_.year() * 12 + today_.month())
        return;
    if (++month_ == 13) {
        month_ = 1;
        ++year_;
    }
    fetch();
}

// Starts the month in month_ and year_ afresh, so both have to be settled before the call.
void LiveOverviewCard::fetch() {
    // The folds belong to the month being left. Clearing weeksSeen_ as well lets show open the
    // current week again when the new month's weeks arrive.
    openWeeks_.clear();
    weeksSeen_ = false;
    bbfOpen_ = false;
    // Copied into locals so that the fetch keeps asking for the month named in its key. Reading
    // the members later could file another month's figures under this key.
    const int month = month_;
    const int year = year_;
    AccountingService service = service_;
    query_->setKey({QStringLiteral("accounting-overview"), month, year},
                   frame::serviceFetch([service, month, year]() mutable {
                       return service.liveOverview(month, year);
                   }));
    // Called directly so that the card changes at once, to data already cached for the month or to
    // the loading line.
    show();
}

// Makes a row of chips, one for each known nature with a figure. `dr` and `cr` name the JSON
// members to read, because the brought-forward balance uses "dr" and "cr" while the weeks use
// "period_dr" and "period_cr". The order comes from Labels::natures, and a nature not listed there
// is not shown.
QWidget* LiveOverviewCard::natureChips(const QJsonObject& byNature, const char* dr,
                                       const char* cr) {
    auto* row = new QWidget(body_);
    auto* chips = new QHBoxLayout(row);
    chips->setContentsMargins(metrics::kSpaceXl, 0, 0, 0);
    chips->setSpacing(metrics::kSpaceSm);
    for (const AccountingLabels::Nature& n : Labels::natures()) {
        if (!byNature.contains(n.value))
            continue;
        const QJsonObject figures = byNature.value(n.value).toObject();
        const common::Money d = Labels::money(figures.value(QLatin1String(dr)));
        const common::Money c = Labels::money(figures.value(QLatin1String(cr)));
        // A nature without movement on either side gets no chip. If that holds for all of them,
        // the row comes back with nothing but its stretch.
        if (d.is_zero() && c.is_zero())
            continue;
        QStringList parts = {n.heading};
        // A side is named when it is above zero, so a nature with debits alone reads as its
        // heading followed by the "Dr: " part.
        if (d > common::Money())
            parts.append(QStringLiteral("Dr: ") + Labels::figureOrDash(d));
        if (c > common::Money())
            parts.append(QStringLiteral("Cr: ") + Labels::figureOrDash(c));
        auto* chip = label(parts.join(QStringLiteral("  ")), "badge", row);
        chip->setProperty("tone", QStringLiteral("gray"));
        chips->addWidget(chip);
    }
    chips->addStretch(1);
    return row;
}

// Rebuilds the whole body each time instead of updating rows in place. It returns early when there
// is no data or no week, leaving what was added up to that point.
void LiveOverviewCard::show() {
    const bool fetching = query_->isFetching();
    refresh_->setEnabled(!fetching);
    // The same month count as in nextMonth, so the button goes dead exactly where that method
    // would refuse.
    next_->setEnabled(year_ * 12 + month_ < today_.year() * 12 + today_.month());
    // takeAt hands the item over to the caller, and deleting a layout item does not delete its
    // widget, so both need releasing. The widgets go through deleteLater because they may still
    // have events to finish.
    while (QLayoutItem* item = bodyLayout_->takeAt(0)) {
        if (item->widget())
            item->widget()->deleteLater();
        delete item;
    }
    // With neither data nor a fetch under way the body stays empty under the plain heading.
    if (!query_->hasData()) {
        heading_->setText(QStringLiteral("Live Overview"));
        if (fetching)
            bodyLayout_->addWidget(label(QStringLiteral("Loading overview…"), "muted", body_));
        return;
    }
    const QJsonObject o = frame::jsonOf(query_->data()).toObject();
    const QString monthName = o.value(QLatin1String("month_name")).toString();
    // While a refetch runs the old figures stay on display, and the trailing "…" is what tells the
    // user that newer ones are coming.
    heading_->setText(QStringLiteral("Live Overview — ") + monthName +
                      (fetching ? QStringLiteral("  …") : QString()));

    // Brought forward at 1 January.
    const QJsonObject bbf = o.value(QLatin1String("year_bbf")).toObject();
    auto* bbfRow = new QFrame(body_);
    // This property is how eventFilter tells the row apart: the text "bbf" here, a week number on
    // the week rows.
    bbfRow->setProperty("toggle", QStringLiteral("bbf"));
    bbfRow->setCursor(Qt::PointingHandCursor);
    // The card has to watch the row, since a plain QFrame has no click signal. Labels leave mouse
    // events unaccepted, so a click on the text passes up to the row too.
    bbfRow->installEventFilter(this);
    auto* bbfLayout = new QHBoxLayout(bbfRow);
    bbfLayout->setContentsMargins(0, metrics::kSpaceXs, 0, metrics::kSpaceXs);
    bbfLayout->addWidget(label((bbfOpen_ ? QStringLiteral("▾  ") : QStringLiteral("▸  ")) +
                                   QStringLiteral("Balance B/F — Jan 1, %1")
                                       .arg(o.value(QLatin1String("year")).toInt()),
                               "", bbfRow),
                         1);
    bbfLayout->addWidget(label(QStringLiteral("Dr: ") + amount(bbf, "total_dr"), "muted", bbfRow));
    bbfLayout->addWidget(label(QStringLiteral("Cr: ") + amount(bbf, "total_cr"), "muted", bbfRow));
    const bool bbfBalanced = bbf.value(QLatin1String("balanced")).toBool();
    bbfLayout->addWidget(
        badge(bbfBalanced ? QStringLiteral("✓ Balanced") : QStringLiteral("✗ Out of balance"),
              bbfBalanced, bbfRow));
    bodyLayout_->addWidget(bbfRow);
    if (bbfOpen_) {
        const QJsonObject byNature = bbf.value(QLatin1String("by_nature")).toObject();
        bodyLayout_->addWidget(
            byNature.isEmpty()
                ? label(QStringLiteral("No opening balances recorded."), "muted", body_)
                : natureChips(byNature, "dr", "cr"));
    }

    // The weeks.
    const QJsonArray weeks = o.value(QLatin1String("weeks")).toArray();
    // Returns with weeksSeen_ still false, so if a later refresh brings the first weeks, the
    // current one still opens by itself.
    if (weeks.isEmpty()) {
        bodyLayout_->addWidget(label(
            QStringLiteral("No weeks have started yet for %1.").arg(monthName), "muted", body_));
        return;
    }
    // Opens the current week once per visit to a month. Without the flag, a redraw would reopen a
    // week that the user had just closed.
    if (!weeksSeen_) {
        for (const auto& v : weeks) {
            if (v.toObject().value(QLatin1String("is_current")).toBool())
                openWeeks_.insert(v.toObject().value(QLatin1String("week_number")).toInt());
        }
        weeksSeen_ = true;
    }
    for (const auto& v : weeks) {
        const QJsonObject w = v.toObject();
        const int number = w.value(QLatin1String("week_number")).toInt();
        const bool open = openWeeks_.contains(number);
        auto* row = new QFrame(body_);
        row->setProperty("role", QStringLiteral("divider-top"));
        // Stored as a number, which as text reads like "3" and so cannot be mistaken for "bbf".
        row->setProperty("toggle", number);
        row->setCursor(Qt::PointingHandCursor);
        row->installEventFilter(this);
        auto* rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, metrics::kSpaceXs, 0, metrics::kSpaceXs);
        auto* names = new QVBoxLayout;
        auto* nameLine = new QHBoxLayout;
        const bool current = w.value(QLatin1String("is_current")).toBool();
        nameLine->addWidget(label((open ? QStringLiteral("▾  ") : QStringLiteral("▸  ")) +
                                      w.value(QLatin1String("label")).toString(),
                                  current ? "card-title" : "", row));
        if (current) {
            auto* tag = label(QStringLiteral("Current"), "badge", row);
            tag->setProperty("tone", QStringLiteral("orange"));
            nameLine->addWidget(tag);
        }
        nameLine->addStretch(1);
        names->addLayout(nameLine);
        names->addWidget(label(w.value(QLatin1String("from")).toString() + QStringLiteral(" → ") +
                                   w.value(QLatin1String("to")).toString(),
                               "muted", row));
        rowLayout->addLayout(names, 1);
        const common::Money dr = Labels::money(w.value(QLatin1String("period_dr")));
        const common::Money cr = Labels::money(w.value(QLatin1String("period_cr")));
        // One test serves both the row and the opened detail below, so the two cannot disagree on
        // whether the week had activity.
        const bool active = dr > common::Money() || cr > common::Money();
        if (active) {
            // Both sides are shown as soon as one has a figure, so a week with debits alone still
            // fills its Cr column and stays in line with the others.
            for (const auto& [head, value] : {std::pair{"Dr", dr}, std::pair{"Cr", cr}}) {
                auto* box = new QVBoxLayout;
                auto* h = label(QString::fromLatin1(head), "muted", row);
                h->setAlignment(Qt::AlignRight);
                auto* figure = label(Labels::figureOrDash(value), "", row);
                figure->setAlignment(Qt::AlignRight);
                // Fixed, so the weeks' figures stand in columns.
                figure->setMinimumWidth(kFigureWidth);
                box->addWidget(h);
                box->addWidget(figure);
                rowLayout->addLayout(box);
            }
        } else {
            rowLayout->addWidget(label(QStringLiteral("No activity"), "muted", row));
        }
        const bool balanced = w.value(QLatin1String("balanced")).toBool();
        rowLayout->addWidget(
            badge(balanced ? QStringLiteral("✓") : QStringLiteral("✗"), balanced, row));
        bodyLayout_->addWidget(row);
        // The detail is a sibling below the row and is not watched by the event filter, so a click
        // on it does not fold the week.
        if (open) {
            bodyLayout_->addWidget(
                active ? natureChips(w.value(QLatin1String("by_nature")).toObject(), "period_dr",
                                     "period_cr")
                       : label(QStringLiteral("No vouchers posted this week."), "muted", body_));
        }
    }
}

// Turns a left-button release on a watched row into a fold or unfold. Other events go on to the
// base class untouched.
bool LiveOverviewCard::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        // An object without this property yields an invalid QVariant, which the last branch passes
        // on as not ours.
        const QVariant toggle = watched->property("toggle");
        if (toggle.toString() == QLatin1String("bbf")) {
            bbfOpen_ = !bbfOpen_;
        } else if (toggle.isValid()) {
            const int week = toggle.toInt();
            // remove returns false when the week was not in the set, so one call both tests and
            // closes. With week 2 open, a click on 2 leaves none open, while a click on 3 leaves 2
            // and 3.
            if (!openWeeks_.remove(week))
                openWeeks_.insert(week);
        } else {
            return QFrame::eventFilter(watched, event);
        }
        // The row clicked is replaced; rebuild once this event has left it.
        QMetaObject::invokeMethod(this, &LiveOverviewCard::show, Qt::QueuedConnection);
        // Stops the event here, so the row itself does not handle it as well.
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

}  // namespace brenmoor::screens
