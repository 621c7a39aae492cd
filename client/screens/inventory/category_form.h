#pragma once

#include "frame/controls/field_error.h"

#include <QJsonObject>

namespace brenmoor::screens {

struct CategoryValues {
    QString name;
    QString description;
};

// The add/edit category form: a name is all it needs.
class CategoryForm {
public:
    static CategoryValues fromRecord(const QJsonObject& category);
    static frame::FieldErrors validate(const CategoryValues& values);
    static QJsonObject body(const CategoryValues& values);
};

}  // namespace brenmoor::screens
