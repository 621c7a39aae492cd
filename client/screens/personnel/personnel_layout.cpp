#include "screens/personnel/personnel_layout.h"

#include "frame/cache/list_params.h"
#include "frame/controls/empty_state.h"
#include "frame/controls/look.h"
#include "frame/controls/pagination_bar.h"
#include "frame/controls/query_view.h"
#include "screens/personnel/employment_status.h"
#include "shell/metrics.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace brenmoor::screens::personnel_layout {

QPushButton* headerButton(const frame::Look& look, const QString& text, const QString& icon,
                          const QString& variant, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setProperty("variant", variant);
    button->setIcon(look.icon(icon, variant == QLatin1String("primary")
                                        ? QStringLiteral("text-inverse")
                                        : QStringLiteral("text-secondary")));
    return button;
}

FilterBar filterBar(const frame::Look& look, const QString& searchPlaceholder,
                    frame::ListParams* params, QWidget* parent) {
    FilterBar bar;
    bar.card = new QFrame(parent);
    bar.card->setProperty("role", QStringLiteral("card"));
    bar.row = new QHBoxLayout(bar.card);
    bar.row->setContentsMargins(metrics::kSpaceLg, metrics::kSpaceLg, metrics::kSpaceLg,
                                metrics::kSpaceLg);
    bar.row->setSpacing(metrics::kSpaceMd);
    bar.search = new QLineEdit(bar.card);
    bar.search->setPlaceholderText(searchPlaceholder);
    bar.search->addAction(look.icon(QStringLiteral("search")), QLineEdit::LeadingPosition);
    bar.status = new QComboBox(bar.card);
    bar.status->addItem(QStringLiteral("All Status"), QString());
    for (const QString& value : employment_status::values())
        bar.status->addItem(employment_status::label(value), value);
    bar.row->addWidget(bar.search, 1);
    bar.row->addWidget(bar.status);
    QObject::connect(bar.search, &QLineEdit::textChanged, params, [params](const QString& text) {
        params->setFilter(QStringLiteral("search"), text);
    });
    QComboBox* status = bar.status;
    QObject::connect(status, &QComboBox::currentIndexChanged, params, [params, status]() {
        params->setFilter(QStringLiteral("status"), status->currentData());
    });
    return bar;
}

QComboBox* pageSizeSelect(QWidget* parent) {
    auto* select = new QComboBox(parent);
    for (int size : {20, 50, 100})
        select->addItem(QStringLiteral("%1 per page").arg(size), size);
    return select;
}

ListCard listCard(const frame::Look& look, const QString& title, frame::Query* query,
                  frame::ListParams* params, QWidget* table, const QString& emptyTitle,
                  const QString& emptyHint, QWidget* parent) {
    ListCard list;
    list.card = new QFrame(parent);
    list.card->setProperty("role", QStringLiteral("card"));
    auto* layout = new QVBoxLayout(list.card);
    layout->setContentsMargins(1, metrics::kSpaceLg, 1, metrics::kSpaceMd);
    layout->setSpacing(metrics::kSpaceMd);
    auto* heading = new QLabel(title, list.card);
    heading->setProperty("role", QStringLiteral("card-title"));
    heading->setContentsMargins(metrics::kSpaceLg, 0, metrics::kSpaceLg, 0);
    layout->addWidget(heading);
    layout->addWidget(new frame::QueryView(
        look, query, table,
        new frame::EmptyState(look, emptyTitle, emptyHint, QStringLiteral("users")), list.card));
    list.pages = new frame::PaginationBar(look, list.card);
    list.foot = new QHBoxLayout;
    list.foot->setContentsMargins(metrics::kSpaceLg, 0, metrics::kSpaceLg, 0);
    list.foot->addStretch(1);
    list.foot->addWidget(list.pages);
    layout->addLayout(list.foot);
    QObject::connect(list.pages, &frame::PaginationBar::pageRequested, params,
                     &frame::ListParams::setPage);
    return list;
}

}  // namespace brenmoor::screens::personnel_layout
