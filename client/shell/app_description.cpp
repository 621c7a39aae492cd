#include "shell/app_description.h"

#include <QFont>
#include <QFontDatabase>
#include <QImage>
#include <QSet>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace brenmoor {

namespace {

// 8388608 bytes. The failure text for a thread that did not run repeats this figure, so change
// both together.
constexpr uint kStartupStackSize = 8u * 1024u * 1024u;
constexpr int kFailureStatus = 101;

const char* const kFontPaths[] = {
    "/fonts/Inter-Regular.otf",
    "/fonts/Inter-Medium.otf",
    "/fonts/Inter-SemiBold.otf",
    "/fonts/Inter-Bold.otf",
};

// The weights of those files, as the font database numbers them.
const int kFontWeights[] = {QFont::Normal, QFont::Medium, QFont::DemiBold, QFont::Bold};

const char* const kIconPaths[] = {
    "/app-icons/app-32.png",
    "/app-icons/app-128.png",
    "/app-icons/app-256.png",
};

[[noreturn]] void fail(const QByteArray& report) {
    std::fprintf(stderr, "%s\n", report.constData());
    std::fflush(stderr);
    std::exit(kFailureStatus);
}

}  // namespace

std::optional<AppDescription> AppDescription::build(const ResourceTable& resources,
                                                    QString* error) {
    auto failWith = [error](const QString& why) -> std::optional<AppDescription> {
        if (error)
            *error = why;
        return std::nullopt;
    };

    AppDescription description;
    description.resources = resources;

    const auto sheet = resources.file(QStringLiteral("/style.qss"));
    if (!sheet)
        return failWith(QStringLiteral("the style sheet /style.qss is missing from the resources"));
    QString themeError;
    auto theme = Theme::fromSource(QString::fromUtf8(*sheet), &themeError);
    if (!theme)
        return failWith(QStringLiteral("the style sheet is unusable: ") + themeError);
    description.theme = std::move(*theme);

    for (const char* path : kFontPaths) {
        if (!resources.contains(QString::fromLatin1(path)))
            return failWith(QStringLiteral("the font %1 is missing from the resources")
                                .arg(QLatin1String(path)));
        description.fontPaths.append(QString::fromLatin1(path));
    }

    for (const char* path : kIconPaths) {
        auto png = resources.file(QString::fromLatin1(path));
        QImage image;
        if (!png || !image.loadFromData(*png, "PNG"))
            return failWith(QStringLiteral("the application icon %1 is missing or unreadable")
                                .arg(QLatin1String(path)));
        // The files carry 16 bits a channel; the window system takes 8, and the wide copy
        // would double what the icons hold in memory for the whole session.
        description.iconImages.append(image.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    }

    // The mark on screen; the JPEG is the letterhead's print copy.
    for (const char* path : {"/brenmoor-mark.png", "/brenmoor.jpeg"}) {
        if (!resources.contains(QString::fromLatin1(path)))
            return failWith(QStringLiteral("the logo %1 is missing from the resources")
                                .arg(QLatin1String(path)));
    }

    return description;
}

void AppDescription::registerFonts() const {
    const QString family = QStringLiteral("Inter");
    QSet<int> installed;
    // Italic faces are skipped because they cannot stand in for an upright one of the same weight.
    // An installed family with only upright Regular and Bold gives 400 and 700; 500 is absent, so
    // all four table files are registered.
    for (const QString& style : QFontDatabase::styles(family)) {
        if (!QFontDatabase::italic(family, style))
            installed.insert(QFontDatabase::weight(family, style));
    }
    const bool complete = std::all_of(std::begin(kFontWeights), std::end(kFontWeights),
                                      [&](int weight) { return installed.contains(weight); });
    if (complete)
        return;
    for (const QString& path : fontPaths) {
        if (const auto font = resources.file(path))
            QFontDatabase::addApplicationFontFromData(*font);
    }
}

AppDescription describeApplicationOnStartupThread(const ResourceTable& resources) {
    std::optional<AppDescription> description;
    QString error;
    // QThread::start returns nothing, so this flag is what tells a thread that never ran from a
    // build that failed.
    bool ran = false;

    // The description is built on its own short-lived thread with a generous stack, so that
    // decoding the resources never depends on the size of the main thread's stack.
    QThread* thread = QThread::create([&] {
        ran = true;
        description = AppDescription::build(resources, &error);
    });
    thread->setStackSize(kStartupStackSize);
    thread->start();
    // The lambda writes to this function's locals by reference, so the wait must finish before
    // they are read or go out of scope.
    thread->wait();
    delete thread;

    if (!ran)
        fail("unable to create thread with 8MiB stack");
    if (!description)
        fail("failed to create the application description: " + error.toUtf8());
    return std::move(*description);
}

}  // namespace brenmoor
