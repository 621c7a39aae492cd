#include <QApplication>
#include <QDate>
#include <QUrl>

#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/application.h"
#include "shell/app_description.h"
#include "shell/app_identity.h"

namespace {

// The one argument the program accepts is an invitation link, brenmoor://invite/accept?token=…,
// which opens that route instead of the start screen.
QString startLocation(const QStringList& arguments) {
    for (const QString& argument : arguments.mid(1)) {
        const QUrl url(argument);
        if (url.scheme() == QLatin1String("brenmoor")) {
            QString location = QLatin1Char('/') + url.host() + url.path();
            if (url.hasQuery())
                location += QLatin1Char('?') + url.query(QUrl::FullyEncoded);
            return location;
        }
    }
    return QStringLiteral("/");
}

// `--today YYYY-MM-DD` (demonstrations, beside a service started with the same --today): the
// program's clock starts on that office day.
QDate startDay(const QStringList& arguments) {
    const qsizetype at = arguments.indexOf(QStringLiteral("--today"));
    return at > 0 ? QDate::fromString(arguments.value(at + 1), Qt::ISODate) : QDate();
}

}  // namespace

int main(int argc, char** argv) {
    // Answered before anything starts, so it works without a display (package checks, scripts).
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("brenmoor %s\n", brenmoor::AppIdentity::version());
            return 0;
        }
    }
    const brenmoor::AppDescription description =
        brenmoor::describeApplicationOnStartupThread(brenmoor::ResourceTable::embedded());
    // The start-up thread's scratch memory (decoding the table) is free now; give it back rather
    // than carry it for the whole session.
    malloc_trim(0);

    QApplication app(argc, argv);
    brenmoor::AppIdentity::apply();
    brenmoor::Application::applyToApplication(description);

    brenmoor::Application::Options options;
    options.today = startDay(QApplication::arguments());
    brenmoor::Application application(description, options);
    application.start(startLocation(QApplication::arguments()));

    const int status = app.exec();
    if (status != 0) {
        std::fprintf(stderr, "error while running the Brenmoor Logistics application\n");
        return 101;
    }
    return 0;
}
