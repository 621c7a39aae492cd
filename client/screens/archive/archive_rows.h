#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

namespace brenmoor::screens {

// One kind of the archive, in tab order: the answer's member, the tab's label, and the cached
// list that shows such records once restored.
struct ArchiveKind {
    QString key;
    QString label;
    QStringList lists;
};

// How the archive names and describes a deleted record of each kind; no widgets.
namespace archive {

const QList<ArchiveKind>& kinds();
const ArchiveKind* kindOf(const QString& key);

// The kind's records in answer order, each with its place ("row") for the "#" column.
QJsonArray rowsOf(const QJsonObject& answer, const QString& kind);
// "Staff" and, when the kind has records, their count: "Staff (3)".
QString tabText(const ArchiveKind& kind, int count);

QString nameOf(const QString& kind, const QJsonObject& record);
QString detailsOf(const QString& kind, const QJsonObject& record);
// "Restore this staff record?": the kind without a final "s".
QString restoreQuestion(const QString& kind);
// "Deleted trucks records will appear here".
QString emptyHint(const QString& kind);

}  // namespace archive
}  // namespace brenmoor::screens
