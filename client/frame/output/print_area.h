#pragma once

#include <QString>

class QPrinter;
class QWidget;

namespace brenmoor::frame {

// Printing one record in place (a payslip, an invoice): the record's own HTML is laid out alone
// at the top left of an A4 portrait page and handed to the system print dialog. The screen
// decides the column width in its HTML and waits its own pause before calling.
class PrintArea {
public:
    // Opens the print dialog; prints when the user accepts. Returns whether it printed.
    static bool print(QWidget* parent, const QString& html);
    // The same page written to a PDF file.
    static bool writePdf(const QString& html, const QString& path);

    static void setUpPrinter(QPrinter& printer);
    static void render(const QString& html, QPrinter* printer);
};

}  // namespace brenmoor::frame
