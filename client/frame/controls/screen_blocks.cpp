/*
 * Builds the widgets and ready-made layouts from which list and form screens are put together. For
 * a list, makeCard() hands out the body that makePagedTable() fills. For a form, makePanelForm()
 * supplies the fields' column and the buttons, showSaving() marks the submit button while a
 * request runs, and showFieldErrors() spreads the messages over the fields. Nothing is remembered
 * between calls: widgets belong to the Qt parent they are given or, without one, to the caller
 * until it places them.
 */
#include "frame/controls/screen_blocks.h"

#include "frame/controls/busy_button.h"
#include "frame/controls/data_table.h"
#include "frame/controls/empty_state.h"
#include "frame/controls/form_field.h"
#include "frame/controls/look.h"
#include "frame/controls/pagination_bar.h"
#include "frame/controls/query_view.h"
#include "frame/controls/table_cell.h"
#include "frame/format/json_fields.h"
#include "service/service_reply.h"
#include "shell/metrics.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace brenmoor::frame {

QJsonValue jsonOf(const QVariant& data) {
    return answerJson(data);
}

QPushButton* makeButton(const Look& look, const QString& text, const QString& iconName,
                        const QString& variant, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    // The style sheet reads this dynamic property when the button is first styled; changing it
    // later takes a re-polish of the style to show.
    button->setProperty("variant", variant);
    button->setCursor(Qt::PointingHandCursor);
    if (!iconName.isEmpty()) {
        // The icon's colour is settled here from the variant, so a variant changed afterwards
        // leaves the icon as it was.
        const QString token =
            variant == QLatin1String("primary") || variant == QLatin1String("danger")
                ? QStringLiteral("text-inverse")
                : QStringLiteral("text-secondary");
        button->setIcon(look.icon(iconName, token));
    }
    return button;
}

QComboBox* makeSelect(const QList<QPair<QString, QVariant>>& items, QWidget* parent) {
    auto* box = new QComboBox(parent);
    for (const auto& [label, value] : items)
        box->addItem(label, value);
    return box;
}

void selectValue(QComboBox* box, const QVariant& value) {
    // findData() gives -1 for an unknown value, which then looks the same as a deliberate choice
    // of the first entry.
    const int index = box->findData(value);
    box->setCurrentIndex(index >= 0 ? index : 0);
}

QFrame* makeCard(const QString& title, QVBoxLayout** body, QWidget* parent) {
    auto* card = new QFrame(parent);
    card->setProperty("role", QStringLiteral("card"));
    auto* layout = new QVBoxLayout(card);
    // The side margins are just 1 pixel, so a table in the body runs almost to the card's edges;
    // content that needs more room brings its own margins, as the heading does.
    layout->setContentsMargins(1, metrics::kSpaceLg, 1, metrics::kSpaceMd);
    layout->setSpacing(metrics::kSpaceMd);
    if (!title.isEmpty()) {
        auto* heading = new QLabel(title, card);
        heading->setProperty("role", QStringLiteral("card-title"));
        // One less on the left makes up for the layout's 1 pixel: 1 + (kSpaceXl - 1) puts the
        // title exactly kSpaceXl from the edge.
        heading->setContentsMargins(metrics::kSpaceXl - 1, 0, metrics::kSpaceXl, 0);
        layout->addWidget(heading);
    }
    *body = layout;
    return card;
}

// `stretch` and the columns in `fixed` are indexes into `model`, which must already have those
// columns. The table does not take ownership of the model, so the caller keeps it alive. The
// returned pointers belong to the widget tree under `card` and are not the caller's to delete.
PagedTable makePagedTable(const Look& look, Query* query, QAbstractItemModel* model, int stretch,
                          const FixedColumns& fixed, const QString& emptyTitle,
                          const QString& emptyHint, const QString& emptyIcon, QVBoxLayout* body,
                          QWidget* card) {
    PagedTable list;
    auto* content = new QWidget(card);
    auto* contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->setSpacing(metrics::kSpaceMd);
    list.table = new DataTable(content);
    // Set before the resize modes, because the header has no sections to configure until it has a
    // model.
    list.table->setModel(model);
    QHeaderView* head = list.table->horizontalHeader();
    head->setStretchLastSection(false);
    // This sets all columns, so it has to come before the calls for single ones. With four
    // columns, `stretch` 1 and `fixed` {{3, 90}}, columns 0 and 2 fit their contents, 1 takes the
    // spare room and 3 stays 90 wide. A column named in both ends up fixed, as that mode is set
    // last.
    head->setSectionResizeMode(QHeaderView::ResizeToContents);
    head->setSectionResizeMode(stretch, QHeaderView::Stretch);
    for (const auto& [column, width] : fixed)
        head->setSectionResizeMode(column, QHeaderView::Fixed);
    keepColumnWidths(list.table, fixed);
    contentLayout->addWidget(list.table);
    list.pages = new PaginationBar(look, content);
    auto* foot = new QHBoxLayout;
    foot->setContentsMargins(metrics::kSpaceLg, 0, metrics::kSpaceLg, 0);
    foot->addStretch(1);
    foot->addWidget(list.pages);
    contentLayout->addLayout(foot);
    auto* empty = new EmptyState(look, emptyTitle, emptyHint, emptyIcon, card);
    body->addWidget(new QueryView(look, query, content, empty, card));
    return list;
}

