#include "frame/cache/service_fetch.h"

#include "service/service_reply.h"

namespace brenmoor::frame {

FetchFn serviceFetch(std::function<ServiceReply*()> call) {
    return
        [call = std::move(call)](std::function<void(QVariant)> done, std::function<void()> failed) {
            ServiceReply* reply = call ? call() : nullptr;
            if (reply == nullptr) {
                failed();
                return;
            }
            // The reply is its own context: the cache, not the screen, decides whether the answer
            // still matters.
            reply->then(
                reply, [done](const QJsonValue& data) { done(QVariant::fromValue(data)); },
                [failed](const ServiceError&) { failed(); });
        };
}

}  // namespace brenmoor::frame
