/*
 * Lays a page over the host's whole window that lists the bio data of the staff picked by the
 * spec's role, all driven by one query. open() sizes and raises the layer and gives the query its
 * key and fetch; when the query reports a change, update() numbers the records and hands them to
 * the table model. A row's pencil, or openWithForm(), puts the bio-data form on top. close()
 * undoes this in turn: the form, the layer, then the query.
 */
#include "screens/personnel/biodata_overlay.h"

#include "frame/controls/data_table.h"
#include "frame/controls/empty_state.h"
#include "frame/controls/look.h"
#include "frame/controls/query_view.h"
#include "frame/controls/record_table_model.h"
#include "frame/controls/refresh_button.h"
#include "frame/format/formatters.h"
#include "frame/list/row_delegate.h"
#include "frame/output/export_button.h"
#include "screens/personnel/biodata_dialog.h"
#include "screens/personnel/personnel_cells.h"
#include "screens/personnel/personnel_context.h"
#include "shell/metrics.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace brenmoor::screens {

namespace {

QVariant textCell(const QJsonObject& o, const char* field) {
    return personnel_cells::orDash(personnel_cells::textMember(o, field));
}

// A missing or null member reads as an empty string, so dateOrDash() gets empty text and no
// separate check is needed here.
QVariant dateCell(const QJsonObject& o, const char* field) {
    return personnel_cells::dateOrDash(o.value(QLatin1String(field)).toString());
}

// Raises the first letter only and keeps the rest as received: "married" splits into "m" and
// "arried" and is shown as "Married". Empty text has no first letter and goes to orDash() instead.
QVariant capitalCell(const QJsonObject& o, const char* field) {
    const QString text = o.value(QLatin1String(field)).toString();
    return text.isEmpty() ? personnel_cells::orDash(text) : text.left(1).toUpper() + text.mid(1);
}

// What each head holds decides how its column is sized: codes and dates whole, names and
// addresses taking the spare room, the rest giving way first.
frame::ColumnKind kindOf(const QString& head) {
    // The lookup goes by the exact head text, and a head not listed, such as "Gender" or "Bank",
    // is sized as Text. Renaming a head in the constructor but not here changes its sizing without
    // any error.
    static const QHash<QString, frame::ColumnKind> kinds{
        {QStringLiteral("S/N"), frame::ColumnKind::Number},
        {QStringLiteral("Staff Code"), frame::ColumnKind::Code},
        {QStringLiteral("Name"), frame::ColumnKind::Name},
        {QStringLiteral("Date of Birth"), frame::ColumnKind::Date},
        {QStringLiteral("Phone"), frame::ColumnKind::Code},
        {QStringLiteral("Email"), frame::ColumnKind::Name},
        {QStringLiteral("Home Address"), frame::ColumnKind::Name},
        {QStringLiteral("Date Employed"), frame::ColumnKind::Date},
        {QStringLiteral("Next of Kin"), frame::ColumnKind::Name},
        {QStringLiteral("NOK Phone"), frame::ColumnKind::Code},
        {QStringLiteral("Account No."), frame::ColumnKind::Code},
        {QStringLiteral("NIN"), frame::ColumnKind::Code},
        {QString(), frame::ColumnKind::Actions}};
    return kinds.value(head, frame::ColumnKind::Text);
}

frame::TableColumn column(const char* head, std::function<QVariant(const QJsonObject&)> cell) {
    const QString text = QString::fromUtf8(head);
    return {text, std::move(cell), Qt::AlignLeft | Qt::AlignVCenter, nullptr, kindOf(text)};
}

// The cell function keeps the `field` pointer, not a copy of the text, and runs long after this
// call returns. Pass string literals or other text that outlives the table.
frame::TableColumn textColumn(const char* head, const char* field) {
    return column(head, [field](const QJsonObject& o) { return textCell(o, field); });
}

}  // namespace

// Written out by hand, apart from the column list in the constructor. A column added, moved or
// renamed there must be changed here too, or the two disagree.
QStringList BiodataOverlay::columnHeads() {
    return {QStringLiteral("S/N"),
            QStringLiteral("Staff Code"),
            QStringLiteral("Name"),
            QStringLiteral("Gender"),
            QStringLiteral("Date of Birth"),
            QStringLiteral("Marital Status"),
            QStringLiteral("Phone"),
            QStringLiteral("Email"),
            QStringLiteral("Home Address"),
            QStringLiteral("State of Origin"),
            QStringLiteral("LGA"),
            QStringLiteral("Religion"),
            QStringLiteral("Department"),
            QStringLiteral("Date Employed"),
            QStringLiteral("Next of Kin"),
            QStringLiteral("Relationship"),
            QStringLiteral("NOK Phone"),
            QStringLiteral("Bank"),
            QStringLiteral("Account No."),
            QStringLiteral("NIN"),
            QString()};
}

