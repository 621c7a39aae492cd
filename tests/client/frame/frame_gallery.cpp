// Renders the dashboard frame and the shared controls to PNG files, to look at them as a user
// would: frame_gallery <output folder>.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "frame/controls/confirm_dialog.h"
#include "frame/controls/data_table.h"
#include "frame/controls/empty_state.h"
#include "frame/controls/page_header.h"
#include "frame/controls/pagination_bar.h"
#include "frame/controls/picker_popup.h"
#include "frame/controls/record_table_model.h"
#include "frame/controls/refresh_button.h"
#include "frame/controls/searchable_picker.h"
#include "frame/controls/side_panel.h"
#include "frame/controls/status_badge.h"
#include "frame/controls/summary_card.h"
#include "frame/controls/week_picker.h"
#include "frame/dashboard/dashboard_frame.h"
#include "frame/dashboard/header_bar.h"
#include "frame/dashboard/user_menu.h"
#include "frame/format/formatters.h"
#include "frame/frame_services.h"
#include "frame/output/export_button.h"
#include "frame/output/print_window.h"
#include "frame/output/report_document.h"
#include "frame/output/report_html.h"
#include "frame_fixture.h"
#include "shell/main_window.h"
#include "shell/router.h"

using namespace brenmoor;
using namespace brenmoor::frame;
using brenmoor::test::FrameFixture;

