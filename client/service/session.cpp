/*
 * Holds the sign-in in memory and mirrors it to local storage as JSON. Every change to the fields
 * goes through update(), which compares old and new and emits the signals that apply. setSession()
 * and signOut() then write the result with persist(), while hydrate() and markHydrated() change
 * memory only.
 */
#include "service/session.h"

#include <QJsonDocument>
#include <QJsonObject>

#include "shell/local_storage.h"

namespace brenmoor {

namespace {

const QString kState = QStringLiteral("state");
const QString kVersion = QStringLiteral("version");
const QString kToken = QStringLiteral("token");
const QString kUser = QStringLiteral("user");
const QString kAuthenticated = QStringLiteral("isAuthenticated");
const QString kHydrated = QStringLiteral("isHydrated");

}  // namespace

Session::Session(LocalStorage& storage, QObject* parent) : QObject(parent), m_storage(storage) {}

void Session::hydrate() {
    const auto stored = m_storage.item(QString::fromLatin1(kStorageKey));
    if (stored) {
        const QJsonDocument doc = QJsonDocument::fromJson(stored->toUtf8());
        const QJsonObject root = doc.object();
        const QJsonValue version = root.value(kVersion);
        if (doc.isObject() && version.isDouble() && version.toDouble() == kStorageVersion &&
            root.value(kState).isObject()) {
            const QJsonObject state = root.value(kState).toObject();
            const QJsonValue token = state.value(kToken);
            QString restoredToken = token.isString() ? token.toString() : QString();
            std::optional<User> restoredUser = User::fromJson(state.value(kUser));
            bool authenticated = state.value(kAuthenticated).toBool(false);
            // A signed-in copy without its token or user is no sign-in at all.
            if (authenticated && (restoredToken.isEmpty() || !restoredUser)) {
                authenticated = false;
                restoredToken.clear();
                restoredUser.reset();
            }
            // The stored "isHydrated" is not read: the current flag is passed on and
            // markHydrated() sets it below. A first hydrate() that restores a user therefore emits
            // changed() twice, the first time with isHydrated() still false.
            update(restoredToken, restoredUser, authenticated, m_hydrated);
        }
    }
    markHydrated();
}

void Session::setSession(const QString& token, const User& user) {
    update(token, user, true, m_hydrated);
    persist();
}

void Session::signOut() {
    update(QString(), std::nullopt, false, m_hydrated);
    // Overwrites the stored copy with nulls, so the next start does not restore the old token.
    // Slots of the signals above have run by then if connected directly.
    persist();
}

void Session::markHydrated() {
    update(m_token, m_user, m_authenticated, true);
}

void Session::update(const QString& token, const std::optional<User>& user, bool authenticated,
                     bool hydrated) {
    const bool authChanged = authenticated != m_authenticated;
    // Users are compared by their JSON. `m_user` can be dereferenced on the right because that
    // part is reached only when both are set or both are empty, and `user` is set.
    const bool userSet =
        user.has_value() != m_user.has_value() || (user && user->toJson() != m_user->toJson());
    const bool anyChange = authChanged || userSet || token != m_token || hydrated != m_hydrated;
    // All fields are assigned before the first signal, so a slot sees the complete new state and
    // not a mix of old and new.
    m_token = token;
    m_user = user;
    m_authenticated = authenticated;
    m_hydrated = hydrated;
    if (!anyChange)
        return;
    // Order of the signals: changed() for any difference, then the two specific ones. Setting the
    // same values again emits nothing.
    emit changed();
    if (userSet)
        emit userChanged();
    if (authChanged)
        emit authenticatedChanged(m_authenticated);
}

void Session::persist() {
    QJsonObject state;
    // A null token is stored as JSON null, an empty but non-null one as "".
    state.insert(kToken, m_token.isNull() ? QJsonValue() : QJsonValue(m_token));
    state.insert(kUser, m_user ? QJsonValue(m_user->toJson()) : QJsonValue());
    state.insert(kAuthenticated, m_authenticated);
    state.insert(kHydrated, m_hydrated);
    QJsonObject root;
    root.insert(kState, state);
    root.insert(kVersion, kStorageVersion);
    m_storage.setItem(QString::fromLatin1(kStorageKey),
                      QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Compact)));
}

}  // namespace brenmoor