// The parent is the host's window, not the host, which lets the layer cover the whole window.
// `spec` is moved into spec_, so the body must read spec_ only.
BiodataOverlay::BiodataOverlay(PersonnelContext& context, BiodataOverviewSpec spec, QWidget* host)
    : QWidget(host->window()),
      context_(context),
      spec_(std::move(spec)),
      query_(new frame::Query(&context.screen.cache, this)) {
    setObjectName(QStringLiteral("biodataOverlay"));
    setProperty("role", QStringLiteral("page"));
    // A plain QWidget subclass does not paint its style sheet background without this attribute,
    // and the window's content would show through.
    setAttribute(Qt::WA_StyledBackground, true);
    // Child widgets are not resized with their parent unless a layout does it, so eventFilter()
    // watches the window's resizes.
    parentWidget()->installEventFilter(this);
    // An explicit hide keeps the layer hidden when the window is shown; otherwise Qt would show it
    // along with the other children.
    hide();
    const frame::Look& look = context.screen.look;

    auto* back = new QPushButton(QStringLiteral("Back"), this);
    back->setProperty("variant", QStringLiteral("secondary"));
    back->setIcon(look.icon(QStringLiteral("arrow-left"), QStringLiteral("text-secondary")));
    auto* title = new QLabel(spec_.title, this);
    title->setProperty("role", QStringLiteral("page-title"));
    auto* subtitle = new QLabel(spec_.subtitle, this);
    subtitle->setProperty("role", QStringLiteral("page-subtitle"));
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(title);
    titles->addWidget(subtitle);
    auto* refresh = new frame::RefreshButton(look, this);
    refresh->addQuery(query_);
    auto* exporter =
        new frame::ExportButton(look, context.screen.app.notifier, context.screen.downloads, this);
    exporter->setFileName(spec_.exportFile);
    // The export call holds the client's address and its own copy of the role instead of `this`.
    // The client must outlive the button.
    ServiceClient* client = &context.screen.app.client;
    const QString role = spec_.role;
    exporter->setServiceCall(
        [client, role]() { return StaffService(*client).exportBiodata(role); });

    auto* head = new QHBoxLayout;
    head->setSpacing(metrics::kSpaceLg);
    head->addWidget(back, 0, Qt::AlignVCenter);
    head->addLayout(titles, 1);
    head->addWidget(refresh);
    head->addWidget(exporter);

    QList<frame::TableColumn> columns{
        column("S/N",
               [](const QJsonObject& o) {
                   // `_row` is not part of the received record: update() adds it. A record that
                   // reached the model another way would show 0.
                   return QString::number(o.value(QStringLiteral("_row")).toInt());
               }),
        textColumn("Staff Code", "staff_code"),
        textColumn("Name", "name"),
        column("Gender", [](const QJsonObject& o) { return capitalCell(o, "gender"); }),
        column("Date of Birth", [](const QJsonObject& o) { return dateCell(o, "date_of_birth"); }),
        column("Marital Status",
               [](const QJsonObject& o) { return capitalCell(o, "marital_status"); }),
        textColumn("Phone", "phone_number"),
        textColumn("Email", "email"),
        textColumn("Home Address", "address"),
        textColumn("State of Origin", "state_of_origin"),
        textColumn("LGA", "lga"),
        textColumn("Religion", "religion"),
        column("Department",
               [](const QJsonObject& o) {
                   // A null or missing department becomes an empty object, so its name is handled
                   // like any other absent text.
                   return textCell(o.value(QStringLiteral("department")).toObject(), "name");
               }),
        column("Date Employed",
               [](const QJsonObject& o) { return dateCell(o, "employment_date"); }),
        textColumn("Next of Kin", "next_of_kin_name"),
        textColumn("Relationship", "next_of_kin_relationship"),
        textColumn("NOK Phone", "next_of_kin_phone"),
        textColumn("Bank", "bank_name"),
        textColumn("Account No.", "account_number"),
        textColumn("NIN", "nin"),
        column("", [](const QJsonObject&) { return QVariant(); })};
    model_ = new frame::RecordTableModel(columns, this);
    table_ = new frame::DataTable(context_.screen.look);
    table_->setModel(model_);
    // The row's form opens from the table's own action, drawn in the last column.
    table_->rowDelegate()->setActionSource([](const QJsonObject&) {
        return QList<frame::RowAction>{
            {QStringLiteral("biodata"), QStringLiteral("pencil"), QStringLiteral("Edit Bio Data")}};
    });
    // form_ is created further down; the lambda reads it only when the action is triggered, by
    // which time it is set. The action id is ignored because the rows offer a single action.
    connect(table_->rowDelegate(), &frame::RowDelegate::actionTriggered, this,
            [this](int, const QString&, const QJsonObject& record) { form_->openFor(record); });

    auto* card = new QFrame(this);
    card->setProperty("role", QStringLiteral("card"));
    auto* cardLayout = new QVBoxLayout(card);
    cardLayout->setContentsMargins(1, metrics::kSpaceLg, 1, metrics::kSpaceMd);
    count_ = new QLabel(card);
    count_->setProperty("role", QStringLiteral("muted"));
    auto* countRow = new QHBoxLayout;
    countRow->setContentsMargins(metrics::kSpaceLg, 0, metrics::kSpaceLg, 0);
    countRow->addWidget(count_);
    cardLayout->addLayout(countRow);
    auto* view = new frame::QueryView(look, query_, table_,
                                      new frame::EmptyState(look, QStringLiteral("No staff found"),
                                                            QString(), QStringLiteral("users")),
                                      card);
    cardLayout->addWidget(view);

    auto* inner = new QWidget;
    inner->setProperty("role", QStringLiteral("page"));
    inner->setAttribute(Qt::WA_StyledBackground, true);
    auto* innerLayout = new QVBoxLayout(inner);
    innerLayout->setContentsMargins(metrics::kSpaceXl, metrics::kSpaceXl, metrics::kSpaceXl,
                                    metrics::kSpaceXl);
    innerLayout->setSpacing(metrics::kSpaceXl);
    // Adding the header layout here makes `inner` the parent of the buttons and titles, which were
    // created on the overlay, so they scroll together with the table.
    innerLayout->addLayout(head);
    innerLayout->addWidget(card);
    // Takes up the spare height, so a short list leaves the card at the top instead of stretching
    // it.
    innerLayout->addStretch(1);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("frameContent"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(inner);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);

    form_ = floating_.keep(new BiodataDialog(context, spec_.refreshes, host));
    connect(back, &QPushButton::clicked, this, &BiodataOverlay::close);
    // This is the class's own update(), which hides QWidget::update(): it rebuilds the rows rather
    // than asking for a repaint.
    connect(query_, &frame::Query::changed, this, &BiodataOverlay::update);
}

