#pragma once

#include <QWidget>

namespace brenmoor {

class Router;

// Shown for every route the program does not know.
class NotFoundView : public QWidget {
    Q_OBJECT
public:
    NotFoundView(Router& router, QWidget* parent = nullptr);
};

}  // namespace brenmoor
