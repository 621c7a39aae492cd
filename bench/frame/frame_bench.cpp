// Moving between two list screens whose results are cached must send no request and cost about
// what building the screen costs; a 100-row list page must draw in a time comparable to a plain
// page of the same size. Prints the request count and ratios measured in this one run.

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "frame/cache/query_cache.h"
#include "frame/controls/data_table.h"
#include "frame/controls/record_table_model.h"
#include "shell/app_description.h"

using namespace brenmoor;
using namespace brenmoor::frame;

namespace {

// Plates start at seed * 1000, so pages of different seeds share none while they have at most 1000
// rows: seed 1 gives 1000 to 1019 for 20 rows, seed 3 gives 3000 to 3099 for 100.
QJsonObject page(int rows, int seed) {
    QJsonArray data;
    for (int i = 0; i < rows; ++i) {
        data.append(QJsonObject{{"plate", QStringLiteral("KJA-%1XY").arg(seed * 1000 + i)},
                                {"brand", i % 2 ? "MAN Diesel" : "Sinotruk Howo"},
                                {"driver", i % 3 ? "Musa Bello" : "Chinedu Okeke"},
                                {"status", i % 4 ? "active" : "maintenance"}});
    }
    return QJsonObject{{"data", data}, {"current_page", 1}, {"last_page", 1}, {"total", rows}};
}

QList<TableColumn> columns() {
    QList<TableColumn> out;
    for (const char* name : {"plate", "brand", "driver", "status"}) {
        const QString key = QString::fromLatin1(name);
        // The key is captured by value because the reader outlives this loop.
        out.append({key, [key](const QJsonObject& o) { return o.value(key).toVariant(); }});
    }
    return out;
}

// A list screen: its query, its model and its table.
QWidget* listScreen(QueryCache& cache, const QueryKey& key, const FetchFn& fetch) {
    auto* screen = new QWidget;
    screen->resize(1100, 800);
    auto* layout = new QVBoxLayout(screen);
    // The model and the query have the screen as parent, and the layout gives it the table too, so
    // deleting the screen frees the whole set.
    auto* model = new RecordTableModel(columns(), screen);
    auto* table = new DataTable;
    table->setModel(model);
    layout->addWidget(table);
    auto* query = new Query(&cache, screen);
    // Connected before setKey, since the fetches in this program answer inside the call and a
    // change signalled there must reach the model. The model is the context object, so the
    // connection ends with it.
    QObject::connect(query, &Query::changed, model,
                     [model, query]() { model->setResult(query->data()); });
    query->setKey(key, fetch);
    // Shows what the query already holds once setKey returns, whether or not a change was
    // signalled on the way.
    model->setResult(query->data());
    return screen;
}

QWidget* plainScreen(int rows) {
    auto* screen = new QWidget;
    screen->resize(1100, 800);
    auto* layout = new QVBoxLayout(screen);
    for (int i = 0; i < rows; ++i)
        layout->addWidget(
            new QLabel(QStringLiteral("KJA-%1XY  MAN Diesel  Musa Bello  active").arg(i)));
    return screen;
}

// Sorts its own copy, so the caller's samples keep their order. With an even count it takes the
// upper of the two middle values: index 100 of 200. The list must not be empty.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QString error;
    const auto description = AppDescription::build(ResourceTable::embedded(), &error);
    if (description) {
        description->registerFonts();
        app.setStyleSheet(description->theme.styleSheet());
    }

    QueryCache cache;
    int requests = 0;
    const QJsonObject trucks = page(20, 1);
    const QJsonObject staff = page(20, 2);
    // Makes a fetch that counts itself and answers before it returns. The counter is captured by
    // reference, so it must outlive the fetches; the answer is copied into each one.
    auto fetchOf = [&requests](const QJsonObject& answer) -> FetchFn {
        return [&requests, answer](std::function<void(QVariant)> done, std::function<void()>) {
            ++requests;
            done(QVariant::fromValue(QJsonValue(answer)));
        };
    };

    // Warm the cache as a user does: each screen once.
    delete listScreen(cache, {"trucks", 1}, fetchOf(trucks));
    delete listScreen(cache, {"staff", 1}, fetchOf(staff));
    // The warming fetches are taken off the later count, so only requests made by the switches
    // themselves remain.
    const int warm = requests;

    const int switches = 200;
    std::vector<double> cached;
    std::vector<double> uncached;
    for (int i = 0; i < switches; ++i) {
        QElapsedTimer t;
        t.start();
        QWidget* s = listScreen(cache, i % 2 ? QueryKey{"trucks", 1} : QueryKey{"staff", 1},
                                fetchOf(i % 2 ? trucks : staff));
        // Read before the delete, so tearing the screen down is not part of the switch time.
        // Nanoseconds over 1e3 give microseconds.
        cached.push_back(t.nsecsElapsed() / 1e3);
        delete s;
    }
    const int cachedRequests = requests - warm;
    for (int i = 0; i < switches; ++i) {
        // The same switch with the results invalidated: a fetch every time (answered at once,
        // so this measures only the extra work, not the network).
        cache.invalidate({"trucks"});
        cache.invalidate({"staff"});
        // Started after the invalidation, which is therefore not timed.
        QElapsedTimer t;
        t.start();
        QWidget* s = listScreen(cache, i % 2 ? QueryKey{"trucks", 1} : QueryKey{"staff", 1},
                                fetchOf(i % 2 ? trucks : staff));
        uncached.push_back(t.nsecsElapsed() / 1e3);
        delete s;
    }

    const QJsonObject hundred = page(100, 3);
    std::vector<double> listDraw;
    std::vector<double> plainDraw;
    for (int i = 0; i < 20; ++i) {
        // A new cache each round leaves nothing from the round before, so every list page is built
        // from a fetch.
        QueryCache local;
        QElapsedTimer t;
        t.start();
        QWidget* s = listScreen(local, {"trucks", 100}, fetchOf(hundred));
        // Renders the widget into a pixmap without showing a window, which brings layout and
        // painting into the timed span.
        s->grab();
        listDraw.push_back(t.nsecsElapsed() / 1e6);
        delete s;
        t.restart();
        QWidget* p = plainScreen(100);
        p->grab();
        plainDraw.push_back(t.nsecsElapsed() / 1e6);
        delete p;
    }

    std::printf("cached screen switches: %d, requests sent: %d\n", switches, cachedRequests);
    std::printf("switch, cached: median %.0f us; with a fetch: median %.0f us; ratio %.2f\n",
                median(cached), median(uncached), median(cached) / median(uncached));
    std::printf(
        "100-row list page built and drawn: median %.1f ms; plain page of 100 labels: "
        "median %.1f ms; ratio %.2f\n",
        median(listDraw), median(plainDraw), median(listDraw) / median(plainDraw));
    // Only the request count decides the exit code; the timings are printed but cannot fail the
    // run.
    return cachedRequests == 0 ? 0 : 1;
}
