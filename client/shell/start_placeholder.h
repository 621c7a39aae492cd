#pragma once

#include <QWidget>

namespace brenmoor {

// What the window shows while the program decides where to go: a square badge "Brenmoor" over
// "Loading...".
class StartPlaceholder : public QWidget {
    Q_OBJECT
public:
    explicit StartPlaceholder(QWidget* parent = nullptr);
};

}  // namespace brenmoor
