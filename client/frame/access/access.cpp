/*
 * Decides what the signed-in user is offered from the two stored texts. The rules parse those
 * texts again on every call, and a text that parses to nothing compares unequal to every role and
 * type, so it earns no extra offer.
 */
#include "frame/access/access.h"

#include "common/labels.h"

#include <utility>

namespace brenmoor::frame {

Access::Access(QString role, QString adminType)
    : role_(std::move(role)), adminType_(std::move(adminType)) {}

bool Access::isSuperadmin() const {
    return role() == Role::Superadmin;
}

bool Access::mayOpenSettings() const {
    return isSuperadmin() || adminType() == AdminType::Accounting;
}

bool Access::seesProfit() const {
    return isSuperadmin() || adminType() == AdminType::Accounting;
}

bool Access::allows(GuardedAction) const {
    // Every guarded action is a superadmin's; the enumeration names them so screens say which.
    return isSuperadmin();
}

bool Access::offersQuickAction(bool forSuperadmin, const QList<AdminType>& forAdminTypes) const {
    if (isSuperadmin())
        return forSuperadmin;
    // An admin whose type does not parse is refused here. With forSuperadmin false and a list of
    // only Hr, an hr admin passes while a superadmin was already turned down above.
    const auto type = adminType();
    return role() == Role::Admin && type.has_value() && forAdminTypes.contains(*type);
}

QString Access::roleLabel() const {
    return QString::fromStdString(
        common::role_label(role_.toStdString(), adminType_.toStdString()));
}

QString Access::roleLabelTitle() const {
    return QString::fromStdString(common::capitalize_words(roleLabel().toStdString()));
}

}  // namespace brenmoor::frame
