#pragma once

#include <QObject>
#include <QStringList>

namespace brenmoor {

class Router;

// With BRENMOOR_BENCH_TOUR set ("/dashboard/staff /dashboard/trucks …"), once the user is signed
// in and on the dashboard, the program opens each route in turn, `BRENMOOR_BENCH_TOUR_STEP_MS`
// apart (default 1500, time for its answers to arrive), then reports its resident memory and
// quits (bench/startup/tour.sh measures the program's memory after a working session with it).
class BenchTour : public QObject {
public:
    BenchTour(Router& router, QStringList routes, int stepMs, QObject* parent);

    // Reads the tour from the environment; none when it is not set.
    static BenchTour* fromEnvironment(Router& router, QObject* parent);
    static long residentKb();

private:
    void next();

    Router& router_;
    QStringList routes_;
    int stepMs_;
    bool started_ = false;
};

}  // namespace brenmoor
