/*
 * Walks the program through a list of routes on a timer, printing resident memory at each step,
 * and then ends it. The first arrival at a dashboard location starts the walk; after that each
 * step sets the timer for the next until the list is empty.
 */
#include "app/bench_tour.h"

#include "shell/router.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcessEnvironment>
#include <QTimer>

#include <cstdio>

namespace brenmoor {

BenchTour::BenchTour(Router& router, QStringList routes, int stepMs, QObject* parent)
    : QObject(parent), router_(router), routes_(std::move(routes)), stepMs_(stepMs) {
    connect(&router_, &Router::routeChanged, this, [this]() {
        // The tour's own navigation also raises this signal; without the flag each dashboard route
        // would start a second chain of timers.
        if (!started_ && router_.currentLocation().startsWith(QLatin1String("/dashboard"))) {
            started_ = true;
            QTimer::singleShot(stepMs_, this, &BenchTour::next);
        }
    });
}

BenchTour* BenchTour::fromEnvironment(Router& router, QObject* parent) {
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString tour = env.value(QStringLiteral("BRENMOOR_BENCH_TOUR"));
    if (tour.isEmpty())
        return nullptr;
    bool ok = false;
    int step = env.value(QStringLiteral("BRENMOOR_BENCH_TOUR_STEP_MS")).toInt(&ok);
    // Text that is no number, 0 and negative values all fall back to the default.
    if (!ok || step <= 0)
        step = 1500;
    return new BenchTour(router, tour.split(QLatin1Char(' '), Qt::SkipEmptyParts), step, parent);
}

long BenchTour::residentKb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return 0;
}

void BenchTour::next() {
    if (routes_.isEmpty()) {
        std::printf("tour rss_kb=%ld\n", residentKb());
        std::fflush(stdout);
        QCoreApplication::exit(0);
        // `exit` only asks the event loop to end, so without this the empty list would be read
        // below.
        return;
    }
    const QString route = routes_.takeFirst();
    // Printed before the route opens, so the figure beside a route is the memory left by the one
    // before it.
    std::printf("tour %s rss_kb=%ld\n", qPrintable(route), residentKb());
    std::fflush(stdout);
    router_.navigate(route);
    QTimer::singleShot(stepMs_, this, &BenchTour::next);
}

}  // namespace brenmoor
