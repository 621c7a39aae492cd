#pragma once

#include <QJsonObject>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

namespace brenmoor::screens {

// The bio-data form without its widgets. It checks nothing; it remembers which fields the user
// touched, because a field edited to empty is sent as null while a field the record never had
// and nobody touched goes out as empty text.
class BiodataFormModel {
public:
    // The fourteen text fields in the order they are sent (the department comes second).
    static const QStringList& textFields();
    // Every field sent, in order: the texts and `department_id`.
    static const QStringList& sentFields();

    void start(const QJsonObject& record);

    qint64 staffId() const { return id_; }
    const QString& name() const { return name_; }

    QString value(const QString& field) const { return values_.value(field); }
    // A change made by the user.
    void edit(const QString& field, const QString& value);
    // 0: no department.
    qint64 departmentId() const { return departmentId_; }
    void setDepartmentId(qint64 id) { departmentId_ = id; }

    QJsonObject body() const;

private:
    qint64 id_ = 0;
    QString name_;
    QMap<QString, QString> values_;
    QSet<QString> edited_;
    qint64 departmentId_ = 0;
};

}  // namespace brenmoor::screens