namespace {

// Output folder, set once at the start of main() before the first save(), which puts it in front
// of each picture's name.
QString out;

// Runs a nested event loop for the given time, so that pending layout, paint, timer and queued
// events are handled. main() never calls app.exec(), so these waits are where events get processed
// between the steps. The full time always passes, as no condition ends it early.
void settle(int ms = 300) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Waits first, so that the picture shows the result of the navigation or click just before it.
// grab() renders the given widget and its children and not what happens to lie over it on the
// desktop, so popups are saved by passing the popup itself. The image format follows from the
// suffix of the name.
void save(QWidget* w, const QString& name) {
    settle();
    w->grab().save(out + QLatin1Char('/') + name);
}

// Builds one page that holds the shared controls with fixed sample data. The widget is returned
// without a parent, so the caller has to take it over. Controls created here without a parent get
// one once their layout is attached to the screen. The fixture is used just for the notifier that
// the export button needs.
QWidget* controlsScreen(const ScreenContext& c, FrameFixture& f) {
    auto* screen = new QWidget;
    auto* layout = new QVBoxLayout(screen);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(24);
    auto* header = new PageHeader(QStringLiteral("Fleet Management"),
                                  QStringLiteral("Manage trucks, drivers and servicing"));
    auto* refresh = new RefreshButton(c.look);
    header->addAction(refresh);
    auto* exporter = new ExportButton(c.look, f.notifier, c.downloads);
    header->addAction(exporter);
    auto* add = new QPushButton(QStringLiteral("Add Truck"));
    add->setProperty("variant", QStringLiteral("primary"));
    add->setIcon(c.look.icon(QStringLiteral("plus"), QStringLiteral("text-inverse")));
    header->addAction(add);
    layout->addWidget(header);

    auto* cards = new QHBoxLayout;
    cards->setSpacing(16);
    auto* a = new SummaryCard(c.look, QStringLiteral("Total Trucks"), QStringLiteral("truck"),
                              QStringLiteral("blue"));
    a->setValue(1284);
    auto* b = new SummaryCard(c.look, QStringLiteral("Compliant"), QStringLiteral("shield-check"),
                              QStringLiteral("green"));
    b->setValue(1190);
    auto* d = new SummaryCard(c.look, QStringLiteral("Overdue"), QStringLiteral("circle-alert"),
                              QStringLiteral("red"));
    d->setValue(12);
    d->setSubtitle(QStringLiteral("km past service"));
    auto* e = new SummaryCard(c.look, QStringLiteral("Weekly Income"), QStringLiteral("wallet"),
                              QStringLiteral("purple"));
    // Takes finished text, here an amount already formatted as money, where the cards above are
    // given plain numbers.
    e->setValueText(nairaGrouped(2450000.5));
    for (auto* card : {a, b, d, e})
        cards->addWidget(card);
    layout->addLayout(cards);

    auto* filters = new QHBoxLayout;
    auto* search = new QLineEdit;
    search->setPlaceholderText(QStringLiteral("Search trucks..."));
    filters->addWidget(search, 2);
    auto* picker = new SearchablePicker(c.look);
    picker->setPlaceholder(QStringLiteral("All brands"));
    picker->setOptions({{1, QStringLiteral("Sinotruk Howo")},
                        {2, QStringLiteral("MAN Diesel")},
                        {3, QStringLiteral("Mercedes-Benz Actros")},
                        {4, QStringLiteral("Iveco")}});
    // Selects by option id and not by position: 2 is "MAN Diesel". The picker after this one is
    // left without a value, so the page shows both a chosen and an unchosen state.
    picker->setValue(2);
    picker->setObjectName(QStringLiteral("pickerButton"));
    filters->addWidget(picker, 1);
    auto* empty = new SearchablePicker(c.look);
    empty->setOptions({{1, QStringLiteral("Active")}});
    filters->addWidget(empty, 1);
    auto* status = new QComboBox;
    status->addItems({QStringLiteral("All Status"), QStringLiteral("Active")});
    filters->addWidget(status);
    auto* active = new QCheckBox(QStringLiteral("Active"));
    active->setChecked(true);
    filters->addWidget(active);
    filters->addWidget(new QCheckBox(QStringLiteral("Inactive")));
    layout->addLayout(filters);

    auto* listCard = new QFrame;
    listCard->setProperty("role", QStringLiteral("card"));
    auto* listLayout = new QVBoxLayout(listCard);
    listLayout->setContentsMargins(1, 1, 1, 12);
    // Each column pairs a title with a function that reads its cell from a record, and may add an
    // alignment. The status column returns an empty value because badge widgets are laid over
    // those cells further down, and text would be drawn beneath them. The screen is passed as the
    // model's parent and so deletes it.
    auto* model = new RecordTableModel(
        {{QStringLiteral("Plate"), [](const QJsonObject& o) { return o["plate"].toVariant(); }},
         {QStringLiteral("Brand"), [](const QJsonObject& o) { return o["brand"].toVariant(); }},
         {QStringLiteral("Driver"), [](const QJsonObject& o) { return o["driver"].toVariant(); }},
         {QStringLiteral("Rate"),
          [](const QJsonObject& o) { return nairaTwoDecimals(o["rate"].toVariant()); },
          Qt::AlignRight | Qt::AlignVCenter},
         {QStringLiteral("Status"), [](const QJsonObject&) { return QVariant(); }}},
        screen);
    QJsonArray rows;
    // Must hold at least as many entries as the loop below makes rows, because it is indexed with
    // the same counter.
    const char* statuses[] = {"active", "maintenance", "out_of_service", "active", "active"};
    for (int i = 0; i < 5; ++i) {
        // Gives the plates KJA-120XY to KJA-124XY. The first one is the truck named in the delete
        // dialog that main() opens over this page.
        rows.append(QJsonObject{{"plate", QStringLiteral("KJA-%1XY").arg(120 + i)},
                                {"brand", i % 2 ? "MAN Diesel" : "Sinotruk Howo"},
                                {"driver", i % 2 ? "Musa Bello" : "Chinedu Okeke"},
                                {"rate", 1122.222 + i},
                                {"status", statuses[i]}});
    }
    model->setRecords(rows);
    auto* table = new DataTable;
    // The order matters: the records go in first, then the model is attached, then the badges are
    // placed. setIndexWidget needs a valid index of the view's current model, and index(r, 4) is
    // not valid until row r exists.
    table->setModel(model);
    for (int r = 0; r < rows.size(); ++r) {
        auto* cell = new QWidget;
        auto* l = new QHBoxLayout(cell);
        l->setContentsMargins(12, 0, 0, 0);
        l->addWidget(new StatusBadge(rows[r].toObject()["status"].toString()));
        l->addStretch(1);
        // Column 4 is the status column, counted from 0, so a column inserted before it has to
        // change this number too. The table takes ownership of the cell widget. Such widgets are
        // dropped when the model is reset, so setting new records would mean placing the badges
        // again.
        table->setIndexWidget(model->index(r, 4), cell);
    }
    listLayout->addWidget(table);
    auto* pages = new PaginationBar(c.look);
    // Agrees with the label below at 20 rows a page: page 5 starts at 4 * 20 + 1 = 81 and ends at
    // 100, and 196 rows need 10 pages. Both are fixed samples and have no link to the five rows in
    // the table.
    pages->setPages(5, 10);
    auto* foot = new QHBoxLayout;
    foot->setContentsMargins(16, 0, 16, 0);
    auto* showing = new QLabel(QStringLiteral("Showing 81\u2013100 of 196"));
    showing->setProperty("role", QStringLiteral("muted"));
    foot->addWidget(showing);
    foot->addStretch(1);
    foot->addWidget(pages);
    listLayout->addLayout(foot);
    layout->addWidget(listCard);

    auto* bottom = new QHBoxLayout;
    auto* weeks = new WeekPicker(c.look);
    // A fixed date keeps the picture the same whatever day the program is run.
    weeks->setToday(QDate(2025, 3, 12));
    QList<WeekEntry> list;
    for (int w = 11; w >= 1; --w) {
        // Week 1 starts on Monday 30 December 2024, and each later week starts 7 days after the
        // one before. Week 11 is 70 days on, 10 to 16 March 2025, and so contains the date set as
        // today. The loop counts down, which puts the newest week first.
        const QDate monday = QDate(2024, 12, 30).addDays((w - 1) * 7);
        list.append({w, 2025, QStringLiteral("Week %1, 2025").arg(w), monday, monday.addDays(6)});
    }
    weeks->setWeeks(list);
    // Week 10 runs from 3 to 9 March, the week before the one with today in it, so the selected
    // week and the current week fall on different entries.
    weeks->setSelected(10, 2025);
    // Asked for the tags of a given week. Weeks 10 and 9 get one tag each and the others an empty
    // list, so tagged and untagged entries appear side by side.
    weeks->setTagProvider([](const WeekEntry& w) -> QList<WeekTag> {
        if (w.weekNumber == 10)
            return {{QStringLiteral("Draft"), QStringLiteral("yellow"), QString(), false}};
        if (w.weekNumber == 9)
            return {{QStringLiteral("Final"), QStringLiteral("green"), QString(), false}};
        return {};
    });
    weeks->setFolded(QStringLiteral("2025-00"), true);
    weeks->setMonthAction(QStringLiteral("file-text"), QStringLiteral("View monthly report"));
    weeks->setFixedSize(260, 520);
    bottom->addWidget(weeks);
    auto* emptyCard = new QFrame;
    emptyCard->setProperty("role", QStringLiteral("card"));
    auto* el = new QVBoxLayout(emptyCard);
    el->addWidget(new EmptyState(c.look, QStringLiteral("No trucks found"),
                                 QStringLiteral("Try another search or add a truck.")));
    // The stretch of 1 gives this card the width left over beside the week picker, whose size is
    // fixed.
    bottom->addWidget(emptyCard, 1);
    layout->addLayout(bottom);
    return screen;
}

}  // namespace

