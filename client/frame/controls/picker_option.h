#pragma once

#include <QList>
#include <QString>
#include <QVariant>

namespace brenmoor::frame {

// One choice of a searchable picker.
struct PickerOption {
    QVariant value;
    QString label;
};

using PickerOptions = QList<PickerOption>;

}  // namespace brenmoor::frame
