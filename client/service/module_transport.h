#pragma once

#include <memory>

#include "service/http_transport.h"

namespace brenmoor {

// The program's transport: loads the network module on the first request and hands every
// request to it. When the module cannot be loaded, each request ends without an answer and the
// reason, as an unreachable service would.
class ModuleTransport final : public HttpTransport {
public:
    ModuleTransport();
    ~ModuleTransport() override;

    void send(const HttpRequest& request, QObject* receiver, Done done) override;

private:
    std::unique_ptr<HttpTransport> loaded_;
    QString loadError_;
};

}  // namespace brenmoor
