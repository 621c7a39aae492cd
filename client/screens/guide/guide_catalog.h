#pragma once

#include <QList>
#include <QPair>
#include <QString>

namespace brenmoor::screens {

struct GuideSection {
    QString id;     // the anchor: "getting-started"
    QString title;  // the link text: "Getting Started"
};

// One of the three user guides: where it is, what its header says and links to, and its
// sections in order. The text itself is an embedded page (`resource`).
struct GuideSpec {
    QString route;     // "/guide/admin"
    QString name;      // "Admin User Guide"
    QString resource;  // "/guides/admin.html"
    QString contentsHeading;
    QList<QPair<QString, QString>> headerLinks;  // text, route
    bool cardsKeptWhole = true;                  // a printed card is never split
    QList<GuideSection> sections;
};

namespace guides {
const QList<GuideSpec>& all();
const GuideSpec* byRoute(const QString& route);
}  // namespace guides

}  // namespace brenmoor::screens
