/*
 * Holds back the loading of the network module until the first send(), then passes that request
 * and later ones to the transport the module made. A failed load is kept as text, and requests
 * then end through the event loop with that text as their reason.
 */
#include "service/module_transport.h"

#include <QObject>
#include <QTimer>

#include "shell/module_loader.h"

namespace brenmoor {

ModuleTransport::ModuleTransport() = default;
ModuleTransport::~ModuleTransport() = default;

void ModuleTransport::send(const HttpRequest& request, QObject* receiver, Done done) {
    // Tried while neither a transport nor an error is held, so one failure settles it and later
    // calls reuse the stored reason.
    if (!loaded_ && loadError_.isEmpty()) {
        QString why;
        if (const auto make = ModuleLoader::function<MakeHttpTransport>(
                QStringLiteral("network"), "brenmoor_make_http_transport", &why)) {
            loaded_.reset(make());
        } else {
            loadError_ =
                QObject::tr("The program's network module could not be loaded: %1").arg(why);
        }
    }
    if (loaded_) {
        loaded_->send(request, receiver, std::move(done));
        return;
    }
    // Answered later, like any request, so callers never see their reply end before they
    // have connected to it.
    HttpAnswer answer;
    // The status stays 0, so the client reports a failure without an answer.
    answer.networkError = -1;
    answer.networkErrorText = loadError_;
    QTimer::singleShot(0, receiver, [done = std::move(done), answer] { done(answer); });
}

}  // namespace brenmoor
