/*
 * Delays an action separately for each key, using one single-shot timer per key. Timers are
 * created at a key's first touch and kept for reuse, so after firing or cancelAll() they are
 * merely inactive, and the pending queries check for activity, not presence.
 */
#include "frame/weekly/keyed_debounce.h"

#include <QTimer>

namespace brenmoor::frame {

KeyedDebounce::KeyedDebounce(int delayMs, std::function<void(const QVariant& key)> action,
                             QObject* parent)
    : QObject(parent), delayMs_(delayMs), action_(std::move(action)) {}

void KeyedDebounce::touch(const QVariant& key) {
    // Keys are compared by their text, so the number 7 and the text "7" share a timer, and the
    // action receives whichever came first.
    QTimer*& timer = timers_[key.toString()];
    if (timer == nullptr) {
        timer = new QTimer(this);
        timer->setSingleShot(true);
        timer->setInterval(delayMs_);
        connect(timer, &QTimer::timeout, this, [this, key]() { action_(key); });
    }
    // Starting a running timer restarts it: with a delay of 500 ms, touches at 0 and 300 fire
    // once, at 800.
    timer->start();
}

void KeyedDebounce::cancelAll() {
    for (QTimer* timer : std::as_const(timers_))
        timer->stop();
}

bool KeyedDebounce::isPending(const QVariant& key) const {
    const QTimer* timer = timers_.value(key.toString());
    return timer != nullptr && timer->isActive();
}

int KeyedDebounce::pendingCount() const {
    int pending = 0;
    for (const QTimer* timer : timers_)
        pending += timer->isActive() ? 1 : 0;
    return pending;
}

}  // namespace brenmoor::frame
