#pragma once

#include <QList>
#include <QString>
#include <QVariant>

namespace brenmoor::frame {

// One choice of a searchable picker.
struct PickerOption {
    QVariant value;
    QString label;     // what the list offers and the field shows once chosen
    QString detail{};  // shown muted at the right of the option only (a ledger's group)
};

using PickerOptions = QList<PickerOption>;

}  // namespace brenmoor::frame
