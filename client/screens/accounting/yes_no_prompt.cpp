/*
 * Makes a modal message box the default question, with No as the preset button, so that nothing
 * but Yes counts as agreement.
 */
#include "screens/accounting/yes_no_prompt.h"

#include <QMessageBox>

namespace brenmoor::screens {

YesNoPrompt::YesNoPrompt()
    : ask_([](QWidget* parent, const QString& question) {
          return QMessageBox::question(parent, QStringLiteral("Brenmoor Fleet"), question,
                                       QMessageBox::Yes | QMessageBox::No,
                                       QMessageBox::No) == QMessageBox::Yes;
      }) {}

}  // namespace brenmoor::screens
