/*
 * Builds the dashboard and keeps it filled from four cached queries: drivers, trucks, this week's
 * trips and the latest trips. The constructor gives each query its key and fetch function, builds
 * the widgets, connects the queries' changed signals and then draws once by hand. The first three
 * queries lead to showFigures, which fills the cards, the fleet strip and the chart; the fourth
 * leads to showRecent, which rebuilds the activity list. A timer refetches the latest trips while
 * the screen is visible.
 */
#include "screens/home/home_screen.h"

#include "frame/cache/query_cache.h"
#include "frame/cache/service_fetch.h"
#include "frame/controls/look.h"
#include "frame/controls/screen_blocks.h"
#include "frame/controls/spinner.h"
#include "frame/controls/status_badge.h"
#include "frame/controls/summary_card.h"
#include "frame/format/json_fields.h"
#include "screens/home/weekly_chart.h"
#include "service/app_context.h"
#include "service/session.h"
#include "shell/metrics.h"
#include "shell/router.h"

#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QVBoxLayout>

namespace brenmoor::screens {

namespace {

// A query that holds no data gives an empty array, so the counting and drawing code needs no
// separate case for it.
QJsonArray rowsOf(const frame::Query* q) {
    if (!q->hasData())
        return {};
    return frame::answerRows(q->data());
}

// The role is the property the style sheet selects by. An empty one leaves the property unset, and
// the label keeps its plain look.
QLabel* label(const QString& text, const QString& role, QWidget* parent = nullptr) {
    auto* l = new QLabel(text, parent);
    if (!role.isEmpty())
        l->setProperty("role", role);
    return l;
}

// stripTexts finds the chips by this object name. The chip has no parent until the strip's layout
// takes it in.
QLabel* chip(const QString& text, const QString& tone) {
    auto* c = label(text, QStringLiteral("badge"));
    c->setObjectName(QStringLiteral("fleetChip"));
    c->setProperty("tone", tone);
    c->setFixedHeight(24);
    return c;
}

// Taking item 0 moves the rest up, so the loop ends when the layout is empty. Widgets are deleted
// at once rather than later, so a following findChildren does not meet old ones. Spacers have no
// widget and are simply deleted, but widgets inside a nested layout would stay behind, so rows
// must be added as widgets.
void clearLayout(QLayout* layout) {
    while (QLayoutItem* item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
}

// Answers the frame and, through `body`, the layout that takes the content under the title; `body`
// is written without a check and must not be null. `beside` goes on the title's line, and the
// frame becomes its parent.
QFrame* card(const QString& title, QVBoxLayout** body, QWidget* parent, QWidget* beside = nullptr) {
    auto* frame = new QFrame(parent);
    frame->setProperty("role", QStringLiteral("card"));
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(metrics::kSpaceXl, metrics::kSpaceLg, metrics::kSpaceXl,
                               metrics::kSpaceLg);
    layout->setSpacing(metrics::kSpaceMd);
    auto* head = new QHBoxLayout;
    head->setSpacing(metrics::kSpaceSm);
    head->addWidget(label(title, QStringLiteral("card-title")));
    if (beside != nullptr)
        head->addWidget(beside);
    head->addStretch(1);
    layout->addLayout(head);
    *body = layout;
    return frame;
}

}  // namespace

// The week is taken from the clock once, here, and monday_ then serves the query, the date lines
// and the counting alike, so they agree with each other. On Wednesday 5 March 2025 it is 3 March,
// and adding 6 days gives Sunday 9 March.
HomeScreen::HomeScreen(const frame::ScreenContext& context, StaffService staff, FleetService fleet,
                       TripsService trips, QWidget* parent)
    : QWidget(parent), context_(context), monday_(weekMonday(context.clock.today())) {
    setObjectName(QStringLiteral("homeScreen"));
    const frame::Look& look = context.look;
    const QDate sunday = monday_.addDays(6);

    drivers_ = new frame::Query(&context.cache, this);
    // The service is captured by value because the fetch can run again long after the
    // constructor's parameters are gone. The driver figures are counted from the rows of this one
    // page of up to 200.
    drivers_->setKey(
        {QStringLiteral("staff"), QStringLiteral("drivers"), QStringLiteral("dashboard")},
        frame::serviceFetch([staff]() mutable {
            return staff.getAll({{QStringLiteral("role"), QStringLiteral("driver")},
                                 {QStringLiteral("per_page"), 200}});
        }));
    trucks_ = new frame::Query(&context.cache, this);
    trucks_->setKey({QStringLiteral("trucks"), QStringLiteral("dashboard")},
                    frame::serviceFetch([fleet]() mutable {
                        return fleet.list(FleetRecord::Truck, {{QStringLiteral("per_page"), 200}});
                    }));
    weekTrips_ = new frame::Query(&context.cache, this);
    // A local copy lets the fetch capture the date itself; naming monday_ there would capture the
    // screen, which a fetch may outlive.
    const QDate monday = monday_;
    // The Monday is part of the key, so the trips of one week are not taken for those of another.
    weekTrips_->setKey(
        {QStringLiteral("trips"), QStringLiteral("dashboard-week"), monday.toString(Qt::ISODate)},
        frame::serviceFetch([trips, monday, sunday]() mutable {
            QueryParams q = TripsService::period(monday, sunday);
            q.append({QStringLiteral("per_page"), 200});
            return trips.list(q);
        }));
    recent_ = new frame::Query(&context.cache, this);
    recent_->setKey({QStringLiteral("trips"), QStringLiteral("recent")},
                    frame::serviceFetch([trips]() mutable {
                        return trips.list({{QStringLiteral("per_page"), 8}});
                    }));
    // Just the interval is set here; showEvent starts the timer and hideEvent stops it.
    recentTimer_.setInterval(kRecentRefreshMs);
    connect(&recentTimer_, &QTimer::timeout, recent_, &frame::Query::refetch);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(metrics::kSpaceXl);

    // Greeting.
    auto* banner = new QFrame(this);
    banner->setObjectName(QStringLiteral("homeGreeting"));
    banner->setProperty("role", QStringLiteral("card"));
    auto* bannerLayout = new QVBoxLayout(banner);
    bannerLayout->setContentsMargins(metrics::kSpaceXl, metrics::kSpaceXl, metrics::kSpaceXl,
                                     metrics::kSpaceXl);
    bannerLayout->setSpacing(metrics::kSpaceXs);
    bannerLayout->addWidget(label(QStringLiteral("Dashboard"), QStringLiteral("page-title")));
    const std::optional<User>& user = context.app.session.user();
    bannerLayout->addWidget(
        label(QStringLiteral("Welcome back, %1!").arg(user ? user->name : QString()),
              QStringLiteral("card-title")));
    role_ = label(greetingLine(context.access), QStringLiteral("muted"));
    role_->setObjectName(QStringLiteral("roleLine"));
    bannerLayout->addWidget(role_);
    layout->addWidget(banner);

    // Figure cards.
    auto* cards = new QHBoxLayout;
    cards->setSpacing(metrics::kSpaceLg);
    // The order matters: showFigures addresses the cards by position, 0 for drivers, 1 for trucks,
    // 2 for trips and 3 for COD. An empty route makes a card that shows figures but leads nowhere.
    const QList<std::tuple<QString, QString, QString, QString>> cardLooks{
        {QStringLiteral("Drivers"), QStringLiteral("users"), QStringLiteral("blue"),
         QStringLiteral("/dashboard/drivers")},
        {QStringLiteral("Trucks"), QStringLiteral("truck"), QStringLiteral("orange"),
         QStringLiteral("/dashboard/trucks")},
        {QStringLiteral("Trips This Week"), QStringLiteral("route"), QStringLiteral("purple"),
         QString()},
        {QStringLiteral("COD Status"), QStringLiteral("circle-check"), QStringLiteral("green"),
         QString()}};
    for (const auto& [title, icon, tone, route] : cardLooks) {
        auto* c = new frame::SummaryCard(look, title, icon, tone, this);
        cards->addWidget(c, 1);
        // The trucks' second line is long: it wraps rather than widen the row of cards.
        if (auto* subtitle = c->findChild<QLabel*>(QStringLiteral("summarySubtitle")))
            subtitle->setWordWrap(true);
        // The four stand as tall as the tallest.
        c->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        // Both lists grow together, so a card and its route share an index, which eventFilter
        // relies on.
        cards_.append(c);
        cardRoutes_.append(route);
        if (!route.isEmpty()) {
            c->setCursor(Qt::PointingHandCursor);
            c->installEventFilter(this);
        }
    }
    layout->addLayout(cards);

    // Fleet strip and weekly chart.
    strip_ = new QWidget(this);
    stripRow_ = new QHBoxLayout(strip_);
    stripRow_->setContentsMargins(0, 0, 0, 0);
    stripRow_->setSpacing(metrics::kSpaceSm);
    layout->addWidget(strip_);
    QVBoxLayout* chartBody = nullptr;
    auto* range = label(chartRange(monday_), QStringLiteral("muted"));
    layout->addWidget(card(QStringLiteral("Weekly Trips by Fleet Type"), &chartBody, this, range));
    chart_ = new WeeklyChart(context.app.theme, this);
    chartBody->addWidget(chart_);

    // Recent activity and quick actions.
    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(metrics::kSpaceLg);
    auto* dot = new QLabel;
    dot->setObjectName(QStringLiteral("liveDot"));
    dot->setFixedSize(8, 8);
    auto* glow = new QGraphicsOpacityEffect(dot);
    dot->setGraphicsEffect(glow);
    // Opacity goes from 1.0 to 0.35 at 800 ms and back to 1.0 at 1600 ms. The first and last
    // values are equal, so the endless loop shows no jump. The animation is a child of the dot and
    // ends with it.
    auto* pulse = new QPropertyAnimation(glow, "opacity", dot);
    pulse->setDuration(1600);
    pulse->setKeyValues({{0.0, 1.0}, {0.5, 0.35}, {1.0, 1.0}});
    pulse->setLoopCount(-1);
    pulse->start();
    QVBoxLayout* recentBody = nullptr;
    bottom->addWidget(card(QStringLiteral("Recent Activity"), &recentBody, this, dot), 3);
    // The rows have a layout of their own, apart from the stretch below them, so clearing the list
    // leaves the card's body as it is.
    recentList_ = new QVBoxLayout;
    recentList_->setSpacing(0);
    recentBody->addLayout(recentList_);
    recentBody->addStretch(1);
    QVBoxLayout* quickBody = nullptr;
    bottom->addWidget(card(QStringLiteral("Quick Actions"), &quickBody, this), 2);
    quickList_ = quickBody;
    const QList<QuickAction> actions = quickActionsFor(context.access);
    for (const QuickAction& a : actions) {
        // The whole row is the link: its mark, the title over the muted, smaller description.
        auto* button = new QPushButton(this);
        button->setObjectName(QStringLiteral("quickAction"));
        button->setProperty("variant", QStringLiteral("secondary"));
        button->setCursor(Qt::PointingHandCursor);
        button->setToolTip(a.description);
        // The button has no text of its own, since its words are child labels. The accessible name
        // gives it one, and quickActionTitles reads it back.
        button->setAccessibleName(a.title);
        auto* row = new QHBoxLayout(button);
        row->setContentsMargins(metrics::kSpaceMd, metrics::kSpaceSm, metrics::kSpaceMd,
                                metrics::kSpaceSm);
        row->setSpacing(metrics::kSpaceMd);
        auto* mark = new QLabel(button);
        mark->setPixmap(look.icon(a.icon, QStringLiteral("accent"))
                            .pixmap(metrics::kIconSize, metrics::kIconSize));
        auto* words = new QVBoxLayout;
        words->setSpacing(0);
        auto* title = label(a.title, QStringLiteral("card-title"));
        title->setObjectName(QStringLiteral("quickActionTitle"));
        auto* line = label(a.description, QStringLiteral("muted"));
        line->setObjectName(QStringLiteral("quickActionLine"));
        words->addWidget(title);
        words->addWidget(line);
        row->addWidget(mark);
        row->addLayout(words, 1);
        // Mouse events pass through the labels to the button beneath, so the row behaves as a
        // single link.
        for (QLabel* part : {mark, title, line})
            part->setAttribute(Qt::WA_TransparentForMouseEvents);
        // The labels decide the height, once styled.
        button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
        // Copied for the handler, because the list of actions is local to the constructor.
        const QString route = a.route;
        connect(button, &QPushButton::clicked, this,
                [this, route]() { context_.app.router.navigate(route); });
        quickBody->addWidget(button);
    }
    if (actions.isEmpty())
        quickBody->addWidget(label(QStringLiteral("No quick actions available for your role"),
                                   QStringLiteral("muted")));
    quickBody->addStretch(1);
    layout->addLayout(bottom);
    layout->addStretch(1);

    // Connected once the widgets exist, since both slots write to them. A change before this point
    // goes unheard, so the two calls below draw whatever the queries hold already, be it cached
    // rows or the waiting state.
    for (frame::Query* q : {drivers_, trucks_, weekTrips_})
        connect(q, &frame::Query::changed, this, &HomeScreen::showFigures);
    connect(recent_, &frame::Query::changed, this, &HomeScreen::showRecent);
    showFigures();
    showRecent();
}

// The timer starts anew each time the screen appears, so the first refetch comes one full interval
// later.
void HomeScreen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    recentTimer_.start();
}

void HomeScreen::hideEvent(QHideEvent* event) {
    recentTimer_.stop();
    QWidget::hideEvent(event);
}

// The cast pointer is just compared with the list, and an object that is not a card gives -1. A
// release on card 1 opens /dashboard/trucks and is consumed; whatever else arrives goes on to the
// base class.
bool HomeScreen::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        const int i = int(cards_.indexOf(static_cast<frame::SummaryCard*>(watched)));
        if (i >= 0 && !cardRoutes_.at(i).isEmpty()) {
            context_.app.router.navigate(cardRoutes_.at(i));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Runs when any of the three queries changes and redraws every figure, so the answers may come in
// any order.
void HomeScreen::showFigures() {
    const QString waiting = QStringLiteral("\u2026");
    const QJsonArray trucks = rowsOf(trucks_);
    const bool trucksLoading = trucks_->isLoading();
    // The drivers' card waits for the trucks too: a driver counts as assigned when a fetched truck
    // names them, so without the trucks the split would be wrong for a moment.
    if (drivers_->isLoading() || trucksLoading) {
        cards_.at(0)->setValueText(waiting);
        cards_.at(0)->setSubtitle({});
    } else {
        const DriverFigures d = driverFigures(rowsOf(drivers_), trucks);
        cards_.at(0)->setValue(d.total);
        cards_.at(0)->setSubtitle(driversLine(d));
    }
    if (trucksLoading) {
        cards_.at(1)->setValueText(waiting);
        cards_.at(1)->setSubtitle({});
    } else {
        const TruckFigures t = truckFigures(trucks);
        cards_.at(1)->setValue(t.total);
        cards_.at(1)->setSubtitle(trucksLine(t));
    }
    // Counted even while loading, because the subtitles, the strip and the chart below need a
    // value; with no rows yet it is the count of an empty list.
    const WeekTrips week = weekTrips(rowsOf(weekTrips_), monday_);
    if (weekTrips_->isLoading()) {
        cards_.at(2)->setValueText(waiting);
        cards_.at(3)->setValueText(waiting);
    } else {
        cards_.at(2)->setValue(week.total);
        cards_.at(3)->setValue(week.confirmed);
    }
    cards_.at(2)->setSubtitle(tripsWeekLine(monday_));
    cards_.at(3)->setSubtitle(codLine(week));

    // The strip is rebuilt from nothing each time. With 5 trips, 3 confirmed and 2 pending, it
    // reads "Confirmed 3", "Pending 2", the divider and then the fleet types. With no trips the
    // status chips and the divider are left out.
    clearLayout(stripRow_);
    if (week.confirmed > 0)
        stripRow_->addWidget(
            chip(QStringLiteral("Confirmed %1").arg(week.confirmed), QStringLiteral("green")));
    if (week.pending > 0)
        stripRow_->addWidget(
            chip(QStringLiteral("Pending %1").arg(week.pending), QStringLiteral("yellow")));
    if (week.total > 0) {
        auto* divider = new QFrame;
        divider->setProperty("role", QStringLiteral("divider"));
        divider->setFixedSize(1, 20);
        stripRow_->addWidget(divider);
    }
    // Fleet chips appear even at zero. The loop turns numbers into FleetType, so the enumerators
    // must run from 0 without gaps and match kFleetTypeCount. KT stands apart in blue, the same
    // split as in the week's daily counts.
    for (int i = 0; i < kFleetTypeCount; ++i)
        stripRow_->addWidget(chip(
            fleetTypeLabel(FleetType(i)) + QStringLiteral(" %1").arg(week.byType[std::size_t(i)]),
            i == int(FleetType::KT) ? QStringLiteral("blue") : QStringLiteral("orange")));
    // clearLayout removed the earlier stretch with the chips, so it is added again; it keeps the
    // chips together on the left.
    stripRow_->addStretch(1);
    chart_->setWeek(week);
}

// Shows one of three states, a spinner, a notice or the rows, and starts by clearing whichever was
// there before.
void HomeScreen::showRecent() {
    clearLayout(recentList_);
    if (recent_->isLoading()) {
        recentList_->addWidget(new frame::Spinner(context_.look, 28), 0, Qt::AlignCenter);
        return;
    }
    const QJsonArray trips = rowsOf(recent_);
    if (trips.isEmpty()) {
        auto* empty =
            label(QStringLiteral("No recent activity to display"), QStringLiteral("card-title"));
        empty->setObjectName(QStringLiteral("recentEmpty"));
        empty->setAlignment(Qt::AlignCenter);
        recentList_->addWidget(empty);
        auto* hint = label(QStringLiteral("Activity will appear here as you use the system"),
                           QStringLiteral("muted"));
        hint->setAlignment(Qt::AlignCenter);
        recentList_->addWidget(hint);
        return;
    }
    // Read once, so the ages in the list are measured from the same moment.
    const QDateTime now = context_.clock.now();
    for (const auto& t : trips) {
        const QJsonObject trip = t.toObject();
        // One widget holds the whole row, nested layouts included, so clearLayout can delete it in
        // one step.
        auto* row = new QWidget;
        row->setObjectName(QStringLiteral("recentRow"));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, metrics::kSpaceSm, 0, metrics::kSpaceSm);
        auto* text = new QVBoxLayout;
        text->setSpacing(2);
        text->addWidget(label(trip.value(QLatin1String("customer")).toString() +
                                  QStringLiteral(" \u2014 ") +
                                  trip.value(QLatin1String("location")).toString(),
                              QString()));
        // A missing or null driver or truck reads as an empty object and then an empty string,
        // which the line below shows as "N/A".
        const QString driver =
            trip.value(QLatin1String("driver")).toObject().value(QLatin1String("name")).toString();
        const QString plate = trip.value(QLatin1String("truck"))
                                  .toObject()
                                  .value(QLatin1String("plate_number"))
                                  .toString();
        text->addWidget(label((driver.isEmpty() ? QStringLiteral("N/A") : driver) +
                                  QStringLiteral(" \u00b7 ") +
                                  (plate.isEmpty() ? QStringLiteral("N/A") : plate),
                              QStringLiteral("muted")));
        line->addLayout(text, 1);
        auto* side = new QVBoxLayout;
        side->setSpacing(2);
        side->addWidget(new frame::StatusBadge(trip.value(QLatin1String("status")).toString()), 0,
                        Qt::AlignRight);
        // A missing or unreadable time gives an invalid date, for which timeAgo answers an empty
        // string, so the row stands without an age.
        const QDateTime created = QDateTime::fromString(
            trip.value(QLatin1String("created_at")).toString(), Qt::ISODateWithMs);
        side->addWidget(label(timeAgo(created, now), QStringLiteral("muted")), 0, Qt::AlignRight);
        line->addLayout(side);
        recentList_->addWidget(row);
    }
}

// Reads the texts back from the widgets on show. The divider is no label and carries no such name,
// so it is passed over.
QStringList HomeScreen::stripTexts() const {
    QStringList texts;
    for (const QLabel* l : strip_->findChildren<QLabel*>(QStringLiteral("fleetChip")))
        texts.append(l->text());
    return texts;
}

// A label standing directly in the list is a notice and gives its own text; any other widget gives
// the texts of the labels inside it, at whatever depth.
QStringList HomeScreen::recentTexts() const {
    QStringList texts;
    for (int i = 0; i < recentList_->count(); ++i) {
        if (QWidget* w = recentList_->itemAt(i)->widget()) {
            if (auto* l = qobject_cast<QLabel*>(w))
                texts.append(l->text());
            else
                for (const QLabel* l : w->findChildren<QLabel*>())
                    texts.append(l->text());
        }
    }
    return texts;
}

QStringList HomeScreen::quickActionTitles() const {
    QStringList titles;
    for (const QPushButton* b : findChildren<QPushButton*>(QStringLiteral("quickAction")))
        titles.append(b->accessibleName());
    return titles;
}

QString HomeScreen::roleLine() const {
    return role_->text();
}

}  // namespace brenmoor::screens
