/*
 * Reads paged look-up lists one page after another and publishes a list only when its last page is
 * in. Adding a list stores its source and asks for page 1; each reply adds its rows to the
 * source's gathered options, then either asks for the next page or moves them to the published
 * options and signals the change. A failed page drops what was gathered, so no partial list is
 * offered.
 */
#include "frame/analysis/lookup_lists.h"

#include "frame/format/json_fields.h"
#include "service/service_reply.h"

#include <QJsonArray>
#include <QJsonObject>

namespace brenmoor::frame::analysis {

namespace {

// A bound on the pages read, so a service that never reports its last page cannot keep the
// screen fetching.
constexpr int kMostPages = 200;

}  // namespace

LookupLists::LookupLists(QObject* parent) : QObject(parent) {}

void LookupLists::add(const QString& name, PageCall call, const QString& labelMember) {
    sources_.insert(name, Source{std::move(call), labelMember, {}});
    fetch(name, 1);
}

void LookupLists::fetch(const QString& name, int page) {
    ServiceReply* reply = sources_[name].call(page);
    reply->then(
        this,
        [this, name, page](const QJsonValue& data) {
            Source& source = sources_[name];
            const QJsonObject pageObject = data.toObject();
            const QJsonArray rows =
                data.isArray() ? data.toArray() : pageObject.value(QLatin1String("data")).toArray();
            for (const auto& v : rows) {
                const QJsonObject row = v.toObject();
                source.gathered.append(
                    {QVariant(frame::recordId(row)), row.value(source.labelMember).toString()});
            }
            // Without `last_page`, as in a bare array, the page just read counts as the last.
            const int last = pageObject.value(QLatin1String("last_page")).toInt(page);
            if (page < last && !rows.isEmpty() && page < kMostPages) {
                fetch(name, page + 1);
                return;
            }
            options_.insert(name, source.gathered);
            source.gathered.clear();
            emit changed(name);
        },
        [this, name](const auto&) { sources_[name].gathered.clear(); });
}

}  // namespace brenmoor::frame::analysis