// The size is taken from the window here because no resize may have happened since the layer was
// built. raise() puts it above siblings created later.
void BiodataOverlay::open() {
    setGeometry(parentWidget()->rect());
    show();
    raise();
    // The fetch depends on the role and page size, so specs that differ in these need different
    // keys to keep their cached lists apart.
    query_->setKey(spec_.key, context_.staffFetch({{QStringLiteral("role"), spec_.role},
                                                   {QStringLiteral("per_page"), spec_.perPage}}));
    update();
}

// The order matters: open() raises the layer, which could cover a form opened before it.
void BiodataOverlay::openWithForm(const QJsonObject& record) {
    open();
    form_->openFor(record);
}

// Hides the non-virtual QWidget::close(), so a call through a QWidget pointer would skip the form
// and the query. Clearing the query pairs with setKey() in open().
void BiodataOverlay::close() {
    form_->close();
    hide();
    query_->clear();
}

// The event is only observed and still reaches the window. The layer follows resizes while hidden
// as well.
bool BiodataOverlay::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

void BiodataOverlay::update() {
    // Rows are numbered from 1 in the order received.
    QJsonArray rows;
    // Without data, or with data of another shape, each conversion yields an empty value, so the
    // loop does not run and the table is emptied.
    const QVariantMap page = QJsonValue::fromVariant(query_->data()).toObject().toVariantMap();
    int n = 0;
    for (const QVariant& row : page.value(QStringLiteral("data")).toList()) {
        QJsonObject record = QJsonObject::fromVariantMap(row.toMap());
        // The counter is raised before it is stored, so the first record gets 1, and after the
        // loop `n` is the number of rows received.
        record.insert(QStringLiteral("_row"), ++n);
        rows.append(record);
    }
    model_->setRecords(rows);
    count_->setText(QStringLiteral("%1 %2").arg(n).arg(n == 1 ? QStringLiteral("record")
                                                              : QStringLiteral("records")));
    // Before any data has arrived the text reads "0 records", which would look like a real result,
    // so the label stays hidden until then.
    count_->setVisible(query_->hasData());
}

}  // namespace brenmoor::screens
