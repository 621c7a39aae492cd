#pragma once

#include "frame/cache/query_cache.h"

#include <functional>

namespace brenmoor {
class ServiceReply;
}

namespace brenmoor::frame {

// The usual fetch of a list screen: one service call whose envelope `data` (a QJsonValue held
// in the QVariant) becomes the cached result. The call is made again for each fetch and retry.
FetchFn serviceFetch(std::function<ServiceReply*()> call);

}  // namespace brenmoor::frame
