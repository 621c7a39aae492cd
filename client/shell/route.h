#pragma once

#include <QString>
#include <QUrlQuery>

namespace brenmoor {

// A location inside the program, as screens and links write it: "/dashboard/trips?week=9".
struct Route {
    QString path;     // "/dashboard/trips", always absolute, no trailing "/" (except "/")
    QUrlQuery query;  // "week=9"

    static Route parse(const QString& location);
    QString toString() const;  // path plus "?query" when there is one
    bool operator==(const Route& other) const { return toString() == other.toString(); }
};

}  // namespace brenmoor