// Takes the pictures scene by scene. Each block has its own FrameFixture, destroyed at the closing
// brace, so a scene starts from a new fixture and not from the user, route or open popups of the
// one before. No picture is compared with a stored one: an exit code of 0 means that the run
// reached its end.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // The argument arrives in the local 8-bit encoding, so it is decoded as such. Without an
    // argument the pictures go to the current folder.
    out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    // Creates missing parent folders as well and accepts a folder that already exists. Saving an
    // image does not create folders, so this has to come first.
    QDir().mkpath(out);
    FrameFixture::description();

    {
        FrameFixture f;
        f.signIn(QStringLiteral("superadmin"));
        f.window().show();
        f.router().navigate(QStringLiteral("/dashboard/reports/breakages"));
        save(&f.window(), QStringLiteral("frame-superadmin.png"));
        // The cast gives a usable pointer just when the route has put a DashboardFrame on screen,
        // so the sign-in and navigation above must come first.
        auto* frame = qobject_cast<DashboardFrame*>(f.router().currentScreen());
        frame->header()->userButton()->click();
        save(frame->header()->menu(), QStringLiteral("user-menu.png"));
        // Closed again so that it is not open during the next picture, which shows the window with
        // its side collapsed.
        frame->header()->menu()->hide();
        frame->collapseButton()->click();
        save(&f.window(), QStringLiteral("frame-collapsed.png"));
    }
    {
        FrameFixture f;
        f.signIn(QStringLiteral("admin"), QStringLiteral("admin_hr"), QStringLiteral("Musa Bello"));
        f.window().show();
        f.router().navigate(QStringLiteral("/dashboard/settings"));
        save(&f.window(), QStringLiteral("frame-hr-settings.png"));
    }
    {
        // There is no sign-in in this scene, so the picture shows what the dashboard route looks
        // like without a user.
        FrameFixture f;
        f.window().show();
        f.router().navigate(QStringLiteral("/dashboard"));
        save(&f.window(), QStringLiteral("frame-waiting.png"));
    }
    {
        FrameFixture f;
        f.signIn(QStringLiteral("superadmin"));
        // Registered before the navigation so that the route leads to the sample page. The lambda
        // holds the fixture by reference and therefore must not be called after this block ends.
        f.services().screens().add(QStringLiteral("/dashboard/trucks"),
                                   [&f](const ScreenContext& c) { return controlsScreen(c, f); });
        f.window().show();
        f.router().navigate(QStringLiteral("/dashboard/trucks"));
        save(&f.window(), QStringLiteral("controls.png"));

        // Takes the first picker found anywhere in the window. The sample page must already be
        // built by then, and the save() above has given it the time.
        auto* picker = f.window().findChildren<SearchablePicker*>().value(0);
        picker->openList();
        save(picker->popup(), QStringLiteral("picker-open.png"));
        // Closed before the dialog opens, so that the list is not still open in the dialog's
        // picture.
        picker->closeList();

        // Lives on the stack although it has a parent. It is declared after the fixture and so
        // destroyed before the window, which removes it from the window's children and avoids a
        // second delete. The same holds for the side panel below.
        ConfirmDialog dialog(f.look(), &f.window());
        dialog.open({QStringLiteral("Delete Truck"),
                     QStringLiteral("Are you sure you want to delete truck KJA-120XY? This cannot "
                                    "be undone."),
                     QStringLiteral("Delete"), ConfirmKind::Danger});
        save(&f.window(), QStringLiteral("confirm-dialog.png"));
        // Dismissed so that the side panel is pictured over the page and not together with the
        // dialog.
        dialog.dismiss();

        SidePanel panel(f.look(), &f.window());
        panel.setTitle(QStringLiteral("Add Truck"));
        panel.setDescription(QStringLiteral("Enter the truck's details below"));
        auto* form = new QWidget;
        auto* fl = new QVBoxLayout(form);
        fl->setContentsMargins(24, 24, 24, 24);
        fl->setSpacing(8);
        for (const char* label : {"Plate Number", "Brand", "Capacity"}) {
            auto* l = new QLabel(QString::fromLatin1(label));
            l->setProperty("role", QStringLiteral("field-label"));
            fl->addWidget(l);
            fl->addWidget(new QLineEdit);
            fl->addSpacing(8);
        }
        fl->addStretch(1);
        // The finished form is handed over before the panel opens, so the first picture already
        // has its three labelled fields.
        panel.setContent(form);
        panel.open();
        save(&f.window(), QStringLiteral("side-panel.png"));
    }
    {
        QString rows;
        for (int i = 1; i <= 8; ++i)
            rows += QStringLiteral(
                        "<tr class=\"indent\"><td>Line %1</td><td class=\"r\">%2</td>"
                        "<td class=\"r\">%3</td></tr>")
                        .arg(i)
                        .arg(printMoney(i * 1000.25))
                        .arg(printMoney(i * 990));
        // Joins header, summary boxes, table and footer into one report. The table has rows of
        // many classes so that their looks can be compared, and the figures 1 to 10 are
        // placeholders that do not add up. The last arg() belongs to the final table text alone,
        // since a member call binds tighter than +, and it fills both %1 markers with the same
        // amount. The footer's fixed time keeps the output equal between runs.
        const QString body =
            reportHeader(QStringLiteral("Operational Budget"),
                         QStringLiteral("Week 9, 2026 \u00b7 23 Feb 2026 \u2013 1 Mar 2026"),
                         QStringLiteral("draft")) +
            summaryBoxes({{QStringLiteral("KT Trips"), QStringLiteral("12")},
                          {QStringLiteral("F&V Trips"), QStringLiteral("7")}}) +
            QStringLiteral(
                "<div class=\"sec-title first\">Budget vs Actual</div><table><thead><tr>"
                "<th>Category</th><th class=\"r\">Expected</th><th class=\"r\">Actual</th></tr>"
                "</thead><tbody><tr class=\"sec-group\"><td colspan=\"3\">Operations &amp; "
                "Workshop</td></tr>") +
            rows +
            QStringLiteral(
                "<tr class=\"subtotal\"><td>Operations Subtotal</td><td class=\"r\">1</td>"
                "<td class=\"r\">2</td></tr>"
                "<tr class=\"income-hdr\"><td colspan=\"3\">Income</td></tr>"
                "<tr class=\"expense-hdr\"><td colspan=\"3\">Less: Expenses</td></tr>"
                "<tr class=\"sub-group\"><td colspan=\"3\">Diesel</td></tr>"
                "<tr class=\"indent2\"><td>Brewery Fuel</td><td class=\"r\">3</td><td "
                "class=\"r\">4</td></tr>"
                "<tr class=\"total-exp\"><td>Total Expenses</td><td class=\"r\">5</td><td "
                "class=\"r\">6</td></tr>"
                "<tr class=\"net-pos\"><td>Net Profit / (Loss)</td><td class=\"r\">7</td><td "
                "class=\"r\">8</td></tr>"
                "<tr class=\"net-neg\"><td>Net Profit / (Loss)</td><td class=\"r\">(9)</td><td "
                "class=\"r\">10</td></tr>"
                "<tr class=\"grand\"><td>Grand Total</td><td class=\"r\">%1</td><td "
                "class=\"r\">%1</td></tr>"
                "</tbody></table>")
                .arg(printMoney(QStringLiteral("1830457.5"))) +
            reportFooter(QDateTime(QDate(2026, 3, 10), QTime(14, 5)));
        // The PDF and the print window are given the same body, so the two outputs can be compared
        // with each other.
        ReportDocument(body).writePdf(out + QStringLiteral("/report.pdf"));
        auto* window = new PrintWindow(body, nullptr, false);
        window->show();
        save(window, QStringLiteral("print-window.png"));
        window->close();
    }
    return 0;
}
