/*
 * Builds a card around one table of undelivered mails and keeps the card hidden while that table
 * has no rows. The constructor makes the model and the table, then a cached query, whose changed
 * signal runs update(). That method moves the query's data into the model and takes the card's
 * visibility from the row count. refetch() touches only the query, so the table and the visibility
 * change through update() alone.
 */
#include "screens/accounts/undelivered_mail_card.h"

#include "frame/cache/query_cache.h"
#include "frame/cache/service_fetch.h"
#include "frame/controls/data_table.h"
#include "frame/controls/record_table_model.h"
#include "frame/controls/screen_blocks.h"
#include "frame/format/formatters.h"

#include <QJsonArray>
#include <QLabel>
#include <QVBoxLayout>

namespace brenmoor::screens {

namespace {
// Keeps the JSON type, so a numeric attempts count reaches its cell as a number and not as text. A
// missing member gives an invalid QVariant.
QVariant text(const QJsonObject& o, const char* key) {
    return o.value(QLatin1String(key)).toVariant();
}
}  // namespace

UndeliveredMailCard::UndeliveredMailCard(const frame::ScreenContext& context,
                                         AccountsService service, QWidget* parent)
    : QFrame(parent) {
    setObjectName(QStringLiteral("undeliveredMail"));
    setProperty("role", QStringLiteral("card"));
    auto* layout = new QVBoxLayout(this);
    auto* title =
        frame::roleLabel(QStringLiteral("Undelivered Mail"), QStringLiteral("card-title"));
    auto* hint = frame::roleLabel(
        QStringLiteral("The fleet service keeps trying these mails. If they stay here, ask whoever "
                       "runs the service to check its mail settings."),
        QStringLiteral("muted"));
    hint->setWordWrap(true);
    using frame::ColumnKind;
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    model_ = new frame::RecordTableModel(
        {{QStringLiteral("Recipient"), [](const QJsonObject& o) { return text(o, "recipient"); },
          left, nullptr, ColumnKind::Name},
         {QStringLiteral("Subject"), [](const QJsonObject& o) { return text(o, "subject"); }, left,
          nullptr, ColumnKind::Text},
         {QStringLiteral("Attempts"), [](const QJsonObject& o) { return text(o, "attempts"); },
          left, nullptr, ColumnKind::Number},
         {QStringLiteral("Last Error"), [](const QJsonObject& o) { return text(o, "last_error"); },
          left,
          [](const QJsonObject& o) { return o.value(QLatin1String("last_error")).toString(); },
          ColumnKind::Text},
         {QStringLiteral("Next Try"),
          [](const QJsonObject& o) {
              return QVariant(
                  frame::formatDateTime(o.value(QLatin1String("next_attempt_at")).toString()));
          },
          left, nullptr, ColumnKind::Date}},
        this);
    table_ = new frame::DataTable(context.look, this);
    table_->setModel(model_);
    layout->addWidget(title);
    layout->addWidget(hint);
    layout->addWidget(table_);

    query_ = new frame::Query(&context.cache, this);
    // Connected before setKey(), so a change reported while the key is being set is not missed.
    connect(query_, &frame::Query::changed, this, &UndeliveredMailCard::update);
    query_->setKey({QStringLiteral("undelivered-mail")},
                   frame::serviceFetch([service]() mutable { return service.undeliveredMail(); }));
    // Sets the first visibility from whatever the query holds now; without this call the card
    // would keep its default visibility until the query first reports a change.
    update();
}

void UndeliveredMailCard::refetch() {
    query_->refetch();
}

// Hides QWidget::update(), so a plain update() in this class refreshes the rows and does not
// schedule a repaint. The model must take the new data first, because the row count read after it
// decides whether the card shows.
void UndeliveredMailCard::update() {
    model_->setResult(query_->data());
    setVisible(model_->rowCount() > 0);
}

}  // namespace brenmoor::screens
