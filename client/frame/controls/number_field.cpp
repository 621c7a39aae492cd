/*
 * Limits typing to a number's shape.
 */
#include "frame/controls/number_field.h"

#include <QRegularExpressionValidator>

namespace brenmoor::frame {

NumberField::NumberField(int decimals, QWidget* parent) : QLineEdit(parent) {
    const QString places =
        decimals > 0 ? QStringLiteral("([.][0-9]{0,%1})?").arg(decimals) : QString();
    // With two decimals "-12.34" passes, as do "-" and blank; with none, a point is refused.
    setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("-?[0-9]*") + places), this));
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

}  // namespace brenmoor::frame
