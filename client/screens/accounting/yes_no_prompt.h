#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace brenmoor::screens {

// The window's own yes/no question, which the books screens ask before a delete. Tests put an
// answer of their own in its place.
class YesNoPrompt {
public:
    using Ask = std::function<bool(QWidget* parent, const QString& question)>;

    YesNoPrompt();

    bool ask(QWidget* parent, const QString& question) const { return ask_(parent, question); }
    void setAsk(Ask ask) { ask_ = std::move(ask); }

private:
    Ask ask_;
};

}  // namespace brenmoor::screens
