#pragma once

#include "frame/cache/query_cache.h"
#include "frame/screen_context.h"

#include <QJsonObject>
#include <QWidget>

#include <functional>

class QVBoxLayout;

namespace brenmoor {
class ServiceReply;
}

namespace brenmoor::screens {

// The dated values of one setting or rate override, newest as the service orders them, with
// an inline editor that corrects one entry at a time.
class HistoryList : public QWidget {
    Q_OBJECT

public:
    using CorrectFn = std::function<ServiceReply*(qint64 entryId, const QJsonObject& body)>;

    // `forOverride`: values are naira rates ("₦450"), edited as numbers. After a correction the
    // list's key is marked stale, and so are the `alsoStale` resources.
    HistoryList(const frame::ScreenContext& context, const frame::QueryKey& key,
                frame::FetchFn fetch, bool forOverride, CorrectFn correct, QStringList alsoStale,
                QWidget* parent = nullptr);

    void edit(qint64 entryId);

private:
    void rebuild();
    QWidget* entryRow(const QJsonObject& entry);
    QWidget* editorRow(const QJsonObject& entry);

    frame::ScreenContext context_;
    frame::Query* query_;
    bool forOverride_;
    CorrectFn correct_;
    QStringList alsoStale_;
    QVBoxLayout* rows_;
    qint64 editing_ = 0;
    bool saving_ = false;
};

}  // namespace brenmoor::screens
