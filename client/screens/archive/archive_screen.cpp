/*
 * Shows deleted records one kind at a time, although a single fetch brings every kind. The open
 * kind is a string shared between the screen and the list's lambdas: selectKind() overwrites it in
 * place and has the list show its answer again. Each change of the list's controller recounts all
 * tabs from the whole answer. A restore goes through RecordActions, which gets the question, the
 * service call, the messages and the names of the cached lists the restore affects.
 */
#include "screens/archive/archive_screen.h"

#include "frame/controls/data_table.h"
#include "frame/controls/empty_state.h"
#include "frame/controls/query_view.h"
#include "frame/controls/record_actions.h"
#include "frame/format/formatters.h"
#include "frame/format/json_fields.h"
#include "frame/list/list_controller.h"
#include "frame/list/list_screen.h"
#include "screens/archive/archive_rows.h"

#include <QJsonValue>
#include <QTabBar>
#include <QVBoxLayout>

namespace brenmoor::screens {

// The lambdas hold the shared pointer, not a copy of the text, so they read the kind that is open
// when they run. Pointing to const, they can't change it, and they keep the string alive as long
// as they exist.
frame::ListDeclaration ArchiveScreen::declaration(ArchiveService service,
                                                  const std::shared_ptr<const QString>& kind) {
    using frame::ColumnKind;
    frame::ListDeclaration d;
    d.resource = QStringLiteral("archive");
    d.title = QStringLiteral("Archive");
    d.subtitle = QStringLiteral("View and restore soft-deleted records");
    d.searchName.clear();
    d.pageSizes = {};
    d.paged = false;
    d.clearButton = false;
    d.initialFilters = {{QStringLiteral("type"), QStringLiteral("all")}};
    d.emptyTitle = QStringLiteral("No deleted records");
    // Fits only the kind open at this moment; selectKind() replaces the hint on each switch.
    d.emptyHint = archive::emptyHint(*kind);
    d.emptyIcon = QStringLiteral("archive");
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    d.columns = {
        {QStringLiteral("#"),
         [](const QJsonObject& o) { return o.value(QLatin1String("row")).toVariant(); }, left,
         nullptr, ColumnKind::Number},
        {QStringLiteral("Name / Identifier"),
         [kind](const QJsonObject& o) { return QVariant(archive::nameOf(*kind, o)); }, left,
         nullptr, ColumnKind::Name},
        {QStringLiteral("Details"),
         [kind](const QJsonObject& o) { return QVariant(archive::detailsOf(*kind, o)); }, left,
         nullptr, ColumnKind::Text},
        {QStringLiteral("Deleted At"),
         [](const QJsonObject& o) {
             // A record without a deletion time shows "-" and skips the date formatting.
             const QString at = o.value(QLatin1String("deleted_at")).toString();
             return QVariant(at.isEmpty() ? QStringLiteral("-") : frame::formatDateTime(at));
         },
         left, nullptr, ColumnKind::Date},
        {QStringLiteral("Actions"), [](const QJsonObject&) { return QVariant(); }, left, nullptr,
         ColumnKind::Actions}};
    d.rowsOf = [kind](const QJsonValue& answer) {
        return archive::rowsOf(answer.toObject(), *kind);
    };
    // The list's parameters go unused because list() asks for all kinds itself. The lambda is
    // mutable since list() is not const and the captured service would otherwise be.
    d.fetch = [service](const QueryParams&) mutable { return service.list(); };
    return d;
}

ArchiveScreen::ArchiveScreen(const frame::ScreenContext& context, ArchiveService service,
                             QWidget* parent)
    : QWidget(parent),
      context_(context),
      service_(service),
      kind_(std::make_shared<QString>(archive::kinds().first().key)),
      actions_(new frame::RecordActions(context, this)) {
    setObjectName(QStringLiteral("archiveScreen"));
    // The declaration shares the string behind kind_, so kind_ has to be set before this line, and
    // later switches must write into that string and not swap the pointer.
    list_ = new frame::ListScreen(context, declaration(service, kind_), this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(list_);

    tabs_ = new QTabBar(this);
    tabs_->setObjectName(QStringLiteral("archiveTabs"));
    tabs_->setProperty("role", QStringLiteral("tabs"));
    tabs_->setDrawBase(false);
    tabs_->setExpanding(false);
    tabs_->setCursor(Qt::PointingHandCursor);
    // Tabs are added in the order of kinds(), and the click handler, selectKind() and showCounts()
    // all rely on the two indexes matching.
    for (const ArchiveKind& kind : archive::kinds())
        tabs_->addTab(kind.label);
    list_->addWidget(frame::ListScreen::Slot::AboveFilters, tabs_);
    // Connected after the tabs are added: the first addTab() makes its tab current and emits this
    // signal, which would otherwise run selectKind() in the middle of the setup.
    connect(tabs_, &QTabBar::currentChanged, this, [this](int index) {
        if (index >= 0 && index < archive::kinds().size())
            selectKind(archive::kinds().at(index).key);
    });

    // The busy flag is read when a row's actions are asked for, so the busyChanged connection
    // below has the rows redrawn to pick it up.
    list_->setRowActions([this](const QJsonObject& record) {
        return QList<frame::RowAction>{{QStringLiteral("restore"), QStringLiteral("rotate-ccw"),
                                        QStringLiteral("Restore"), QStringLiteral("accent"),
                                        actions_->isBusy(frame::recordId(record))}};
    });
    connect(actions_, &frame::RecordActions::busyChanged, list_, &frame::ListScreen::redrawRows);
    connect(list_, &frame::ListScreen::actionTriggered, this,
            [this](const QString& id, const QJsonObject& record) {
                if (id == QLatin1String("restore"))
                    askRestore(record);
            });
    connect(list_->controller(), &frame::ListController::changed, this, &ArchiveScreen::showCounts);
    // The first tab is already current and sends no signal now, so this call installs the first
    // empty test and hint.
    selectKind(*kind_);
}

void ArchiveScreen::selectKind(const QString& kind) {
    if (!archive::kindOf(kind))
        return;
    *kind_ = kind;
    // Setting the index emits currentChanged, which calls selectKind() again with the same key.
    // That inner call finds the index already right, which ends the recursion.
    for (int i = 0; i < archive::kinds().size(); ++i)
        if (archive::kinds().at(i).key == kind && tabs_->currentIndex() != i)
            tabs_->setCurrentIndex(i);
    list_->emptyState()->setHint(archive::emptyHint(kind));
    // The list is empty when the open kind has nothing, whatever the others hold.
    list_->queryView()->setEmptyTest([kind](const QVariant& answer) {
        return archive::rowsOf(QJsonValue::fromVariant(answer).toObject(), kind).isEmpty();
    });
    // Comes last, so the kind, the hint and the empty test are all in place when the answer is
    // shown again.
    list_->showAnswer();
}

// Counts come from the full answer, so closed tabs are updated too; a kind missing from it counts
// 0 and shows its bare label.
void ArchiveScreen::showCounts() {
    const QJsonObject answer = list_->controller()->answer().toObject();
    for (int i = 0; i < archive::kinds().size(); ++i) {
        const ArchiveKind& kind = archive::kinds().at(i);
        tabs_->setTabText(i, archive::tabText(kind, int(answer.value(kind.key).toArray().size())));
    }
}

void ArchiveScreen::askRestore(const QJsonObject& record) {
    // Copied now, because the restore runs only after the confirmation and must use the record's
    // own kind even if kind_ has changed by then.
    const QString kind = *kind_;
    const qint64 id = frame::recordId(record);
    // Starts with the archive's own list and adds those of the kind: a trip gives ten names, the
    // archive, five trip lists and four breakage lists.
    QStringList stale{QStringLiteral("archive")};
    if (const ArchiveKind* k = archive::kindOf(kind))
        stale += k->lists;
    actions_->confirmThenRun(
        id,
        {QStringLiteral("Restore Record"), archive::restoreQuestion(kind),
         QStringLiteral("Restore"), frame::ConfirmKind::Info},
        [this, kind, id]() { return service_.restore(kind, id); },
        {QStringLiteral("Record restored successfully"),
         QStringLiteral("Failed to restore record")},
        stale);
}

}  // namespace brenmoor::screens
