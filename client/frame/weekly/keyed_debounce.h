#pragma once

#include <QHash>
#include <QObject>
#include <QVariant>

#include <functional>

class QTimer;

namespace brenmoor::frame {

// One pending send per key (a report line): each touch of a key restarts its timer, and when
// the key has been left alone for the delay the action runs once with the key. Keys are
// independent, so typing in one line never holds back another's send.
class KeyedDebounce : public QObject {
    Q_OBJECT

public:
    KeyedDebounce(int delayMs, std::function<void(const QVariant& key)> action,
                  QObject* parent = nullptr);

    void touch(const QVariant& key);
    // Drops every pending send (the edits they would send were thrown away).
    void cancelAll();
    bool isPending(const QVariant& key) const;
    int pendingCount() const;

private:
    int delayMs_;
    std::function<void(const QVariant&)> action_;
    QHash<QString, QTimer*> timers_;
};

}  // namespace brenmoor::frame
