#pragma once

#include <QWidget>

namespace brenmoor::frame {

class Look;

// Shown in place of a page the user may not use: a centred card with a lock, a title and the
// reason ("Superadmin Only", "Access Denied").
class NoticeCard : public QWidget {
    Q_OBJECT

public:
    NoticeCard(const Look& look, const QString& title, const QString& message,
               QWidget* parent = nullptr);
};

}  // namespace brenmoor::frame
