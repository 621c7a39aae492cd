#pragma once

#include <QString>

namespace brenmoor::frame {

// The style sheet of printed reports. Its class names are what the report screens write into
// their HTML: doc-header, company-name, company-sub, report-meta, report-title, report-period,
// status-badge (status-finalized, status-draft), sec-title (first), r, c, the row classes
// sec-group, subtotal, grand, income-hdr, expense-hdr, sub-group, total-exp, net-pos, net-neg,
// indent, indent2, the boxes summary-row / sbox / sbox-label / sbox-value, and doc-footer.
// Qt's rich text has no :nth-child, so even data rows carry the class "even" (markEvenRows).
QString reportStyleSheet();

}  // namespace brenmoor::frame
