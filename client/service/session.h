#pragma once

#include <QObject>
#include <QString>

#include <optional>

#include "service/user.h"

namespace brenmoor {

class LocalStorage;

// The signed-in state of the window: the token sent with every request and the signed-in user.
// Persisted under "auth-storage" as {"state": {token, user, isAuthenticated, isHydrated},
// "version": 0} and rewritten after every change, so a sign-in survives restarts.
class Session : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kStorageKey = "auth-storage";
    static constexpr int kStorageVersion = 0;

    explicit Session(LocalStorage& storage, QObject* parent = nullptr);

    // Reads the stored copy back. A copy of another version, an unreadable or a missing one
    // leaves the session signed out; in every case the session ends up hydrated.
    void hydrate();

    QString token() const { return m_token; }  // null when signed out
    const std::optional<User>& user() const { return m_user; }
    bool isAuthenticated() const { return m_authenticated; }
    bool isHydrated() const { return m_hydrated; }

    // Sets token and user and marks the session authenticated (also used to refresh the user
    // record after the user edits their own profile).
    void setSession(const QString& token, const User& user);
    // Clears token and user; isHydrated stays as it is.
    void signOut();
    void markHydrated();

signals:
    // Any field changed.
    void changed();
    void authenticatedChanged(bool authenticated);
    void userChanged();

private:
    void persist();
    void update(const QString& token, const std::optional<User>& user, bool authenticated,
                bool hydrated);

    LocalStorage& m_storage;
    QString m_token;
    std::optional<User> m_user;
    bool m_authenticated = false;
    bool m_hydrated = false;
};

}  // namespace brenmoor
