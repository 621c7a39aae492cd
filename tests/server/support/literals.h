#pragma once

#include "common/date.h"
#include "common/decimal.h"
#include "common/money.h"

// Values of the rules' worked examples, written as the rules write them ("2026-03-10", "1350.5").
namespace fleet::test {

inline brenmoor::common::Date day(const char* text) {
    return *brenmoor::common::Date::parse(text);
}
inline brenmoor::common::Decimal dec(const char* text) {
    return *brenmoor::common::Decimal::parse(text);
}
inline brenmoor::common::Money naira(const char* text) {
    return *brenmoor::common::Money::parse(text);
}

}  // namespace fleet::test
