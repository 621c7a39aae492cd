#pragma once

#include <QString>

namespace brenmoor {
class ResourceTable;
}

namespace brenmoor::screens {

// The head of a printed payslip or invoice: the logo, the company's name and postal address.
struct PayrollLetterhead {
    QString logoUri;  // the logo as an image address the print document can read; empty: none
    QString address;  // the company address setting, may hold line breaks

    // The logo cell, then the name in bold and the address under it. `addressLines` caps how
    // many lines of the address are shown (0: all, joined into one line).
    QString companyBlock(const QString& name, int addressLines) const;

    // The program's logo as an image address the print document reads without a file.
    static QString logoFrom(const ResourceTable& resources);
};

}  // namespace brenmoor::screens
