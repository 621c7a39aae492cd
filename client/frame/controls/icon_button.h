#pragma once

#include <QToolButton>

namespace brenmoor::frame {

class Look;

// A 32 px ghost button showing one icon, with its meaning in the tooltip (edit, delete, view).
// `tone` picks the icon colour token: "text-muted" by default, "red" for a delete.
class IconButton : public QToolButton {
    Q_OBJECT

public:
    IconButton(const Look& look, const QString& iconName, const QString& toolTip,
               const QString& colorToken = QStringLiteral("text-muted"), QWidget* parent = nullptr);
};

}  // namespace brenmoor::frame