void keepColumnWidths(DataTable* table, const FixedColumns& fixed) {
    for (const auto& [column, width] : fixed)
        table->setColumnWidth(column, width);
}

QWidget* cellRow(const QList<QWidget*>& widgets, QWidget* parent) {
    return tableCell(widgets, QMargins(metrics::kSpaceMd, 0, metrics::kSpaceSm, 0),
                     metrics::kSpaceXs, parent);
}

QLabel* roleLabel(const QString& text, const QString& role, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    if (!role.isEmpty())
        label->setProperty("role", role);
    return label;
}

QLabel* mutedCell(const QString& text) {
    auto* label = new QLabel(text);
    label->setProperty("role", QStringLiteral("muted"));
    return label;
}

PanelForm makePanelForm(const Look& look, const QString& submitText) {
    PanelForm form;
    // Made without a parent: the caller owns it until it goes into a panel, for example through
    // SidePanel::setContent().
    form.widget = new QWidget;
    auto* outer = new QVBoxLayout(form.widget);
    outer->setContentsMargins(metrics::kSpaceXl, metrics::kSpaceXl, metrics::kSpaceXl,
                              metrics::kSpaceXl);
    outer->setSpacing(metrics::kSpaceXl);
    form.fields = new QVBoxLayout;
    form.fields->setSpacing(metrics::kSpaceLg);
    outer->addLayout(form.fields);
    // Takes up the spare height, so the buttons stay at the bottom when the fields do not fill the
    // form.
    outer->addStretch(1);
    // Named so that a side panel pins it under the scrolling fields.
    auto* footer = new QWidget(form.widget);
    // SidePanel::setContent() looks for this name among direct children only, so the footer must
    // stay directly under the form's widget.
    footer->setObjectName(QStringLiteral("panelFooter"));
    auto* buttons = new QHBoxLayout(footer);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(metrics::kSpaceSm);
    buttons->addStretch(1);
    form.cancel = new QPushButton(QStringLiteral("Cancel"), footer);
    form.cancel->setProperty("variant", QStringLiteral("secondary"));
    form.cancel->setCursor(Qt::PointingHandCursor);
    // Neither button is connected to anything here; the screen wires up both.
    form.submit =
        new BusyButton(look, submitText, QString(), QStringLiteral("text-inverse"), false, footer);
    form.submit->setProperty("variant", QStringLiteral("primary"));
    form.submit->setCursor(Qt::PointingHandCursor);
    buttons->addWidget(form.cancel);
    buttons->addWidget(form.submit);
    outer->addWidget(footer);
    return form;
}

void showSaving(const PanelForm& form, ServiceReply* reply) {
    BusyButton* button = form.submit;
    // Read before the text is replaced and copied into the handler, so the button must show its
    // normal label when this is called.
    const QString label = button->text();
    button->setBusy(true);
    button->setText(QStringLiteral("Saving..."));
    reply->finally(button, [button, label]() {
        button->setBusy(false);
        button->setText(label);
    });
}

void alignTop(QBoxLayout* row) {
    // Aligns just the items already in the row, so call it once the row is filled. Spacers and
    // nested layouts have no widget and are passed over.
    for (int i = 0; i < row->count(); ++i) {
        if (QWidget* w = row->itemAt(i)->widget())
            row->setAlignment(w, Qt::AlignTop);
    }
}

QLabel* formSection(const QString& text) {
    auto* label = new QLabel(text);
    label->setProperty("role", QStringLiteral("card-title"));
    return label;
}

void showFieldErrors(const QMap<QString, FormField*>& fields, const FieldErrors& errors) {
    // Walks the fields rather than the errors, so messages left from an earlier attempt go too. An
    // error whose key has no field in the map is not shown here.
    for (auto it = fields.begin(); it != fields.end(); ++it)
        it.value()->setError(messageFor(errors, it.key()));
}

}  // namespace brenmoor::frame
